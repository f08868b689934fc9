/*
 * Turns UTF-8 into code points and back, and maps letters between cases. The decoding loops
 * advance by the length DecodeUtf8Char reports, which is at least 1, so they end on broken input
 * too. Both case mappings rest on the same upper-case test.
 */
#include "base/utf8.h"

namespace tintora {

std::u32string Utf8ToU32(std::string_view text) {
  std::u32string out(text.size(), U'\0');  // at most one character a byte
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {  // ASCII, most of every text, taken as it is
      out[n++] = lead;
      ++i;
      continue;
    }
    const Utf8Char c = DecodeUtf8Char(text.substr(i));
    out[n++] = c.status == Utf8Char::kValid ? c.cp : U'\uFFFD';
    i += c.length;
  }
  // Drops the unused tail: a two-byte "é" makes room for 2 characters but fills 1.
  out.resize(n);
  return out;
}

std::string U32ToUtf8(char32_t cp) {
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(PutUtf8(cp, bytes) - bytes));
}

std::string U32ToUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) AppendUtf8(out, cp);
  return out;
}

char32_t CellChar(char32_t ch) {
  const bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
  const bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
  return control || surrogate || ch > 0x10FFFF ? U'\uFFFD' : ch;
}

std::u32string CellText(std::string_view text, std::size_t max_chars) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size() && out.size() < max_chars;) {
    const Utf8Char c = DecodeUtf8Char(text.substr(i));
    out += c.status == Utf8Char::kValid ? CellChar(c.cp) : U'\uFFFD';
    i += c.length;
  }
  return out;
}

namespace {

// The one case table: the upper-case letters of ASCII and Latin-1 (A-Z, À-Þ but ×), each with its
// lower-case letter this far above it.
constexpr char32_t kToLower = 0x20;
bool IsUpperCase(char32_t ch) {
  return (ch >= U'A' && ch <= U'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7);
}

}  // namespace

char32_t LowerCase(char32_t ch) { return IsUpperCase(ch) ? ch + kToLower : ch; }

char32_t UpperCase(char32_t ch) {
  // The first test keeps the unsigned subtraction from wrapping. ÷ (0xF7) stays as it is, since
  // 0xF7 - 0x20 is 0xD7, the excluded ×.
  return ch >= kToLower && IsUpperCase(ch - kToLower) ? ch - kToLower : ch;
}

std::string UpperCase(std::string_view text) {
  std::string upper;
  upper.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const Utf8Char c = DecodeUtf8Char(text.substr(at));
    if (c.status == Utf8Char::kValid) {
      upper += U32ToUtf8(UpperCase(c.cp));
    } else {
      // A failed decode has length 1, so this one byte is copied and the next is tried as a lead
      // byte.
      upper += text[at];
    }
    at += c.length;
  }
  return upper;
}

// `at` must be below text.size(): on an empty rest the decoder still reports length 1, which would
// move `at` beyond the end and make the next substr throw.
char32_t NextLowerCase(std::string_view text, std::size_t& at) {
  const Utf8Char c = DecodeUtf8Char(text.substr(at));
  at += c.length;
  return LowerCase(c.status == Utf8Char::kValid ? c.cp : U'\uFFFD');
}

}  // namespace tintora
