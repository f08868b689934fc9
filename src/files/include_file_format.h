// The include file for the mailer: five comment lines and the "Color" line with the 18 strings.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/scheme.h"

namespace tintora {

// Written in the current directory under this name.
inline constexpr std::string_view kIncludeFileName = "tintora.cfg";

// The file's bytes: six lines, each ending in CR LF; the strings in file order, unchanged, but
// for a string holding CR, LF, NUL or byte 26, which would break the line for the mailer: that
// one is written as its two numbers, composed as an edit composes them (EditedPair).
std::string EncodeIncludeFile(const std::array<std::string, kElementCount>& pairs);

// The 18 strings of an include file, read back by position: the first line laid out as
// EncodeIncludeFile writes line 6 ("Color", two blanks, the 18 strings of 5 raw bytes with two
// blanks between them, then CR LF or LF). None where no line is. That line alone is 131 bytes
// long, so a 92-byte color set is never taken for an include file.
std::optional<std::array<std::string, kElementCount>> DecodeIncludeFile(std::string_view bytes);

}  // namespace tintora
