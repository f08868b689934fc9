// How the PC color numbers of the screen map to what terminals take.
#pragma once

namespace tintora {

// The ANSI color number of a PC color number: red and blue trade places.
int PcToAnsi(int pc);

}  // namespace tintora
