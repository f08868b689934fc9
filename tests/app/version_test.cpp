// The version stands in the changelog and in the manual page as well as in the build: both must
// name the build's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "windows/info_window.h"

namespace tintora {
namespace {

// The first match of the pattern's group in the file's lines; empty where none matches.
std::string Find(const std::filesystem::path& file, const std::regex& pattern) {
  std::ifstream in(file);
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    if (std::regex_search(line, match, pattern)) return match[1];
  }
  return "";
}

TEST(VersionTest, TheChangelogAndTheManualPageNameTheBuildsVersion) {
  const std::filesystem::path source(TINTORA_SOURCE_DIR);
  // The latest entry comes first: "tintora (<version>) unstable; urgency=medium".
  EXPECT_EQ(Find(source / "packaging" / "changelog", std::regex(R"(^tintora \(([^)]+)\))")),
            TINTORA_PACKAGE_VERSION);
  // .TH TINTORA 1 "" "Tintora <version>" "User Commands"
  EXPECT_EQ(Find(source / "doc" / "tintora.1", std::regex(R"re(^\.TH .*"Tintora ([^"]+)")re")),
            kVersion);
}

}  // namespace
}  // namespace tintora
