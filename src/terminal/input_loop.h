// Waits in one poll for the terminal's bytes and for signals (through the self-pipe), decodes
// the bytes into events and decides a lone Esc after a pause.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <vector>

#include "base/event.h"
#include "terminal/answer_filter.h"
#include "terminal/input_decoder.h"

namespace tintora {

class InputLoop {
 public:
  // The terminal behind the loop: does the work that signals left, judges each event, and
  // tells the time by which the delays are measured (the terminal's clock, which tests set).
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
    // The time by which the delays are measured.
    virtual std::chrono::steady_clock::time_point Now() = 0;
  };

  using Clock = std::chrono::steady_clock;

  // Reads input_fd; the signal handlers' self-pipe wakes it. The keys are those the terminal's
  // entry names.
  InputLoop(Owner& owner, int input_fd, const std::vector<EntryKey>& entry_keys = {});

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
  bool open_ = true;
  InputDecoder decoder_;
  AnswerFilter answers_{decoder_};  // in front of the decoder
  Clock::time_point last_input_;    // when the last bytes came
  std::deque<Event> queue_;
};

}  // namespace tintora
