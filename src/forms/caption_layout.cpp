#include "forms/caption_layout.h"

#include <algorithm>
#include <cstddef>

namespace tintora {

namespace {

bool IsBlank(char32_t ch) { return ch == U' ' || ch == U'\t'; }

// Wraps one hard line into lines of at most width cells.
void WrapLine(std::u32string_view line, int width, int height, std::vector<std::u32string>& out) {
  size_t pos = 0;
  const size_t w = static_cast<size_t>(width);
  while (static_cast<int>(out.size()) < height) {
    std::u32string_view rest = line.substr(pos);
    if (rest.size() <= w) {
      out.emplace_back(rest);
      return;
    }
    // The last blank that lets the part before it fit (a blank right after a full line counts).
    size_t blank = std::u32string_view::npos;
    for (size_t i = w + 1; i-- > 0;) {
      if (IsBlank(rest[i])) {
        blank = i;
        break;
      }
    }
    if (blank != std::u32string_view::npos && blank > 0) {
      out.emplace_back(rest.substr(0, blank));
      pos += blank + 1;
      continue;
    }
    if (blank == 0) {  // a leading blank: drop it and go on with the word after it
      pos += 1;
      continue;
    }
    // A word longer than the label: cut it, drop the rest of the word.
    out.emplace_back(rest.substr(0, w));
    size_t end = w;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    if (end >= rest.size()) return;
    pos += end + 1;
  }
}

}  // namespace

std::vector<std::u32string> LayoutCaption(std::u32string_view caption, int width, int height) {
  std::vector<std::u32string> lines;
  if (width <= 0 || height <= 0) return lines;
  // One line for each hard line, up to the height: room made once (a caption seldom wraps).
  const auto hard_lines = std::count(caption.begin(), caption.end(), U'\n') + 1;
  lines.reserve(static_cast<size_t>(std::min<std::ptrdiff_t>(hard_lines, height)));
  size_t start = 0;
  while (static_cast<int>(lines.size()) < height) {
    size_t lf = caption.find(U'\n', start);
    std::u32string_view line = caption.substr(
        start, lf == std::u32string_view::npos ? std::u32string_view::npos : lf - start);
    if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
    // A CR inside the line is dropped; a line without one (the usual) is wrapped as it stands.
    std::u32string cleaned;
    if (line.find(U'\r') != std::u32string_view::npos) {
      for (char32_t ch : line) {
        if (ch != U'\r') cleaned += ch;
      }
      line = cleaned;
    }
    if (line.empty()) {
      lines.emplace_back();
    } else {
      WrapLine(line, width, height, lines);
    }
    if (lf == std::u32string_view::npos) break;
    start = lf + 1;
  }
  return lines;
}

}  // namespace tintora
