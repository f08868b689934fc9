// How a caption shows in a label: CR LF lines, word wrap, cut words, clipped height.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tintora {

// A caption's characters as they are laid out and shown: decoded from UTF-8, every CR dropped
// (CR LF breaks a line as a lone LF does; a CR elsewhere shows nothing), a tab shown as a blank.
std::u32string CaptionText(std::string_view caption);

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
