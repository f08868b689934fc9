// A path shortened to the cells a line has for it, as the file dialog and the file messages show
// it.
#pragma once

#include <cstddef>
#include <string>

namespace tintora {

// `path` in at most `width` code points: where it is longer, the middle of its directory part
// gives way to "...", so that the start of the path, the end of the directory and the whole last
// part (from the last "/") stay. Where the last part with "..." is wider than `width` alone, the
// path is cut in its middle instead, so that its start and the end of the last part stay.
std::string FitPath(const std::string& path, std::size_t width);

}  // namespace tintora
