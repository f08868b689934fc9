// How the PC color numbers of the screen map to what terminals take.
#pragma once

#include <cstdint>

namespace tintora {

// The ANSI color number of a PC color number: red and blue trade places (and back again).
int PcToAnsi(int pc);

struct Rgb {
  std::uint8_t r, g, b;
};
// The color of a PC color number on the PC's text-mode screen (brown as #AA5500).
Rgb PcPalette(int pc);

}  // namespace tintora
