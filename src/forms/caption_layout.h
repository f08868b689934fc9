// How a caption shows in a label: CR LF lines, word wrap, cut words, clipped height.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"

namespace tintora {

// A caption's characters as they are laid out and shown: decoded from UTF-8, every CR dropped
// (CR LF breaks a line as a lone LF does; a CR elsewhere shows nothing), a tab shown as a blank.
std::u32string CaptionText(std::string_view caption);

// Decodes a caption as CaptionText does into `out`, which has room for caption.size()
// characters, and gives back how many it wrote. The compiler can run it on a fixed text.
constexpr std::size_t DecodeCaption(std::string_view caption, char32_t* out) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < caption.size();) {
    const Utf8Char c = DecodeUtf8Char(caption.substr(i));
    i += c.length;
    const char32_t ch = c.status == Utf8Char::kValid ? c.cp : U'\uFFFD';
    if (ch != U'\r') out[n++] = ch == U'\t' ? U' ' : ch;
  }
  return n;
}

// A laid-out line: the part of the text it shows.
struct CaptionLine {
  std::size_t start = 0, size = 0;
  bool operator==(const CaptionLine&) const = default;
};

// Wraps one hard line of a caption, which starts at `pos` of the text, into lines of at most
// width cells (LayoutCaption's step).
constexpr void WrapCaptionLine(std::u32string_view line, std::size_t pos, int width, int height,
                               std::vector<CaptionLine>& out) {
  const auto blank = [](char32_t ch) { return ch == U' ' || ch == U'\t'; };
  const std::size_t w = static_cast<std::size_t>(width);
  while (static_cast<int>(out.size()) < height) {
    if (line.size() <= w) {
      out.push_back({pos, line.size()});
      return;
    }
    // The last blank that lets the part before it fit (a blank right after a full line counts).
    std::size_t last = std::u32string_view::npos;
    for (std::size_t i = w + 1; i-- > 0;) {
      if (blank(line[i])) {
        last = i;
        break;
      }
    }
    std::size_t next;
    if (last != std::u32string_view::npos && last > 0) {
      out.push_back({pos, last});
      next = last + 1;
    } else if (last == 0) {  // a leading blank: drop it and go on with the word after it
      next = 1;
    } else {
      // A word longer than the label: cut it, drop the rest of the word.
      out.push_back({pos, w});
      std::size_t end = w;
      while (end < line.size() && !blank(line[end])) ++end;
      if (end >= line.size()) return;
      next = end + 1;
    }
    line.remove_prefix(next);
    pos += next;
  }
}

// The lines a text (as CaptionText gives it) shows in a label of the given size, each at most
// width cells. A line break is LF; a blank may end a line early; a word longer than the label is
// cut at its right edge and the rest of that word is dropped; lines past the height are not
// shown. The lines are parts of the text, in its order. The compiler can run it on a fixed text.
constexpr std::vector<CaptionLine> LayoutCaption(std::u32string_view text, int width, int height) {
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
      WrapCaptionLine(text.substr(start, end - start), start, width, height, lines);
    }
    if (lf == std::u32string_view::npos) break;
    start = lf + 1;
  }
  return lines;
}

// A caption of fixed text with its characters decoded by the compiler, and its lines laid out by
// it for the label that shows it, so that the label takes both as they are (Label::SetCaption).
class FixedCaption {
 public:
  static constexpr std::size_t kRoom = 128;  // bytes; a longer caption does not build

  explicit consteval FixedCaption(std::string_view caption) : caption_(caption) {
    if (caption.size() > kRoom) throw "a fixed caption longer than its room";
    size_ = DecodeCaption(caption, text_);
  }
  constexpr std::string_view caption() const { return caption_; }        // UTF-8
  constexpr std::u32string_view text() const { return {text_, size_}; }  // as CaptionText gives it

  static constexpr std::size_t kLineRoom = 8;  // lines laid out in advance; more do not build
  // Lays the text out for a label of this size, as LayoutCaption does.
  constexpr void LayOut(int width, int height) {
    const std::vector<CaptionLine> lines = LayoutCaption(text(), width, height);
    if (lines.size() > kLineRoom) throw "a fixed caption with more lines than its room";
    line_count_ = 0;
    for (const CaptionLine& line : lines) lines_[line_count_++] = line;
    width_ = width;
    height_ = height;
  }
  // Whether the lines were laid out for a label of this size.
  constexpr bool LaidOutFor(int width, int height) const {
    return width == width_ && height == height_;
  }
  constexpr std::span<const CaptionLine> lines() const { return {lines_, line_count_}; }

 private:
  std::string_view caption_;
  char32_t text_[kRoom] = {};
  std::size_t size_ = 0;
  CaptionLine lines_[kLineRoom] = {};
  std::size_t line_count_ = 0;
  int width_ = -1, height_ = -1;  // the size laid out for: none yet
};

}  // namespace tintora
