// The color set file: the 18 color pair strings back to back, then CR LF.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "model/scheme.h"

namespace tintora {

// The reader takes exactly this many bytes; the line end and anything after it are never read.
inline constexpr size_t kColorSetReadLength = kPairLength * kElementCount;

// The file's bytes: the strings in file order, unchanged and unvalidated, then CR LF.
std::string EncodeColorSet(const std::array<std::string, kElementCount>& pairs);

// The 18 strings by position from the first 90 bytes, raw: a separator or line end becomes part
// of a field. Fewer than 90 bytes is error 62; bytes after the 90th are ignored.
std::array<std::string, kElementCount> DecodeColorSet(std::string_view first90);

}  // namespace tintora
