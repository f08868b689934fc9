// What the install and package tests share: the build tree that made the tested binary, a lock
// that keeps one installer at a time in it, and running its tools.
#pragma once

#include <filesystem>
#include <string>

namespace tintora::e2e {

// The build directory of the binary under test.
std::filesystem::path BuildDirectory();

// Holds an exclusive lock on the build directory while it lives. `cmake --install` and CPack
// write their manifest into the build directory, so two of them at once (ctest -j) would race.
class BuildLock {
 public:
  BuildLock();
  ~BuildLock();
  BuildLock(const BuildLock&) = delete;
  BuildLock& operator=(const BuildLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

struct ToolResult {
  int status = -1;  // the exit status, or -1 when the command did not exit normally
  std::string output;
};

// Runs a shell command with standard error joined to the output and no standard input. The
// variables of a calling make are cleared, so that a `make test` around the tests does not reach
// an inner make.
ToolResult RunTool(const std::string& command);

}  // namespace tintora::e2e
