/*
 * Serializes recorded screens and byte streams into in-memory strings for the replay programs.
 * Screens become fixed-size binary records, which lets a reader compute a screen's offset, while
 * streams get a text line of sizes ahead of their joined bytes.
 */
#include "recording.h"

#include "support/screen_model.h"

namespace tintora::bench {

using testing::Cell;
using testing::kDefault;
using testing::kRgb;
using testing::ScreenModel;

namespace {

template <typename T>
void Append(std::string& out, const T& value) {
  // Copies the object's raw memory, so field order and byte order are the host's and a reader must
  // use the same structs.
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::string FramesFileText(const std::vector<ScreenModel>& screens) {
  std::string out;
  FramesHeader header;
  // The first screen's size stands for all, so every screen must share it.
  header.cols = screens.empty() ? 0 : screens[0].cols();
  header.rows = screens.empty() ? 0 : screens[0].rows();
  header.count = static_cast<std::int32_t>(screens.size());
  Append(out, header);
  for (const ScreenModel& screen : screens) {
    FrameHeader frame;
    frame.caret_visible = screen.cursor_visible() ? 1 : 0;
    frame.caret_col = screen.cursor_col();
    frame.caret_row = screen.cursor_row();
    Append(out, frame);
    for (int row = 0; row < screen.rows(); ++row) {
      for (int col = 0; col < screen.cols(); ++col) {
        const Cell& cell = screen.At(col, row);
        FrameCell record;
        record.ch = cell.ch;
        // A colour with the kRgb flag is no palette index, so it is stored as the default.
        record.fg = (cell.pen.fg & kRgb) ? kDefault : cell.pen.fg;
        record.bg = (cell.pen.bg & kRgb) ? kDefault : cell.pen.bg;
        record.attrs = cell.pen.attrs;
        Append(out, record);
      }
    }
  }
  return out;
}

std::string StreamFileText(const std::vector<std::string>& parts) {
  std::string out = "TBRAW " + std::to_string(parts.size());
  for (const std::string& part : parts) out += " " + std::to_string(part.size());
  out += "\n";
  for (const std::string& part : parts) out += part;
  return out;
}

}  // namespace tintora::bench
