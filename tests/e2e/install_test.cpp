// Installing into a staging directory: the binary and the manual page land under the prefix,
// man reads the page, and uninstall takes both away again.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/files.h"
#include "support/shell.h"

namespace tintora {
namespace {

namespace fs = std::filesystem;

constexpr char kPrefix[] = "/usr/local";
constexpr char kBinary[] = "usr/local/bin/tintora";
constexpr char kManPage[] = "usr/local/share/man/man1/tintora.1";

using testing::Quote;
using testing::ReadFile;
using testing::TempDir;

struct Result {
  int status = -1;  // the exit status, or -1 when the command did not exit normally
  std::string output;
};

// Runs a shell command with standard error joined to the output. The variables of a calling make
// are cleared, so that a `make test` around the tests does not reach the inner make.
Result Shell(const std::string& command) {
  Result result;
  const std::string line =
      "unset MAKEFLAGS MFLAGS MAKELEVEL MAKEOVERRIDES; { " + command + "; } 2>&1";
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) {
    result.output = std::string("popen: ") + std::strerror(errno);
    return result;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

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
    ASSERT_FALSE(staging_.path().empty());
    destdir_ = staging_.path();
    // Readable by all: man may read the page as a user of its own.
    ASSERT_EQ(chmod(destdir_.c_str(), 0755), 0) << std::strerror(errno);
    const fs::path build = fs::path(TINTORA_BINARY).parent_path();
    const Result install = Shell("DESTDIR=" + Quote(destdir_.string()) + " cmake --install " +
                                 Quote(build.string()) + " --prefix " + kPrefix);
    ASSERT_EQ(install.status, 0) << install.output;
  }

  TempDir staging_{"tintora-install"};
  fs::path destdir_;
};

TEST_F(InstallTest, PutsTheBinaryAndTheManualPageUnderThePrefixAndNothingElse) {
  EXPECT_EQ(FilesUnder(destdir_), (std::set<std::string>{kBinary, kManPage}));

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
  if (Shell("command -v man").status != 0) GTEST_SKIP() << "man is not installed";
  const Result man =
      Shell("MANWIDTH=80 MANPAGER=cat man -P cat -l " + Quote((destdir_ / kManPage).string()));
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
  const Result uninstall = Shell("make -C " + Quote(TINTORA_SOURCE_DIR) + " uninstall DESTDIR=" +
                                 Quote(destdir_.string()) + " PREFIX=" + kPrefix);
  ASSERT_EQ(uninstall.status, 0) << uninstall.output;
  EXPECT_FALSE(fs::exists(destdir_ / kBinary));
  EXPECT_FALSE(fs::exists(destdir_ / kManPage));
  EXPECT_EQ(FilesUnder(destdir_), std::set<std::string>{});
}

}  // namespace
}  // namespace tintora
