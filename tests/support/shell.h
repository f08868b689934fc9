// Texts for the shell.
#pragma once

#include <string>

namespace tintora::testing {

// Single quotes for the shell, with any single quote inside closed, escaped and reopened.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace tintora::testing
