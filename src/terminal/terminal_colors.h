// The terminal's color modes, and how the PC color numbers of the screen map to what terminals
// take.
#pragma once

#include <cstdint>

namespace tintora {

// How colors are sent: the 16 ANSI colors; 8 colors with a bright foreground as bold (on every
// character: the colors are what counts); the PC palette from the 256-color cube and grey ramp;
// direct colors of the PC palette; or none (monochrome: reverse video on light backgrounds, bold
// for a bright foreground elsewhere, so that highlights keep standing out).
enum class ColorMode { kSixteen, kEight, kPalette, kDirect, kNone };

// The ANSI color number of a PC color number: red and blue trade places (and back again).
int PcToAnsi(int pc);

struct Rgb {
  std::uint8_t r, g, b;
};
// The color of a PC color number on the PC's text-mode screen (brown as #AA5500).
constexpr Rgb PcPalette(int pc) {
  constexpr Rgb kPalette[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
  };
  return kPalette[pc & 15];
}

}  // namespace tintora
