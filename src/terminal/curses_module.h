// The curses display is a module of its own, loaded only where curses draws: a program that draws
// with its own encoder never loads curses' library (the terminal's description is read by
// terminfo's library alone).
#pragma once

#include <memory>
#include <string>

#include "terminal/display.h"
#include "terminal/update_encoder.h"

namespace tintora {

// The entry the module exports: CursesDisplay::Create.
using CreateCursesDisplay = Display* (*)(const char* term, bool utf8, ColorMode colors);
inline constexpr char kCreateCursesDisplay[] = "TintoraCreateCursesDisplay";

// Loads the module from beside the program (in the build tree) or from its installed folder (the
// build says where) and starts curses on standard input and output for the terminal type; null
// when no module is found or curses cannot start. A module that someone else could have put there
// or changed is not loaded. Where no module was loaded, `error` says so for the user.
std::unique_ptr<Display> LoadCursesDisplay(const char* term, bool utf8, ColorMode colors,
                                           std::string& error);

}  // namespace tintora
