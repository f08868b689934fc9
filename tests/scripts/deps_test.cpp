// scripts/deps, the set-up step of make run, make test, make deb and make bench, run with a PATH
// of stand-ins: which packages it asks for, whether it calls apt at all, and how it says what to
// do where it cannot install.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/shell.h"

namespace tintora::scripts {
namespace {

namespace fs = std::filesystem;
using testing::Quote;
using testing::ReadFile;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;
using testing::WriteFile;

// Every tool the script looks for.
const std::vector<std::string> kTools = {
    "c++",  "cmake",   "tmux",     "clang-format", "run-clang-tidy",
    "man",  "setfacl", "setfattr", "python3",      "dpkg-shlibdeps",
    "file", "lintian", "dialog",   "whiptail",     "valgrind"};

struct Case {
  const char* what;
  std::string needs;                 // the script's arguments
  std::vector<std::string> missing;  // tools left out of PATH
  std::string user;                  // "root", "user", or "sudo" (a user with sudo)
  int apt_status;                    // what apt-get exits with
  int status;                        // what the script must exit with
  std::string apt_calls;             // every call of apt-get (through sudo marked), in order
  std::string message;               // must stand in the script's error output
  std::string cxx = "";              // CXX, the compiler to look for
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class DepsTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // The libraries are looked for by their headers, the terminal descriptions by one of them,
    // the locale sources by a character set; make test has installed them.
    for (const char* path : {"/usr/include/gtest/gtest.h", "/usr/share/terminfo/k/kitty",
                             "/usr/share/i18n/charmaps/ISO-8859-1.gz"}) {
      if (!fs::exists(path)) GTEST_SKIP() << path << " is not installed";
    }
    if (!fs::exists("/usr/include/ncursesw/curses.h") && !fs::exists("/usr/include/curses.h")) {
      GTEST_SKIP() << "the ncurses headers are not installed";
    }
  }

  // A stand-in program in the PATH directory.
  void Program(const std::string& name, const std::string& body) {
    const std::string path = bin_ / name;
    WriteFile(path, "#!/bin/sh\n" + body + "\n");
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
  }

  TempDir bin_;
};

TEST_P(DepsTest, AsksForWhatIsMissingOnly) {
  const Case& c = GetParam();
  const std::string log = bin_ / "apt.log";
  for (const std::string& tool : kTools) {
    if (std::find(c.missing.begin(), c.missing.end(), tool) == c.missing.end()) {
      Program(tool, "exit 0");
    }
  }
  Program("id", c.user == "root" ? "echo 0" : "echo 1000");
  Program("apt-get",
          "echo \"apt-get $*\" >> " + Quote(log) + "\nexit " + std::to_string(c.apt_status));
  if (c.user == "sudo") Program("sudo", "printf 'sudo ' >> " + Quote(log) + "\nexec \"$@\"");

  const ToolResult run =
      RunTool("CXX=" + Quote(c.cxx) + " PATH=" + Quote(bin_.path()) + " /bin/sh " +
              Quote(fs::path(TINTORA_SOURCE_DIR) / "scripts" / "deps") + " " + c.needs);
  EXPECT_EQ(run.status, c.status) << run.output;
  EXPECT_EQ(ReadFile(log), c.apt_calls) << run.output;
  EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
}

const std::string kUpdate = "apt-get update -q\n";
const std::string kInstall = "apt-get install -y -q --no-install-recommends ";

INSTANTIATE_TEST_SUITE_P(
    Cases, DepsTest,
    ::testing::Values(
        Case{"nothing missing: no apt at all", "program tests deb", {}, "root", 0, 0, "", ""},
        Case{"the program's tools, as root",
             "program",
             {"c++", "cmake"},
             "root",
             0,
             0,
             kUpdate + kInstall + "g++ cmake\n",
             "installing g++ cmake"},
        Case{"the tests' tools come only with tests",
             "program",
             {"tmux", "clang-format", "man"},
             "root",
             0,
             0,
             "",
             ""},
        Case{"each package once, in the order asked",
             "program tests deb",
             {"cmake", "tmux", "man", "file", "lintian"},
             "root",
             0,
             0,
             kUpdate + kInstall + "cmake tmux man-db file lintian\n",
             ""},
        Case{"clang-tidy, the ACL and attribute tools, python3, valgrind and lintian come with "
             "tests",
             "tests",
             {"run-clang-tidy", "setfacl", "setfattr", "python3", "valgrind", "lintian"},
             "root",
             0,
             0,
             kUpdate + kInstall + "clang-tidy acl attr python3 valgrind lintian\n",
             ""},
        Case{"a user with sudo",
             "tests",
             {"tmux"},
             "sudo",
             0,
             0,
             "sudo " + kUpdate + "sudo " + kInstall + "tmux\n",
             ""},
        Case{"a user without sudo: one line naming the command",
             "program tests",
             {"cmake", "clang-format"},
             "user",
             0,
             1,
             "",
             "as root, run: apt-get update && apt-get install -y --no-install-recommends cmake "
             "clang-format"},
        Case{"apt fails: the command to run",
             "program",
             {"cmake"},
             "root",
             100,
             1,
             kUpdate,
             "apt-get update failed; run: apt-get update && apt-get install"},
        Case{"a compiler named with its flags", "program", {}, "root", 0, 0, "", "", "c++ -O2"},
        Case{"what the benchmark measures may be missing",
             "bench",
             {"dialog", "whiptail", "valgrind"},
             "user",
             0,
             0,
             "",
             "apt-get install -y --no-install-recommends dialog whiptail valgrind"}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace tintora::scripts
