// Counting the instructions a program runs with valgrind's callgrind: exact, the same in every
// run, where times move with the machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintora::bench {

// The command line that runs `argv` under callgrind: the counts go to the file `counts`,
// valgrind's own messages to the file `log` (never to the terminal), and nothing runs at the
// end that the program would not run itself (glibc's and the C++ runtime's clean-ups for leak
// checkers).
std::vector<std::string> UnderCallgrind(const std::string& valgrind, const std::string& counts,
                                        const std::string& log,
                                        const std::vector<std::string>& argv);

// The instructions counted in a callgrind output file's text (its "summary:" line), or nothing
// where the file holds no count.
std::optional<long long> CallgrindTotal(std::string_view text);

}  // namespace tintora::bench
