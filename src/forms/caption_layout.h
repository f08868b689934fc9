// How a caption shows in a label: CR LF lines, word wrap, cut words, clipped height.
#pragma once

#include <cstddef>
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

// A caption of fixed text with its characters decoded by the compiler, so that a label only
// lays it out (Label::SetCaption).
class FixedCaption {
 public:
  static constexpr std::size_t kRoom = 128;  // bytes; a longer caption does not build

  explicit consteval FixedCaption(std::string_view caption) : caption_(caption) {
    if (caption.size() > kRoom) throw "a fixed caption longer than its room";
    size_ = DecodeCaption(caption, text_);
  }
  constexpr std::string_view caption() const { return caption_; }        // UTF-8
  constexpr std::u32string_view text() const { return {text_, size_}; }  // as CaptionText gives it

 private:
  std::string_view caption_;
  char32_t text_[kRoom] = {};
  std::size_t size_ = 0;
};

// A laid-out line: the part of the text it shows.
struct CaptionLine {
  std::size_t start = 0, size = 0;
  bool operator==(const CaptionLine&) const = default;
};

// The lines a text (as CaptionText gives it) shows in a label of the given size, each at most
// width cells. A line break is LF; a blank may end a line early; a word longer than the label is
// cut at its right edge and the rest of that word is dropped; lines past the height are not
// shown. The lines are parts of the text, in its order.
std::vector<CaptionLine> LayoutCaption(std::u32string_view text, int width, int height);

}  // namespace tintora
