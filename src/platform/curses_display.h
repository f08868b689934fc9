// The display for every terminal that is not the usual ANSI kind: curses draws and refreshes.
#pragma once

#include <memory>

#include "platform/display.h"

namespace tintora {

class CursesDisplay : public Display {
 public:
  // Starts curses on standard input and output for the terminal type; null when it cannot.
  static std::unique_ptr<CursesDisplay> Create(const char* term, bool utf8);
  ~CursesDisplay() override;
  CursesDisplay(const CursesDisplay&) = delete;
  CursesDisplay& operator=(const CursesDisplay&) = delete;

  void Enter() override {}  // curses takes the terminal again at the next refresh
  void Leave() override;
  void Resize(int cols, int rows) override;
  void Draw(const Screen* before, const Screen& screen, int rows) override;
  void DrawText(const std::vector<std::string>& lines) override;

 private:
  class Styles;
  explicit CursesDisplay(bool utf8);

  bool utf8_;
  bool caret_shown_ = false;
  std::unique_ptr<Styles> styles_;
};

}  // namespace tintora
