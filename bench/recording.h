// The files through which the benchmark hands recorded screens and byte streams to its two
// reference programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tintora::testing {
class ScreenModel;
}  // namespace tintora::testing

namespace tintora::bench {

// A frames file: a FramesHeader, then for each screen a FrameHeader and cols * rows FrameCells,
// row by row. The curses floor reads one screen at a time with pread.
struct FramesHeader {
  char magic[4] = {'T', 'B', 'F', 'R'};
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  std::int32_t count = 0;
};

struct FrameHeader {
  std::int32_t caret_visible = 0;
  std::int32_t caret_col = 0;
  std::int32_t caret_row = 0;
};

struct FrameCell {
  std::uint32_t ch = ' ';
  std::int32_t fg = -1;  // -1 the terminal's default, else a palette index
  std::int32_t bg = -1;
  std::uint32_t attrs = 0;  // Attr bits of support/screen_model.h
};

// The frames file of the screens, in their order.
std::string FramesFileText(const std::vector<testing::ScreenModel>& screens);

// A stream file: the line "TBRAW <count> <size> <size> ...\n", then the byte strings one after
// the other. The raw limit writes the first at start and one more after each input.
std::string StreamFileText(const std::vector<std::string>& parts);

}  // namespace tintora::bench
