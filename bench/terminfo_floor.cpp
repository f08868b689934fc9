// The terminfo floor: the least a program costs that reads its terminal's description, as any
// program must that draws on whatever terminal it is given. It takes the locale's character set,
// reads the terminfo entry of TERM and then, as the raw limit, writes the prerecorded frames:
// linked as Tintora is, so that what Tintora costs beyond it is Tintora's own.
#include <clocale>

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

#include "stream_replay.h"

int main(int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  if (argc != 2) return 2;
  int status = 0;
  if (setupterm(nullptr, 1, &status) != OK) return 1;
  const char* cup = tigetstr("cup");  // a full-screen program needs to address the cursor
  if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) return 1;
  return tintora::bench::ReplayStream(argv[1]);
}
