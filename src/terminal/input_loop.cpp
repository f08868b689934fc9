#include "terminal/input_loop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>

#include "terminal/terminal_signals.h"

namespace tintora {

using std::chrono::milliseconds;

namespace {
// How long the rest of an Esc sequence may take before a lone Esc counts as the Esc key.
constexpr milliseconds kEscDelay{50};
// How long the rest of an answer may take while the answers are due (a slow link may pause).
constexpr milliseconds kAnswerDelay{3000};
}  // namespace

InputLoop::InputLoop(Owner& owner, int input_fd, const std::vector<EntryKey>& entry_keys)
    : owner_(owner), input_fd_(input_fd), decoder_(entry_keys) {}

std::optional<Event> InputLoop::Next(milliseconds timeout) {
  const bool forever = timeout.count() < 0;
  const Clock::time_point deadline =
      forever ? Clock::time_point::max()
              : owner_.Now() + std::min(timeout, milliseconds(std::chrono::hours(24 * 365)));
  for (;;) {
    owner_.ServiceSignals();
    if (!queue_.empty()) {
      Event event = queue_.front();
      queue_.pop_front();
      return event;
    }
    Clock::time_point wake = deadline;
    // Bytes that wait are decided after the Esc delay, or the rest of a held answer's.
    const bool pending = answers_.Pending() || decoder_.Pending();
    const Clock::time_point decide =
        last_input_ + (answers_.HoldingAnswer() ? kAnswerDelay : kEscDelay);
    if (pending) wake = std::min(wake, decide);
    int wait = -1;
    if (wake != Clock::time_point::max()) {
      const auto left = std::chrono::ceil<milliseconds>(wake - owner_.Now()).count();
      wait = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
    }
    pollfd fds[2] = {{SignalWakeFd(), POLLIN, 0}, {input_fd_, POLLIN, 0}};
    const int ready = poll(fds, open_ ? 2 : 1, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      open_ = false;
      owner_.InputFailed();
      return std::nullopt;
    }
    if (fds[0].revents != 0) DrainSignalWake();
    if (open_ && fds[1].revents != 0) {
      // A new size first: keys are judged against the size they were typed at.
      owner_.ServiceSignals();
      ReadInput();
      continue;
    }
    if (ready > 0) continue;  // a signal: its work is done at the top of the loop
    if (pending && owner_.Now() >= decide) {
      if (answers_.HoldingAnswer()) {
        answers_.GiveUp();
      } else {
        answers_.Timeout();
      }
      TakeDecoded();
      continue;
    }
    if (owner_.Now() >= deadline) return std::nullopt;
  }
}

bool InputLoop::InputWaiting() {
  // Bytes that have come are decoded now; a lone Esc still waiting for more is no event yet.
  if (queue_.empty() && open_) {
    pollfd fd{input_fd_, POLLIN, 0};
    if (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0) ReadInput();
  }
  return !queue_.empty();
}

void InputLoop::ReadInput() {
  char bytes[4096];
  const ssize_t count = read(input_fd_, bytes, sizeof bytes);
  if (count > 0) {
    answers_.Feed(std::string_view(bytes, static_cast<std::size_t>(count)));
    last_input_ = owner_.Now();
    TakeDecoded();
    return;
  }
  const int error = count < 0 ? errno : 0;
  if (error == EINTR) return;
  if (error == EAGAIN) {
    // Someone made the input non-blocking; only a hang-up or an error ends it then.
    pollfd fd{input_fd_, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0 || (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0) return;
  }
  open_ = false;
  // End of input, or EIO: the terminal has gone. Any other error is one of the descriptor.
  if (error == 0 || error == EIO || error == EAGAIN) {
    owner_.InputEnded();
  } else {
    owner_.InputFailed();
  }
}

void InputLoop::TakeDecoded() {
  for (Event& event : decoder_.Take()) {
    if (owner_.Accept(event)) queue_.push_back(event);
  }
  if (answers_.TakePaletteAnswer()) owner_.PaletteAnswered();
}

}  // namespace tintora
