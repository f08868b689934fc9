// The include file for the mailer: five comment lines and the "Color" line with the 18 strings.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/scheme.h"

namespace tintora {

// Written in the current directory under this name.
inline constexpr std::string_view kIncludeFileName = "tintora.cfg";

// The file's bytes: six lines, each ending in CR LF; the strings in file order, unchanged.
std::string EncodeIncludeFile(const std::array<std::string, kElementCount>& pairs);

}  // namespace tintora
