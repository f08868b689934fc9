// Placeholder until the file commands land.
#include "files/color_set_file.h"
#include "files/include_file.h"

namespace tintora {
void WriteIncludeFile(MainWindow&) {}
void SaveColorSet(MainWindow&) {}
void LoadColorSet(MainWindow&) {}
}  // namespace tintora
