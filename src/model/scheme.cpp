/*
 * Converts color pair strings to numbers and back, and finds a scheme's pairs by element key.
 * EditedPair makes the whole round trip: PairFore and PairBack read the numbers through
 * NumericValue, clamping limits them, and ComposePair writes them out. Scheme stores a pair as
 * given, without checking its form, so the parsing has to cope with short or malformed strings.
 */
#include "model/scheme.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/screen.h"

namespace tintora {

const std::array<std::string_view, kElementCount>& LoadOrder() {
  static const std::array<std::string_view, kElementCount> kOrder = {
      "head", "stat", "lofr", "lote", "loti", "zofr", "zote", "zoti", "wifr",
      "wite", "witi", "trfr", "trte", "trti", "edfr", "edti", "edte", "sele"};
  return kOrder;
}

// Differs from LoadOrder only near the end: here "edte" comes before "edti".
const std::array<std::string_view, kElementCount>& RefreshOrder() {
  static const std::array<std::string_view, kElementCount> kOrder = {
      "head", "stat", "lofr", "lote", "loti", "zofr", "zote", "zoti", "wifr",
      "wite", "witi", "trfr", "trte", "trti", "edfr", "edte", "edti", "sele"};
  return kOrder;
}

std::string_view ColorName(int number) {
  static constexpr std::string_view kNames[16] = {
      "Schwarz",    "Blau",     "Grün",     "Cyan",   "Rot",     "Magenta", "Braun", "Hellgrau",
      "Dunkelgrau", "Hellblau", "Hellgrün", "Türkis", "Hellrot", "Violett", "Gelb",  "Weiss"};
  if (!IsColorNumber(number)) throw FormsError(kErrInvalidPropertyValue);
  return kNames[number];
}

std::string ComposePair(int fore, int back) {
  auto two = [](int n) {
    // 4 gives "004" and then "04"; 14 gives "0014" and then "14".
    std::string text = "00" + std::to_string(n);
    return text.substr(text.size() - 2);
  };
  return two(fore) + " " + two(back);
}

// PairFore and PairBack pass at most two characters, so their results lie between -9 and 99.
int NumericValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  return negative ? -value : value;
}

int PairFore(std::string_view pair) { return NumericValue(pair.substr(0, 2)); }
int PairBack(std::string_view pair) {
  // Without the size check, size() - 2 would wrap around for a shorter string and substr would
  // throw.
  return NumericValue(pair.size() >= 2 ? pair.substr(pair.size() - 2) : pair);
}

// "99 9" reads as 99 and 9 and becomes "15 07"; an empty string becomes "00 00".
std::string EditedPair(std::string_view pair) {
  return ComposePair(std::clamp(PairFore(pair), 0, kMaxFore),
                     std::clamp(PairBack(pair), 0, kMaxBack));
}

// The reference points into pairs, so a later SetPair for the same key changes what it shows.
const std::string& Scheme::Pair(std::string_view key) const {
  auto index = FindElement(key);
  if (!index) throw FormsError(kErrInvalidPropertyValue, std::string(key));
  return pairs[*index];
}

void Scheme::SetPair(std::string_view key, std::string pair) {
  auto index = FindElement(key);
  if (!index) throw FormsError(kErrInvalidPropertyValue, std::string(key));
  pairs[*index] = std::move(pair);
}

}  // namespace tintora
