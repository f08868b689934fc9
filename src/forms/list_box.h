// A list box: texts in rows, one of them highlighted, scrolling when longer than its height.
#pragma once

#include <functional>
#include <string>

#include "base/name_list.h"
#include "forms/control.h"

namespace tintora {

class ListBox : public Control {
 public:
  // With a border the rows stand inside a single-line box (double while focused), whose right
  // edge shows ▲ and ▼ while there are rows above or below.
  ListBox(std::string name, int left, int top, int width, int height, bool border = false);

  // Items are UTF-8; bytes that are no valid UTF-8 show as U+FFFD but stay in the item.
  void SetItems(NameList items);  // nothing highlighted, scrolled to the top
  const NameList& Items() const { return items_; }
  int Highlight() const { return highlight_; }  // -1: none
  // Highlights an item (-1: none) and scrolls it into view; runs no handler.
  void SetHighlight(int index);
  int TopIndex() const { return top_; }  // the first item shown
  int Rows() const;                      // how many items show at once

  bool Focusable() const override { return true; }
  void Paint(Screen& screen, const Theme& theme, int col, int row, bool focused) const override;
  // Up, Down, PgUp, PgDn, Home, End move the highlight; a typed letter goes to the next item
  // that begins with it; Enter runs on_choose when there is one, else goes to the form.
  bool OnKey(const KeyEvent& key) override;
  // A press on an item highlights it (and runs on_change even when it was highlighted); a double
  // click whose two presses hit the same item then runs on_choose. The border never chooses: a
  // press on the top or bottom edge or on the marks scrolls by one row, one on the right edge
  // between the marks by a page (up in its upper half, down in its lower half). The wheel
  // scrolls by kWheelRows.
  void OnMouse(const ControlMouseEvent& event) override;

  static constexpr int kWheelRows = 3;

  std::function<void()> on_change;  // the user moved the highlight or clicked an item
  std::function<void()> on_choose;  // Enter or a double click on an item

 private:
  int FirstRow() const { return border_ ? 1 : 0; }
  int ItemAt(int col, int row) const;  // the item shown in the cell, or -1
  void MoveTo(int index, bool always_notify);
  void ScrollBy(int rows);

  bool border_;
  NameList items_;
  int highlight_ = -1;
  int top_ = 0;
  int pressed_item_ = -1;  // the item the last press hit, -1 for none
};

}  // namespace tintora
