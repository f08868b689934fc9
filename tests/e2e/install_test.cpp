// Installing into a staging directory: the binary and the manual page land under the prefix, man
// reads the page, and uninstall takes them away again, and only them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "e2e/build_tree.h"
#include "e2e/tmux.h"

namespace tintora::e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kPrefix[] = "/usr/local";
constexpr char kBinary[] = "usr/local/bin/tintora";
constexpr char kManPage[] = "usr/local/share/man/man1/tintora.1";

// Every regular file under the directory, relative to it.
std::set<std::string> FilesUnder(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

// A staging directory (DESTDIR) with a fresh install of the build that made the tested binary.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(destdir_.path().empty()) << "mkdtemp: " << std::strerror(errno);
    // Readable by all: man may read the page as a user of its own.
    ASSERT_EQ(chmod(destdir_.path().c_str(), 0755), 0) << std::strerror(errno);
    BuildLock lock;
    ASSERT_TRUE(lock.held()) << "no lock on " << BuildDirectory() << ": " << std::strerror(errno);
    const ToolResult install = RunTool("DESTDIR=" + Quote(destdir_.path()) + " cmake --install " +
                                       Quote(BuildDirectory().string()) + " --prefix " + kPrefix);
    ASSERT_EQ(install.status, 0) << install.output;
  }

  // `make uninstall` of the prefix from the staging directory, listed by the build that
  // installed there. It installs that build to list it, so it holds the lock too.
  ToolResult Uninstall(const std::string& prefix) {
    BuildLock lock;
    if (!lock.held()) return {.output = "no lock on " + BuildDirectory().string()};
    return RunTool("make -C " + Quote(TINTORA_SOURCE_DIR) +
                   " uninstall BUILD=" + Quote(BuildDirectory().string()) +
                   " DESTDIR=" + Quote(destdir_.path()) + " PREFIX=" + Quote(prefix));
  }

  TempDir destdir_;
};

TEST_F(InstallTest, PutsTheBinaryAndTheManualPageUnderThePrefixAndNothingElse) {
  EXPECT_EQ(FilesUnder(destdir_.path()), (std::set<std::string>{kBinary, kManPage}));

  const fs::path binary = destdir_ / kBinary;
  ASSERT_TRUE(fs::is_regular_file(binary));
  const fs::perms perms = fs::status(binary).permissions();
  EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none);
  EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none);

  const fs::path page = destdir_ / kManPage;
  ASSERT_TRUE(fs::is_regular_file(page));
  EXPECT_EQ(ReadFile(page), ReadFile(fs::path(TINTORA_SOURCE_DIR) / "doc" / "tintora.1"));
  EXPECT_NE(fs::status(page).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(InstallTest, ManReadsTheInstalledPage) {
  if (RunTool("command -v man").status != 0) GTEST_SKIP() << "man is not installed";
  const ToolResult man =
      RunTool("MANWIDTH=80 MANPAGER=cat man -P cat -l " + Quote(destdir_ / kManPage));
  ASSERT_EQ(man.status, 0) << man.output;
  EXPECT_NE(man.output.find("TINTORA(1)"), std::string::npos) << man.output;
  EXPECT_NE(man.output.find("tintora - pick the screen colors"), std::string::npos) << man.output;
  for (const char* heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "MOUSE", "FILES",
                              "EXIT STATUS", "TERMINAL REQUIREMENTS"}) {
    EXPECT_NE(man.output.find(std::string("\n") + heading + "\n"), std::string::npos)
        << "no heading " << heading << " in:\n"
        << man.output;
  }
  EXPECT_NE(man.output.find("tintora.cfg"), std::string::npos) << man.output;
}

TEST_F(InstallTest, UninstallRemovesTheBinaryAndTheManualPage) {
  const ToolResult uninstall = Uninstall(kPrefix);
  ASSERT_EQ(uninstall.status, 0) << uninstall.output;
  EXPECT_FALSE(fs::exists(destdir_ / kBinary));
  EXPECT_FALSE(fs::exists(destdir_ / kManPage));
  EXPECT_EQ(FilesUnder(destdir_.path()), std::set<std::string>{});
}

// A second install under another prefix, and a file of another program beside each of ours:
// uninstalling the second prefix takes its own files away and nothing else.
TEST_F(InstallTest, UninstallRemovesOnlyWhatTheInstallPutUnderItsPrefix) {
  constexpr char kOther[] = "/opt/farben";
  const ToolResult install = RunTool("DESTDIR=" + Quote(destdir_.path()) + " cmake --install " +
                                     Quote(BuildDirectory().string()) + " --prefix " + kOther);
  ASSERT_EQ(install.status, 0) << install.output;
  WriteFile(destdir_ / "opt/farben/bin/other", "another program\n");
  WriteFile(destdir_ / "opt/farben/share/man/man1/other.1", "its page\n");

  const ToolResult uninstall = Uninstall(kOther);
  ASSERT_EQ(uninstall.status, 0) << uninstall.output;
  EXPECT_EQ(FilesUnder(destdir_.path()),
            (std::set<std::string>{kBinary, kManPage, "opt/farben/bin/other",
                                   "opt/farben/share/man/man1/other.1"}));
}

}  // namespace
}  // namespace tintora::e2e
