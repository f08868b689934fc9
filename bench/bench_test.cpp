// The benchmark's measuring: pty timing and byte counts, the tight encoding, the peers and the
// report.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "callgrind.h"
#include "pty_session.h"
#include "recording.h"
#include "report.h"
#include "scenario.h"
#include "support/screen_model.h"
#include "tight_encoder.h"

namespace tintora::bench {
namespace {

using testing::Fed;
using testing::kBold;
using testing::kDefault;
using testing::kDim;
using testing::kUnderline;
using testing::Pen;
using testing::ScreenModel;

// A new empty directory of this test's own, removed at the end of the test.
class TempDir {
 public:
  // A constructor cannot report failure, so path_ stays empty when no directory could be made, and
  // each test asserts that path() is not empty before it goes on.
  TempDir() {
    // mkdtemp writes the chosen name over the six X's in place, so it needs this writable copy and
    // not a literal.
    std::string path =
        (std::filesystem::temp_directory_path() / "tintora-bench-test-XXXXXX").string();
    if (mkdtemp(path.data()) != nullptr) path_ = path;
  }
  ~TempDir() {
    // The overload that takes an error code does not report a failed removal by throwing; an
    // exception leaving the destructor would end the whole test program.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs the script with sh on a new pseudo-terminal. A failed start is recorded with EXPECT,
// because ASSERT cannot be used in a function that returns a value, and the session returned is
// then null: callers assert it before use. In env, "NAME=value" sets a variable and a bare "NAME"
// removes it.
std::unique_ptr<PtySession> Shell(const std::string& script, std::vector<std::string> env = {},
                                  std::string cwd = "") {
  SpawnOptions options;
  options.argv = {"sh", "-c", script};
  options.env = std::move(env);
  options.cwd = std::move(cwd);
  std::string error;
  auto session = PtySession::Spawn(options, error);
  EXPECT_TRUE(session) << error;
  return session;
}

// --- The pseudo-terminal: bytes, quiet window, time limit, ending --------------------------------

TEST(PtySessionTest, CountsTheBytesAndLeavesTheQuietWindowOut) {
  // exec puts sleep in the shell's place, so the terminal stays open after the output and SIGTERM
  // reaches the sleeping process itself. Without the sleep the child would end and the burst would
  // be closed.
  auto session = Shell("printf abc; exec sleep 30");
  ASSERT_TRUE(session);
  const Millis quiet(200);
  const Burst burst = session->ReadUntilQuiet(session->spawned(), quiet, Millis(10000), true);
  EXPECT_EQ(burst.bytes, "abc");
  EXPECT_FALSE(burst.timed_out);
  EXPECT_FALSE(burst.closed);
  // The latency ends with the last byte; the window that showed the end comes after it.
  EXPECT_EQ(burst.Latency(), Millis(burst.last - burst.start));
  EXPECT_GE(Millis(burst.quiet - burst.last), quiet);
  // The millisecond is slack for the reader waking late. With the last byte at 5 ms and the end
  // noticed at 205.5 ms, the latency of 5 ms must lie below 205.5 - 200 + 1 = 6.5 ms.
  EXPECT_LT(burst.Latency(), Millis(burst.quiet - burst.start) - quiet + Millis(1));
  const Ending ending = session->Finish(Millis(2000));
  EXPECT_EQ(ending.signal, SIGTERM);
  EXPECT_FALSE(ending.killed);
}

TEST(PtySessionTest, APauseLongerThanTheWindowEndsABurst) {
  auto session = Shell("printf ab; sleep 0.5; printf cd; exec sleep 30");
  ASSERT_TRUE(session);
  // The pause of 500 ms is five times the window, so a slow machine does not easily join the two
  // outputs.
  const Burst first = session->ReadUntilQuiet(session->spawned(), Millis(100), Millis(10000), true);
  EXPECT_EQ(first.bytes, "ab");
  // The wait starts where the first one ended. About 400 ms of silence still lie ahead of "cd",
  // four windows long, so the window must not start to count before the first byte has come.
  const Burst second = session->ReadUntilQuiet(first.quiet, Millis(100), Millis(10000), true);
  EXPECT_EQ(second.bytes, "cd");

  // The opposite case: a pause of 200 ms lies well inside a window of 1500 ms and must not split
  // the output.
  auto joined = Shell("printf ab; sleep 0.2; printf cd; exec sleep 30");
  ASSERT_TRUE(joined);
  const Burst both = joined->ReadUntilQuiet(joined->spawned(), Millis(1500), Millis(10000), true);
  EXPECT_EQ(both.bytes, "abcd");
}

TEST(PtySessionTest, CountsLargeOutputExactlyAsTheTerminalReceivesIt) {
  // 200000 bytes are far more than the terminal holds at once, so the child blocks in its writes
  // unless the session keeps reading. The doubled backslashes leave \000 for tr and \n for printf
  // to interpret.
  auto session = Shell("head -c 200000 /dev/zero | tr '\\000' x; printf 'a\\nb'; exec sleep 30");
  ASSERT_TRUE(session);
  const Burst burst = session->ReadUntilQuiet(session->spawned(), Millis(300), Millis(20000), true);
  // The terminal's output processing turns the line end into CR LF before the bytes arrive.
  EXPECT_EQ(burst.bytes, std::string(200000, 'x') + "a\r\nb");
}

TEST(PtySessionTest, AChildThatHangsIsKilledAfterTheGraceTime) {
  // A signal ignored by the shell is ignored by the sleeps it starts as well, so SIGTERM ends
  // neither, and the loop keeps the shell alive until SIGKILL.
  auto session = Shell("trap '' TERM; printf abcde; while :; do sleep 1; done");
  ASSERT_TRUE(session);
  const Burst burst = session->ReadUntilQuiet(session->spawned(), Millis(200), Millis(10000), true);
  EXPECT_EQ(burst.bytes, "abcde");
  const Millis grace(300);
  // Taken before Finish is called, so that the whole grace time of 300 ms has to fit between this
  // moment and its return.
  const Clock::time_point asked = Clock::now();
  const Ending ending = session->Finish(grace);
  EXPECT_GE(Millis(Clock::now() - asked), grace);
  EXPECT_TRUE(ending.killed);
  EXPECT_EQ(ending.signal, SIGKILL);
}

TEST(PtySessionTest, OutputThatNeverGoesQuietEndsAtTheLimit) {
  // A byte about every 20 ms never leaves a gap of 300 ms, so only the limit can end this burst.
  auto session = Shell("while :; do printf x; sleep 0.02; done");
  ASSERT_TRUE(session);
  const Millis limit(600);
  const Burst burst = session->ReadUntilQuiet(session->spawned(), Millis(300), limit, true);
  EXPECT_TRUE(burst.timed_out);
  EXPECT_FALSE(burst.bytes.empty());
  // After a time-out, too, quiet holds the moment the wait ended, here at least 600 ms after its
  // start.
  EXPECT_GE(Millis(burst.quiet - burst.start), limit);
}

TEST(PtySessionTest, AChildThatEndsClosesTheBurst) {
  auto session = Shell("printf abc");
  ASSERT_TRUE(session);
  // The closed terminal ends the wait, not the window of 5 s. The child has already exited by
  // itself, so Finish reports its exit code and no signal.
  const Burst burst =
      session->ReadUntilQuiet(session->spawned(), Millis(5000), Millis(10000), true);
  EXPECT_EQ(burst.bytes, "abc");
  EXPECT_TRUE(burst.closed);
  const Ending ending = session->Finish(Millis(1000));
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.code, 0);
}

TEST(PtySessionTest, SetsSizeEnvironmentAndDirectory) {
  const TempDir temp;
  ASSERT_FALSE(temp.path().empty());
  const std::filesystem::path& dir = temp.path();
  // Set in the test's own environment, which the child would otherwise inherit: only then does
  // "unset" in the output show that the bare name in the list removed it. The form ${NAME-unset}
  // prints "unset" for a missing variable but not for an empty one.
  setenv("TINTORA_BENCH_DROPPED", "1", 1);
  auto session = Shell(
      "printf '%s|%s|%s|' \"$TERM\" \"${TINTORA_BENCH_DROPPED-unset}\" \"$PWD\";"
      " stty size; exec sleep 30",
      {"TERM=xterm-256color", "TINTORA_BENCH_DROPPED"}, dir.string());
  ASSERT_TRUE(session);
  const Burst burst = session->ReadUntilQuiet(session->spawned(), Millis(300), Millis(10000), true);
  // stty prints rows before columns, so 80 columns by 25 rows read "25 80".
  EXPECT_EQ(burst.bytes, "xterm-256color|unset|" + dir.string() + "|25 80\r\n");
  unsetenv("TINTORA_BENCH_DROPPED");
}

// What the benchmark's programs see does not depend on what the benchmark was started with: a
// COLORTERM, a size or another terminal description in the caller's environment never reaches
// them.
TEST(PtySessionTest, TheBenchEnvironmentIsTheSameWhateverTheCallersIs) {
  const TempDir temp;
  ASSERT_FALSE(temp.path().empty());
  struct Variable {
    const char* name;
    const char* callers;  // the value in the benchmark's own environment
    std::optional<std::string> before;
  };
  std::vector<Variable> variables = {
      {"COLORTERM", "truecolor", {}},   {"LINES", "10", {}},     {"COLUMNS", "40", {}},
      {"TERMINFO", "/nowhere", {}},     {"TERM", "vt100", {}},   {"LC_CTYPE", "POSIX", {}},
      {"NCURSES_NO_UTF8_ACS", "1", {}}, {"HOME", "/nowhere", {}}};
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // no longer be valid after the variable changes. A variable that was not set keeps an empty
  // optional, which later means that it is to be unset.
  for (Variable& variable : variables) {
    if (const char* value = getenv(variable.name)) variable.before = value;
    setenv(variable.name, variable.callers, 1);
  }
  SpawnOptions options;
  // printf repeats its format for each argument, which gives eleven fields, each closed by a bar.
  // PATH differs between machines, so ${PATH:+path} prints only the word "path" when it is set and
  // not empty.
  options.argv = {"sh", "-c",
                  "printf '%s|' \"${COLORTERM-unset}\" \"${LINES-unset}\" \"${COLUMNS-unset}\""
                  " \"${TERMINFO-unset}\" \"${LC_CTYPE-unset}\" \"${NCURSES_NO_UTF8_ACS-unset}\""
                  " \"$TERM\" \"$LANG\" \"$LC_ALL\" \"$HOME\" \"${PATH:+path}\"; exec sleep 30"};
  SetBenchEnvironment(options, temp.path().string());
  std::string error;
  auto session = PtySession::Spawn(options, error);
  // Put back before the assertion below: a failed ASSERT returns from the test at once and would
  // leave the changed variables to the tests that follow.
  for (const Variable& variable : variables) {
    if (variable.before) {
      setenv(variable.name, variable.before->c_str(), 1);
    } else {
      unsetenv(variable.name);
    }
  }
  ASSERT_TRUE(session) << error;
  const Burst burst = session->ReadUntilQuiet(session->spawned(), Millis(300), Millis(10000), true);
  EXPECT_EQ(burst.bytes, "unset|unset|unset|unset|unset|unset|xterm-256color|C.UTF-8|C.UTF-8|" +
                             temp.path().string() + "|path|");
}

// The program leads a session of its own whose controlling terminal is the pseudo-terminal (job
// control and a hangup reach it as they would from a real terminal), and it starts with no
// signal blocked or ignored, whatever the benchmark's own mask and dispositions are.
TEST(PtySessionTest, TheProgramOwnsItsTerminalAndStartsWithPlainSignals) {
  // The fifth and sixth fields of the stat line are the process group and the session; both equal
  // the shell's own pid when it leads them. /dev/tty can be opened only by a process with a
  // controlling terminal, so a missing word in the output tells which condition failed.
  auto session = Shell(
      "read -r pid comm state ppid group leader rest < /proc/$$/stat;"
      " [ \"$leader\" = $$ ] && [ \"$group\" = $$ ] && printf 'leader|';"
      " { exec 3</dev/tty; } 2>/dev/null && printf 'tty|'; exec sleep 30");
  ASSERT_TRUE(session);
  const Burst burst = session->ReadUntilQuiet(session->spawned(), Millis(300), Millis(10000), true);
  EXPECT_EQ(burst.bytes, "leader|tty|");

  // One signal ignored by the benchmark, one blocked: either ends a shell that gets it as usual.
  for (const bool blocked : {false, true}) {
    const int signal = blocked ? SIGTERM : SIGINT;
    struct sigaction ignore {};
    struct sigaction before_action {};
    // Ignored signals and the signal mask both survive exec, unlike handlers, so a child would
    // start with them unless they are reset on the way.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigset_t mask;
    sigset_t before_mask;
    sigemptyset(&mask);
    sigaddset(&mask, signal);
    if (blocked) {
      pthread_sigmask(SIG_BLOCK, &mask, &before_mask);
    } else {
      sigaction(signal, &ignore, &before_action);
    }
    auto child = Shell("kill -" + std::string(blocked ? "TERM" : "INT") +
                       " $$; printf alive; exec sleep 30");
    // The child has its signal state from the moment it was started, so the test's own is restored
    // at once, ahead of an assertion that may return.
    if (blocked) {
      pthread_sigmask(SIG_SETMASK, &before_mask, nullptr);
    } else {
      sigaction(signal, &before_action, nullptr);
    }
    ASSERT_TRUE(child);
    const Burst ended = child->ReadUntilQuiet(child->spawned(), Millis(300), Millis(10000), true);
    // A signal still ignored or blocked would let the shell pass its kill and print "alive". For
    // SIGTERM this is the check that counts, because Finish sends SIGTERM itself and the ending
    // alone would prove nothing.
    EXPECT_EQ(ended.bytes, "") << signal;
    EXPECT_EQ(child->Finish(Millis(1000)).signal, signal);
  }
}

// A program still at work after the window has passed (slowed down, as under callgrind) is
// waited for where the wait asks for it; the output that follows the pause is part of the burst.
TEST(PtySessionTest, WaitsForAProgramAtWorkUntilItSleeps) {
  // Counting to a million takes far longer than the window of 50 ms and prints nothing, yet the
  // shell is busy all the while. The closing sleep is what lets the wait end.
  auto session = Shell(
      "printf ab; i=0; while [ $i -lt 1000000 ]; do i=$((i+1)); done; printf cd; "
      "exec sleep 30");
  ASSERT_TRUE(session);
  const Burst burst =
      session->ReadUntilQuiet(session->spawned(), Millis(50), Millis(60000), true, {}, true);
  EXPECT_EQ(burst.bytes, "abcd");
  EXPECT_FALSE(burst.timed_out);
}

TEST(PtySessionTest, AProgramThatCannotStartIsReported) {
  // A failed start has to come back from Spawn itself, as a null session and a message naming the
  // program, so that it is not mistaken for a program that ran and wrote nothing.
  SpawnOptions options;
  options.argv = {"tintora-bench-no-such-program"};
  std::string error;
  EXPECT_FALSE(PtySession::Spawn(options, error));
  EXPECT_NE(error.find("tintora-bench-no-such-program"), std::string::npos);
}

// Both replaying references write the recorded bytes exactly, one part per input; the terminfo
// floor only where it found the terminal's description.
TEST(ReplayTest, WritesTheRecordedBytesExactlyOnePartPerInput) {
  const TempDir temp;
  ASSERT_FALSE(temp.path().empty());
  const std::filesystem::path file = temp.path() / "stream";
  // The line ends in the first part show whether the bytes pass unchanged: with output processing
  // on, CR LF LF would arrive as CR CR LF CR LF.
  const std::vector<std::string> parts = {"\x1b[?1049hFRAME\r\n\n", "one", "\x1b[3;4Htwo"};
  // The stream is a temporary, destroyed at the end of this statement, so the file is written out
  // and closed before a program opens it.
  std::ofstream(file, std::ios::binary) << StreamFileText(parts);
  for (const char* program : {TINTORA_RAW_LIMIT, TINTORA_TERMINFO_FLOOR}) {
    SpawnOptions options;
    options.argv = {program, file.string()};
    SetBenchEnvironment(options, temp.path().string());
    std::string error;
    auto session = PtySession::Spawn(options, error);
    ASSERT_TRUE(session) << error;
    // Output processing is off: the bytes arrive as recorded.
    Burst burst = session->ReadUntilQuiet(session->spawned(), Millis(200), Millis(10000), true);
    EXPECT_EQ(burst.bytes, parts[0]) << program;
    // Runs one input past the last part: keys 1 and 2 bring "one" and "two", and key 3 must bring
    // nothing. Write returns the time of sending, from which the burst is measured.
    for (std::size_t i = 1; i <= parts.size(); ++i) {
      const Clock::time_point sent = session->Write("k");
      burst = session->ReadUntilQuiet(sent, Millis(200), Millis(10000));
      EXPECT_EQ(burst.bytes, i < parts.size() ? parts[i] : "") << program << " " << i;
    }
  }
  SpawnOptions unknown;
  unknown.argv = {TINTORA_TERMINFO_FLOOR, file.string()};
  SetBenchEnvironment(unknown, temp.path().string());
  // Only an entry that begins with "TERM=" is replaced, not one such as "TERMINFO=". This has to
  // follow SetBenchEnvironment, which sets TERM.
  for (std::string& entry : unknown.env) {
    if (entry.rfind("TERM=", 0) == 0) entry = "TERM=tintora-bench-no-such-terminal";
  }
  std::string error;
  auto session = PtySession::Spawn(unknown, error);
  ASSERT_TRUE(session) << error;
  const Burst burst = session->ReadUntilQuiet(session->spawned(), Millis(300), Millis(10000), true);
  // Without a description the program writes none of the recording and exits with 1, so it cannot
  // pass for a run that was merely fast.
  EXPECT_EQ(burst.bytes, "");
  const Ending ending = session->Finish(Millis(1000));
  EXPECT_TRUE(ending.exited);
  EXPECT_EQ(ending.code, 1);
}

// --- Instructions ----------------------------------------------------------------------------

TEST(CallgrindTest, ReadsTheTotalOfACountsFile) {
  // The summary line is the one that counts, even where totals differs from it, and it may lack
  // its line end. A summary that is missing or not a number gives no value, not zero, which would
  // look like a free run.
  const struct {
    const char* text;
    std::optional<long long> total;
  } cases[] = {
      {"# callgrind format\nevents: Ir\nsummary: 1729583\n\ntotals: 1731351\n", 1729583},
      {"events: Ir\nsummary: 7", 7},
      {"events: Ir\nfn=main\n16 3\n", std::nullopt},  // cut off before its summary
      {"summary: many\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CallgrindTotal(c.text), c.total) << c.text;
}

// Counted under callgrind, a run costs the same every time, and a step costs what its run costs
// beyond the run without it.
TEST(CallgrindTest, CountsARunExactlyAndAStepBeyondIt) {
  const std::string valgrind = FindInPath("valgrind");
  if (valgrind.empty()) GTEST_SKIP() << "valgrind is not installed";
  const TempDir temp;
  ASSERT_FALSE(temp.path().empty());
  const std::filesystem::path file = temp.path() / "stream";
  std::ofstream(file, std::ios::binary) << StreamFileText({"frame", "one", "two"});
  SpawnOptions options;
  options.argv = {TINTORA_RAW_LIMIT, file.string()};
  SetBenchEnvironment(options, temp.path().string());
  const Step key = {"key", true, [](const ScreenModel&) { return std::string("k"); }};
  Timing timing;
  timing.limit = Millis(60000);
  timing.grace = Millis(30000);
  std::vector<long long> totals;
  // Two runs without a step show that the count repeats; one and two steps then give the costs to
  // compare. The first list spells out its type because the element type cannot be deduced from
  // the bare braces.
  for (const std::vector<Step>& steps : {std::vector<Step>{}, {}, {key}, {key, key}}) {
    RunResult run;
    const std::optional<long long> total =
        CountInstructions(valgrind, (temp.path() / "counts").string(), options, steps, timing, run);
    ASSERT_TRUE(total) << run.error;
    // The last output shows that the run got through all its steps; a program that stopped early
    // would have a lower count and still look valid.
    ASSERT_EQ(run.outputs.back(), steps.empty() ? "frame" : steps.size() == 1 ? "one" : "two");
    totals.push_back(*total);
  }
  EXPECT_GT(totals[0], 1000);
  EXPECT_EQ(totals[1], totals[0]);
  // Each step reads a key and writes a part of the same size: the same instructions for both.
  EXPECT_GT(totals[2], totals[1]);
  EXPECT_EQ(totals[3] - totals[2], totals[2] - totals[1]);
}

// --- The peers
// ---------------------------------------------------------------------------

TEST(PeerRowTest, HoldsTintoraToTheBestPeerMeasured) {
  // One measured value: median, least and greatest are the same and the count is 1. A default
  // Summary stands for a program without measurements.
  auto summary = [](double median) {
    Summary s;
    s.median = s.min = s.max = median;
    s.count = 1;
    return s;
  };
  PeerRow row;
  row.tintora = summary(2.0);
  row.peers = {summary(4.0), Summary{}, summary(2.5)};  // the second peer was not measured
  // The best peer is the one with the lowest median, here 2.5, and 2.0 / 2.5 = 0.8. The empty
  // summary between the two must be passed over.
  EXPECT_DOUBLE_EQ(RatioBestPeer(row), 0.8);
  EXPECT_TRUE(TargetsMet(row));
  row.peer_limit = 0.6;
  EXPECT_FALSE(TargetsMet(row));
  row.peer_limit = 1.0;
  row.peers = {summary(1.9)};
  // Against a peer at 1.9 the ratio is about 1.05, just over the limit of 1.0.
  EXPECT_FALSE(TargetsMet(row));
  row.peers = {};
  // Without a peer there is no ratio, and a negative value says so, as no real ratio can be
  // negative.
  EXPECT_LT(RatioBestPeer(row), 0);
}

// --- The tight encoding
// ---------------------------------------------------------------------------

struct SgrCase {
  Pen from, to;
  std::string sgr;
};

TEST(TightEncoderTest, PicksTheShortestPenChange) {
  // Colors 0 to 7 have codes from 30 and 40, 8 to 15 from 90 and 100 (9 gives 91, 12 gives 104),
  // and higher ones need the long form. Code 22 ends bold and dim together, so dim that stays is
  // set again. An empty parameter resets everything: in the last case ";32" is shorter than
  // "24;32;49".
  const SgrCase cases[] = {
      {{}, {}, ""},
      {{}, {1, kDefault, 0}, "\x1b[31m"},
      {{}, {9, 12, 0}, "\x1b[91;104m"},
      {{}, {200, 17, 0}, "\x1b[38;5;200;48;5;17m"},
      {{1, 4, kBold}, {}, "\x1b[m"},
      {{1, 4, kBold}, {1, 4, 0}, "\x1b[22m"},
      {{1, 4, kBold | kDim}, {1, 4, kDim}, "\x1b[22;2m"},
      {{1, 4, 0}, {2, 4, 0}, "\x1b[32m"},
      {{1, 4, kUnderline}, {1, 5, 0}, "\x1b[24;45m"},
      {{1, 4, kUnderline}, {2, kDefault, 0}, "\x1b[;32m"},
  };
  for (const SgrCase& c : cases) EXPECT_EQ(SgrChange(c.from, c.to), c.sgr) << c.sgr;
}

TEST(TightEncoderTest, WritesOnlyWhatChanged) {
  const ScreenModel from;
  EXPECT_EQ(EncodeTight(from, from), "");
  EXPECT_EQ(EncodeTight(from, Fed("\x1b[3;6Hx")), "\x1b[3;6Hx");
  // Column 8 between the two changes is blank already, but writing one space costs a byte where a
  // cursor movement would cost at least three.
  EXPECT_EQ(EncodeTight(from, Fed("\x1b[3;6Hxy\x1b[3;9Hz")), "\x1b[3;6Hxy z");
  // Ten equal cells take one x and a repeat of nine: five bytes in place of ten.
  EXPECT_EQ(EncodeTight(from, Fed("\x1b[3;6H\x1b[31mxxxxxxxxxx")), "\x1b[3;6H\x1b[31mx\x1b[9b");
  // Erasing fills the screen with the pen's background, so the color has to be set first and no
  // cell needs to be written.
  EXPECT_EQ(EncodeTight(from, Fed("\x1b[44m\x1b[2J")), "\x1b[44m\x1b[2J");
  // The modes come out in the encoder's own order, not in the order they were fed: the alternate
  // screen, the cursor, then the mouse.
  EXPECT_EQ(EncodeTight(from, Fed("\x1b[?1049h\x1b[?1000;1006h\x1b[?25l")),
            "\x1b[?1049h\x1b[?25l\x1b[?1000;1006h");
}

// Random screens drawn from random terminal states: the encoding must reproduce each exactly.
TEST(TightEncoderTest, ReproducesRandomScreens) {
  // The fixed seed gives the same 300 cases on every run, so the case number in a failure is
  // enough to find it again.
  std::mt19937 random(20240601);
  // The glyphs take one, two or three bytes in UTF-8. The space stands twice to make blanks, and
  // with them chances to erase, more frequent.
  const std::u32string glyphs = U"  aZ─│┌█▒ü";
  const int colors[] = {kDefault, 0, 1, 7, 8, 15, 100, 255};
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto random_screen = [&](int changes, bool alternate) {
    ScreenModel screen(20, 6);
    // The alternate screen is entered first, so that everything after it is drawn there and not on
    // the main screen.
    std::string bytes = alternate ? "\x1b[?1049h" : "";
    if (pick(2) == 0) bytes += "\x1b[4" + std::to_string(pick(8)) + "m\x1b[2J";
    for (int i = 0; i < changes; ++i) {
      // Terminal positions count from 1. A run of up to eight glyphs may start in the last column,
      // so some runs wrap, and in the bottom row they scroll.
      bytes += "\x1b[" + std::to_string(pick(6) + 1) + ";" + std::to_string(pick(20) + 1) + "H";
      const int fg = colors[pick(8)];
      const int bg = colors[pick(8)];
      // The leading 0 resets the pen, so each run's look depends only on what is added here and
      // not on the run before.
      bytes += "\x1b[0";
      bytes += fg == kDefault ? "" : ";38;5;" + std::to_string(fg);
      bytes += bg == kDefault ? "" : ";48;5;" + std::to_string(bg);
      if (pick(4) == 0) bytes += ";1";
      if (pick(6) == 0) bytes += ";7";
      if (pick(8) == 0) bytes += ";4";
      bytes += "m";
      const int run = pick(8) + 1;
      std::u32string text;
      for (int k = 0; k < run; ++k) text += glyphs[pick(static_cast<int>(glyphs.size()))];
      for (char32_t ch : text) {
        std::string utf8;
        // Encodes one glyph as UTF-8: ü (U+00FC) becomes C3 BC and ─ (U+2500) becomes E2 94 80.
        // Three bytes are enough because no glyph in the list lies above U+FFFF.
        if (ch < 0x80) {
          utf8 = static_cast<char>(ch);
        } else if (ch < 0x800) {
          utf8 = {static_cast<char>(0xc0 | (ch >> 6)), static_cast<char>(0x80 | (ch & 0x3f))};
        } else {
          utf8 = {static_cast<char>(0xe0 | (ch >> 12)),
                  static_cast<char>(0x80 | ((ch >> 6) & 0x3f)),
                  static_cast<char>(0x80 | (ch & 0x3f))};
        }
        bytes += utf8;
      }
      if (pick(5) == 0) bytes += "\x1b[K";
    }
    if (pick(3) == 0) bytes += "\x1b[?25l";
    if (pick(3) == 0) bytes += "\x1b[?1000h";
    // Line-drawing characters and insert mode are left on only after the screen is drawn. In the
    // starting state they would turn plain letters into lines or push cells aside, so the encoder
    // has to reckon with them before it writes text.
    if (pick(4) == 0) bytes += "\x1b(0";
    if (pick(4) == 0) bytes += "\x1b[4h";
    screen.Feed(bytes);
    return screen;
  };
  for (int i = 0; i < 300; ++i) {
    const ScreenModel from = random_screen(pick(30), pick(3) == 0);
    const ScreenModel to = random_screen(pick(40), pick(2) == 0);
    const std::string encoded = EncodeTight(from, to);
    // The encoding is judged as a terminal would show it: fed to a copy of the starting screen,
    // which is then compared with the wanted one.
    ScreenModel shown = from;
    shown.Feed(encoded);
    ASSERT_TRUE(shown.LooksLike(to)) << "case " << i;
    EXPECT_EQ(shown.alternate(), to.alternate()) << i;
    EXPECT_EQ(shown.cursor_visible(), to.cursor_visible()) << i;
    EXPECT_EQ(shown.PrivateMode(1000), to.PrivateMode(1000)) << i;
    EXPECT_EQ(shown.insert_mode(), to.insert_mode()) << i;
    // A hidden cursor may end anywhere, which spares the bytes for moving it; a visible one must
    // stand where the wanted screen has it.
    if (to.cursor_visible()) {
      EXPECT_EQ(shown.cursor_col(), to.cursor_col()) << i;
      EXPECT_EQ(shown.cursor_row(), to.cursor_row()) << i;
    }
    // A screen already shown costs nothing.
    EXPECT_EQ(EncodeTight(to, to), "") << i;
    // Without REP and erasing, too, the encoding reproduces the screen.
    ScreenModel plain = from;
    plain.Feed(EncodeTight(from, to, TightOptions{false, false}));
    ASSERT_TRUE(plain.LooksLike(to)) << "plain case " << i;
  }
}

// --- The steps and the table --------------------------------------------------------------------

TEST(ScenarioTest, ClicksAsTheTerminalReportsThem) {
  // Click takes positions counted from 0, so column 9 and row 2 are reported as 10 and 3. In the
  // SGR form the final M is the press and m the release.
  EXPECT_EQ(Click(Fed("\x1b[?1000;1006h"), 9, 2), "\x1b[<0;10;3M\x1b[<0;10;3m");
  // The older form adds 32 to each value and sends it as a character: column 10 is '*', row 3 is
  // '#', button 0 is a space, and the release, 3, is '#'.
  EXPECT_EQ(Click(Fed("\x1b[?1000h"), 9, 2), "\x1b[M *#\x1b[M#*#");
  // With mouse reporting off a terminal sends nothing for a click, so the input is empty.
  EXPECT_EQ(Click(Fed(""), 9, 2), "");
}

TEST(ReportTest, SummarizesAndHoldsToTargets) {
  const Summary odd = Summarize({5, 1, 3});
  EXPECT_EQ(odd.median, 3);
  EXPECT_EQ(odd.min, 1);
  EXPECT_EQ(odd.max, 5);
  // With an even count the median is the mean of the middle two values, here 2 and 3.
  EXPECT_EQ(Summarize({4, 1, 2, 3}).median, 2.5);
  EXPECT_EQ(Summarize({}).count, 0);

  Row row;
  row.tintora = Summarize({12});
  // In the order of the names in Reference: curses floor, terminfo floor, raw limit. The ratios
  // are thus 12/10, 12/6 and 12/4.
  row.references = {Summarize({10}), Summarize({6}), Summarize({4})};
  row.limit = 1.2;
  EXPECT_DOUBLE_EQ(RatioTo(row.tintora, row.references, Reference::kCursesFloor), 1.2);
  EXPECT_DOUBLE_EQ(RatioTo(row.tintora, row.references, Reference::kTerminfoFloor), 2);
  EXPECT_DOUBLE_EQ(RatioTo(row.tintora, row.references, Reference::kRawLimit), 3);
  // A ratio equal to the limit still meets the target; 12.5 / 10 = 1.25 below does not.
  EXPECT_TRUE(TargetMet(row));
  row.tintora = Summarize({12.5});
  EXPECT_FALSE(TargetMet(row));
  // Each target is held to the reference it names, not to another.
  row.against = Reference::kTerminfoFloor;
  // 12.5 / 6 is about 2.08 and passes; against the raw limit the same row gives 12.5 / 4 = 3.125,
  // which fails at 2.1 and passes at 3.2.
  row.limit = 2.1;
  EXPECT_TRUE(TargetMet(row));
  row.against = Reference::kRawLimit;
  EXPECT_FALSE(TargetMet(row));
  row.limit = 3.2;
  EXPECT_TRUE(TargetMet(row));
  // A reference without measurements cannot show that a target is met, so the answer is no,
  // whatever the limit.
  row.references[2] = Summarize({});
  EXPECT_FALSE(TargetMet(row));
}

}  // namespace
}  // namespace tintora::bench
