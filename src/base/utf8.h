// UTF-8 to and from code points, for captions, typed text and names shown on the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tintora {

// The one validating decoder: what the UTF-8 sequence at the start of a text is.
struct Utf8Char {
  enum Status {
    kValid,       // cp holds the code point, length the bytes it took
    kInvalid,     // the first byte starts no valid character; length is 1
    kIncomplete,  // the text ends inside a sequence that is valid so far; length is 1
  };
  Status status;
  char32_t cp;
  std::size_t length;
};
// Overlong forms, surrogates and code points above U+10FFFF are invalid. An empty text is
// incomplete. Inline, so that a decoding loop takes a character without a call.
constexpr Utf8Char DecodeUtf8Char(std::string_view text) {
  constexpr Utf8Char kInvalid{Utf8Char::kInvalid, U'\uFFFD', 1};
  if (text.empty()) return {Utf8Char::kIncomplete, U'\uFFFD', 1};
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {Utf8Char::kValid, lead, 1};
  std::size_t extra;
  char32_t cp, min;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    return kInvalid;  // a stray continuation byte or no lead byte at all
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    if (k >= text.size()) return {Utf8Char::kIncomplete, U'\uFFFD', 1};
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if ((c & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  return {Utf8Char::kValid, cp, extra + 1};
}

// Invalid bytes (and a cut sequence at the end) become U+FFFD, one per byte, so that no input is
// silently dropped.
std::u32string Utf8ToU32(std::string_view text);
std::string U32ToUtf8(std::u32string_view text);
std::string U32ToUtf8(char32_t ch);
// Writes cp's UTF-8 bytes (at most 4) at out; gives their end. Inline, for the encoders' loops.
constexpr char* PutUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}
// Appends ch's UTF-8 bytes.
void AppendUtf8(std::string& out, char32_t ch);

// The character a cell holds for ch: control characters (C0, DEL, C1) and surrogates (which
// stand for bytes that were no UTF-8) become U+FFFD, so that no name or typed text can send a
// control to the terminal or vanish from the screen. (Whether the terminal can show a cell's
// character is another question, answered by the displays.)
char32_t CellChar(char32_t ch);
// The first max_chars characters of a UTF-8 text as cells hold them: invalid bytes and control
// characters are U+FFFD. Only what is shown is decoded, so a long text costs nothing.
std::u32string CellText(std::string_view text, std::size_t max_chars = std::u32string::npos);

// ASCII and Latin-1 letters in lower case, for comparing names and access letters without regard
// to case; the same whatever the locale.
char32_t LowerCase(char32_t ch);
char32_t UpperCase(char32_t ch);
// A UTF-8 text with its letters in upper case, as UpperCase(char32_t) gives them; bytes that are
// no UTF-8 stay as they are.
std::string UpperCase(std::string_view text);
// The character of a UTF-8 text at byte `at`, in lower case (U+FFFD for a byte that is no
// UTF-8, as Utf8ToU32 gives it); moves `at` past it. For sorting and finding names by letter.
char32_t NextLowerCase(std::string_view text, std::size_t& at);

}  // namespace tintora
