// The display for every terminal that is not the usual ANSI kind: curses draws and refreshes.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "terminal/display.h"
#include "terminal/update_encoder.h"

struct screen;  // curses' SCREEN

namespace tintora {

class CursesDisplay : public Display {
 public:
  // Starts curses on standard input and output for the terminal type; null when it cannot.
  static std::unique_ptr<CursesDisplay> Create(const char* term, bool utf8, ColorMode colors);
  ~CursesDisplay() override;
  CursesDisplay(const CursesDisplay&) = delete;
  CursesDisplay& operator=(const CursesDisplay&) = delete;

  // Curses takes the terminal again at the next refresh; the modes go out at once.
  void Enter(std::string_view modes) override;
  void Leave() override;
  void Resize(int cols, int rows) override;
  void Draw(const Screen& screen) override;
  void Invalidate() override { shown_.reset(); }
  void DrawText(const std::vector<std::string>& lines) override;

 private:
  class Styles;
  struct Out {
    wchar_t ch = L' ';
    unsigned attrs = 0;  // curses' attr_t
    short pair = 0;
    bool operator==(const Out&) const = default;
  };
  using Row = std::array<Out, Screen::kCols>;
  struct Source;
  using Sources = std::array<Source, Screen::kCols>;
  CursesDisplay(screen* curses, bool utf8);
  Row Render(const Screen& screen, int row);
  Source SourceOf(const Cell& cell);
  static Row Place(const Sources& cells);

  screen* screen_;  // curses' state for the terminal, ours alone
  bool utf8_;
  int rows_ = Screen::kRows;
  bool caret_shown_ = false;
  std::unique_ptr<Styles> styles_;
  // What the terminal shows, row by row; empty when that is unknown.
  std::optional<std::array<Row, Screen::kRows>> shown_;
};

}  // namespace tintora
