// The write loop on a real pseudo-terminal left non-blocking: it waits while the terminal is full,
// goes on after a signal that comes during the wait, and gives up where it was given a limit.
#include "system/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

namespace tintora {
namespace {

// A pseudo-terminal whose program end is non-blocking and passes every byte unchanged.
class NonBlockingPty : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    ASSERT_GE(slave_, 0);
    termios modes{};
    ASSERT_EQ(tcgetattr(slave_, &modes), 0);
    cfmakeraw(&modes);
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &modes), 0);
  }
  void TearDown() override {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }

  int master_ = -1;
  int slave_ = -1;
};

// Far more than the terminal holds, in a pattern that shows a lost or repeated piece.
std::string ManyBytes() {
  std::string bytes(256 * 1024, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  return bytes;
}

std::atomic<int> g_signals{0};

// A handled signal without SA_RESTART: the wait in poll ends with EINTR.
class SignalHandled {
 public:
  SignalHandled() {
    struct sigaction action {};
    action.sa_handler = [](int) { g_signals.fetch_add(1); };
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGWINCH, &action, &old_);
  }
  ~SignalHandled() { sigaction(SIGWINCH, &old_, nullptr); }

 private:
  struct sigaction old_ {};
};

TEST_F(NonBlockingPty, ASignalDuringTheWaitDoesNotEndTheWrite) {
  const SignalHandled handled;
  g_signals = 0;
  const std::string bytes = ManyBytes();
  std::atomic<bool> done{false};
  int result = -1;
  std::thread writer([&] {
    result = WriteAll(slave_, bytes);
    done = true;
  });
  // A signal before each piece read: the writer, on a full terminal, mostly waits in poll.
  std::string got;
  while (got.size() < bytes.size()) {
    if (!done) pthread_kill(writer.native_handle(), SIGWINCH);
    pollfd readable{master_, POLLIN, 0};
    // Once the writer has ended, a second without bytes means that nothing more comes.
    const int ready = poll(&readable, 1, done ? 1000 : 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      if (done) break;
      continue;
    }
    char piece[512];
    const ssize_t n = read(master_, piece, sizeof piece);
    if (n <= 0) break;
    got.append(piece, static_cast<size_t>(n));
  }
  writer.join();
  EXPECT_EQ(result, 0);
  EXPECT_GT(g_signals.load(), 0);
  ASSERT_EQ(got.size(), bytes.size());
  EXPECT_TRUE(got == bytes);
}

TEST_F(NonBlockingPty, AWriteWithALimitGivesUpOnAFullTerminal) {
  EXPECT_EQ(WriteAll(slave_, ManyBytes(), 100), ETIMEDOUT);
}

}  // namespace
}  // namespace tintora
