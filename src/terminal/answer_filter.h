// Takes the terminal's answers to the program's own questions out of its input, in front of the
// decoder: the answer to the question for palette color 15 (ESC ] 4 ; 15 ; rgb: and three groups
// of one to four hex digits between slashes, ended by BEL or ESC \) and the device attributes
// (CSI ? digits and semicolons c) asked after it, which every terminal answers. Pure: no I/O, no
// clock.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/input_decoder.h"

namespace tintora {

class AnswerFilter {
 public:
  // An answer is at most this long, and at most this many bytes wait as the beginning of one.
  static constexpr std::size_t kMaxHeld = 128;

  // What is not an answer goes to the decoder, in order and with the pauses it came with.
  explicit AnswerFilter(InputDecoder& decoder) : decoder_(decoder) {}

  // The palette question and the device attributes request went out: until the answer to the
  // second comes, the beginning of an answer may wait beyond the Esc delay for its rest.
  void Asked() { palette_due_ = answer_due_ = true; }
  // Adds bytes as they arrived. Answers are taken out; bytes that may begin one are held.
  void Feed(std::string_view bytes);
  // The Esc delay passed without bytes: held bytes go to the decoder as they came, and the
  // decoder's Timeout follows. While the answers are due, held bytes wait on instead (for
  // GiveUp), and so does what the decoder has before them.
  void Timeout();
  // The rest of a held answer did not come in the longer delay: its bytes go to the decoder as
  // they came, with the decoder's Timeout, and from now on nothing waits beyond the Esc delay.
  void GiveUp();
  // True while bytes are held.
  bool Pending() const { return !held_.empty(); }
  // True while held bytes wait beyond the Esc delay for the rest of an answer that is due: the
  // Esc delay has passed since they came.
  bool HoldingAnswer() const {
    return answer_due_ && !held_.empty() && !pauses_.empty() && pauses_.back() == held_.size();
  }
  // Whether the palette answer came since the last call: the proof of 16 colors. Only the first
  // answer after the question counts, also a late one; one nobody asked for is no key either.
  bool TakePaletteAnswer() { return std::exchange(palette_answered_, false); }

 private:
  void Scan();
  void Pass(std::size_t from, std::size_t to, bool to_decoder);

  InputDecoder& decoder_;
  std::string held_;                 // from the first byte that may begin an answer
  std::vector<std::size_t> pauses_;  // offsets in held_ after which the Esc delay passed
  bool palette_due_ = false;         // a palette answer counts if it comes
  bool answer_due_ = false;          // held bytes may wait beyond the Esc delay
  bool palette_answered_ = false;
};

}  // namespace tintora
