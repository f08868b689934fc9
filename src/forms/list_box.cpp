/*
 * Shows a window of Rows() items starting at top_ and turns keys and mouse events into highlight
 * moves or scrolling. User moves go through MoveTo, which limits the index and reports the change,
 * while SetHighlight does the silent part and keeps the item in view. Scrolling alone leaves the
 * highlight where it is, even out of sight.
 */
#include "forms/list_box.h"

#include <algorithm>

#include "base/utf8.h"

namespace tintora {

namespace {

char32_t FirstChar(std::string_view item) {
  std::size_t at = 0;
  // An empty item gives 0, which no typed character matches, as OnKey searches only for those
  // above a space.
  return item.empty() ? 0 : NextLowerCase(item, at);
}

}  // namespace

ListBox::ListBox(std::string name, int left, int top, int width, int height, bool border)
    : Control(std::move(name), left, top, width, height), border_(border) {}

int ListBox::Rows() const { return std::max(1, border_ ? height() - 2 : height()); }

void ListBox::SetItems(NameList items) {
  items_ = std::move(items);
  highlight_ = -1;
  top_ = 0;
  // Forgotten with the old items, so a double click cannot pair a press on the old list with one
  // on the new.
  pressed_item_ = -1;
}

void ListBox::SetHighlight(int index) {
  const int count = static_cast<int>(items_.size());
  highlight_ = index >= 0 && index < count ? index : -1;
  if (highlight_ < 0) return;
  if (highlight_ < top_) top_ = highlight_;
  // Scrolls just far enough: with 3 rows and top_ at 0, item 5 moves top_ to 3 and shows in the
  // last row.
  if (highlight_ >= top_ + Rows()) top_ = highlight_ - Rows() + 1;
}

// Indexes past either end stop at the first or last item, so the key handling can pass at - 1 or
// at + Rows() unchecked. The highlight is set before on_change runs, so the handler reads the new
// one.
void ListBox::MoveTo(int index, bool always_notify) {
  if (items_.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(items_.size()) - 1);
  const bool moved = index != highlight_;
  SetHighlight(index);
  if (moved || always_notify) RunHandler(on_change, "Change");
}

void ListBox::ScrollBy(int rows) {
  // With 10 items and 3 rows the last top is 7, which leaves no blank rows at the end.
  const int last_top = std::max(0, static_cast<int>(items_.size()) - Rows());
  top_ = std::clamp(top_ + rows, 0, last_top);
}

bool ListBox::OnKey(const KeyEvent& key) {
  if (key.alt || key.ctrl) return false;
  const int count = static_cast<int>(items_.size());
  const int at = highlight_;
  switch (key.key) {
    case Key::kUp:
      MoveTo(at < 0 ? 0 : at - 1, false);
      return true;
    case Key::kDown:
      MoveTo(at < 0 ? 0 : at + 1, false);
      return true;
    case Key::kPgUp:
      MoveTo(at < 0 ? 0 : at - Rows(), false);
      return true;
    case Key::kPgDn:
      MoveTo(at < 0 ? Rows() - 1 : at + Rows(), false);
      return true;
    case Key::kHome:
      MoveTo(0, false);
      return true;
    case Key::kEnd:
      MoveTo(count - 1, false);
      return true;
    case Key::kEnter:
      // A handler also runs when nothing is highlighted, so it has to expect -1 from Highlight().
      if (!on_choose) return false;
      RunHandler(on_choose, "Choose");
      return true;
    case Key::kChar: {
      if (key.ch <= U' ') return false;
      const char32_t wanted = LowerCase(key.ch);
      // Starts after the highlight, wraps around and tests the highlighted item last: with 5 items
      // and the highlight at 3 the order is 4, 0, 1, 2, 3. An empty list skips the loop and so the
      // division by zero.
      for (int step = 1; step <= count; ++step) {
        const int index = (std::max(at, -1) + step) % count;
        if (FirstChar(items_[index]) == wanted) {
          MoveTo(index, false);
          break;
        }
      }
      return true;
    }
    default:
      return false;
  }
}

void ListBox::OnMouse(const ControlMouseEvent& event) {
  switch (event.action) {
    case MouseAction::kWheelUp:
    case MouseAction::kWheelDown:
      ScrollBy(event.action == MouseAction::kWheelUp ? -kWheelRows : kWheelRows);
      return;
    case MouseAction::kDrag: {
      const int index = ItemAt(event.col, event.row);
      if (index >= 0) MoveTo(index, false);
      return;
    }
    case MouseAction::kPress:
      break;
    default:
      return;
  }
  const int index = ItemAt(event.col, event.row);
  const bool same_row = index >= 0 && index == pressed_item_;
  // Stored before MoveTo, so that if on_change replaces the items, the reset in SetItems stays in
  // force.
  pressed_item_ = index;
  if (index >= 0) {
    MoveTo(index, true);
    // Both clicks of a double click must hit the same item.
    if (event.double_click && same_row) RunHandler(on_choose, "Choose");
    return;
  }
  // The border never chooses: the top and bottom line and the marks "▲" and "▼" in the right
  // column scroll by a row, the right column between the marks pages.
  if (!border_) return;
  // At height 10 the marks are in rows 1 and 8; between them rows 2 to 4 page up and rows 5 to 7
  // page down.
  const int bottom = height() - 1;
  if (event.row <= 0 || (event.col == width() - 1 && event.row == 1)) {
    ScrollBy(-1);
  } else if (event.row >= bottom || (event.col == width() - 1 && event.row == bottom - 1)) {
    ScrollBy(1);
  } else if (event.col == width() - 1) {
    ScrollBy(event.row < height() / 2 ? -Rows() : Rows());
  }
}

int ListBox::ItemAt(int col, int row) const {
  const int inner_left = border_ ? 1 : 0;
  const int inner_right = border_ ? width() - 2 : width() - 1;
  const int r = row - FirstRow();
  if (col < inner_left || col > inner_right || r < 0 || r >= Rows()) return -1;
  const int index = top_ + r;
  // Blank rows below the last item count as no item.
  return index < static_cast<int>(items_.size()) ? index : -1;
}

void ListBox::Paint(Screen& screen, const Theme&, int col, int row, bool focused) const {
  const auto f = ForeColor(), b = BackColor();
  screen.Fill(col, row, width(), height(), U' ', f, b);
  const int inner_col = col + (border_ ? 1 : 0);
  const int inner_width = border_ ? width() - 2 : width();
  if (border_ && width() >= 2 && height() >= 2) {
    screen.Box(col, row, width(), height(), focused, f, b);
    const int count = static_cast<int>(items_.size());
    if (top_ > 0) screen.Fill(col + width() - 1, row + 1, 1, 1, U'▲', f, b);
    if (top_ + Rows() < count) screen.Fill(col + width() - 1, row + height() - 2, 1, 1, U'▼', f, b);
  }
  for (int r = 0; r < Rows(); ++r) {
    const int index = top_ + r;
    if (index >= static_cast<int>(items_.size())) break;
    const std::u32string text = CellText(items_[index], std::max(0, inner_width));
    const bool lit = index == highlight_;
    // Fills the full inner width first, so the swapped colors of the highlight reach past a short
    // text.
    screen.Fill(inner_col, row + FirstRow() + r, inner_width, 1, U' ', lit ? b : f, lit ? f : b);
    screen.Write(inner_col, row + FirstRow() + r, text, lit ? b : f, lit ? f : b);
  }
}

}  // namespace tintora
