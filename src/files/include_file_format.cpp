#include "files/include_file_format.h"

namespace tintora {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::array<std::string_view, 5> kCommentLines = {
    "; TINTORA.CFG - Includedatei zur Farbeinstellung von Korvan",
    ";",
    "; Tintora - Farbeinstellung fuer Korvan, erstellt mit Tintora",
    ";",
    ";",
};
constexpr std::string_view kKeyword = "Color  ";
constexpr std::string_view kPairSeparator = "  ";

}  // namespace

std::string EncodeIncludeFile(const std::array<std::string, kElementCount>& pairs) {
  std::string bytes;
  for (std::string_view line : kCommentLines) {
    bytes += line;
    bytes += kLineEnd;
  }
  bytes += kKeyword;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) bytes += kPairSeparator;
    bytes += pairs[i];
  }
  bytes += kLineEnd;
  return bytes;
}

}  // namespace tintora
