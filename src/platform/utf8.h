// UTF-8 to and from code points, for captions and typed text.
#pragma once

#include <string>
#include <string_view>

namespace tintora {

// Invalid bytes become U+FFFD, one per byte, so that no input is silently dropped.
std::u32string Utf8ToU32(std::string_view text);
std::string U32ToUtf8(std::u32string_view text);
std::string U32ToUtf8(char32_t ch);

// ASCII and Latin-1 letters in lower case, for comparing names and access letters without regard
// to case; the same whatever the locale.
char32_t LowerCase(char32_t ch);

}  // namespace tintora
