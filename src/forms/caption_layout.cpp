#include "forms/caption_layout.h"

#include <algorithm>

#include "base/utf8.h"

namespace tintora {

namespace {

bool IsBlank(char32_t ch) { return ch == U' ' || ch == U'\t'; }

// Wraps one hard line, which starts at `pos` of the text, into lines of at most width cells.
void WrapLine(std::u32string_view line, std::size_t pos, int width, int height,
              std::vector<CaptionLine>& out) {
  const std::size_t w = static_cast<std::size_t>(width);
  while (static_cast<int>(out.size()) < height) {
    if (line.size() <= w) {
      out.push_back({pos, line.size()});
      return;
    }
    // The last blank that lets the part before it fit (a blank right after a full line counts).
    std::size_t blank = std::u32string_view::npos;
    for (std::size_t i = w + 1; i-- > 0;) {
      if (IsBlank(line[i])) {
        blank = i;
        break;
      }
    }
    std::size_t next;
    if (blank != std::u32string_view::npos && blank > 0) {
      out.push_back({pos, blank});
      next = blank + 1;
    } else if (blank == 0) {  // a leading blank: drop it and go on with the word after it
      next = 1;
    } else {
      // A word longer than the label: cut it, drop the rest of the word.
      out.push_back({pos, w});
      std::size_t end = w;
      while (end < line.size() && !IsBlank(line[end])) ++end;
      if (end >= line.size()) return;
      next = end + 1;
    }
    line.remove_prefix(next);
    pos += next;
  }
}

}  // namespace

std::u32string CaptionText(std::string_view caption) {
  std::u32string text(caption.size(), U'\0');  // at most one character a byte
  text.resize(DecodeCaption(caption, text.data()));
  return text;
}

std::vector<CaptionLine> LayoutCaption(std::u32string_view text, int width, int height) {
  std::vector<CaptionLine> lines;
  if (width <= 0 || height <= 0) return lines;
  // Room made once: every line but an empty one takes a character, an empty one its LF.
  lines.reserve(std::min(static_cast<std::size_t>(height), text.size() + 1));
  std::size_t start = 0;
  while (static_cast<int>(lines.size()) < height) {
    const std::size_t lf = text.find(U'\n', start);
    const std::size_t end = lf == std::u32string_view::npos ? text.size() : lf;
    if (end == start) {
      lines.push_back({start, 0});
    } else {
      WrapLine(text.substr(start, end - start), start, width, height, lines);
    }
    if (lf == std::u32string_view::npos) break;
    start = lf + 1;
  }
  return lines;
}

}  // namespace tintora
