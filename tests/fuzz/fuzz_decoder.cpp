// Fuzzes the input decoder with arbitrary terminal bytes, split into pieces anywhere (the input
// format and the checks: input_harness.h). A pause leaves nothing pending.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/input_harness.h"
#include "terminal/input_decoder.h"

namespace {

using tintora::fuzz::Check;

struct DecoderInput {
  tintora::InputDecoder decoder;

  void Feed(std::string_view bytes) { decoder.Feed(bytes); }
  void Pause(bool) {
    decoder.Timeout();
    Check(!decoder.Pending(), "bytes pending after the Esc delay");
  }
  bool Pending() const { return decoder.Pending(); }
  std::vector<tintora::Event> Take() { return decoder.Take(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tintora::fuzz::FuzzInput<DecoderInput>(data, size);
}
