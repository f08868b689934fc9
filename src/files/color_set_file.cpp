/*
 * Runs the two color set commands in the same order: ask for a file, leave if the dialog was
 * cancelled, then do the file work inside ShowingFileErrors. The dialog settings are local, so
 * each command starts from the defaults again.
 */
#include "files/color_set_file.h"

#include <string>

#include "app/main_window.h"
#include "files/color_set_format.h"
#include "files/file_errors.h"
#include "platform/file_dialog.h"
#include "platform/text_file.h"

namespace tintora {

namespace {

// What both commands pass to the file dialogs, apart from the title.
struct DialogSettings {
  std::string file_name = "*.TNT";
  std::string directory;  // empty: the current directory
  std::string pattern = "*.tnt";
  int fore = 15;
  int back = 3;
  int flags = 0;
};

}  // namespace

void SaveColorSet(MainWindow& window) {
  DialogSettings dialog;
  int cancelled = 0;
  AskSaveFile(window.facility(), dialog.file_name, dialog.directory, dialog.pattern,
              "Farben speichern", dialog.fore, dialog.back, dialog.flags, cancelled);
  if (cancelled != 0) return;
  ShowingFileErrors(window, [&] {
    TextFileWriter file;
    file.Open(JoinPath(dialog.directory, dialog.file_name));
    file.Print(EncodeColorSet(window.scheme().pairs));
    file.Close();
  });
}

void LoadColorSet(MainWindow& window) {
  DialogSettings dialog;
  int cancelled = 0;
  AskOpenFile(window.facility(), dialog.file_name, dialog.directory, dialog.pattern, "Farben laden",
              dialog.fore, dialog.back, dialog.flags, cancelled);
  if (cancelled != 0) return;
  // ShowingFileErrors returns normally after reporting an error, so this flag is what tells the
  // code below whether the scheme was replaced.
  bool read = false;
  ShowingFileErrors(window, [&] {
    // All 90 characters are read before anything of the scheme changes.
    std::string first =
        ReadChars(JoinPath(dialog.directory, dialog.file_name), kColorSetReadLength);
    // DecodeColorSet throws on a short text before the assignment happens, so the old pairs
    // survive.
    window.scheme().pairs = DecodeColorSet(first);
    read = true;
  });
  if (read) window.Refresh();
}

}  // namespace tintora
