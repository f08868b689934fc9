// The Debian package: CPack makes it from the build that made the tested binary; its contents,
// its control fields and its dependencies are read back with dpkg-deb, the unpacked program
// starts, and lintian (where it is installed) finds no error.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "e2e/build_tree.h"
#include "e2e/tmux.h"

namespace tintora::e2e {
namespace {

namespace fs = std::filesystem;

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A control field's value as dpkg-deb -f prints it.
std::string Field(const fs::path& deb, const std::string& name) {
  const ToolResult result = RunTool("dpkg-deb -f " + Quote(deb) + " " + name);
  std::string value = result.output;
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps", "file"}) {
      if (RunTool(std::string("command -v ") + tool).status != 0) {
        GTEST_SKIP() << tool << " is not installed (make test installs it)";
      }
    }
    ASSERT_FALSE(work_.path().empty()) << "mkdtemp: " << std::strerror(errno);
    BuildLock lock;
    ASSERT_TRUE(lock.held()) << "no lock on " << BuildDirectory() << ": " << std::strerror(errno);
    const ToolResult cpack = RunTool("cd " + Quote(work_.path()) + " && cpack -G DEB --config " +
                                     Quote((BuildDirectory() / "CPackConfig.cmake").string()) +
                                     " -B " + Quote(work_.path()));
    ASSERT_EQ(cpack.status, 0) << cpack.output;
    for (const auto& entry : fs::directory_iterator(work_.path())) {
      if (entry.path().extension() == ".deb") deb_ = entry.path();
    }
    ASSERT_FALSE(deb_.empty()) << "no .deb in " << work_.path() << ":\n" << cpack.output;
  }

  TempDir work_;
  fs::path deb_;
};

TEST_F(PackageTest, HoldsTheProgramTheManualPageAndTheDocumentsOwnedByRoot) {
  const ToolResult list = RunTool("dpkg-deb -c " + Quote(deb_));
  ASSERT_EQ(list.status, 0) << list.output;
  // "-rwxr-xr-x root/root 327696 2026-12-24 07:09 ./usr/bin/tintora"
  const std::regex entry(R"(([-d][-rwx]{9}) (\S+) +\d+ \S+ \S+ \./(.*))");
  std::map<std::string, std::string> files;  // path -> mode
  for (const std::string& line : Lines(list.output)) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, entry)) << line;
    EXPECT_EQ(match[2], "root/root") << line;
    if (match[1].str()[0] == 'd') {
      EXPECT_EQ(match[1], "drwxr-xr-x") << line;
    } else {
      files[match[3]] = match[1];
    }
  }
  const std::map<std::string, std::string> expected = {
      {"usr/bin/tintora", "-rwxr-xr-x"},
      {"usr/share/man/man1/tintora.1.gz", "-rw-r--r--"},
      {"usr/share/doc/tintora/copyright", "-rw-r--r--"},
      {"usr/share/doc/tintora/changelog.gz", "-rw-r--r--"},
  };
  EXPECT_EQ(files, expected);

  // The page is the manual page of the tree, compressed.
  const ToolResult extract = RunTool("dpkg-deb -x " + Quote(deb_) + " " + Quote(work_ / "root"));
  ASSERT_EQ(extract.status, 0) << extract.output;
  const ToolResult page =
      RunTool("gzip -dc " + Quote(work_ / "root/usr/share/man/man1/tintora.1.gz"));
  EXPECT_EQ(page.output, ReadFile(fs::path(TINTORA_SOURCE_DIR) / "doc" / "tintora.1"));
}

TEST_F(PackageTest, ControlNamesThePackageItsVersionAndADescription) {
  EXPECT_EQ(Field(deb_, "Package"), "tintora");
  EXPECT_EQ(Field(deb_, "Section"), "utils");
  EXPECT_FALSE(Field(deb_, "Maintainer").empty());
  // The version is the changelog's latest.
  const std::string changelog = ReadFile(fs::path(TINTORA_SOURCE_DIR) / "packaging" / "changelog");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(changelog, match, std::regex(R"(^tintora \(([^)]+)\))")));
  EXPECT_EQ(Field(deb_, "Version"), match[1]);
  // A summary line, then an extended description of lines that fit 80 columns.
  const std::vector<std::string> description = Lines(Field(deb_, "Description"));
  ASSERT_GE(description.size(), 3u) << Field(deb_, "Description");
  EXPECT_EQ(description[0], "pick the screen colors of the Korvan mailer");
  for (size_t i = 1; i < description.size(); ++i) {
    EXPECT_EQ(description[i].rfind(" ", 0), 0u) << description[i];
    EXPECT_LE(description[i].size(), 80u) << description[i];
  }
}

// Every shared library the packaged binary needs comes from a package in Depends, and only
// those: the list follows the linking, which takes terminfo's library and not curses'.
TEST_F(PackageTest, DependsOnThePackagesOfTheLibrariesTheBinaryNeeds) {
  const ToolResult extract = RunTool("dpkg-deb -x " + Quote(deb_) + " " + Quote(work_ / "root"));
  ASSERT_EQ(extract.status, 0) << extract.output;
  const ToolResult needed = RunTool("objdump -p " + Quote(work_ / "root/usr/bin/tintora") +
                                    " | awk '$1 == \"NEEDED\" { print $2 }' | sort -u");
  ASSERT_EQ(needed.status, 0) << needed.output;
  std::set<std::string> packages;
  for (const std::string& soname : Lines(needed.output)) {
    // The package that holds the library for this machine's architecture, e.g.
    // "libtinfo6:amd64: /lib/x86_64-linux-gnu/libtinfo.so.6".
    const ToolResult owner = RunTool("dpkg -S \"*/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/" +
                                     soname + "\" | head -n 1");
    ASSERT_EQ(owner.status, 0) << owner.output;
    ASSERT_NE(owner.output.find(':'), std::string::npos) << owner.output;
    packages.insert(owner.output.substr(0, owner.output.find_first_of(":")));
  }
  EXPECT_TRUE(packages.count("libc6")) << needed.output;
  EXPECT_TRUE(packages.count("libtinfo6")) << needed.output;
  EXPECT_FALSE(packages.count("libncursesw6")) << needed.output;

  std::set<std::string> depends;
  std::istringstream list(Field(deb_, "Depends"));
  for (std::string item; std::getline(list, item, ',');) {
    const size_t start = item.find_first_not_of(' ');
    depends.insert(item.substr(start, item.find_first_of(" (", start) - start));
  }
  EXPECT_EQ(depends, packages) << Field(deb_, "Depends");
}

// On the usual ANSI terminal and on one of another kind, without colors (vt220).
TEST_F(PackageTest, TheUnpackedProgramStartsAndDrawsTheMainWindow) {
  const ToolResult extract = RunTool("dpkg-deb -x " + Quote(deb_) + " " + Quote(work_ / "root"));
  ASSERT_EQ(extract.status, 0) << extract.output;
  for (const char* term : {"xterm-256color", "vt220"}) {
    TempDir dir;
    Tmux tmux(std::string("LC_ALL=C.UTF-8 TERM=") + term + " exec " +
                  Quote(work_ / "root/usr/bin/tintora"),
              80, 25, dir.path());
    EXPECT_TRUE(WaitMainWindow(tmux)) << term << "\n" << tmux.Joined();
  }
}

TEST_F(PackageTest, LintianFindsNoError) {
  if (RunTool("command -v lintian").status != 0) GTEST_SKIP() << "lintian is not installed";
  const ToolResult lintian = RunTool("lintian --fail-on error " + Quote(deb_));
  EXPECT_EQ(lintian.status, 0) << lintian.output;
}

}  // namespace
}  // namespace tintora::e2e
