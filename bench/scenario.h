// One run of a program through the benchmark's steps: start, first frame, the steps, memory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pty_session.h"
#include "support/screen_model.h"

namespace tintora::bench {

struct Step {
  std::string name;
  bool measured = true;
  // The bytes to send, made from what the terminal shows now (a click needs the place of a
  // button, a key its encoding in the terminal's modes); empty when the step cannot be done.
  std::function<std::string(const testing::ScreenModel&)> input;
  // The output may begin later than the quiet window (a directory of many files is read
  // first): the window starts with the first byte.
  bool slow = false;
};

// The steps, in order: each starts from the screen the one before left.
std::vector<Step> TintoraSteps();
// Opening and cancelling the save dialog, for a run in a directory of many files.
std::vector<Step> LargeDirectorySteps();
// A peer's command line: a menu of the mailer's 18 screen elements, drawn by `program`
// (dialog or whiptail, which take the same arguments).
std::vector<std::string> PeerMenu(const std::string& program);

// Sets the environment that every program of the benchmark sees, the same whatever the
// benchmark itself was started with: the terminal as the benchmark emulates it, its locale, the
// search path and `home` as the home directory; nothing else (COLORTERM would switch Tintora to
// direct colors, LINES and COLUMNS would override the size, TERMINFO could change the terminal's
// description, a peer would read its settings from the user's home).
void SetBenchEnvironment(SpawnOptions& spawn, const std::string& home);

// The program's path from PATH, or empty where it is not installed.
std::string FindInPath(const std::string& name);

// What a terminal sends for a press and release of the left button on a cell (0-based), in the
// mouse mode the program switched on; empty when it switched on none.
std::string Click(const testing::ScreenModel& screen, int col, int row);

struct Timing {
  Millis quiet{150};          // no output for this long: the frame is done (not counted)
  Millis limit{5000};         // the longest a frame may take before the run fails
  Millis grace{1000};         // the longest the end on SIGTERM may take before SIGKILL
  bool until_asleep = false;  // a frame is done only once the program waits again
};

struct StepResult {
  bool done = false;  // the input could be made and the output went quiet
  double latency_ms = 0;
  std::size_t bytes = 0;
  int changed = 0;         // cells that look different afterwards
  int rewritten = 0;       // cells a character was printed into more than once
  long peak_kib = -1;      // VmHWM after the step
  long resident_kib = -1;  // VmRSS after the step
};

struct RunResult {
  std::string error;  // empty when the run went through
  double startup_ms = 0;
  std::size_t frame_bytes = 0;
  int frame_rewritten = 0;  // cells of the first frame a character was printed into twice
  long frame_peak_kib = -1;
  long frame_resident_kib = -1;
  std::vector<StepResult> steps;
  long peak_kib = -1;
  // screens[0] after the first frame, screens[i + 1] after step i; outputs the bytes of each.
  std::vector<testing::ScreenModel> screens;
  std::vector<std::string> outputs;
};

// Starts the program in an 80 x 25 pseudo-terminal, waits for its first frame, carries out the
// steps and reads its peak memory before ending it.
RunResult RunProgram(const SpawnOptions& options, const std::vector<Step>& steps,
                     const Timing& timing);

// Runs the program as RunProgram does, under callgrind (`valgrind` the command), each input sent
// only once it waits again: its instructions from exec to its end on SIGTERM, or nothing where
// the run failed (run.error says why). callgrind's files are `files` with ".out" and ".log".
std::optional<long long> CountInstructions(const std::string& valgrind, const std::string& files,
                                           SpawnOptions options, const std::vector<Step>& steps,
                                           Timing timing, RunResult& run);

}  // namespace tintora::bench
