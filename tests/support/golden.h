// Golden screens: a screen compared whole against its text rows and its color letters, as
// Screen::TextDump and Screen::ColorDump write them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/screen.h"

namespace tintora::testing {

// The lines joined, each ended by a line break.
inline std::string Lines(std::initializer_list<const char*> lines) {
  std::string joined;
  for (const char* line : lines) joined += std::string(line) + '\n';
  return joined;
}

// The text rows of a golden screen, and its colors: the legend line, then a letter per cell.
struct GoldenScreen {
  std::string text;
  std::string colors;
};

// Each line that differs is a failure of its own, shown as it is (UTF-8 unescaped).
inline void ExpectSameLines(const std::string& shown, const std::string& expected,
                            const char* what) {
  auto lines = [](const std::string& text) {
    std::vector<std::string> split;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      split.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return split;
  };
  const std::vector<std::string> a = lines(shown), b = lines(expected);
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
    if (x != y) {
      ADD_FAILURE() << what << " line " << i << "\n  shown:    \"" << x << "\"\n  expected: \"" << y
                    << "\"";
    }
  }
}

// The text rows of the screen, then its color letters (the legend is the colors' line 0).
inline void ExpectScreen(const Screen& screen, const GoldenScreen& golden) {
  ExpectSameLines(screen.TextDump(), golden.text, "text");
  ExpectSameLines(screen.ColorDump(), golden.colors, "colors");
}

// The same for a part of the screen.
inline void ExpectScreen(const Screen& screen, Rect part, const GoldenScreen& golden) {
  ExpectSameLines(screen.TextDump(part), golden.text, "text");
  ExpectSameLines(screen.ColorDump(part), golden.colors, "colors");
}

// Every cell outside the part alike, characters and colors.
inline void ExpectSameOutside(const Screen& shown, const Screen& before, Rect part) {
  for (int row = 0; row < Screen::kRows; ++row) {
    for (int col = 0; col < Screen::kCols; ++col) {
      if (!part.Contains(col, row) && !(shown.At(col, row) == before.At(col, row))) {
        ADD_FAILURE() << "the cell at column " << col << ", row " << row
                      << " outside the part changed";
        return;
      }
    }
  }
}

}  // namespace tintora::testing
