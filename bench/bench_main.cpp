// `make bench`: Tintora in a pseudo-terminal against the curses floor and the raw limit, beside
// its peers (dialog and whiptail, where installed), and in a directory of many files.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "recording.h"
#include "report.h"
#include "scenario.h"
#include "tight_encoder.h"

namespace {

using namespace tintora::bench;
using tintora::testing::ScreenModel;
namespace fs = std::filesystem;

// Tintora and its references, in the order of the table and of each round.
constexpr int kPrograms = 1 + kReferences;
using Results = std::array<std::vector<RunResult>, kPrograms>;

// The four paths have no default, and ParseArguments refuses to go on while one of them is empty.
// The other fields keep the values below unless a flag changes them.
struct Options {
  std::string tintora, floor, terminfo, raw;
  int runs = 10;
  // Goes into Timing::quiet: how long the terminal must stay silent before a burst of output
  // counts as ended. A longer window lengthens the benchmark, not its figures.
  double quiet_ms = 150;
  bool keep = false;
  bool peers = true;
  bool realtime = true;  // run at a real-time priority where that is permitted
  int files = 100000;    // in the large directory; 0: no run there
};

// Goes to standard error, so a table redirected from standard output stays free of it.
void Usage() {
  std::cerr << "usage: tintora_bench --tintora PATH --floor PATH --terminfo PATH --raw PATH\n"
               "                     [--runs N] [--quiet-ms MS] [--keep-files] [--no-peers]\n"
               "                     [--no-realtime] [--files N]\n";
}

// Fills `options` in place and returns false for an unknown argument or a value out of range. A
// flag given twice keeps its last value.
bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the flag and moves `i`, captured by reference, past it, so the loop
    // does not read the value as a flag. At the end of the list it gives an empty string: a
    // closing `--floor` leaves that path empty and the check at the end refuses it.
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--tintora") {
      options.tintora = value();
    } else if (arg == "--floor") {
      options.floor = value();
    } else if (arg == "--terminfo") {
      options.terminfo = value();
    } else if (arg == "--raw") {
      options.raw = value();
    } else if (arg == "--runs") {
      // Text without a leading number becomes 0, which the check for at least one run refuses.
      options.runs = std::atoi(value().c_str());
    } else if (arg == "--quiet-ms") {
      options.quiet_ms = std::atof(value().c_str());
    } else if (arg == "--keep-files") {
      options.keep = true;
    } else if (arg == "--no-peers") {
      options.peers = false;
    } else if (arg == "--no-realtime") {
      options.realtime = false;
    } else if (arg == "--files") {
      options.files = std::atoi(value().c_str());
    } else {
      return false;
    }
  }
  // Zero files is a valid choice that switches the large directory off. Zero runs is not, since
  // the tables would have nothing to summarize.
  return !options.tintora.empty() && !options.floor.empty() && !options.terminfo.empty() &&
         !options.raw.empty() && options.runs > 0 && options.quiet_ms > 0 && options.files >= 0;
}

// A directory of `count` empty files named f000001.tnt and on.
bool MakeFiles(const fs::path& dir, int count) {
  std::error_code error;
  fs::create_directory(dir, error);
  if (error) return false;
  for (int i = 1; i <= count; ++i) {
    // Room enough for any int: the letter, at most ten digits, the four characters of ".tnt" and
    // the terminator make 16.
    char name[32];
    std::snprintf(name, sizeof name, "f%06d.tnt", i);
    const int fd = open((dir / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    // Files made so far stay behind on failure; they lie in the work directory, which main removes
    // unless --keep-files is given.
    if (fd < 0) return false;
    // placeholder
    close(fd);
  }
  return true;
}

// The benchmark and every program it starts (they inherit it) run first-in first-out at a
// real-time priority where that is permitted, so that other work on the machine (builds) does
// not preempt them and stretch a figure; else at the normal one, and the header says which.
std::string RealtimeScheduling(bool wanted) {
  // The text returned becomes a line of the header, so a reader of the figures can tell under
  // which scheduling they were taken.
  if (!wanted) return "scheduling: normal (--no-realtime)";
  sched_param priority{};
  priority.sched_priority = 10;
  // Process id 0 means the caller itself. A refusal is not an error for the benchmark: it goes on
  // at normal priority.
  if (sched_setscheduler(0, SCHED_FIFO, &priority) != 0) {
    return std::string("scheduling: normal (real-time not permitted: ") + std::strerror(errno) +
           "); other load on the machine stretches the figures";
  }
  return "scheduling: real-time (SCHED_FIFO 10), inherited by every program measured";
}

// Needed because each program is started in another working directory, where a relative path from
// the command line would no longer lead to it. The path is resolved against the benchmark's own
// directory.
std::string Absolute(const std::string& path) { return fs::absolute(path).string(); }

// Binary mode keeps the escape sequences and line ends byte for byte. A file that cannot be opened
// leaves the stream in a failed state, so that case returns false too.
bool WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

class Bench {
 public:
  // Only the quiet window comes from the command line; the other timing values keep their
  // defaults. The step lists are already built by the member initializers when this body runs.
  Bench(const Options& options, fs::path work) : options_(options), work_(std::move(work)) {
    timing_.quiet = Millis(options.quiet_ms);
  }

  // Runs a program once in a fresh, empty working directory that is removed afterwards.
  RunResult Run(const std::vector<std::string>& argv) { return Run(argv, steps_, fs::path()); }

  // Runs a program once through the steps given: in the directory `in` where one is given (it
  // stays), else in a fresh, empty working directory that is removed afterwards.
  RunResult Run(const std::vector<std::string>& argv, const std::vector<Step>& steps,
                const fs::path& in) {
    // The work directory also serves as the programs' home directory. Unlike the working directory
    // below, it is not emptied between runs.
    SpawnOptions spawn;
    spawn.argv = argv;
    SetBenchEnvironment(spawn, work_.string());
    if (!in.empty()) {
      // The large directory takes this way: it is filled once and used again by each round, so it
      // must not be removed here.
      spawn.cwd = in.string();
      return RunProgram(spawn, steps, timing_);
    }
    // The same path every time: a program may show it (the file dialogs do).
    const fs::path dir = work_ / "cwd";
    // The leftovers of an earlier run are cleared first. If that fails, create_directory finds the
    // directory still there and returns false, so one check covers both calls and no program
    // starts among old files.
    std::error_code failed_to_make;
    fs::remove_all(dir, failed_to_make);
    if (!fs::create_directory(dir, failed_to_make)) {
      RunResult failed;
      failed.error = "cannot make a working directory";
      return failed;
    }
    spawn.cwd = dir.string();
    RunResult result = RunProgram(spawn, steps, timing_);
    // A failed removal may be ignored here because the next run clears the directory again and
    // stops if it cannot.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return result;
  }

  int Main() {
    const std::vector<std::string> tintora = {Absolute(options_.tintora)};
    std::cout << "Tintora benchmark: " << tintora[0] << "\n"
              << "80 x 25 pseudo-terminal, TERM=xterm-256color; " << options_.runs
              << " runs after one warm-up; quiet window " << options_.quiet_ms
              << " ms (not counted)\n"
              << std::flush;

    // The warm-up run of Tintora also records what the references reproduce.
    const RunResult recorded = Run(tintora);
    if (!recorded.error.empty()) {
      std::cerr << "tintora: " << recorded.error << "\n";
      return 1;
    }
    if (!Record(recorded)) return 1;
    const std::vector<std::string> floor = {Absolute(options_.floor), (work_ / "frames").string()};
    const std::vector<std::string> terminfo = {Absolute(options_.terminfo),
                                               (work_ / "stream").string()};
    const std::vector<std::string> raw = {Absolute(options_.raw), (work_ / "stream").string()};
    const std::vector<std::string>* programs[kPrograms] = {&tintora, &floor, &terminfo, &raw};
    // Counted before the real-time scheduling is taken: the counts do not depend on it, and the
    // runs under callgrind take whole seconds of processor time each.
    if (!Count(programs)) return 1;
    std::cout << RealtimeScheduling(options_.realtime) << "\n" << std::flush;
    for (const auto* argv : {&floor, &terminfo, &raw}) {
      const RunResult warm = Run(*argv);
      if (!warm.error.empty()) {
        std::cerr << (*argv)[0] << ": " << warm.error << "\n";
        return 1;
      }
      if (options_.keep && argv == &floor) {
        for (std::size_t i = 0; i < warm.outputs.size(); ++i) {
          WriteFile(work_ / ("floor-" + std::to_string(i)), warm.outputs[i]);
        }
      }
    }

    // The peers draw their menu; they are not led through Tintora's steps.
    std::vector<std::vector<std::string>> peers;
    if (options_.peers) {
      for (const char* name : {"dialog", "whiptail"}) {
        const std::string path = FindInPath(name);
        if (path.empty()) {
          std::cout << "note: " << name << " is not installed, not measured\n";
          continue;
        }
        peers.push_back(PeerMenu(path));
        peer_names_.push_back(name);
        const RunResult warm = Run(peers.back(), {}, fs::path());
        if (!warm.error.empty()) {
          std::cerr << name << ": " << warm.error << "\n";
          return 1;
        }
      }
    }
    const fs::path many = work_ / "many";
    if (options_.files > 0) {
      if (!MakeFiles(many, options_.files)) {
        std::cerr << "cannot make " << options_.files << " files in " << many << "\n";
        return 1;
      }
      if (const RunResult warm = Run(tintora, many_steps_, many); !warm.error.empty()) {
        std::cerr << "tintora in " << many << ": " << warm.error << "\n";
        return 1;
      }
    }
    std::cout << std::flush;

    Results results;
    std::vector<std::vector<RunResult>> peer_results(peers.size());
    std::vector<RunResult> many_results;
    auto keep = [](const std::string& name, RunResult result, std::vector<RunResult>& into) {
      if (!result.error.empty()) {
        std::cerr << name << ": " << result.error << "\n";
        return false;
      }
      into.push_back(std::move(result));
      return true;
    };
    for (int run = 0; run < options_.runs; ++run) {
      for (int which = 0; which < kPrograms; ++which) {
        RunResult result = Run(*programs[which]);
        CheckScreens(which, result);
        if (!keep((*programs[which])[0], std::move(result), results[which])) return 1;
      }
      for (std::size_t i = 0; i < peers.size(); ++i) {
        if (!keep(peer_names_[i], Run(peers[i], {}, fs::path()), peer_results[i])) return 1;
      }
      if (options_.files > 0 &&
          !keep("tintora in " + many.string(), Run(tintora, many_steps_, many), many_results)) {
        return 1;
      }
    }
    PrintTable(std::cout, Rows(results));
    std::cout << "\n";
    PrintPeerTable(std::cout, peer_names_, PeerRows(results, peer_results));
    if (options_.files > 0) {
      std::cout << "\n";
      PrintSoloTable(std::cout, "save dialog in " + std::to_string(options_.files) + " files",
                     LargeDirectoryRows(many_results));
    }
    Notes(results);
    return 0;
  }

 private:
  // Writes the frames file for the curses floor and the tight stream for the raw limit.
  bool Record(const RunResult& recorded) {
    // A blank terminal that follows the replay. Each part is encoded from the state the previous
    // one left, so the parts are valid only when written in this order, starting with the first
    // frame.
    ScreenModel tight(recorded.screens[0].cols(), recorded.screens[0].rows());
    std::vector<std::string> parts;
    for (const ScreenModel& screen : recorded.screens) {
      parts.push_back(EncodeTight(tight, screen));
      tight.Feed(parts.back());
      tight.TakeReplies();
      // Proves that the bytes just encoded really give the recorded screen. Without this check the
      // raw limit could be too low because it draws something else.
      if (!tight.LooksLike(screen)) {
        std::cerr << "tight encoding does not reproduce screen " << parts.size() - 1 << "\n";
        return false;
      }
    }
    // The same screens with each cell written once, without repeating or erasing: for reference.
    ScreenModel plain(recorded.screens[0].cols(), recorded.screens[0].rows());
    // Fed along in the same way as the tight model, so each size is that of a step and not of a
    // full redraw.
    for (const ScreenModel& screen : recorded.screens) {
      const std::string part = EncodeTight(plain, screen, TightOptions{false, false});
      plain.Feed(part);
      plain.TakeReplies();
      plain_.push_back(part.size());
    }
    frame_tight_ = parts[0].size();
    // The first part is the first frame, so the sizes shift by one: step_tight_[0] is the size of
    // parts[1]. With three parts there are two step sizes.
    for (std::size_t i = 1; i < parts.size(); ++i) step_tight_.push_back(parts[i].size());
    recorded_ = recorded.screens;
    // A step that could not be done is noted but does not end the benchmark; its figures are left
    // out of the rows later.
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      if (!recorded.steps[i].done) {
        std::cout << "note: step \"" << steps_[i].name << "\" could not be done (its input could "
                  << "not be made from the screen)\n";
      }
    }
    if (options_.keep) {
      // For a look at what was written: each output of the warm-up run beside its tight form.
      for (std::size_t i = 0; i < parts.size(); ++i) {
        WriteFile(work_ / ("tintora-" + std::to_string(i)), recorded.outputs[i]);
        WriteFile(work_ / ("tight-" + std::to_string(i)), parts[i]);
      }
    }
    // If either file cannot be written, Main stops before a reference tries to read it.
    return WriteFile(work_ / "frames", FramesFileText(recorded.screens)) &&
           WriteFile(work_ / "stream", StreamFileText(parts));
  }

  // Every program must show the recorded screens, or the comparison is not a fair one.
  void CheckScreens(int which, const RunResult& result) {
    // Counts screens, not runs: one run with two wrong screens adds two. Where the lists differ in
    // length, only the screens present in both are compared.
    for (std::size_t i = 0; i < result.screens.size() && i < recorded_.size(); ++i) {
      if (!result.screens[i].LooksLike(recorded_[i])) ++mismatches_[which];
    }
  }

  // Counts each program's instructions with callgrind where valgrind is installed: one run from
  // exec through the first frame, one more for each step (through that step), every run ended on
  // SIGTERM once idle. A step costs what its run costs beyond the run before it; the first frame
  // is counted with the end. Counts do not depend on time, so the runs go side by side, all in the
  // same empty working directory (the save dialog shows its path) with the same environment.
  bool Count(const std::vector<std::string>* const programs[kPrograms]) {
    const std::string valgrind = FindInPath("valgrind");
    if (valgrind.empty()) {
      std::cout << "note: valgrind is not installed, instructions not counted (scripts/deps bench"
                   " installs it)\n";
      return true;
    }
    struct Job {
      int which;
      std::size_t steps;
      std::optional<long long> total;
      std::string error;
    };
    std::vector<Job> jobs;
    for (int which = 0; which < kPrograms; ++which) {
      for (std::size_t steps = 0; steps <= steps_.size(); ++steps) {
        jobs.push_back({which, steps, std::nullopt, ""});
      }
    }
    // Under callgrind a program runs some fifty times slower, and the first run of a piece of code
    // costs its translation: the limits are longer.
    Timing counting = timing_;
    counting.limit = Millis(120000);
    counting.grace = Millis(30000);
    const fs::path dir = work_ / "cwd";
    std::error_code failed;
    fs::remove_all(dir, failed);
    if (!fs::create_directory(dir, failed)) {
      std::cerr << "cannot make a working directory\n";
      return false;
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t i; (i = next++) < jobs.size();) {
        Job& job = jobs[i];
        const std::string name = (work_ / ("count-" + std::to_string(i))).string();
        SpawnOptions spawn;
        spawn.argv = *programs[job.which];
        SetBenchEnvironment(spawn, work_.string());
        spawn.cwd = dir.string();
        const std::vector<Step> steps(steps_.begin(),
                                      steps_.begin() + static_cast<std::ptrdiff_t>(job.steps));
        RunResult run;
        job.total = CountInstructions(valgrind, name, spawn, steps, counting, run);
        job.error = run.error;
        for (std::size_t s = 0; job.error.empty() && s < run.screens.size(); ++s) {
          if (!run.screens[s].LooksLike(recorded_[s])) {
            job.error = "showed a screen other than the recorded one under callgrind";
          }
        }
      }
    };
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads(std::min<std::size_t>(jobs.size(), cores / 2));
    for (std::thread& thread : threads) thread = std::thread(work);
    for (std::thread& thread : threads) thread.join();
    fs::remove_all(dir, failed);
    for (const Job& job : jobs) {
      if (!job.error.empty()) {
        std::cerr << (*programs[job.which])[0] << " under callgrind, " << job.steps
                  << " steps: " << job.error << "\n";
        return false;
      }
      counts_[job.which].push_back(static_cast<double>(*job.total));
    }
    return true;
  }

  std::vector<Row> Rows(const Results& results) const {
    auto collect = [&](int which, auto get) {
      std::vector<double> values;
      for (const RunResult& result : results[which]) {
        if (auto value = get(result)) values.push_back(*value);
      }
      return Summarize(values);
    };
    auto row = [&](std::string figure, bool exact, auto get, std::optional<double> limit,
                   Reference against) {
      Row r;
      r.figure = std::move(figure);
      r.exact = exact;
      r.tintora = collect(0, get);
      for (int i = 0; i < kReferences; ++i) r.references[i] = collect(1 + i, get);
      r.limit = limit;
      r.against = against;
      return r;
    };
    using Value = std::optional<double>;
    // Instructions, from the counted runs' totals: the first frame's, or what a run costs beyond
    // the one before it.
    const bool counted = !counts_[0].empty();
    auto instructions = [&](std::string figure, std::size_t run, double limit, Reference against) {
      Row r;
      r.figure = std::move(figure);
      r.exact = true;
      auto cost = [&](int which) {
        const std::vector<double>& totals = counts_[which];
        return Summarize({run == 0 ? totals[0] : totals[run] - totals[run - 1]});
      };
      r.tintora = cost(0);
      for (int i = 0; i < kReferences; ++i) r.references[i] = cost(1 + i);
      r.limit = limit;
      r.against = against;
      return r;
    };
    std::vector<Row> rows;
    rows.push_back(row(
        "startup (ms)", false, [](const RunResult& r) -> Value { return r.startup_ms; }, 1.1,
        Reference::kTerminfoFloor));
    if (counted) {
      rows.push_back(instructions("  instructions, exec to first frame (and the end)", 0, 2.0,
                                  Reference::kTerminfoFloor));
    }
    Row frame = row(
        "first frame (bytes)", true,
        [](const RunResult& r) -> Value { return static_cast<double>(r.frame_bytes); }, 1.3,
        Reference::kRawLimit);
    frame.figure +=
        ", tight " + std::to_string(frame_tight_) + " (plain " + std::to_string(plain_[0]) + ")";
    rows.push_back(frame);
    // Shown where a program printed into a cell twice in one frame: it wrote more than the frame.
    auto rewritten = [&](std::string figure, auto get) {
      Row r = row(std::move(figure), true, get, std::nullopt, Reference::kRawLimit);
      const bool any = std::any_of(r.references.begin(), r.references.end(),
                                   [](const Summary& s) { return s.max > 0; });
      if (r.tintora.max > 0 || any) rows.push_back(r);
    };
    rewritten("  cells printed twice",
              [](const RunResult& r) -> Value { return static_cast<double>(r.frame_rewritten); });
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      if (!steps_[i].measured) continue;
      auto latency = [i](const RunResult& r) -> Value {
        return r.steps[i].done ? Value(r.steps[i].latency_ms) : std::nullopt;
      };
      auto bytes = [i](const RunResult& r) -> Value {
        return r.steps[i].done ? Value(static_cast<double>(r.steps[i].bytes)) : std::nullopt;
      };
      rows.push_back(
          row(steps_[i].name + ": latency (ms)", false, latency, 1.5, Reference::kCursesFloor));
      if (counted) {
        rows.push_back(instructions("  instructions", i + 1, 1.0, Reference::kCursesFloor));
      }
      const int changed = recorded_[i + 1].CountChanged(recorded_[i]);
      rows.push_back(row("  bytes, " + std::to_string(changed) + " cells changed, tight " +
                             std::to_string(step_tight_[i]) + " (plain " +
                             std::to_string(plain_[i + 1]) + ")",
                         true, bytes, 1.5, Reference::kRawLimit));
      rewritten("  cells printed twice", [i](const RunResult& r) -> Value {
        return r.steps[i].done ? Value(r.steps[i].rewritten) : std::nullopt;
      });
    }
    rows.push_back(row(
        "peak memory (KiB)", true,
        [](const RunResult& r) -> Value {
          return r.peak_kib >= 0 ? Value(static_cast<double>(r.peak_kib)) : std::nullopt;
        },
        1.2, Reference::kTerminfoFloor));
    return rows;
  }

  // Startup and peak memory beside the peers.
  std::vector<PeerRow> PeerRows(const Results& results,
                                const std::vector<std::vector<RunResult>>& peers) const {
    // The same rule as in Rows: runs without a value are skipped, not taken as zero.
    auto summarize = [](const std::vector<RunResult>& runs, auto get) {
      std::vector<double> values;
      for (const RunResult& r : runs) {
        if (const std::optional<double> value = get(r)) values.push_back(*value);
      }
      return Summarize(values);
    };
    auto row = [&](std::string figure, bool exact, auto get, double peer_limit) {
      PeerRow r;
      r.figure = std::move(figure);
      r.exact = exact;
      r.tintora = summarize(results[0], get);
      for (int i = 0; i < kReferences; ++i) r.references[i] = summarize(results[1 + i], get);
      // One summary for each peer, in the order of peer_names_, which PrintPeerTable receives
      // beside these rows.
      for (const auto& runs : peers) r.peers.push_back(summarize(runs, get));
      r.peer_limit = peer_limit;
      return r;
    };
    using Value = std::optional<double>;
    // The limits are shares of the best peer's figure. If the fastest peer starts in 2.5 ms, 0.6
    // allows Tintora 1.5 ms; for memory, 1.0 allows as much as the leanest peer.
    return {
        row(
            "startup (ms)", false, [](const RunResult& r) -> Value { return r.startup_ms; }, 0.6),
        row(
            "peak memory (KiB)", true,
            [](const RunResult& r) -> Value {
              return r.peak_kib >= 0 ? Value(static_cast<double>(r.peak_kib)) : std::nullopt;
            },
            1.0),
    };
  }

  // The save dialog opened on the large directory: its latency and what it costs in memory.
  std::vector<SoloRow> LargeDirectoryRows(const std::vector<RunResult>& runs) const {
    auto summarize = [&](auto get) {
      std::vector<double> values;
      for (const RunResult& r : runs) {
        // A run counts only if the dialog was both opened and cancelled, so the four rows rest on
        // the same runs. The size check comes first and keeps the two indexes within the list.
        if (r.steps.size() == many_steps_.size() && r.steps[0].done && r.steps[1].done) {
          values.push_back(get(r));
        }
      }
      return Summarize(values);
    };
    // 6144 KiB are 6291456 bytes, or about 63 for each of the default 100000 files. The limit is
    // fixed and does not follow --files: with 200000 files it leaves about 31 bytes a name.
    constexpr double kPeakRise = 6144;  // KiB: about 60 bytes a name, names included
    std::vector<SoloRow> rows = {
        {"open save dialog (F2): latency (ms)", false,
         summarize([](const RunResult& r) { return r.steps[0].latency_ms; }), std::nullopt, ""},
        {"peak memory idle, after the first frame (KiB)", true,
         summarize([](const RunResult& r) { return static_cast<double>(r.frame_peak_kib); }),
         std::nullopt, ""},
        {"peak memory rise with the dialog open (KiB)", true, summarize([](const RunResult& r) {
           // Peak with the dialog open less the peak at the first frame, so the program's own size
           // does not count.
           return static_cast<double>(r.steps[0].peak_kib - r.frame_peak_kib);
         }),
         kPeakRise, "6144 KiB"},
        {"resident after cancel, above idle (KiB)", true, summarize([](const RunResult& r) {
           // Uses resident memory, not the peak, since a peak cannot fall and would not show
           // memory given back.
           return static_cast<double>(r.steps[1].resident_kib - r.frame_resident_kib);
         }),
         1024, "1024 KiB (given back)"},
    };
    // Runs whose dialog could not be opened and cancelled are left out: say so.
    for (SoloRow& row : rows) {
      // With 8 complete runs out of 10 the label ends in ", 8 of 10 runs".
      if (row.tintora.count < static_cast<int>(runs.size())) {
        row.figure += ", " + std::to_string(row.tintora.count) + " of " +
                      std::to_string(runs.size()) + " runs";
      }
    }
    return rows;
  }

  void Notes(const Results& results) const {
    // Covers Tintora and its references; the peers and the large directory are not part of these
    // results.
    bool rewrote = false;
    for (const std::vector<RunResult>& runs : results) {
      for (const RunResult& r : runs) {
        rewrote = rewrote || r.frame_rewritten > 0;
        for (const StepResult& step : r.steps) rewrote = rewrote || step.rewritten > 0;
      }
    }
    if (!rewrote) {
      std::cout << "No start and no step printed into a cell twice: nothing beyond the frame.\n";
    }
    // In the index order of `programs` in Main, which the mismatch counts share.
    const char* names[kPrograms] = {"Tintora", "curses floor", "terminfo floor", "raw limit"};
    for (int which = 0; which < kPrograms; ++which) {
      if (mismatches_[which] > 0) {
        std::cout << "warning: " << names[which] << " showed a screen other than the recorded one "
                  << mismatches_[which] << " times\n";
      }
    }
    std::cout
        << "Times in ms, memory in KiB: median (min-max) over the runs. Bytes as the terminal "
           "received them;\nthe raw limit writes the tight encoding (plain: each cell once, "
           "without REP, EL or ED).\n";
  }

  Options options_;
  fs::path work_;
  Timing timing_;
  std::vector<Step> steps_ = TintoraSteps();
  std::vector<Step> many_steps_ = LargeDirectorySteps();
  std::vector<std::string> peer_names_;
  std::vector<ScreenModel> recorded_;
  std::size_t frame_tight_ = 0;
  std::vector<std::size_t> step_tight_;
  std::vector<std::size_t> plain_;  // plain encodings' sizes: first frame, then each step
  int mismatches_[kPrograms] = {};
  // Instructions counted under callgrind: for each program the run to the first frame, then the
  // run through each step; empty where valgrind is not installed.
  std::array<std::vector<double>, kPrograms> counts_;
};

}  // namespace

// Exit status 2 means wrong arguments; 1 means that the work directory could not be made or a run
// failed.
int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    Usage();
    return 2;
  }
  std::error_code no_temp;
  std::string work = (fs::temp_directory_path(no_temp) / "tintora-bench-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer;
  // afterwards `work` holds the real name.
  if (mkdtemp(work.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  // The status is kept instead of returned at once, so the work directory is cleaned up after a
  // failure as well.
  int status = Bench(options, work).Main();
  if (options.keep) {
    std::cout << "files kept in " << work << "\n";
  } else {
    std::error_code ignored;
    fs::remove_all(work, ignored);
  }
  return status;
}
