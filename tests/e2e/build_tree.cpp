/*
 * Takes the tested binary's directory as the build tree and serializes installers with flock on a
 * file there.
 */
#include "e2e/build_tree.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tintora::e2e {

std::filesystem::path BuildDirectory() {
  return std::filesystem::path(TINTORA_BINARY).parent_path();
}

BuildLock::BuildLock() {
  const std::string path = (BuildDirectory() / "install.lock").string();
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // Waits while another holder has the lock; a failure resets fd_, so held() is false.
  if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

BuildLock::~BuildLock() {
  if (fd_ >= 0) close(fd_);  // closing lets the lock go
}

}  // namespace tintora::e2e
