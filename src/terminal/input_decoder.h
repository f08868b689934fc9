// Turns the bytes a terminal sends into key and mouse events. Pure: no I/O, no clock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/event.h"

namespace tintora {

// The answer to the query for palette color 15 is known by its form alone: ESC ] 4 ; 15 ; rgb:
// and three groups of one to four hex digits between slashes, ended by BEL or ESC \. It is never
// a key; bytes that do not fit the form are input exactly as they would be without the query.
class InputDecoder {
 public:
  // Adds bytes as they arrived; complete events become available through Take().
  void Feed(std::string_view bytes);
  // Called when no byte arrived for the Esc delay: a lone Esc becomes the Esc key, and an
  // unfinished sequence is given up (its bytes are dropped, never taken as text). Bytes that may
  // begin an expected palette answer wait on; the pause is kept, so that they decode as they
  // would have now should they turn out to be no answer.
  void Timeout();
  // True while bytes wait for more input (the caller then reads with the Esc delay).
  bool Pending() const { return !buffer_.empty(); }
  std::vector<Event> Take();

  // The palette query went out: until its answer has come, bytes that may begin it wait beyond
  // the Esc delay, since its pieces may come with long gaps (a slow link).
  void ExpectPaletteAnswer() { asked_ = expecting_ = true; }
  // True while bytes wait beyond the Esc delay as the beginning of the expected answer: set by
  // Timeout, cleared by the next bytes; the caller then waits for the rest with the longer delay
  // and calls GiveUpAnswer.
  bool HoldingAnswer() const { return holding_; }
  // The rest of the expected answer did not come: the bytes held for it are input as they would
  // have been without the query, and no answer is expected any more.
  void GiveUpAnswer();
  // Whether the terminal answered the query since the last call: the proof that it shows 16
  // colors. Only the first answer to a query counts, also one that came after GiveUpAnswer; one
  // that nobody asked for is no key either, but does not count.
  bool TakePaletteAnswer() { return std::exchange(palette_answered_, false); }

 private:
  enum class Pause { kNone, kEscDelay, kAnswerDelay };  // what passed after the last byte
  void Decode(Pause pause);
  std::string buffer_;
  std::vector<size_t> pauses_;  // offsets in buffer_ after which the Esc delay passed
  std::vector<Event> events_;
  bool asked_ = false;      // the query went out and has not been answered
  bool expecting_ = false;  // and bytes that may begin its answer wait beyond the Esc delay
  bool holding_ = false;
  bool palette_answered_ = false;
};

}  // namespace tintora
