// The display for terminals that take the usual ANSI sequences in UTF-8: updates are encoded
// by the UpdateEncoder and sent in one write each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "terminal/display.h"
#include "terminal/update_encoder.h"

namespace tintora {

// The terminal's own strings for what the encoder does not send, from its terminfo entry.
struct AnsiStrings {
  std::string enter;      // takes the alternate screen, hides the caret
  std::string leave;      // normal attributes, caret shown, alternate screen left
  std::string caret_on;   // shows the caret
  std::string caret_off;  // hides it
};

class AnsiDisplay : public Display {
 public:
  AnsiDisplay(int fd, AnsiStrings strings, EncoderFeatures features);

  // What Enter sends goes out with the first picture, in the same write.
  void Enter(std::string_view modes) override;
  void Leave() override;
  void Resize(int, int rows) override { rows_ = rows < Screen::kRows ? rows : Screen::kRows; }
  void Draw(const Screen& screen) override;
  void Invalidate() override;
  void DrawText(const std::vector<std::string>& lines) override;
  void ShowSixteenColors() override;

 private:
  void Caret(std::string& out, bool shown);
  Screen WithStandIns(const Screen& screen);

  int fd_;
  AnsiStrings strings_;
  UpdateEncoder encoder_;
  int rows_ = Screen::kRows;
  bool caret_shown_ = false;
  std::string pending_;          // sent before the next picture
  std::optional<Screen> shown_;  // what the terminal shows, stand-ins included; empty: unknown
  // Whether a character can be shown, for the ranges the screens use: 0 not asked, 1 yes, 2 no.
  std::vector<std::uint8_t> showable_ = std::vector<std::uint8_t>(0x2600);
};

}  // namespace tintora
