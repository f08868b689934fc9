// Waits in one poll for the terminal's bytes and for signals (through the self-pipe), decodes
// the bytes into events and decides a lone Esc after a pause.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "base/event.h"
#include "terminal/answer_filter.h"
#include "terminal/input_decoder.h"

namespace tintora {

class InputLoop {
 public:
  // The terminal behind the loop: does the work that signals left, and judges each event.
  class Owner {
   public:
    virtual ~Owner() = default;
    // Between waits and before input is read: the work of the signals that came.
    virtual void ServiceSignals() = 0;
    // A decoded event; false drops it.
    virtual bool Accept(const Event& event) = 0;
    // Input reported end of file or a hang-up: the terminal has gone.
    virtual void InputEnded() = 0;
    // Waiting for input or reading it failed otherwise (an invalid descriptor, no memory for the
    // wait): trying again would fail again at once.
    virtual void InputFailed() = 0;
    // The terminal answered the query for its palette color 15 (once, and only where asked).
    virtual void PaletteAnswered() {}
  };

  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  // Reads input_fd; the signal handlers' self-pipe wakes it. The delays are measured by `now`
  // (tests give a clock of their own); the keys are those the terminal's entry names.
  InputLoop(Owner& owner, int input_fd, Now now = Clock::now,
            const std::vector<EntryKey>& entry_keys = {});

  // The next event; nothing when none came within the timeout. A negative timeout waits
  // without limit.
  std::optional<Event> Next(std::chrono::milliseconds timeout);
  // Decodes the bytes that have come; whether an event is waiting now.
  bool InputWaiting();
  // The palette question and the device attributes request went out: their answers may come
  // in pieces with long gaps, until the second has come.
  void Asked() { answers_.Asked(); }
  // Queues an event of the terminal's own (a new size) behind those waiting.
  void Push(const Event& event) { queue_.push_back(event); }
  // False once the terminal stopped delivering input.
  bool open() const { return open_; }

 private:
  void ReadInput();
  void TakeDecoded();

  Owner& owner_;
  int input_fd_;
  Now now_;
  bool open_ = true;
  InputDecoder decoder_;
  AnswerFilter answers_{decoder_};  // in front of the decoder
  Clock::time_point last_input_;    // when the last bytes came
  std::deque<Event> queue_;
};

}  // namespace tintora
