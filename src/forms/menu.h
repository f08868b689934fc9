// A form's menu bar: titles with access letters, pull-downs with items, separators and key texts.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "base/screen.h"
#include "forms/control.h"

namespace tintora {

struct MenuColors {
  std::uint8_t back, text, highlight_back, highlight_text, letter;
};

struct MenuItem {
  std::string name;
  std::string caption;              // "&" marks the access letter; empty for a separator
  std::string key_text;             // shown right-aligned ("Strg+F2")
  std::vector<KeyEvent> shortcuts;  // run the item from anywhere in the form
  std::function<void()> on_click;

  bool separator() const { return caption.empty(); }
};

struct Menu {
  std::string name;
  std::string caption;  // "&Datei "
  std::vector<MenuItem> items;
};

class MenuBar {
 public:
  std::vector<Menu> menus;

  // The form that holds the bar, and the bar's row on the screen, from its left cell across its
  // width; the form sets them when the bar is attached (Form::SetMenuBar).
  void Attach(const Form* form, int left, int row, int width);

  // The item of that name; error 380 naming it when there is none.
  MenuItem& Item(std::string_view name);
  bool IsOpen() const { return open_ >= 0 || bar_selected_; }
  void Close();

  // Keys while the menu is open or the bar is selected, Alt+letter and F10 to enter it, and the
  // items' shortcut keys. True when the key was the menu's.
  bool OnKey(const KeyEvent& key);
  // Mouse events in screen coordinates; true when the menu took the event.
  bool OnMouse(const MouseEvent& event);
  // Paints the bar at its place and the open pull-down below it.
  void Paint(Screen& screen, const MenuColors& colors) const;

  // The cells a title or pull-down takes, for tests and clicks (screen coordinates).
  int TitleColumn(int menu) const;
  int PullDownLeft(int menu) const;
  int PullDownWidth(int menu) const;

 private:
  void Open(int menu);
  void Move(int step);    // the highlight in the open pull-down
  void Choose(int item);  // closes the menu, then runs the item's Click
  void Click(const MenuItem& item) const;
  // The steps of OnKey.
  bool RunShortcut(const KeyEvent& key);  // true when it was an item's shortcut key
  bool Enter(const KeyEvent& key);        // the bar closed: Alt+letter or F10
  void ChooseByLetter(const KeyEvent& key);
  void MoveOnBar(Key key);  // F10 selected the bar, no pull-down open
  void MoveInPullDown(Key key);
  int TitleFor(char32_t letter) const;  // the title with this access letter, or -1
  int HitTitle(int col) const;
  int HitItem(int col, int row) const;
  const Form* form_ = nullptr;
  int left_ = 0, row_ = 0, width_ = 0;  // the bar's place on the screen
  int open_ = -1;                       // open pull-down, -1 when none
  int highlight_ = -1;                  // highlighted item of the open pull-down
  bool bar_selected_ = false;           // F10: a title is highlighted, no pull-down open
  int selected_title_ = 0;
  bool pressed_in_menu_ = false;
};

// One row of a menu table: a title of the bar, or an item under the title named as its parent
// (which comes before it in the table).
struct MenuRow {
  std::string_view parent;         // empty for a title of the bar
  std::string_view name;           // fixed: handlers and tests find the item by it
  std::string_view caption = {};   // an item without one is a separator line
  std::string_view key_text = {};  // an item with one has the shortcut key below
  Key key = Key::kChar;
  bool ctrl = false;
};

// Adds the titles and items to the bar in table order.
void AddMenus(MenuBar& bar, std::span<const MenuRow> rows);

// The text of a caption without "&", and the access letter (0 when none), lower-cased.
std::u32string MenuText(const std::string& caption);
std::u32string MenuText(std::u32string_view caption);  // of a caption decoded already
char32_t AccessLetter(const std::string& caption);

}  // namespace tintora
