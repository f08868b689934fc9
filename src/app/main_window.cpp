#include "app/main_window.h"

#include <algorithm>
#include <memory>

#include "app/preview.h"
#include "forms/frame.h"

namespace tintora {

namespace {

struct LabelRow {
  std::string_view name;
  int left, top, width, height, back, fore, tab_index;
  std::string_view caption;
};

// The labels beside the two scroll bars.
constexpr LabelRow kColorLabels[] = {
    {"bz_vord", 2, 19, 16, 1, 7, 9, 2, "Vordergrundfarbe"},
    {"bz_vcol", 40, 19, 15, 1, 7, 11, 23, ""},
    {"bz_hind", 2, 21, 16, 1, 7, 9, 1, "Hintergrundfarbe"},
    {"bz_hcol", 40, 21, 15, 1, 7, 11, 24, ""},
};

struct BarRow {
  std::string_view name;
  int left, top, width, height, tab_index, min, max, small_change, large_change, value;
};

constexpr BarRow kBars[] = {
    {"hb_vord", 20, 19, 18, 1, 0, 0, 15, 1, 1, 15},
    {"hb_hind", 20, 21, 10, 1, 3, 0, 7, 1, 1, 0},
};

struct OptionRow {
  int top;
  int tab_index;
};

// The element buttons, top to bottom in file order; names and captions come from the element
// table: op_head, op_stat, op_lofr, op_lote, op_loti, op_wifr, op_wite, op_witi, op_zofr,
// op_zote, op_zoti, op_trfr, op_trte, op_trti, op_edfr, op_edte, op_edti, op_sele.
constexpr OptionRow kOptions[kElementCount] = {
    {3, 5},   {4, 6},   {5, 7},   {6, 16},  {7, 8},   {8, 9},   {9, 10},  {10, 11}, {11, 12},
    {12, 13}, {13, 14}, {14, 15}, {15, 17}, {16, 18}, {17, 19}, {18, 20}, {19, 21}, {20, 22},
};

struct MenuRow {
  std::string_view parent;  // empty for a title of the bar
  std::string_view name;
  std::string_view caption;  // empty for a separator
  std::string_view key_text;
  Key key;
  bool ctrl;
};

constexpr MenuRow kMenu[] = {
    {"", "mn_dat", "&Datei ", "", Key::kChar, false},
    {"mn_dat", "mn_datlad", "Farben &laden", "Strg+F2", Key::kF2, true},
    {"mn_dat", "mn_datspe", "Farben &speichern", "F2", Key::kF2, false},
    {"mn_dat", "mn_datuse", "Farben &benutzen", "", Key::kChar, false},
    {"mn_dat", "mn_datsp1", "", "", Key::kChar, false},
    {"mn_dat", "mn_datinf", "&Info über Tintora", "", Key::kChar, false},
    {"mn_dat", "mn_datsp2", "", "", Key::kChar, false},
    {"mn_dat", "mn_datend", "&Ende", "F4", Key::kF4, false},
    {"", "mn_hil", "&Hilfe", "", Key::kChar, false},
    {"mn_hil", "mn_hiltnt", "Hilfe über Tintora", "F1", Key::kF1, false},
};

// Screen color settings made by the load steps, in this order.
constexpr std::pair<int, int> kScreenColors[] = {{1, 3},  {2, 15},  {9, 1},  {10, 7},
                                                 {11, 3}, {12, 15}, {16, 5}, {17, 15}};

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

  form_.SetMenuBar(std::make_unique<MenuBar>());
  for (const MenuRow& row : kMenu) {
    if (row.parent.empty()) {
      form_.menu_bar()->menus.push_back(Menu{std::string(row.name), std::string(row.caption), {}});
      continue;
    }
    MenuItem item;
    item.name = row.name;
    item.caption = row.caption;
    item.key_text = row.key_text;
    item.separator = row.caption.empty();
    if (!row.key_text.empty()) item.shortcuts.push_back(MakeKey(row.key, false, row.ctrl));
    form_.menu_bar()->menus.back().items.push_back(std::move(item));
  }

  int tab_index = 25;
  for (const PreviewLabel& row : PreviewLabels()) {
    std::string caption;
    if (row.name == "bz_head") caption = HeadCaption();
    if (row.name == "bz_stat") caption = StatCaption();
    Label& label =
        form_.Add<Label>(std::string(row.name), row.left, row.top, row.width, row.height, caption);
    label.tab_index = tab_index++;
    std::string key(row.key);
    label.on_click = [this, key] { LabelClick(key); };
  }

  for (const LabelRow& row : kColorLabels) {
    Label& label = form_.Add<Label>(std::string(row.name), row.left, row.top, row.width, row.height,
                                    std::string(row.caption));
    label.SetBackColor(row.back);
    label.SetForeColor(row.fore);
    label.tab_index = row.tab_index;
  }
  for (const BarRow& row : kBars) {
    ScrollBar& bar =
        form_.Add<ScrollBar>(std::string(row.name), row.left, row.top, row.width, row.height,
                             row.min, row.max, row.small_change, row.large_change, row.value);
    bar.tab_index = row.tab_index;
    bar.tab_stop = true;
  }
  fore_bar().on_change = [this] { ForegroundChange(); };
  back_bar().on_change = [this] { BackgroundChange(); };

  Frame& frame = form_.Add<Frame>("ra_elem", 57, 1, 22, 22, "Elemente");
  frame.SetBackColor(7);
  frame.SetForeColor(0);
  frame.tab_index = 4;

  for (int i = 0; i < kElementCount; ++i) {
    const Element& element = Elements()[i];
    const OptionRow& row = kOptions[i];
    OptionButton& option = form_.Add<OptionButton>(std::string(element.option), 58, row.top, 20, 1,
                                                   std::string(element.caption));
    option.SetBackColor(7);
    option.SetForeColor(15);
    option.tab_index = row.tab_index;
    std::string key(element.key);
    option.on_click = [this, key] { SelectElement(key); };
    // Chosen already but not being edited (op_head right after start): the user means it.
    option.on_chosen_again = [this, key] {
      if (scheme_.current_key != key) SelectElement(key);
    };
  }
  // At load op_head is the chosen button and the group's one tab stop.
  option("op_head").SetLoadedValue(true);
}

void MainWindow::Load() {
  for (const auto& [setting, color] : kScreenColors) facility_.SetScreenColor(setting, color);
  for (std::string_view key : LoadOrder()) {
    const int index = *FindElement(key);
    const Element& element = Elements()[index];
    scheme_.SetPair(key, std::string(element.default_pair));
    ColorPreview(index, PairFore(element.default_pair), PairBack(element.default_pair));
    for (std::string_view name : element.labels) {
      for (const PreviewCaption& caption : PreviewCaptions()) {
        if (caption.name == name) label(name).SetCaption(std::string(caption.caption));
      }
    }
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
  ScrollBar& vord = fore_bar();
  ScrollBar& hind = back_bar();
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
  int value = fore_bar().Value();
  if (value >= 0 && value <= 15) label("bz_vcol").SetCaption(std::string(ColorName(value)));
  Recolor();
}

void MainWindow::BackgroundChange() {
  int value = back_bar().Value();
  if (value >= 0 && value <= 7) label("bz_hcol").SetCaption(std::string(ColorName(value)));
  Recolor();
}

void MainWindow::Recolor() {
  auto index = FindElement(scheme_.current_key);
  if (scheme_.current_key.empty() || !index) return;
  int fore = fore_bar().Value();
  int back = back_bar().Value();
  scheme_.pairs[*index] = ComposePair(fore, back);
  ColorPreview(*index, fore, back);
}

void MainWindow::ColorPreview(int index, int fore, int back) {
  for (std::string_view name : Elements()[index].labels) {
    label(name).SetForeColor(fore);
    label(name).SetBackColor(back);
  }
}

void MainWindow::LabelClick(std::string_view key) {
  option(Elements()[*FindElement(key)].option).SetValue(true);
  SelectElement(key);
}

void MainWindow::TakeColorSet(const std::array<std::string, kElementCount>& pairs) {
  scheme_.pairs = pairs;
  Refresh();
}

void MainWindow::Refresh() {
  for (std::string_view key : RefreshOrder()) SelectElement(key);
  option("op_sele").SetValue(true);
}

}  // namespace tintora
