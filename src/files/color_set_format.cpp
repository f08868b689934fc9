/*
 * Joins the color pairs into one run of bytes and cuts such a run apart by position, which gives
 * the same pairs back only if each is kPairLength bytes long.
 */
#include "files/color_set_format.h"

#include "base/errors.h"

namespace tintora {

std::string EncodeColorSet(const std::array<std::string, kElementCount>& pairs) {
  std::string bytes;
  bytes.reserve(kColorSetReadLength + 2);
  for (const std::string& pair : pairs) bytes += pair;
  bytes += "\r\n";
  return bytes;
}

std::array<std::string, kElementCount> DecodeColorSet(std::string_view first90) {
  if (first90.size() < kColorSetReadLength) throw FileError(kErrInputPastEnd);
  std::array<std::string, kElementCount> pairs;
  for (size_t i = 0; i < pairs.size(); ++i) {
    // With 5-byte pairs, i = 2 takes bytes 10 to 14.
    pairs[i] = std::string(first90.substr(i * kPairLength, kPairLength));
  }
  return pairs;
}

}  // namespace tintora
