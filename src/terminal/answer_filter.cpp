#include "terminal/answer_filter.h"

#include <algorithm>

namespace tintora {
namespace {

constexpr char kEscByte = '\x1b';

// How the bytes at the start of `s` fit the form of an answer.
struct Fit {
  enum Kind { kNo, kBeginning, kPalette, kAttributes } kind;
  std::size_t length = 0;  // of a whole answer
};

constexpr Fit kNo{Fit::kNo};
constexpr Fit kBeginning{Fit::kBeginning};

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True where `s` begins with `head`; else `fit` says whether `s` is a beginning of it.
bool HasHead(std::string_view s, std::string_view head, Fit& fit) {
  if (s.starts_with(head)) return true;
  fit = head.starts_with(s) ? kBeginning : kNo;
  return false;
}

Fit FitPalette(std::string_view s) {
  constexpr std::string_view kHead = "\x1b]4;15;rgb:";
  Fit fit{};
  if (!HasHead(s, kHead, fit)) return fit;
  std::size_t i = kHead.size();
  for (int group = 0; group < 3; ++group) {  // red/green/blue, one to four hex digits each
    int digits = 0;
    for (; i < s.size() && digits < 4 && IsHexDigit(s[i]); ++i) ++digits;
    if (i == s.size()) return kBeginning;
    if (digits == 0) return kNo;
    if (group < 2) {
      if (s[i] != '/') return kNo;
      ++i;
    }
  }
  if (i == s.size()) return kBeginning;
  if (s[i] == '\a') return Fit{Fit::kPalette, i + 1};
  if (s[i] != kEscByte) return kNo;
  if (++i == s.size()) return kBeginning;
  return s[i] == '\\' ? Fit{Fit::kPalette, i + 1} : kNo;
}

Fit FitAttributes(std::string_view s) {
  constexpr std::string_view kHead = "\x1b[?";
  Fit fit{};
  if (!HasHead(s, kHead, fit)) return fit;
  for (std::size_t i = kHead.size(); i < s.size(); ++i) {
    if (s[i] == 'c') return Fit{Fit::kAttributes, i + 1};
    if ((s[i] < '0' || s[i] > '9') && s[i] != ';') return kNo;
  }
  return kBeginning;
}

Fit FitAnswer(std::string_view s) {
  const Fit palette = FitPalette(s);
  return palette.kind != Fit::kNo ? palette : FitAttributes(s);
}

}  // namespace

void AnswerFilter::Feed(std::string_view bytes) {
  held_.append(bytes);
  Scan();
}

void AnswerFilter::Timeout() {
  if (answer_due_ && !held_.empty()) {
    if (pauses_.empty() || pauses_.back() != held_.size()) pauses_.push_back(held_.size());
    return;
  }
  Pass(0, held_.size(), true);
  held_.clear();
  pauses_.clear();
  decoder_.Timeout();
}

void AnswerFilter::GiveUp() {
  answer_due_ = false;
  Timeout();
}

void AnswerFilter::Scan() {
  const std::string_view all(held_);
  std::size_t pos = 0;
  while (pos < all.size()) {
    if (all[pos] != kEscByte) {
      const std::size_t end = std::min(all.find(kEscByte, pos), all.size());
      Pass(pos, end, true);
      pos = end;
      continue;
    }
    const std::string_view rest = all.substr(pos);
    const Fit fit = FitAnswer(rest.substr(0, kMaxHeld + 1));  // a longer one is none
    if ((fit.kind == Fit::kPalette || fit.kind == Fit::kAttributes) && fit.length <= kMaxHeld) {
      if (fit.kind == Fit::kPalette) {
        palette_answered_ = palette_answered_ || palette_due_;
        palette_due_ = false;
      } else {  // answered in order: the palette answer would have come before
        answer_due_ = false;
      }
      Pass(pos, pos + fit.length, false);
      pos += fit.length;
      continue;
    }
    if (fit.kind == Fit::kBeginning && rest.size() <= kMaxHeld) break;  // wait for the rest
    // This Esc begins no answer: it is input, and what follows it is looked at anew.
    Pass(pos, pos + 1, true);
    ++pos;
  }
  held_.erase(0, pos);
  std::size_t kept = 0;
  for (const std::size_t at : pauses_) {
    if (at > pos) pauses_[kept++] = at - pos;
  }
  pauses_.resize(kept);
}

// Bytes [from, to) of held_ leave it: to the decoder, or dropped as an answer. A pause among
// them reaches the decoder where it came.
void AnswerFilter::Pass(std::size_t from, std::size_t to, bool to_decoder) {
  const std::string_view all(held_);
  for (const std::size_t at : pauses_) {
    if (at <= from || at > to) continue;
    if (to_decoder) decoder_.Feed(all.substr(from, at - from));
    decoder_.Timeout();
    from = at;
  }
  if (to_decoder && from < to) decoder_.Feed(all.substr(from, to - from));
}

}  // namespace tintora
