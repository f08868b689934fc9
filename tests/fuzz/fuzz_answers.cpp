// Fuzzes the input as the program reads it where it asked the terminal for its palette: the
// answer filter in front of the decoder, with the answers due (the input format and the checks:
// input_harness.h). After the Esc delay only bytes held for the rest of an answer are pending;
// after the longer wait, nothing.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/input_harness.h"
#include "terminal/answer_filter.h"
#include "terminal/input_decoder.h"

namespace {

using tintora::fuzz::Check;

struct AskedInput {
  tintora::InputDecoder decoder;
  tintora::AnswerFilter filter{decoder};

  AskedInput() { filter.Asked(); }
  void Feed(std::string_view bytes) { filter.Feed(bytes); }
  // As the input loop: the Esc delay, and with long_pause the wait for a held answer's rest.
  void Pause(bool long_pause) {
    if (Pending()) filter.Timeout();
    Check(!Pending() || filter.HoldingAnswer(), "bytes pending after the Esc delay");
    if (long_pause && filter.HoldingAnswer()) filter.GiveUp();
    Check(!long_pause || !Pending(), "bytes pending after the longer wait");
    filter.TakePaletteAnswer();
  }
  bool Pending() const { return filter.Pending() || decoder.Pending(); }
  std::vector<tintora::Event> Take() { return decoder.Take(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tintora::fuzz::FuzzInput<AskedInput>(data, size);
}
