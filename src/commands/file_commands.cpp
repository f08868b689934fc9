#include "commands/file_commands.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "files/color_set_format.h"
#include "files/include_file_format.h"
#include "forms/file_dialog.h"
#include "forms/fit_path.h"
#include "forms/message_box.h"
#include "system/dir_listing.h"
#include "system/text_file.h"

namespace tintora {

namespace {

// As much of a file as "Farben laden" looks at: far more than an include file that Tintora
// writes, and never all of a huge file.
constexpr size_t kLoadReadLimit = size_t{64} * 1024;

// What stands before the file's name in an error message.
constexpr std::string_view kFileLabel = "Datei: ";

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
  } catch (const FileError& error) {
    // The file's name on a line of its own says which file it was (for the include file the
    // user chose none); a long directory part is cut in the middle to keep that line whole.
    std::string message = error.text();
    if (error.file_damaged()) message += "\n" + std::string(kFileDamagedText);
    if (!error.path().empty()) {
      message += std::string("\n") + std::string(kFileLabel) +
                 FitPath(error.path(), static_cast<size_t>(kMessageLineWidth) - kFileLabel.size());
    }
    MessageBox(window.facility(), message, 0, "Fehler");
  }
}

void WriteFile(const std::string& path, const std::string& bytes) {
  TextFileWriter file;
  file.Open(path);
  file.Print(bytes);
  file.Close();
}

// Shows a file dialog with the settings both color set commands use.
std::optional<ChosenFile> Ask(decltype(&AskOpenFile) dialog, MainWindow& window,
                              const char* title) {
  const DialogSettings settings;
  return dialog(window.facility(), settings.file_name, settings.directory, settings.pattern, title,
                settings.fore, settings.back, settings.flags);
}

}  // namespace

void SaveColorSet(MainWindow& window) {
  const std::optional<ChosenFile> chosen = Ask(AskSaveFile, window, "Farben speichern");
  if (!chosen) return;
  ShowingFileErrors(window, [&] {
    WriteFile(JoinPath(chosen->directory, chosen->file_name),
              EncodeColorSet(window.scheme().pairs));
  });
}

void LoadColorSet(MainWindow& window) {
  const std::optional<ChosenFile> chosen = Ask(AskOpenFile, window, "Farben laden");
  if (!chosen) return;
  std::optional<std::array<std::string, kElementCount>> pairs;
  ShowingFileErrors(window, [&] {
    // Everything is read before anything of the scheme changes. An include file gives its 18
    // strings; any other file is a color set, of which the first 90 bytes count.
    const std::string path = JoinPath(chosen->directory, chosen->file_name);
    const std::string start = ReadStart(path, kLoadReadLimit);
    pairs = DecodeIncludeFile(start);
    if (pairs) return;
    if (start.size() < kColorSetReadLength) throw FileError(kErrInputPastEnd, path);
    pairs = DecodeColorSet(std::string_view(start).substr(0, kColorSetReadLength));
  });
  if (pairs) window.TakeColorSet(*pairs);
}

void WriteIncludeFile(MainWindow& window) {
  ShowingFileErrors(window, [&] {
    WriteFile(std::string(kIncludeFileName), EncodeIncludeFile(window.scheme().pairs));
  });
}

}  // namespace tintora
