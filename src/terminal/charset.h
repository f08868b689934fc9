// How each character of the screens reaches the terminal: as it is, in the locale's encoding;
// through the terminal's line-drawing set; or as a stand-in of plain ASCII. Decided once for
// each character.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tintora {

class Charset {
 public:
  enum class Kind : std::uint8_t { kUnknown, kAsIs, kLineDrawing, kStandIn };
  struct Form {
    Kind kind = Kind::kUnknown;
    // kLineDrawing: the byte the terminal shows the line by in its line-drawing set;
    // kStandIn: the ASCII look-alike.
    char byte = 0;
    bool bold_line = false;  // kLineDrawing: a double line, drawn bold in the single one's place
    char ascii = 0;          // kLineDrawing: the ASCII look, where the cell is bold anyway
    // kStandIn: the two letters a German letter is written with, or none ({0, 0}): held in the
    // form, which keeps a form a few bytes and the table of a block of 256 small.
    std::array<char, 2> two{};
    bool line = false;  // a line or block character, whatever its form
  };

  // utf8: the locale's encoding is UTF-8. line_drawing: the terminal's entry's acsc (pairs of a
  // VT100 line-drawing letter and the byte the terminal shows it by); empty where it has no
  // line-drawing set or the locale shows the lines itself.
  Charset(bool utf8, std::string_view line_drawing);

  const Form& Of(char32_t ch);
  bool utf8() const { return utf8_; }
  // Writes ch as the locale encodes it (a character whose form is kAsIs) at out, which has room
  // for MB_LEN_MAX bytes; gives the end of what it wrote.
  char* Put(char32_t ch, char* out) const;

 private:
  Form Find(char32_t ch) const;

  bool utf8_;
  std::string line_drawing_;
  // The characters the screens use (below U+2600), decided once, in pages of 256 made on first
  // use: the screens use few of them.
  using Page = std::array<Form, 256>;
  std::array<std::unique_ptr<Page>, 0x26> pages_;
  Form other_;  // for any other, asked anew
};

}  // namespace tintora
