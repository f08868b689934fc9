/*
 * Builds the valgrind command for a counted run and, separately, finds the total in the text such
 * a run leaves. Neither function starts a process or opens a file; the caller does both in
 * between.
 */
#include "callgrind.h"

#include <cstdlib>

namespace tintora::bench {

std::vector<std::string> UnderCallgrind(const std::string& valgrind, const std::string& counts,
                                        const std::string& log,
                                        const std::vector<std::string>& argv) {
  std::vector<std::string> command = {valgrind,
                                      "--tool=callgrind",
                                      "--callgrind-out-file=" + counts,
                                      "--log-file=" + log,
                                      "--run-libc-freeres=no",
                                      "--run-cxx-freeres=no"};
  // The program goes last: valgrind takes the first argument that is not an option as the program
  // and hands it the rest.
  command.insert(command.end(), argv.begin(), argv.end());
  return command;
}

std::optional<long long> CallgrindTotal(std::string_view text) {
  constexpr std::string_view kSummary = "summary:";
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    if (line.substr(0, kSummary.size()) == kSummary) {
      // strtoll needs a terminated string, and the copy keeps it from skipping a newline into the
      // next line.
      const std::string number(line.substr(kSummary.size()));
      char* rest = nullptr;
      const long long total = std::strtoll(number.c_str(), &rest, 10);
      if (rest != number.c_str() && total >= 0) return total;
      return std::nullopt;
    }
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace tintora::bench
