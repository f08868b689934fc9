/*
 * Holds the tables of the colorable elements and converts between color pair strings and their two
 * numbers. FindElement turns a key into an index in file order, and Pair and SetPair use that
 * index on the scheme's strings, so Elements() and Scheme::pairs must keep the same order.
 * EditedPair reads a string through PairFore and PairBack, limits both numbers and writes them
 * back through ComposePair.
 */
#include "model/scheme.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/area.h"
#include "base/errors.h"

namespace tintora {

const std::array<Element, kElementCount>& Elements() {
  // Built on the first call and kept until the program ends, so references to it stay valid.
  static const std::array<Element, kElementCount> kElements = {{
      {"head", "op_head", "Headerline", {"bz_head"}, "14 04"},
      {"stat", "op_stat", "Statusline", {"bz_stat"}, "10 02"},
      {"lofr", "op_lofr", "LogfileFrame", {"bz_lofr1", "bz_lofr2", "bz_lofr3"}, "15 03"},
      {"lote", "op_lote", "LogfileText", {"bz_lote1"}, "11 03"},
      {"loti", "op_loti", "LogfileTitle", {"bz_loti1"}, "14 03"},
      {"wifr",
       "op_wifr",
       "WindowFrame",
       {"bz_wifr1", "bz_wifr2", "bz_wifr3", "bz_wifr4", "bz_wifr5", "bz_wifr6"},
       "15 01"},
      {"wite", "op_wite", "WindowText", {"bz_wite1", "bz_wite2"}, "11 01"},
      {"witi", "op_witi", "WindowTitle", {"bz_witi1", "bz_witi2"}, "14 01"},
      {"zofr", "op_zofr", "ZoomWindowFrame", {"bz_zofr1", "bz_zofr2"}, "15 03"},
      {"zote", "op_zote", "ZoomWindowText", {"bz_zote1"}, "11 03"},
      {"zoti", "op_zoti", "ZoomwindowTitle", {"bz_zoti1"}, "14 03"},
      {"trfr", "op_trfr", "TransWindowFrame", {"bz_trfr1", "bz_trfr2"}, "15 05"},
      {"trte", "op_trte", "TransWindowText", {"bz_trte1"}, "13 05"},
      {"trti", "op_trti", "TransWindowTitle", {"bz_trti1"}, "14 05"},
      {"edfr",
       "op_edfr",
       "EditWindowFrame",
       {"bz_edfr1", "bz_edfr2", "bz_edfr3", "bz_edfr4", "bz_edfr5"},
       "15 07"},
      {"edte", "op_edte", "EditWindowText", {"bz_edte1"}, "09 07"},
      {"edti", "op_edti", "EditWindowTitle", {"bz_edti1"}, "14 07"},
      {"sele", "op_sele", "SelectedItem", {"bz_sele"}, "14 01"},
  }};
  return kElements;
}

std::optional<int> FindElement(std::string_view key) {
  const auto& elements = Elements();
  for (int i = 0; i < kElementCount; ++i) {
    if (elements[i].key == key) return i;
  }
  return std::nullopt;
}

const std::array<std::string_view, kElementCount>& LoadOrder() {
  // Differs from file order: the three zoom elements come before the window ones, and "edti"
  // before "edte".
  static const std::array<std::string_view, kElementCount> kOrder = {
      "head", "stat", "lofr", "lote", "loti", "zofr", "zote", "zoti", "wifr",
      "wite", "witi", "trfr", "trte", "trti", "edfr", "edti", "edte", "sele"};
  return kOrder;
}

const std::array<std::string_view, kElementCount>& RefreshOrder() {
  // Differs from LoadOrder() only near the end, where "edte" comes before "edti".
  static const std::array<std::string_view, kElementCount> kOrder = {
      "head", "stat", "lofr", "lote", "loti", "zofr", "zote", "zoti", "wifr",
      "wite", "witi", "trfr", "trte", "trti", "edfr", "edte", "edti", "sele"};
  return kOrder;
}

std::string_view ColorName(int number) {
  static constexpr std::string_view kNames[16] = {
      "Schwarz",    "Blau",     "Grün",     "Cyan",   "Rot",     "Magenta", "Braun", "Hellgrau",
      "Dunkelgrau", "Hellblau", "Hellgrün", "Türkis", "Hellrot", "Violett", "Gelb",  "Weiss"};
  // Must come before the lookup, which has no bounds check of its own.
  if (!IsColorNumber(number)) throw FormsError(kErrInvalidPropertyValue);
  return kNames[number];
}

std::string ComposePair(int fore, int back) {
  auto two = [](int n) {
    // 4 gives "004" and then "04"; 14 gives "0014" and then "14". A longer number loses its
    // leading digits: 123 becomes "23".
    std::string text = "00" + std::to_string(n);
    return text.substr(text.size() - 2);
  };
  return two(fore) + " " + two(back);
}

// Never throws on odd text: "7 " gives 7, " 4" gives 4, "-3" gives -3 and "x1" gives 0.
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
  // For a text shorter than two characters size() - 2 would wrap around and substr would throw, so
  // the whole text is read: "5" has 5 as both numbers.
  return NumericValue(pair.size() >= 2 ? pair.substr(pair.size() - 2) : pair);
}

std::string EditedPair(std::string_view pair) {
  // "99 09" reads as 99 and 9, is limited to 15 and 7, and becomes "15 07".
  return ComposePair(std::clamp(PairFore(pair), 0, kMaxFore),
                     std::clamp(PairBack(pair), 0, kMaxBack));
}

const std::string& Scheme::Pair(std::string_view key) const {
  auto index = FindElement(key);
  if (!index) throw FormsError(kErrInvalidPropertyValue, std::string(key));
  return pairs[*index];
}

void Scheme::SetPair(std::string_view key, std::string pair) {
  auto index = FindElement(key);
  if (!index) throw FormsError(kErrInvalidPropertyValue, std::string(key));
  // The string is stored unchecked, in whatever form it came; an unknown key has thrown before
  // this, so no pair changes.
  pairs[*index] = std::move(pair);
}

}  // namespace tintora
