#include "windows/file_commands.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "files/color_set_format.h"
#include "files/include_file_format.h"
#include "platform/errors.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/text_file.h"

namespace tintora {

namespace {

// What both color set commands pass to the file dialogs, apart from the title.
struct DialogSettings {
  std::string file_name = "*.TNT";
  std::string directory;  // empty: the current directory
  std::string pattern = "*.tnt";
  int fore = 15;
  int back = 3;
  int flags = 0;
};

// Runs a file command; a file error it raises is shown in a message box titled "Fehler" with
// its German text, and the command ends there.
void ShowingFileErrors(MainWindow& window, const std::function<void()>& command) {
  try {
    command();
  } catch (const FormsError& error) {
    if (error.number() == kErrInvalidPropertyValue) throw;  // not a file error
    // The file's name on a line of its own says which file it was (for the include file the
    // user chose none).
    std::string message = error.text();
    if (error.file_damaged()) message += "\n" + std::string(kFileDamagedText);
    if (!error.where().empty()) message += "\nDatei: " + error.where();
    MessageBox(window.facility(), message, 0, "Fehler");
  }
}

void WriteFile(const std::string& path, const std::string& bytes) {
  TextFileWriter file;
  file.Open(path);
  file.Print(bytes);
  file.Close();
}

}  // namespace

void SaveColorSet(MainWindow& window) {
  const DialogSettings dialog;
  const std::optional<ChosenFile> chosen =
      AskSaveFile(window.facility(), dialog.file_name, dialog.directory, dialog.pattern,
                  "Farben speichern", dialog.fore, dialog.back, dialog.flags);
  if (!chosen) return;
  ShowingFileErrors(window, [&] {
    WriteFile(JoinPath(chosen->directory, chosen->file_name),
              EncodeColorSet(window.scheme().pairs));
  });
}

void LoadColorSet(MainWindow& window) {
  const DialogSettings dialog;
  const std::optional<ChosenFile> chosen =
      AskOpenFile(window.facility(), dialog.file_name, dialog.directory, dialog.pattern,
                  "Farben laden", dialog.fore, dialog.back, dialog.flags);
  if (!chosen) return;
  std::optional<std::array<std::string, kElementCount>> pairs;
  ShowingFileErrors(window, [&] {
    // All 90 bytes are read before anything of the scheme changes.
    pairs = DecodeColorSet(
        ReadChars(JoinPath(chosen->directory, chosen->file_name), kColorSetReadLength));
  });
  if (pairs) window.TakeColorSet(*pairs);
}

void WriteIncludeFile(MainWindow& window) {
  ShowingFileErrors(window, [&] {
    WriteFile(std::string(kIncludeFileName), EncodeIncludeFile(window.scheme().pairs));
  });
}

}  // namespace tintora
