// How a caption shows in a label: CR LF lines, word wrap, cut words, clipped height.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tintora {

// The lines a caption shows in a label of the given size, each at most width cells. A line
// break is CR LF (a lone LF too); a blank or tab may end a line early; a word longer than the
// label is cut at its right edge and the rest of that word is dropped; lines past the height
// are not shown.
std::vector<std::u32string> LayoutCaption(std::u32string_view caption, int width, int height);

}  // namespace tintora
