// scripts/test-summary, the closing lines of make test, read over two recorded ctest logs: test
// names that hold quotes and blanks, a failure, a time-out, a crash, a skip with its reason, a
// test whose command and output imitate a record of its own, and a log cut off mid-test.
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

TEST(TestSummaryTest, CountsEveryTestCtestRanAndNamesEachFailure) {
  const fs::path fixture = fs::path(TINTORA_SOURCE_DIR) / "tests" / "scripts" / "summary";
  const ToolResult run = RunTool("cd " + Quote(fixture) + " && /bin/sh " +
                                 Quote(fs::path(TINTORA_SOURCE_DIR) / "scripts" / "test-summary") +
                                 " build build-asan");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            "skipped 2: no vt220 here\n"
            "    e2e.Terms/Quoted.Skips/vt220  # GetParam() = \"vt220\" (build, build-asan)\n"
            "failed:\n"
            "    e2e.Terms/Quoted.Fails/linux  # GetParam() = \"linux\" (build)\n"
            "    app.Crash.Segfaults (build)\n"
            "    app.Slow.TimesOut (build)\n"
            "    e2e.Terms/Quoted.Fails/linux  # GetParam() = \"linux\" (build-asan)\n"
            "format: ok (3 files)\n"
            "ran 7 in build, 3 in build-asan\n"
            "tests: 4 passed, 4 failed, 2 skipped\n");
}

}  // namespace
}  // namespace tintora::scripts
