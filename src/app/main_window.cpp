#include "app/main_window.h"

#include <algorithm>
#include <memory>

#include "app/preview.h"
#include "forms/layout.h"

namespace tintora {

namespace {

constexpr ControlKind kLabel = ControlKind::kLabel;
constexpr ControlKind kBar = ControlKind::kScrollBar;

// The color editing controls below the preview. Each scroll bar is two cells wider than the
// number of its values.
constexpr ControlRow kColorEditing[] = {
    // kind, name, left, top, width, height, back, fore, tab index, caption, bar values
    {kLabel, "bz_vord", 2, 19, 16, 1, 7, 9, 2, "Vordergrundfarbe"},
    {kBar, "hb_vord", 20, 19, 18, 1, kOwnColor, kOwnColor, 0, "", {0, kMaxFore, 1, 1, 15}},
    {kLabel, "bz_vcol", 40, 19, 15, 1, 7, 11, 23, ""},  // set by the load steps
    {kLabel, "bz_hind", 2, 21, 16, 1, 7, 9, 1, "Hintergrundfarbe"},
    {kBar, "hb_hind", 20, 21, 10, 1, kOwnColor, kOwnColor, 3, "", {0, kMaxBack, 1, 1, 0}},
    {kLabel, "bz_hcol", 40, 21, 15, 1, 7, 11, 24, ""},  // set by the load steps
};

// The element group at the right edge: the frame is only drawn behind the option buttons.
constexpr ControlRow kElementGroup[] = {
    {ControlKind::kFrame, "ra_elem", 57, 1, 22, 22, 7, 0, 4, "Elemente"},
};

struct OptionRow {
  std::string_view name;
  int top;
  int tab_index;
};

// The element buttons, top to bottom in file order (one for each element of the scheme, whose
// key follows "op_"), all at Left 58, Width 20, Height 1, BackColor 7, ForeColor 15; their
// captions are the elements' names.
constexpr OptionRow kOptions[kElementCount] = {
    // name, top, tab index
    {"op_head", 3, 5},   {"op_stat", 4, 6},   {"op_lofr", 5, 7},   {"op_lote", 6, 16},
    {"op_loti", 7, 8},   {"op_wifr", 8, 9},   {"op_wite", 9, 10},  {"op_witi", 10, 11},
    {"op_zofr", 11, 12}, {"op_zote", 12, 13}, {"op_zoti", 13, 14}, {"op_trfr", 14, 15},
    {"op_trte", 15, 17}, {"op_trti", 16, 18}, {"op_edfr", 17, 19}, {"op_edte", 18, 20},
    {"op_edti", 19, 21}, {"op_sele", 20, 22},
};

// The element of each preview label (its index in file order), found by the compiler.
constexpr std::array<int, kPreviewLabelCount> kPreviewElements = [] {
  std::array<int, kPreviewLabelCount> elements{};
  for (int i = 0; i < kPreviewLabelCount; ++i) {
    elements[i] = FindElement(kPreviewLabels[i].key).value();  // an unknown key: no build
  }
  return elements;
}();

// The preview labels' tab indexes follow their order, from this one on.
constexpr int kFirstPreviewTabIndex = 25;

constexpr MenuRow kMenu[] = {
    // parent, name, caption, key text, shortcut key, with Ctrl
    {"", "mn_dat", "&Datei "},
    {"mn_dat", "mn_datlad", "Farben &laden", "Strg+F2", Key::kF2, true},
    {"mn_dat", "mn_datspe", "Farben &speichern", "F2", Key::kF2},
    {"mn_dat", "mn_datuse", "Farben &benutzen"},
    {"mn_dat", "mn_datsp1", ""},
    {"mn_dat", "mn_datinf", "&Info über Tintora"},
    {"mn_dat", "mn_datsp2", ""},
    {"mn_dat", "mn_datend", "&Ende", "F4", Key::kF4},
    {"", "mn_hil", "&Hilfe"},
    {"mn_hil", "mn_hiltnt", "Hilfe über Tintora", "F1", Key::kF1},
};

// Screen color settings made by the load steps, in this order.
constexpr std::pair<ScreenColorSetting, int> kScreenColors[] = {
    {kColorActiveTitleBack, 3},
    {kColorActiveTitleText, 15},
    {kColorMenuBack, 1},
    {kColorMenuText, 7},
    {kColorMenuHighlightBack, 3},
    {kColorMenuHighlightText, 15},
    {kColorControlBoxTitleBack, 5},
    {kColorControlBoxTitleText, 15},
};

// The preview table as layout rows, made by the compiler; the captions follow (DesignCaptions).
constexpr std::array<ControlRow, kPreviewLabelCount> kPreviewRows = [] {
  std::array<ControlRow, kPreviewLabelCount> rows{};
  for (int i = 0; i < kPreviewLabelCount; ++i) {
    const PreviewLabel& label = kPreviewLabels[i];
    rows[i] = {.kind = kLabel,
               .name = label.name,
               .left = label.left,
               .top = label.top,
               .width = label.width,
               .height = label.height,
               .tab_index = kFirstPreviewTabIndex + i};
  }
  return rows;
}();

// The element buttons as layout rows, made by the compiler.
constexpr std::array<ControlRow, kElementCount> kOptionRows = [] {
  std::array<ControlRow, kElementCount> rows{};
  for (int i = 0; i < kElementCount; ++i) {
    rows[i] = {.kind = ControlKind::kOptionButton,
               .name = kOptions[i].name,
               .left = 58,
               .top = kOptions[i].top,
               .width = 20,
               .height = 1,
               .back = 7,
               .fore = 15,
               .tab_index = kOptions[i].tab_index,
               .caption = kElements[i].caption};
  }
  return rows;
}();

// A color number read from a pair string, limited to a scroll bar's range.
int Limit(int value, const ScrollBar& bar) { return std::clamp(value, bar.Min(), bar.Max()); }

}  // namespace

MainWindow::MainWindow(Facility& facility)
    : facility_(facility), form_("Tintora", 0, 0, Screen::kCols, Screen::kRows) {
  Build();
  form_.on_load = [this] { Load(); };
}

void MainWindow::Build() {
  form_.SetBackColor(7);
  form_.SetForeColor(3);
  form_.mouse_pointer = MousePointer::kArrow;
  AddLayout();
  TakeControls();
  WireHandlers();
  // At load op_head is the chosen button and the group's one tab stop.
  options_[*FindElement("head")]->SetLoadedValue(true);
}

void MainWindow::AddLayout() {
  auto bar = std::make_unique<MenuBar>();
  AddMenus(*bar, kMenu);
  form_.SetMenuBar(std::move(bar));
  // Created in this order, so that the buttons lie on the frame. The preview labels and the
  // element buttons are taken as they are made, in their tables' order.
  const std::vector<Control*> labels = AddControls(form_, kPreviewRows);
  AddControls(form_, kColorEditing);
  AddControls(form_, kElementGroup);
  const std::vector<Control*> options = AddControls(form_, kOptionRows);
  for (int i = 0; i < kPreviewLabelCount; ++i) preview_labels_[i] = static_cast<Label*>(labels[i]);
  for (int i = 0; i < kElementCount; ++i) options_[i] = static_cast<OptionButton*>(options[i]);
  for (const PreviewCaption& caption : DesignCaptions()) {
    preview_labels_[caption.label]->SetCaption(caption.caption);
  }
}

void MainWindow::TakeControls() {
  fore_bar_ = &form_.Get<ScrollBar>("hb_vord");
  back_bar_ = &form_.Get<ScrollBar>("hb_hind");
  fore_name_ = &label("bz_vcol");
  back_name_ = &label("bz_hcol");
  // Each preview label shows the colors of the element it names.
  for (int i = 0; i < kPreviewLabelCount; ++i) {
    preview_[kPreviewElements[i]].push_back(preview_labels_[i]);
  }
}

void MainWindow::WireHandlers() {
  fore_bar_->on_change = [this] { ForegroundChange(); };
  back_bar_->on_change = [this] { BackgroundChange(); };
  // The handlers take the element's index alone, small enough to be kept without an allocation.
  for (int i = 0; i < kElementCount; ++i) {
    options_[i]->on_click = [this, i] { SelectElement(kElements[i].key); };
    // Chosen already but not being edited (op_head right after start): the user means it.
    options_[i]->on_chosen_again = [this, i] {
      if (scheme_.current_key != kElements[i].key) SelectElement(kElements[i].key);
    };
    // A preview label's Click performs its option button's Click steps.
    for (Label* label : preview_[i]) {
      label->on_click = [this, i] {
        options_[i]->SetValue(true);
        SelectElement(kElements[i].key);
      };
    }
  }
}

void MainWindow::Load() {
  for (const auto& [setting, color] : kScreenColors) facility_.SetScreenColor(setting, color);
  for (std::string_view key : LoadOrder()) {
    const int index = *FindElement(key);
    const Element& element = kElements[index];
    scheme_.pairs[index] = std::string(element.default_pair);
    ColorPreview(index, PairFore(element.default_pair), PairBack(element.default_pair));
  }
  for (const PreviewCaption& caption : PreviewCaptions()) {
    preview_labels_[caption.label]->SetCaption(caption.caption);
  }
  ForegroundChange();
  BackgroundChange();
}

void MainWindow::SelectElement(std::string_view key) {
  auto index = FindElement(key);
  if (!index) return;
  scheme_.current_key = std::string(key);
  // The copies are taken first: the Change steps below rewrite the element's string.
  const std::string& pair = scheme_.pairs[*index];
  const std::string fore_text = pair.substr(0, 2);
  const std::string back_text = pair.size() >= 2 ? pair.substr(pair.size() - 2) : pair;
  const int fore = NumericValue(fore_text);
  const int back = NumericValue(back_text);
  ScrollBar& vord = *fore_bar_;
  ScrollBar& hind = *back_bar_;
  vord.SetValue(Limit(fore, vord));
  hind.SetValue(Limit(back, hind));
  // A number outside a bar's range was limited: compose the string from the bars, so that bars,
  // labels and string never disagree.
  if (Limit(fore, vord) != fore || Limit(back, hind) != back) {
    scheme_.pairs[*index] = ComposePair(vord.Value(), hind.Value());
  }
  ColorPreview(*index, vord.Value(), hind.Value());
}

void MainWindow::ForegroundChange() {
  int value = fore_bar_->Value();
  if (value >= 0 && value <= kMaxFore) fore_name_->SetCaption(std::string(ColorName(value)));
  Recolor();
}

void MainWindow::BackgroundChange() {
  int value = back_bar_->Value();
  if (value >= 0 && value <= kMaxBack) back_name_->SetCaption(std::string(ColorName(value)));
  Recolor();
}

void MainWindow::Recolor() {
  auto index = FindElement(scheme_.current_key);
  if (scheme_.current_key.empty() || !index) return;
  int fore = fore_bar_->Value();
  int back = back_bar_->Value();
  scheme_.pairs[*index] = ComposePair(fore, back);
  ColorPreview(*index, fore, back);
}

void MainWindow::ColorPreview(int index, int fore, int back) {
  for (Label* label : preview_[index]) {
    label->SetForeColor(fore);
    label->SetBackColor(back);
  }
}

void MainWindow::TakeColorSet(const std::array<std::string, kElementCount>& pairs) {
  scheme_.pairs = pairs;
  Refresh();
}

void MainWindow::Refresh() {
  for (std::string_view key : RefreshOrder()) SelectElement(key);
  options_[*FindElement("sele")]->SetValue(true);
}

}  // namespace tintora
