// Wires the real terminal to the forms facility and runs the main window.
#include <clocale>
#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "app/theme.h"
#include "commands/menu_commands.h"
#include "forms/facility.h"
#include "terminal/tty_terminal.h"

int main() {
  // Only the character set matters: what the terminal can show and how text is encoded.
  std::setlocale(LC_CTYPE, "");  // NOLINT(cert-err33-c): else the C locale, which works too
  std::string error;
  auto terminal = tintora::TtyTerminal::Create(error);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", error.c_str());  // NOLINT(cert-err33-c): nowhere else to say it
    return 1;
  }
  tintora::Facility facility(*terminal, tintora::kTintoraTheme);
  tintora::MainWindow main_window(facility);
  tintora::MenuCommands commands(main_window);
  return facility.Run(main_window.form());
}
