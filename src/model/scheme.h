// The color scheme model: the 18 elements, the color names and the color pair strings.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tintora {

inline constexpr int kElementCount = 18;
// A color pair string's length: "14 04".
inline constexpr std::size_t kPairLength = 5;

// The controls that show an element (its option button, its preview labels) are the main
// window's; the model knows the element by its key.
struct Element {
  std::string_view key;           // "head", never shown or written
  std::string_view caption;       // the mailer's name of the element
  std::string_view default_pair;  // "14 04"
};

// The elements in file order (the order of the color set file and of the include file).
inline constexpr std::array<Element, kElementCount> kElements = {{
    {"head", "Headerline", "14 04"},
    {"stat", "Statusline", "10 02"},
    {"lofr", "LogfileFrame", "15 03"},
    {"lote", "LogfileText", "11 03"},
    {"loti", "LogfileTitle", "14 03"},
    {"wifr", "WindowFrame", "15 01"},
    {"wite", "WindowText", "11 01"},
    {"witi", "WindowTitle", "14 01"},
    {"zofr", "ZoomWindowFrame", "15 03"},
    {"zote", "ZoomWindowText", "11 03"},
    {"zoti", "ZoomwindowTitle", "14 03"},
    {"trfr", "TransWindowFrame", "15 05"},
    {"trte", "TransWindowText", "13 05"},
    {"trti", "TransWindowTitle", "14 05"},
    {"edfr", "EditWindowFrame", "15 07"},
    {"edte", "EditWindowText", "09 07"},
    {"edti", "EditWindowTitle", "14 07"},
    {"sele", "SelectedItem", "14 01"},
}};

// Index in file order of the element with this key, or nothing for an unknown key. The compiler
// can find a fixed key (the main window's tables name theirs).
constexpr std::optional<int> FindElement(std::string_view key) {
  for (int i = 0; i < kElementCount; ++i) {
    if (kElements[i].key == key) return i;
  }
  return std::nullopt;
}

// The order in which the main window's load steps set the defaults.
const std::array<std::string_view, kElementCount>& LoadOrder();
// The order in which loading a color set runs the element selection steps.
const std::array<std::string_view, kElementCount>& RefreshOrder();

// The German name of color number 0-15 ("Schwarz" ... "Weiss"); another number is error 380.
std::string_view ColorName(int number);

// "14 04" from 14 and 4: both numbers as two digits (the last two of "00" + number), one blank.
std::string ComposePair(int fore, int back);
// The numeric value of a two-character text: blanks, tabs and line feeds skipped, an optional
// sign and decimal digits up to the first other character; 0 when there is no number.
int NumericValue(std::string_view text);
int PairFore(std::string_view pair);  // numeric value of the first two characters
int PairBack(std::string_view pair);  // numeric value of the last two characters

// The ranges of the two numbers, which are those of the two scroll bars.
inline constexpr int kMaxFore = 15;
inline constexpr int kMaxBack = 7;
// The pair as an edit would compose it: its two numbers, limited to their ranges, composed.
std::string EditedPair(std::string_view pair);

// The scheme state: one color pair string per element (raw bytes, never decoded as text) and
// the key of the element the scroll bars edit, empty until one is chosen.
struct Scheme {
  std::array<std::string, kElementCount> pairs;  // file order
  std::string current_key;

  // An unknown key is error 380.
  const std::string& Pair(std::string_view key) const;
  void SetPair(std::string_view key, std::string pair);
};

}  // namespace tintora
