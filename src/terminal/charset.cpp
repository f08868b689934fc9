/*
 * Finds out how a character can be shown and remembers it: Of keeps the outcomes in a table that
 * Find fills on first use, and Find tries the character itself, then the line-drawing set, then
 * ASCII. Put encodes those that go out as they are. Outcomes rest on the locale in force at that
 * first use, so it must be set before and stay.
 */
#include "terminal/charset.h"

#include <climits>
#include <cwchar>

#include "base/glyphs.h"
#include "base/utf8.h"

namespace tintora {
namespace {

// Whether the terminal shows ch in one cell as it is, in the current locale (utf8: a UTF-8 one).
bool Showable(char32_t ch, bool utf8) {
  if (ch >= 0x20 && ch < 0x7f) return true;
  if (ch < 0xa0 || ch > 0x10ffff || (ch >= 0xd800 && ch <= 0xdfff)) return false;
  // Combining characters have width 0, wide ones 2 and unprintable ones -1: none fills exactly one
  // cell.
  if (wcwidth(static_cast<wchar_t>(ch)) != 1) return false;
  if (utf8) return true;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state) != static_cast<std::size_t>(-1);
}

}  // namespace

Charset::Charset(bool utf8, std::string_view line_drawing)
    : utf8_(utf8), line_drawing_(utf8 ? std::string_view() : line_drawing) {}

const Charset::Form& Charset::Of(char32_t ch) {
  // The table ends at 0x26 * 256 = 0x2600; the reference given for a character past it changes
  // with the next such call.
  if (ch >= pages_.size() * 256) {
    other_ = Find(ch);
    return other_;
  }
  std::unique_ptr<Page>& page = pages_[ch / 256];
  if (!page) page = std::make_unique<Page>();
  Form& form = (*page)[ch % 256];
  if (form.kind == Kind::kUnknown) form = Find(ch);
  return form;
}

Charset::Form Charset::Find(char32_t ch) const {
  Form form;
  const Glyph* glyph = FindGlyph(ch);
  form.line = glyph != nullptr && glyph->line_drawing != 0;
  if (Showable(ch, utf8_)) {
    form.kind = Kind::kAsIs;
    return form;
  }
  if (form.line) {
    // With the pairs "qx", a glyph whose letter is q gets the byte x; an odd last byte is ignored.
    for (std::size_t i = 0; i + 1 < line_drawing_.size(); i += 2) {
      if (line_drawing_[i] != glyph->line_drawing) continue;
      form.kind = Kind::kLineDrawing;
      form.byte = line_drawing_[i + 1];
      form.bold_line = glyph->bold_line;
      form.ascii = glyph->ascii;
      return form;
    }
  }
  form.kind = Kind::kStandIn;
  form.byte = AsciiFallback(ch);
  const std::string_view two = Transliteration(ch);
  if (two.size() == 2) form.two = {two[0], two[1]};
  return form;
}

char* Charset::Put(char32_t ch, char* out) const {
  if (ch < 0x80) {
    *out++ = static_cast<char>(ch);
    return out;
  }
  if (utf8_) return PutUtf8(ch, out);
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(out, static_cast<wchar_t>(ch), &state);
  if (length == static_cast<std::size_t>(-1)) {
    *out++ = '?';  // never a cell less
    return out;
  }
  return out + length;
}

}  // namespace tintora
