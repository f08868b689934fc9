// scripts/test-summary, the closing lines of make test, read over two recorded ctest JUnit
// reports: test names that hold quotes and blanks, a failure, a time-out, a crash, a test whose
// executable is missing (which ctest reports as skipped), a skip with its reason and one
// without, output that imitates a skip and a report of its own; and a build with no report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/shell.h"

namespace tintora::scripts {
namespace {

namespace fs = std::filesystem;
using testing::Quote;
using testing::RunTool;
using testing::ToolResult;

class TestSummaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunTool("command -v python3").status != 0) GTEST_SKIP() << "python3 is not installed";
  }

  // The summary of the recorded builds named.
  static ToolResult Summary(const std::string& builds) {
    const fs::path source(TINTORA_SOURCE_DIR);
    return RunTool("cd " + Quote(source / "tests" / "scripts" / "summary") + " && " +
                   Quote(source / "scripts" / "test-summary") + " " + builds);
  }
};

TEST_F(TestSummaryTest, CountsEveryTestCtestRanAndNamesEachSkipAndFailure) {
  const ToolResult run = Summary("build build-asan");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            "skipped 2: no reason given\n"
            "    unit.Plain.SkipsWithoutAReason (build, build-asan)\n"
            "skipped 2: no vt220 & no <tty> here\n"
            "    unit.Terms/Quoted.Skips/\"vt220\" (build, build-asan)\n"
            "failed:\n"
            "    unit.Crash.Segfaults (build)\n"
            "    unit.Slow.TimesOut (build)\n"
            "    unit.Terms/Quoted.Fails/\"linux\" (build)\n"
            "    unit.Missing (build)\n"
            "    unit.Terms/Quoted.Fails/\"linux\" (build-asan)\n"
            "format: ok (3 files)\n"
            "ran 15 in build, 7 in build-asan\n"
            "tests: 13 passed, 5 failed, 4 skipped\n");
}

TEST_F(TestSummaryTest, SaysWhichBuildHasNoReport) {
  const ToolResult run = Summary("build-asan no-build");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.find("no test report in no-build: "), 0u) << run.output;
  EXPECT_NE(run.output.find("format: not checked\nran 7 in build-asan\n"), std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace tintora::scripts
