/*
 * Writes the scheme's color pairs under a fixed name, with opening, printing and closing all
 * inside ShowingFileErrors.
 */
#include "files/include_file.h"

#include "app/main_window.h"
#include "files/file_errors.h"
#include "files/include_file_format.h"
#include "platform/text_file.h"

namespace tintora {

void WriteIncludeFile(MainWindow& window) {
  ShowingFileErrors(window, [&] {
    TextFileWriter file;
    file.Open(std::string(kIncludeFileName));
    file.Print(EncodeIncludeFile(window.scheme().pairs));
    file.Close();
  });
}

}  // namespace tintora
