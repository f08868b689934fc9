/*
 * Runs a program in a pseudo-terminal, feeds its output to a screen model and measures what each
 * scripted input costs and changes. A step's input is a function of the screen as it stands, so
 * keys and clicks follow the modes the program has switched on, and each step builds on the ones
 * before it. RunProgram drives the session and fills a RunResult; CountInstructions puts the same
 * run under callgrind and then reads its total. A failure ends the run with a text in the result's
 * error, and what was measured until then is kept.
 */
#include "scenario.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "callgrind.h"

namespace tintora::bench {

using testing::ScreenModel;

namespace {

// A cursor key as the terminal sends it: application mode (DECCKM) or normal mode.
std::function<std::string(const ScreenModel&)> CursorKey(char final_byte) {
  // The mode is looked up when the step runs, not when the list is built: Right is ESC O C while
  // private mode 1 is set and ESC [ C otherwise.
  return [final_byte](const ScreenModel& screen) {
    return std::string(screen.PrivateMode(1) ? "\x1bO" : "\x1b[") + final_byte;
  };
}

std::function<std::string(const ScreenModel&)> Bytes(std::string bytes) {
  return [bytes](const ScreenModel&) { return bytes; };
}

std::function<std::string(const ScreenModel&)> ClickAt(int col, int row) {
  return [col, row](const ScreenModel& screen) { return Click(screen, col, row); };
}

// A click on the first cell of a text wherever the screen shows it.
std::function<std::string(const ScreenModel&)> ClickText(std::u32string text) {
  return [text](const ScreenModel& screen) {
    int col = 0;
    int row = 0;
    // A text that is not on the screen gives no input, which RunProgram records as a step not
    // done.
    return screen.Find(text, col, row) ? Click(screen, col, row) : std::string();
  };
}

}  // namespace

std::string FindInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "";
  // Empty entries are skipped. For "/bin:/usr/bin" the entries span 0 to 4 and 5 to 13; then from
  // is 14, past the length of 13, and the loop ends.
  for (std::size_t from = 0; from <= dirs.size();) {
    std::size_t end = dirs.find(':', from);
    if (end == std::string::npos) end = dirs.size();
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(from, end - from)) / name;
    if (end > from && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    from = end + 1;
  }
  return "";
}

std::string Click(const ScreenModel& screen, int col, int row) {
  // Mode 1006 is tried first because its decimal, 1-based places have no upper limit. Cell (10, 2)
  // gives ESC [<0;11;3M for the press and the same with a small m for the release.
  if (screen.PrivateMode(1006)) {
    const std::string place = std::to_string(col + 1) + ";" + std::to_string(row + 1);
    return "\x1b[<0;" + place + "M\x1b[<0;" + place + "m";
  }
  // Here each place is one byte, 33 plus the cell, so 222 gives 255, the largest a byte holds; a
  // cell beyond it yields no input. The release has button code 3, sent as 32 + 3, which is '#'.
  if (screen.PrivateMode(1000) && col < 223 && row < 223) {
    const std::string place = {static_cast<char>(33 + col), static_cast<char>(33 + row)};
    return "\x1b[M " + place + "\x1b[M#" + place;
  }
  return "";
}

// The fixed places follow from the layout tables: hb_hind starts at column 20 and is 10 wide, so
// its right arrow is column 29, and its top 21 becomes screen row 22. Moving a control there means
// changing its click here. The Alt+D bytes are two literals because "\x1bd" would be read as a
// single hex escape.
std::vector<Step> TintoraSteps() {
  // Screen places: the menu bar is row 0, so a control's client row r is screen row r + 1.
  return {
      // "head" (14 04) becomes the current element; the foreground bar keeps the focus.
      {"select head (click bz_head)", false, ClickAt(10, 2)},
      {"bar step by key (Right)", true, CursorKey('C')},
      {"bar step by key (Left)", true, CursorKey('D')},
      // "wifr" (15 01): both bars move, its six labels are recolored.
      {"click preview (bz_wifr3)", true, ClickAt(30, 3)},
      {"open menu (Alt+D)", true,
       Bytes("\x1b"
             "d")},
      // A lone Esc waits on purpose (is more of a sequence coming?): not measured.
      {"close menu (Esc)", false, Bytes("\x1b")},
      {"open save dialog (F2)", true, Bytes("\x1bOQ")},
      {"cancel dialog (click Abbrechen)", true, ClickText(U"Abbrechen")},
      {"click bar arrow (hb_hind right)", true, ClickAt(29, 22)},
  };
}

std::vector<Step> LargeDirectorySteps() {
  return {
      {"open save dialog (F2)", true, Bytes("\x1bOQ"), true},
      {"cancel dialog (click Abbrechen)", true, ClickText(U"Abbrechen")},
  };
}

std::vector<std::string> PeerMenu(const std::string& program) {
  std::vector<std::string> argv = {
      program, "--title", "Tintora", "--menu", "Bildschirmelement:", "24", "60", "18"};
  const char* elements[] = {"Headerline",      "Statusline",       "LogfileFrame",
                            "LogfileText",     "LogfileTitle",     "WindowFrame",
                            "WindowText",      "WindowTitle",      "ZoomWindowFrame",
                            "ZoomWindowText",  "ZoomwindowTitle",  "TransWindowFrame",
                            "TransWindowText", "TransWindowTitle", "EditWindowFrame",
                            "EditWindowText",  "EditWindowTitle",  "SelectedItem"};
  // Each element goes in as a tag and its text, from 1 Headerline to 18 SelectedItem, in step with
  // the list height of 18 above.
  int tag = 1;
  for (const char* element : elements) {
    argv.push_back(std::to_string(tag++));
    argv.push_back(element);
  }
  return argv;
}

// Both lists are replaced, not extended, so variables of a caller's own must be added after this
// call.
void SetBenchEnvironment(SpawnOptions& spawn, const std::string& home) {
  spawn.inherit = std::vector<std::string>{"PATH"};
  spawn.env = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "HOME=" + home};
}

RunResult RunProgram(const SpawnOptions& options, const std::vector<Step>& steps,
                     const Timing& timing) {
  RunResult result;
  std::string error;
  auto session = PtySession::Spawn(options, error);
  if (!session) {
    result.error = error;
    return result;
  }
  ScreenModel screen(options.cols, options.rows);
  auto feed = [&screen](std::string_view bytes) {
    screen.Feed(bytes);
    return screen.TakeReplies();
  };

  // Startup counts from the spawn, and the quiet window waits for the first byte, since a program
  // may take longer than that window to begin drawing.
  Burst frame = session->ReadUntilQuiet(session->spawned(), timing.quiet, timing.limit, true, feed,
                                        timing.until_asleep);
  // Only the first frame must bring bytes; a later step may leave the output empty and still count
  // as done.
  if (frame.timed_out || frame.closed || frame.bytes.empty()) {
    result.error = frame.closed ? "ended before its first frame"
                                : "no complete first frame within the time limit";
    return result;
  }
  result.startup_ms = frame.Latency().count();
  result.frame_bytes = frame.bytes.size();
  result.frame_rewritten = screen.CellsWrittenTwice();
  result.frame_peak_kib = session->PeakRssKib();
  result.frame_resident_kib = session->ResidentKib();
  result.screens.push_back(screen);
  result.outputs.push_back(frame.bytes);

  for (const Step& step : steps) {
    StepResult measure;
    const std::string input = step.input(screen);
    if (!input.empty()) {
      // The copy and the reset must come before the output is read: the copy is what CountChanged
      // compares with, and the reset limits the rewritten count to this step.
      const ScreenModel before = screen;
      screen.ResetWrites();
      const Clock::time_point sent = session->Write(input);
      Burst burst = session->ReadUntilQuiet(sent, timing.quiet, timing.limit, step.slow, feed,
                                            timing.until_asleep);
      if (burst.closed) {
        result.error = "ended at step \"" + step.name + "\"";
        return result;
      }
      if (burst.timed_out) {
        result.error = "output did not go quiet at step \"" + step.name + "\"";
        return result;
      }
      measure.done = true;
      measure.latency_ms = burst.Latency().count();
      measure.bytes = burst.bytes.size();
      measure.changed = before.CountChanged(screen);
      measure.rewritten = screen.CellsWrittenTwice();
      measure.peak_kib = session->PeakRssKib();
      measure.resident_kib = session->ResidentKib();
      result.outputs.push_back(burst.bytes);
    } else {
      // A step without input still adds an entry to outputs, steps and screens, so that their
      // indexes stay in line with the list of steps.
      result.outputs.push_back("");
    }
    result.steps.push_back(measure);
    result.screens.push_back(screen);
  }
  // Read while the process still exists; Finish ends it.
  result.peak_kib = session->PeakRssKib();
  session->Finish(timing.grace);
  return result;
}

std::optional<long long> CountInstructions(const std::string& valgrind, const std::string& files,
                                           SpawnOptions options, const std::vector<Step>& steps,
                                           Timing timing, RunResult& run) {
  options.argv = UnderCallgrind(valgrind, files + ".out", files + ".log", options.argv);
  // Input that comes while the program draws can change what it does (curses gives up an update
  // when a key is waiting): each goes only to a program that waits for it.
  timing.until_asleep = true;
  run = RunProgram(options, steps, timing);
  if (!run.error.empty()) return std::nullopt;
  // callgrind writes its totals when the program ends, so the file is read only after RunProgram
  // has finished the session. A file that cannot be opened leaves the text empty.
  std::ifstream counts(files + ".out", std::ios::binary);
  std::ostringstream text;
  text << counts.rdbuf();
  const std::optional<long long> total = CallgrindTotal(text.str());
  if (!total) run.error = "no count from callgrind (" + files + ".log)";
  return total;
}

}  // namespace tintora::bench
