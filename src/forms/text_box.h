// A one-line text box: typed text with a caret, a selection and horizontal scrolling.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "forms/control.h"

namespace tintora {

class TextBox : public Control {
 public:
  // Text beyond this many bytes is left out (a long paste, say).
  static constexpr size_t kMaxBytes = 4096;

  // With a border the box is 3 rows high and the text stands in the middle row.
  TextBox(std::string name, int left, int top, int width, int height, bool border = false);

  // The text as UTF-8; bytes that were no valid UTF-8 come back as they went in.
  std::string Text() const;
  // Replaces the text (cut at kMaxBytes); the caret goes to its end, nothing is selected. Where
  // memory runs out, the old text stays.
  void SetText(std::string_view text);
  void SelectAll();
  int Caret() const { return caret_; }          // in characters
  int ScrollOffset() const { return scroll_; }  // the first character shown

  bool Focusable() const override { return true; }
  void Paint(Screen& screen, const Theme& theme, int col, int row, bool focused) const override;
  // Left, Right, Home, End (with Shift: extend the selection), Backspace, Delete and typed
  // characters; all other keys go to the form.
  bool OnKey(const KeyEvent& key) override;
  // A press places the caret, a drag selects, a double click selects all; the press that gave
  // the box the focus keeps the whole text selected.
  void OnMouse(const ControlMouseEvent& event) override;
  // Selects the whole text.
  void OnFocus() override;
  bool CaretAt(int& col, int& row) const override;

  // The user changed the text.
  std::function<void()> on_change;

 private:
  int InnerWidth() const;
  int TextRow() const { return border_ ? 1 : 0; }
  bool HasSelection() const { return anchor_ != caret_; }
  void DeleteSelection();
  void Insert(char32_t ch);
  void MoveCaret(int to, bool extend);
  void ScrollToCaret();
  void Changed();

  bool border_;
  // One element per cell. A byte that is no valid UTF-8 is kept as U+DC00 + the byte
  // (U+DC80-U+DCFF), so the text returns to its exact bytes and shows as U+FFFD.
  std::u32string text_;
  size_t bytes_ = 0;  // the UTF-8 length of text_
  int caret_ = 0, anchor_ = 0, scroll_ = 0;
  bool dragging_ = false;
};

}  // namespace tintora
