// Stand-ins for characters that the terminal's character set cannot show, one table row per glyph.
#pragma once

#include <span>
#include <string_view>

namespace tintora {

struct Glyph {
  char32_t ch;        // the character as the program writes it (a Unicode code point)
  char line_drawing;  // the terminal's line-drawing set character (VT100 letter), 0 if none
  char ascii;         // a plain ASCII look-alike, always one printable cell
  // Drawn bold in the line-drawing set: a double line, whose letter is that of the single line.
  // Double lines mark the focused control, so the focus shows there too. Where the cell is bold
  // anyway (a bright foreground on 8 colors), the ASCII look-alike is drawn instead.
  bool bold_line = false;
};

// Every character that has a stand-in: line and block characters and arrows first, then letters.
std::span<const Glyph> GlyphTable();

// The table row for ch, or nullptr when the table does not know it.
const Glyph* FindGlyph(char32_t ch);

// One printable ASCII character for ch: ch itself when it is printable ASCII, else the table's
// look-alike, else '?'.
char AsciiFallback(char32_t ch);

// The German letters that are written with two where the terminal cannot show them (ä as "ae",
// ß as "ss"); empty for every other character.
std::string_view Transliteration(char32_t ch);

// Shade and block characters (▒ █ ■ ░): not drawn bold where bold only lightens, since it smears
// them.
bool IsShadeOrBlock(char32_t ch);

}  // namespace tintora
