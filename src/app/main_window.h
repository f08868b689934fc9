// The main window: layout, load steps, element selection and color editing. Its controls are
// named by kind and what they stand for: bz_ a label, op_ an option button, hb_ a horizontal
// scroll bar, ra_ a frame, mn_ a menu entry; an element's controls carry its key after the
// prefix (op_wifr, bz_wifr3).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/preview.h"
#include "forms/facility.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/option_button.h"
#include "forms/scroll_bar.h"
#include "model/scheme.h"

namespace tintora {

class MainWindow {
 public:
  explicit MainWindow(Facility& facility);

  Form& form() { return form_; }
  Scheme& scheme() { return scheme_; }
  const Scheme& scheme() const { return scheme_; }
  Facility& facility() { return facility_; }

  // The shared step sequences.
  void SelectElement(std::string_view key);  // the element selection steps
  void ForegroundChange();
  void BackgroundChange();
  void Recolor();
  // Takes a color set that was read in full: its 18 pairs replace the scheme's, then the
  // selection steps of every element run in the refresh order, and op_sele is marked, so that
  // the marked button is the element being edited.
  void TakeColorSet(const std::array<std::string, kElementCount>& pairs);

  // Controls by their fixed names.
  Label& label(std::string_view name) { return form_.Get<Label>(name); }
  OptionButton& option(std::string_view name) { return form_.Get<OptionButton>(name); }
  ScrollBar& fore_bar() { return *fore_bar_; }
  ScrollBar& back_bar() { return *back_bar_; }
  // The controls that show the element of this index in file order: its option button, and its
  // preview labels.
  OptionButton& element_option(int index) { return *options_.at(index); }
  const std::vector<Label*>& element_labels(int index) const { return preview_.at(index); }

 private:
  // The steps of building the window: its own properties, the controls from the layout tables,
  // the references to them that the steps use, and the handlers.
  void Build();
  void AddLayout();
  void TakeControls();
  void WireHandlers();
  void Load();
  // Colors the preview labels of the element (its index in file order).
  void ColorPreview(int index, int fore, int back);
  void Refresh();

  Facility& facility_;
  Form form_;
  Scheme scheme_;
  ScrollBar* fore_bar_ = nullptr;                            // hb_vord
  ScrollBar* back_bar_ = nullptr;                            // hb_hind
  Label* fore_name_ = nullptr;                               // bz_vcol
  Label* back_name_ = nullptr;                               // bz_hcol
  std::array<OptionButton*, kElementCount> options_{};       // by element, in file order
  std::array<std::vector<Label*>, kElementCount> preview_;   // by element, in preview order
  std::array<Label*, kPreviewLabelCount> preview_labels_{};  // in the preview table's order
};

}  // namespace tintora
