// What the install and package tests share: the build tree that made the tested binary, a lock
// that keeps one installer at a time in it.
#pragma once

#include <filesystem>
#include <string>

#include "support/shell.h"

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

using testing::RunTool;
using testing::ToolResult;

}  // namespace tintora::e2e
