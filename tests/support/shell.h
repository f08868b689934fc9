// The shell for tests: quoting a text for it, and running a command in it.
#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace tintora::testing {

// Single quotes for the shell, with any single quote inside closed, escaped and reopened.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a shell command and returns its standard output; `status` gets its exit status, or -1
// when it did not exit normally.
inline std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int rc = pclose(pipe);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

struct ToolResult {
  int status = -1;  // the exit status, or -1 when the command did not exit normally
  std::string output;
};

// Runs a shell command with standard error joined to the output and no standard input. The
// variables of a calling make are cleared, so that a `make test` around the tests does not reach
// an inner make.
inline ToolResult RunTool(const std::string& command) {
  ToolResult result;
  result.output =
      Shell("unset MAKEFLAGS MFLAGS MAKELEVEL MAKEOVERRIDES; { " + command + "; } </dev/null 2>&1",
            &result.status);
  return result;
}

}  // namespace tintora::testing
