#include "terminal/curses_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <optional>
#include <string>

#include "base/glyphs.h"
#include "terminal/terminal_colors.h"
#include "terminal/terminal_signals.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace tintora {
namespace {

struct Style {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  bool blank = false;  // text in its own background color: drawn as a blank of that color
};

// Curses starts in the size the terminal reports, limited to what is drawn: its buffers would be
// as large as the terminal, and what it sets up at the start must hold the rows drawn. It reads
// that size from LINES and COLUMNS alone, which are set for its start and put back as they were.
class StartingSize {
 public:
  StartingSize() {
    winsize window{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0 || window.ws_row == 0 ||
        window.ws_col == 0) {
      return;
    }
    Set(lines_, "LINES", DrawnSize(window.ws_row, Screen::kRows));
    Set(columns_, "COLUMNS", DrawnSize(window.ws_col, Screen::kCols));
  }
  ~StartingSize() {
    PutBack(lines_, "LINES");
    PutBack(columns_, "COLUMNS");
  }
  StartingSize(const StartingSize&) = delete;
  StartingSize& operator=(const StartingSize&) = delete;

 private:
  struct Saved {
    bool set = false;                // this object set the variable
    std::optional<std::string> old;  // its value before, if it had one
  };
  static void Set(Saved& saved, const char* name, int value) {
    if (const char* old = std::getenv(name)) saved.old = old;
    saved.set = setenv(name, std::to_string(value).c_str(), 1) == 0;
  }
  static void PutBack(const Saved& saved, const char* name) {
    if (!saved.set) return;
    if (saved.old) {
      setenv(name, saved.old->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  Saved lines_, columns_;
};

// Backgrounds drawn in reverse video on a terminal without colors: the light ones (green, cyan,
// brown, light gray and the bright colors but dark gray), which the facility uses for highlights
// such as the selected menu item (cyan under blue menus), title bars and dialog bodies; the dark
// ones (black, blue, red, magenta, dark gray) carry ordinary text. So a highlight keeps standing
// out from what surrounds it, and text always contrasts with its cell.
constexpr bool kLightBackground[16] = {false, false, true, true, false, false, true, true,
                                       false, true,  true, true, true,  true,  true, true};

}  // namespace

// The attributes and color pair of each (foreground, background) combination, made on first use.
class CursesDisplay::Styles {
 public:
  explicit Styles(ColorMode colors)
      : mode_(colors == ColorMode::kNone    ? Mode::kMonochrome
              : colors == ColorMode::kEight ? Mode::kEight
                                            : Mode::kSixteen) {}

  const Style& For(int fore, int back) {
    fore &= 15;
    back &= 15;
    const int index = fore * 16 + back;
    if (!known_[index]) {
      styles_[index] = Make(fore, back);
      known_[index] = true;
    }
    return styles_[index];
  }
  bool monochrome() const { return mode_ == Mode::kMonochrome; }

 private:
  enum class Mode { kMonochrome, kEight, kSixteen };

  Style Make(int fore, int back) {
    if (mode_ == Mode::kMonochrome) return Monochrome(fore, back);
    Style style;
    short fg = static_cast<short>(PcToAnsi(fore));
    short bg = static_cast<short>(PcToAnsi(back));
    if (fore == back) {
      // Invisible text needs no pair of its own; with the most common foreground for the
      // background it shares one, so that all other combinations fit into 64 pairs (8 colors).
      style.blank = true;
      fg = bg == 0 ? 7 : 0;
    }
    if (mode_ == Mode::kEight) {
      if (fg >= 8) style.attrs = A_BOLD;  // bright foreground as bold
      fg = static_cast<short>(fg & 7);
      bg = static_cast<short>(bg & 7);
    }
    const int key = fg * 16 + bg;
    if (pairs_[key] == 0) {
      if (next_pair_ < COLOR_PAIRS && init_pair(next_pair_, fg, bg) == OK) {
        pairs_[key] = next_pair_++;
      } else {
        // Out of color pairs: keep at least the background, which shapes what the user sees.
        for (int other = 0; other < 16 && pairs_[key] == 0; ++other) {
          if (pairs_[other * 16 + bg] > 0) pairs_[key] = pairs_[other * 16 + bg];
        }
        if (pairs_[key] == 0) return Monochrome(fore, back);
      }
    }
    style.pair = pairs_[key];
    return style;
  }

  static Style Monochrome(int fore, int back) {
    Style style;
    style.blank = fore == back;
    if (kLightBackground[back]) {
      style.attrs = A_REVERSE;
    } else if (fore >= 8) {
      style.attrs = A_BOLD;
    }
    return style;
  }

  Mode mode_;
  short next_pair_ = 1;  // pair 0 is the terminal's own colors
  std::array<short, 256> pairs_{};
  std::array<Style, 256> styles_{};
  std::array<bool, 256> known_{};
};

CursesDisplay::CursesDisplay(SCREEN* curses, bool utf8) : screen_(curses), utf8_(utf8) {}

std::unique_ptr<CursesDisplay> CursesDisplay::Create(const char* term, bool utf8,
                                                     ColorMode colors) {
  SCREEN* screen = nullptr;
  {
    const StartingSize size;
    use_env(TRUE);
    use_tioctl(FALSE);
    screen = newterm(term, stdout, stdin);
  }
  if (screen == nullptr) return nullptr;
  std::unique_ptr<CursesDisplay> display(new CursesDisplay(screen, utf8));
  raw();          // no line editing
  noecho();       // typed keys do not appear by themselves
  nonl();         // Enter arrives as CR; curses may use LF for moving down
  typeahead(-1);  // never cut an update short because input is waiting: we read input ourselves
  leaveok(stdscr, TRUE);  // while the caret is hidden, the cursor stays where drawing left it
  curs_set(0);
  if (colors != ColorMode::kNone) {
    start_color();
    // The terminal's own colors for what curses clears: a clear then reaches the whole terminal,
    // and curses need not write blanks to clear in a color of its own.
    use_default_colors();
  }
  display->styles_ = std::make_unique<Styles>(colors);
  return display;
}

CursesDisplay::~CursesDisplay() { delscreen(screen_); }

void CursesDisplay::Enter(std::string_view modes) {
  Invalidate();
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, modes);
}

void CursesDisplay::Leave() {
  endwin();  // attributes reset, caret shown, alternate screen left, curses' own modes undone
  std::fflush(stdout);
  caret_shown_ = true;
}

void CursesDisplay::Resize(int cols, int rows) {
  if (rows != LINES || cols != COLS) resizeterm(rows, cols);
  rows_ = rows < Screen::kRows ? rows : Screen::kRows;
}

// A cell as curses is to show it, before German letters written with two take their room.
struct CursesDisplay::Source {
  Out out;
  std::string_view two;  // two letters for the cell, else empty
  bool boundary;         // a line or block character: text never moves across it
  int back;              // blanks of one background look alike whatever their foreground
};

// The cell's character, or its stand-in, with its attributes.
CursesDisplay::Source CursesDisplay::SourceOf(const Cell& cell) {
  const Style& style = styles_->For(cell.fore, cell.back);
  const Glyph* glyph = FindGlyph(cell.ch);
  Source source{Out{L' ', style.attrs, style.pair},
                {},
                glyph != nullptr && glyph->line_drawing != 0,
                cell.back};
  if (style.blank) return source;
  if (Showable(cell.ch, utf8_)) {
    source.out.ch = static_cast<wchar_t>(cell.ch);
  } else if (!utf8_ && source.boundary) {
    if (glyph->bold_line && (source.out.attrs & A_BOLD) != 0) {
      // Bold already shows a bright foreground: the double line keeps its ASCII look ("=").
      source.out.ch = static_cast<wchar_t>(glyph->ascii);
    } else {
      source.out.ch = static_cast<wchar_t>(glyph->line_drawing);
      source.out.attrs |= A_ALTCHARSET;
      if (glyph->bold_line) source.out.attrs |= A_BOLD;  // else a double line looks single
    }
  } else {
    source.out.ch = static_cast<wchar_t>(AsciiFallback(cell.ch));
    source.two = Transliteration(cell.ch);
  }
  // Without colors bold only lightens: shades and blocks go without, which bold would smear.
  if (styles_->monochrome() && IsShadeOrBlock(cell.ch)) source.out.attrs &= ~A_BOLD;
  return source;
}

// Where a German letter is written with two (ä as "ae"), the letters after it move right by one,
// taking the place of a blank that pads the text: one at the end of its run of cells on the same
// background, or the first of two blanks; a line or block character ends the run. Without such a
// blank the letter gets its one-letter stand-in.
CursesDisplay::Row CursesDisplay::Place(const Sources& cells) {
  auto padding = [&](int col) {  // a blank that may give its place
    const Source& cell = cells[col];
    if (cell.out.ch != L' ' || cell.boundary) return false;
    if (col + 1 == Screen::kCols) return true;
    const Source& next = cells[col + 1];
    return next.out.ch == L' ' || next.boundary || next.back != cell.back;
  };
  std::array<bool, Screen::kCols> given{};
  Row out;
  int at = 0;
  for (int col = 0; col < Screen::kCols && at < Screen::kCols; ++col) {
    if (given[col]) continue;
    const Source& cell = cells[col];
    if (cell.two.size() == 2) {
      int blank = -1;
      for (int c = col + 1; c < Screen::kCols && blank < 0; ++c) {
        const Source& other = cells[c];
        if (other.boundary || other.back != cell.back) break;
        if (!given[c] && padding(c)) blank = c;
      }
      if (blank >= 0) {
        given[blank] = true;
        Out first = cell.out;
        first.ch = static_cast<wchar_t>(cell.two[0]);
        Out second = cell.out;
        second.ch = static_cast<wchar_t>(cell.two[1]);
        out[at++] = first;
        if (at < Screen::kCols) out[at++] = second;
        continue;
      }
    }
    out[at++] = cell.out;
  }
  return out;
}

// One row as curses is to show it.
CursesDisplay::Row CursesDisplay::Render(const Screen& screen, int row) {
  Sources cells;
  for (int col = 0; col < Screen::kCols; ++col) cells[col] = SourceOf(screen.At(col, row));
  return Place(cells);
}

void CursesDisplay::Draw(const Screen& screen) {
  const bool all = !shown_;
  if (all) {
    clearok(curscr, TRUE);
    erase();
    shown_.emplace();
  }
  std::array<cchar_t, Screen::kCols> run;
  for (int row = 0; row < rows_; ++row) {
    const Row now = Render(screen, row);
    Row& shown = (*shown_)[row];
    int col = 0;
    while (col < Screen::kCols) {
      if (!all && shown[col] == now[col]) {
        ++col;
        continue;
      }
      const int start = col;
      int length = 0;
      for (; col < Screen::kCols && (all || !(shown[col] == now[col])); ++col) {
        wchar_t text[2] = {now[col].ch, 0};
        setcchar(&run[length++], text, now[col].attrs, now[col].pair, nullptr);
      }
      mvadd_wchnstr(row, start, run.data(), length);
    }
    shown = now;
  }
  const bool caret = CaretShown(screen, rows_);
  leaveok(stdscr, caret ? FALSE : TRUE);
  if (caret) move(screen.caret_row, screen.caret_col);
  if (caret != caret_shown_) {
    curs_set(caret ? 1 : 0);
    caret_shown_ = caret;
  }
  refresh();
}

void CursesDisplay::DrawText(const std::vector<std::string>& lines) {
  Invalidate();
  clearok(curscr, TRUE);
  erase();
  attrset(A_NORMAL);
  for (std::size_t row = 0; row < lines.size(); ++row) {
    mvaddnstr(static_cast<int>(row), 0, lines[row].c_str(), static_cast<int>(lines[row].size()));
  }
  leaveok(stdscr, TRUE);
  if (caret_shown_) {
    curs_set(0);
    caret_shown_ = false;
  }
  refresh();
}

}  // namespace tintora

// The module's one entry, found by name when the module is loaded (curses_module.h).
extern "C" __attribute__((visibility("default"))) tintora::Display* TintoraCreateCursesDisplay(
    const char* term, bool utf8, tintora::ColorMode colors) {
  return tintora::CursesDisplay::Create(term, utf8, colors).release();
}
