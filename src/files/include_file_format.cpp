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
// Bytes that would split the Color line (CR, LF) or end it or the file early for the mailer (NUL,
// and 26, the end-of-file mark).
constexpr std::string_view kLineBreakers("\r\n\0\x1a", 4);
constexpr size_t kColorLineLength =
    kKeyword.size() + kElementCount * kPairLength + (kElementCount - 1) * kPairSeparator.size();

std::optional<std::array<std::string, kElementCount>> DecodeColorLine(std::string_view line) {
  if (line.size() != kColorLineLength || line.substr(0, kKeyword.size()) != kKeyword) {
    return std::nullopt;
  }
  std::array<std::string, kElementCount> pairs;
  size_t at = kKeyword.size();
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) {
      if (line.substr(at, kPairSeparator.size()) != kPairSeparator) return std::nullopt;
      at += kPairSeparator.size();
    }
    pairs[i] = std::string(line.substr(at, kPairLength));
    at += kPairLength;
  }
  return pairs;
}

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
    const bool breaks = pairs[i].find_first_of(kLineBreakers) != std::string::npos;
    bytes += breaks ? EditedPair(pairs[i]) : pairs[i];
  }
  bytes += kLineEnd;
  return bytes;
}

std::optional<std::array<std::string, kElementCount>> DecodeIncludeFile(std::string_view bytes) {
  // By position, as the strings are raw bytes (a CR or LF among them included): at the start of
  // a line, the Color line's 131 bytes, then a line end.
  for (size_t start = 0; start < bytes.size();) {
    const std::string_view rest = bytes.substr(start);
    if (rest.size() > kColorLineLength) {
      const std::string_view after = rest.substr(kColorLineLength);
      if (after.substr(0, 1) == "\n" || after.substr(0, 2) == kLineEnd) {
        if (auto pairs = DecodeColorLine(rest.substr(0, kColorLineLength))) return pairs;
      }
    }
    const size_t end = rest.find('\n');
    if (end == std::string_view::npos) break;
    start += end + 1;
  }
  return std::nullopt;
}

}  // namespace tintora
