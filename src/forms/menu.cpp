#include "forms/menu.h"

#include <algorithm>
#include <array>

#include "base/errors.h"
#include "base/utf8.h"
#include "forms/form.h"

namespace tintora {

namespace {

// Characters match without regard to case or Shift, so Ctrl+a and Ctrl+A are the same shortcut.
// For other keys Shift must match too.
bool SameKey(const KeyEvent& a, const KeyEvent& b) {
  if (a.key != b.key || a.alt != b.alt || a.ctrl != b.ctrl) return false;
  if (a.key == Key::kChar) return LowerCase(a.ch) == LowerCase(b.ch);
  return a.shift == b.shift;
}

bool Plain(const KeyEvent& key) { return !key.alt && !key.ctrl; }

}  // namespace

std::u32string MenuText(const std::string& caption) { return MenuText(Utf8ToU32(caption)); }

std::u32string MenuText(std::u32string_view raw) {
  std::u32string text;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == U'&' && i + 1 < raw.size()) {
      text += raw[++i];
    } else {
      text += raw[i];
    }
  }
  return text;
}

char32_t AccessLetter(const std::string& caption) {
  std::u32string raw = Utf8ToU32(caption);
  // Writing the bound as i + 1 keeps an empty caption from wrapping the unsigned size, and means
  // that a final "&" marks nothing.
  for (size_t i = 0; i + 1 < raw.size(); ++i) {
    if (raw[i] == U'&') return LowerCase(raw[i + 1]);
  }
  return 0;
}

void MenuBar::Click(const MenuItem& item) const {
  if (!item.on_click) return;
  // The scope lives until the handler returns or throws. form_ is null until Attach, so a bar
  // without a form passes no trace.
  HandlerScope scope(form_ ? form_->handler_trace() : nullptr, item.name + " Click");
  item.on_click();
}

// An item's title is looked up among the menus already in the bar, so it must come earlier but
// need not be directly before. An unknown parent throws with the item's name, and the rows before
// it stay added. Items get no on_click here, so Click does nothing for them until one is set.
void AddMenus(MenuBar& bar, std::span<const MenuRow> rows) {
  for (const MenuRow& row : rows) {
    if (row.parent.empty()) {
      bar.menus.push_back(Menu{std::string(row.name), std::string(row.caption), {}});
      continue;
    }
    auto menu = std::find_if(bar.menus.begin(), bar.menus.end(),
                             [&row](const Menu& m) { return m.name == row.parent; });
    if (menu == bar.menus.end()) throw FormsError(kErrInvalidPropertyValue, std::string(row.name));
    MenuItem item;
    item.name = row.name;
    item.caption = row.caption;
    item.key_text = row.key_text;
    // Only a key text registers the shortcut; without this test the row's default key, kChar,
    // would become one.
    if (!row.key_text.empty()) item.shortcuts.push_back(MakeKey(row.key, false, row.ctrl));
    menu->items.push_back(std::move(item));
  }
}

// The reference points into the menu's vector, so adding menus or items later can invalidate it.
MenuItem& MenuBar::Item(std::string_view name) {
  for (Menu& menu : menus) {
    for (MenuItem& item : menu.items) {
      if (item.name == name) return item;
    }
  }
  throw FormsError(kErrInvalidPropertyValue, std::string(name));
}

void MenuBar::Close() {
  open_ = -1;
  highlight_ = -1;
  bar_selected_ = false;
  pressed_in_menu_ = false;
}

void MenuBar::Open(int menu) {
  open_ = menu;
  selected_title_ = menu;
  bar_selected_ = false;
  // Clearing the highlight first makes Move(1) start at the top and land on the first item that is
  // no separator.
  highlight_ = -1;
  Move(1);
}

// Without a highlight the search starts at the end that step comes from; otherwise it wraps.
// Adding count avoids a negative remainder: with 4 items, up from 0 gives (0 - 1 + 4) % 4 = 3. The
// limit on tries ends the loop when there are only separators, leaving the highlight as it was.
void MenuBar::Move(int step) {
  const auto& items = menus[open_].items;
  int count = static_cast<int>(items.size());
  if (count == 0) return;
  int index = highlight_;
  for (int tries = 0; tries < count; ++tries) {
    index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
    if (!items[index].separator()) {
      highlight_ = index;
      return;
    }
  }
}

void MenuBar::Choose(int item) {
  if (open_ < 0 || item < 0 || item >= static_cast<int>(menus[open_].items.size())) return;
  // Close resets open_, so the item must be found before it. The range check above also covers
  // Enter with no highlight, which passes -1.
  MenuItem* chosen = &menus[open_].items[item];
  if (chosen->separator()) return;
  Close();
  Click(*chosen);
}

bool MenuBar::OnKey(const KeyEvent& key) {
  // Shortcut keys work with the menu open or closed; an open menu closes first.
  if (RunShortcut(key)) return true;
  if (!IsOpen()) return Enter(key);
  if (key.key == Key::kEsc || key.key == Key::kF10) {
    Close();
  } else if (key.key == Key::kChar && !key.ctrl) {
    ChooseByLetter(key);
  } else if (bar_selected_) {
    MoveOnBar(key.key);
  } else {
    MoveInPullDown(key.key);
  }
  return true;  // an open menu takes every key
}

// The first match in bar order wins. An item without a handler still takes the key and closes the
// menu.
bool MenuBar::RunShortcut(const KeyEvent& key) {
  for (Menu& menu : menus) {
    for (MenuItem& item : menu.items) {
      for (const KeyEvent& shortcut : item.shortcuts) {
        if (SameKey(key, shortcut)) {
          Close();
          Click(item);
          return true;
        }
      }
    }
  }
  return false;
}

int MenuBar::TitleFor(char32_t letter) const {
  for (int i = 0; i < static_cast<int>(menus.size()); ++i) {
    if (AccessLetter(menus[i].caption) == LowerCase(letter)) return i;
  }
  return -1;
}

bool MenuBar::Enter(const KeyEvent& key) {
  if (key.key == Key::kChar && key.alt && !key.ctrl) {  // Alt and a title's letter opens it
    const int title = TitleFor(key.ch);
    if (title < 0) return false;
    Open(title);
    return true;
  }
  // Requiring a title here protects MoveOnBar, which divides by the number of titles.
  if (key.key == Key::kF10 && Plain(key) && !key.shift && !menus.empty()) {  // selects the bar
    bar_selected_ = true;
    selected_title_ = 0;
    return true;
  }
  return false;
}

void MenuBar::ChooseByLetter(const KeyEvent& key) {
  // On the bar, or with Alt, a letter opens a title; in a pull-down it chooses an item.
  if (key.alt || bar_selected_) {
    const int title = TitleFor(key.ch);
    if (title >= 0) Open(title);
    return;
  }
  const auto& items = menus[open_].items;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (!items[i].separator() && AccessLetter(items[i].caption) == LowerCase(key.ch)) {
      Choose(i);
      return;
    }
  }
}

void MenuBar::MoveOnBar(Key key) {
  const int count = static_cast<int>(menus.size());
  switch (key) {
    case Key::kLeft:
      // Adding count - 1 steps left without going negative: with 3 titles, 0 becomes (0 + 2) % 3 =
      // 2.
      selected_title_ = (selected_title_ + count - 1) % count;
      break;
    case Key::kRight:
      selected_title_ = (selected_title_ + 1) % count;
      break;
    case Key::kEnter:
    case Key::kDown:
    case Key::kUp:
      Open(selected_title_);
      break;
    default:
      break;
  }
}

void MenuBar::MoveInPullDown(Key key) {
  const int count = static_cast<int>(menus.size());
  switch (key) {
    case Key::kUp:
      Move(-1);
      break;
    case Key::kDown:
      Move(1);
      break;
    case Key::kLeft:
      Open((open_ + count - 1) % count);
      break;
    case Key::kRight:
      Open((open_ + 1) % count);
      break;
    case Key::kEnter:
      Choose(highlight_);
      break;
    default:
      break;
  }
}

// A title takes its text and a blank on each side. With left_ 0 and the captions "&Datei" and
// "&Hilfe", the columns are 1 and 1 + 5 + 2 = 8.
int MenuBar::TitleColumn(int menu) const {
  int col = left_ + 1;
  for (int i = 0; i < menu; ++i) col += static_cast<int>(MenuText(menus[i].caption).size()) + 2;
  return col;
}

int MenuBar::PullDownWidth(int menu) const {
  int inner = 0;
  for (const MenuItem& item : menus[menu].items) {
    int width = static_cast<int>(MenuText(item.caption).size());
    // The 3 cells keep the key text apart from the caption: "&Drucken" with "Strg+F2" needs 7 + 3
    // + 7 = 17, so the box is at least 21 wide.
    if (!item.key_text.empty()) width += 3 + static_cast<int>(Utf8ToU32(item.key_text).size());
    inner = std::max(inner, width);
  }
  return inner + 4;  // a border and a blank on each side
}

int MenuBar::PullDownLeft(int menu) const {
  // A box that would pass the right edge is shifted left; taking the maximum last keeps its left
  // border on the screen.
  return std::max(0, std::min(TitleColumn(menu), Screen::kCols - PullDownWidth(menu)));
}

int MenuBar::HitTitle(int col) const {
  for (int i = 0; i < static_cast<int>(menus.size()); ++i) {
    int start = TitleColumn(i);
    int width = static_cast<int>(MenuText(menus[i].caption).size()) + 2;
    if (col >= start && col < start + width) return i;
  }
  return -1;
}

int MenuBar::HitItem(int col, int row) const {
  if (open_ < 0) return -1;
  int left = PullDownLeft(open_);
  int width = PullDownWidth(open_);
  // The box's top border is at row_ + 1, so the first item is at row_ + 2. Separators get an index
  // as well, so callers must test for them.
  int index = row - (row_ + 2);
  if (col <= left || col >= left + width - 1) return -1;
  if (index < 0 || index >= static_cast<int>(menus[open_].items.size())) return -1;
  return index;
}

bool MenuBar::OnMouse(const MouseEvent& event) {
  bool on_bar = event.row == row_;
  int title = on_bar ? HitTitle(event.col) : -1;
  int item = HitItem(event.col, event.row);
  bool in_pull_down = false;
  if (open_ >= 0) {
    int left = PullDownLeft(open_);
    int height = static_cast<int>(menus[open_].items.size()) + 2;
    // Unlike HitItem this includes the borders, so that a press on the frame does not close the
    // menu.
    in_pull_down = event.col >= left && event.col < left + PullDownWidth(open_) &&
                   event.row > row_ && event.row <= row_ + height;
  }
  switch (event.action) {
    case MouseAction::kPress:
      if (title >= 0) {
        if (open_ == title) {
          Close();
        } else {
          Open(title);
        }
        // This must follow Close, which clears the flag; the drag and release of this press then
        // still belong to the menu.
        pressed_in_menu_ = true;
        return true;
      }
      if (in_pull_down) {
        if (item >= 0 && !menus[open_].items[item].separator()) highlight_ = item;
        pressed_in_menu_ = true;
        return true;
      }
      if (IsOpen()) {
        Close();
        return true;  // a click outside an open menu only closes it
      }
      return on_bar;
    case MouseAction::kDrag:
      // A title hit and an item hit lie on different rows, so the item found for the old pull-down
      // is never used after this opens another.
      if (open_ >= 0 && title >= 0 && title != open_) Open(title);
      if (item >= 0 && !menus[open_].items[item].separator()) highlight_ = item;
      return pressed_in_menu_;
    case MouseAction::kRelease: {
      bool was = pressed_in_menu_;
      pressed_in_menu_ = false;
      // One movement can press a title, drag down and release on an item to run it. A release on a
      // title leaves the pull-down open.
      if (open_ >= 0 && item >= 0 && !menus[open_].items[item].separator()) {
        Choose(item);
        return true;
      }
      return was;
    }
    case MouseAction::kMove:
    case MouseAction::kWheelUp:
    case MouseAction::kWheelDown:
      return false;
  }
  return false;
}

void MenuBar::Attach(const Form* form, int left, int row, int width) {
  form_ = form;
  left_ = left;
  row_ = row;
  width_ = width;
}

void MenuBar::Paint(Screen& screen, const MenuColors& c) const {
  screen.Fill(left_, row_, width_, 1, U' ', c.text, c.back);
  auto write_caption = [&](int col, int r, const std::string& caption, bool high) {
    std::uint8_t fore = high ? c.highlight_text : c.text;
    std::uint8_t back = high ? c.highlight_back : c.back;
    std::u32string raw = Utf8ToU32(caption);
    bool marked = false;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == U'&' && i + 1 < raw.size() && !marked) {
        marked = true;
        ++i;
        screen.Write(col++, r, std::u32string(1, raw[i]), c.letter, back);
        continue;
      }
      screen.Write(col++, r, std::u32string(1, raw[i]), fore, back);
    }
  };
  for (int i = 0; i < static_cast<int>(menus.size()); ++i) {
    int col = TitleColumn(i);
    bool high = open_ == i || (bar_selected_ && selected_title_ == i);
    int title_width = static_cast<int>(MenuText(menus[i].caption).size()) + 2;
    screen.Fill(col, row_, title_width, 1, U' ', high ? c.highlight_text : c.text,
                high ? c.highlight_back : c.back);
    write_caption(col + 1, row_, menus[i].caption, high);
  }
  if (open_ < 0) return;
  const Menu& menu = menus[open_];
  int box_left = PullDownLeft(open_);
  int box_width = PullDownWidth(open_);
  int n = static_cast<int>(menu.items.size());
  int top = row_ + 1;
  screen.Fill(box_left, top, box_width, n + 2, U' ', c.text, c.back);
  screen.Box(box_left, top, box_width, n + 2, false, c.text, c.back);
  for (int i = 0; i < n; ++i) {
    const MenuItem& item = menu.items[i];
    int r = top + 1 + i;
    if (item.separator()) {
      for (int col = box_left + 1; col < box_left + box_width - 1; ++col) {
        screen.Set(col, r, Cell{U'─', c.text, c.back});
      }
      screen.Set(box_left, r, Cell{U'├', c.text, c.back});
      screen.Set(box_left + box_width - 1, r, Cell{U'┤', c.text, c.back});
      continue;
    }
    bool high = i == highlight_;
    std::uint8_t fore = high ? c.highlight_text : c.text;
    std::uint8_t back = high ? c.highlight_back : c.back;
    screen.Set(box_left, r, Cell{U'│', c.text, c.back});
    screen.Set(box_left + box_width - 1, r, Cell{U'│', c.text, c.back});
    screen.Fill(box_left + 1, r, box_width - 2, 1, U' ', fore, back);
    write_caption(box_left + 2, r, item.caption, high);
    std::u32string key = Utf8ToU32(item.key_text);
    // The key text ends one blank before the border: in a box 21 wide at column 0, "Strg+F2"
    // starts at 21 - 2 - 7 = 12 and ends at 18.
    screen.Write(box_left + box_width - 2 - static_cast<int>(key.size()), r, key, fore, back);
  }
}

}  // namespace tintora
