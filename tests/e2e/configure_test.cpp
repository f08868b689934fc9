// Configuring the project afresh: what a builder may set on the command line reaches the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/shell.h"

namespace tintora::e2e {
namespace {

namespace fs = std::filesystem;
using testing::Quote;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;

// The version's pre-release suffix, set or emptied for a release, names the package's version,
// also after the build configures itself again (as it does when a CMakeLists.txt changes).
TEST(ConfigureTest, TheVersionSuffixIsTheBuildersToSet) {
  const std::string package_version = TINTORA_PACKAGE_VERSION;
  const std::string release = package_version.substr(0, package_version.find('~'));
  for (const std::string suffix : {"rc1", ""}) {
    SCOPED_TRACE("suffix \"" + suffix + "\"");
    TempDir build;
    const ToolResult configure =
        RunTool("cmake -S " + Quote(TINTORA_SOURCE_DIR) + " -B " + Quote(build.path()) +
                " -DTINTORA_TESTS=OFF -DTINTORA_VERSION_SUFFIX=" + suffix);
    ASSERT_EQ(configure.status, 0) << configure.output;
    const ToolResult again = RunTool("cmake " + Quote(build.path()));
    ASSERT_EQ(again.status, 0) << again.output;
    const std::string expected = suffix.empty() ? release : release + "~" + suffix;
    EXPECT_NE(ReadFile(build / "CPackConfig.cmake")
                  .find("set(CPACK_PACKAGE_VERSION \"" + expected + "\")"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace tintora::e2e
