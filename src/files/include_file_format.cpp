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
constexpr size_t kPairLength = 5;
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
    bytes += pairs[i];
  }
  bytes += kLineEnd;
  return bytes;
}

std::optional<std::array<std::string, kElementCount>> DecodeIncludeFile(std::string_view bytes) {
  for (size_t end; (end = bytes.find('\n')) != std::string_view::npos;) {
    // CR LF as written; with LF alone, a CR before it may also end the last string.
    const std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
      if (auto pairs = DecodeColorLine(line.substr(0, line.size() - 1))) return pairs;
    }
    if (auto pairs = DecodeColorLine(line)) return pairs;
    bytes.remove_prefix(end + 1);
  }
  return std::nullopt;
}

}  // namespace tintora
