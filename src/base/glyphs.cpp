#include "base/glyphs.h"

#include <algorithm>
#include <array>

namespace tintora {
namespace {

// The line-drawing letters are those of the VT100 special graphics set as terminfo's acsc names
// them ('q' the horizontal line and so on). The set has no double lines, so those fall back to
// single ones, drawn bold (or in ASCII where bold is taken). Where a terminal lacks a letter,
// the ASCII look-alike stands in its place.
constexpr std::array kGlyphs = {
    // Single box lines.
    Glyph{U'┌', 'l', '+'},
    Glyph{U'┐', 'k', '+'},
    Glyph{U'└', 'm', '+'},
    Glyph{U'┘', 'j', '+'},
    Glyph{U'─', 'q', '-'},
    Glyph{U'│', 'x', '|'},
    Glyph{U'┬', 'w', '+'},
    Glyph{U'┴', 'v', '+'},
    Glyph{U'├', 't', '+'},
    Glyph{U'┤', 'u', '+'},
    Glyph{U'┼', 'n', '+'},
    // Double box lines.
    Glyph{U'═', 'q', '=', true},
    Glyph{U'║', 'x', '|', true},
    Glyph{U'╔', 'l', '+', true},
    Glyph{U'╗', 'k', '+', true},
    Glyph{U'╚', 'm', '+', true},
    Glyph{U'╝', 'j', '+', true},
    Glyph{U'╦', 'w', '+', true},
    Glyph{U'╩', 'v', '+', true},
    Glyph{U'╠', 't', '+', true},
    Glyph{U'╣', 'u', '+', true},
    Glyph{U'╬', 'n', '+', true},
    // Blocks and shades.
    Glyph{U'■', '0', '#'},
    Glyph{U'█', '0', '#'},
    Glyph{U'▒', 'a', '#'},
    Glyph{U'░', 'h', ':'},
    // Arrows.
    Glyph{U'◄', ',', '<'},
    Glyph{U'►', '+', '>'},
    Glyph{U'▲', '-', '^'},
    Glyph{U'▼', '.', 'v'},
    Glyph{U'←', ',', '<'},
    Glyph{U'→', '+', '>'},
    Glyph{U'↑', '-', '^'},
    Glyph{U'↓', '.', 'v'},
    // Other symbols of the line-drawing set.
    Glyph{U'·', '~', '.'},
    Glyph{U'°', 'f', 'o'},
    Glyph{U'±', 'g', '+'},
    // Letters and marks: an ASCII look-alike only. The mark of a chosen option button reads
    // "(*)", as plain terminals have always shown it.
    Glyph{U'•', 0, '*'},
    Glyph{U'ä', 0, 'a'},
    Glyph{U'ö', 0, 'o'},
    Glyph{U'ü', 0, 'u'},
    Glyph{U'Ä', 0, 'A'},
    Glyph{U'Ö', 0, 'O'},
    Glyph{U'Ü', 0, 'U'},
    Glyph{U'ß', 0, 's'},
    Glyph{U'à', 0, 'a'},
    Glyph{U'á', 0, 'a'},
    Glyph{U'â', 0, 'a'},
    Glyph{U'ã', 0, 'a'},
    Glyph{U'å', 0, 'a'},
    Glyph{U'æ', 0, 'a'},
    Glyph{U'ç', 0, 'c'},
    Glyph{U'è', 0, 'e'},
    Glyph{U'é', 0, 'e'},
    Glyph{U'ê', 0, 'e'},
    Glyph{U'ë', 0, 'e'},
    Glyph{U'ì', 0, 'i'},
    Glyph{U'í', 0, 'i'},
    Glyph{U'î', 0, 'i'},
    Glyph{U'ï', 0, 'i'},
    Glyph{U'ñ', 0, 'n'},
    Glyph{U'ò', 0, 'o'},
    Glyph{U'ó', 0, 'o'},
    Glyph{U'ô', 0, 'o'},
    Glyph{U'õ', 0, 'o'},
    Glyph{U'ø', 0, 'o'},
    Glyph{U'ù', 0, 'u'},
    Glyph{U'ú', 0, 'u'},
    Glyph{U'û', 0, 'u'},
    Glyph{U'ý', 0, 'y'},
    Glyph{U'ÿ', 0, 'y'},
    Glyph{U'À', 0, 'A'},
    Glyph{U'Á', 0, 'A'},
    Glyph{U'Â', 0, 'A'},
    Glyph{U'Ã', 0, 'A'},
    Glyph{U'Å', 0, 'A'},
    Glyph{U'Æ', 0, 'A'},
    Glyph{U'Ç', 0, 'C'},
    Glyph{U'È', 0, 'E'},
    Glyph{U'É', 0, 'E'},
    Glyph{U'Ê', 0, 'E'},
    Glyph{U'Ë', 0, 'E'},
    Glyph{U'Ì', 0, 'I'},
    Glyph{U'Í', 0, 'I'},
    Glyph{U'Î', 0, 'I'},
    Glyph{U'Ï', 0, 'I'},
    Glyph{U'Ñ', 0, 'N'},
    Glyph{U'Ò', 0, 'O'},
    Glyph{U'Ó', 0, 'O'},
    Glyph{U'Ô', 0, 'O'},
    Glyph{U'Õ', 0, 'O'},
    Glyph{U'Ø', 0, 'O'},
    Glyph{U'Ù', 0, 'U'},
    Glyph{U'Ú', 0, 'U'},
    Glyph{U'Û', 0, 'U'},
    Glyph{U'Ý', 0, 'Y'},
    Glyph{U'«', 0, '<'},
    Glyph{U'»', 0, '>'},
    Glyph{U'§', 0, 'S'},
    Glyph{U'µ', 0, 'u'},
};

}  // namespace

std::span<const Glyph> GlyphTable() { return kGlyphs; }

const Glyph* FindGlyph(char32_t ch) {
  const auto it = std::find_if(kGlyphs.begin(), kGlyphs.end(),
                               [ch](const Glyph& glyph) { return glyph.ch == ch; });
  return it == kGlyphs.end() ? nullptr : &*it;
}

char AsciiFallback(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7f) return static_cast<char>(ch);
  const Glyph* glyph = FindGlyph(ch);
  return glyph != nullptr ? glyph->ascii : '?';
}

std::string_view Transliteration(char32_t ch) {
  switch (ch) {
    case U'ä':
      return "ae";
    case U'ö':
      return "oe";
    case U'ü':
      return "ue";
    case U'Ä':
      return "Ae";
    case U'Ö':
      return "Oe";
    case U'Ü':
      return "Ue";
    case U'ß':
      return "ss";
    default:
      return {};
  }
}

bool IsShadeOrBlock(char32_t ch) {
  return ch == U'■' || ch == U'█' || ch == U'▒' || ch == U'░' || ch == U'▀' || ch == U'▄';
}

}  // namespace tintora
