// How the real binary meets a hostile terminal and hostile signals: huge sizes, every signal that
// ends a program, a file size limit, a terminal that goes away while hangups are ignored, stops
// under job control and in an orphaned process group, the user's Alt mode, and the too-small
// message.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux.h"

namespace tintora::e2e {
namespace {

// The program's peak memory in kB (VmHWM), 0 when it cannot be read.
long PeakKb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (status >> word) {
    if (word == "VmHWM:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
  }
  return 0;
}

bool Alive(int pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t name_end = stat.rfind(')');
  return name_end != std::string::npos && stat.compare(name_end + 2, 1, "Z") != 0;
}

// Sets the size of the pane's terminal behind tmux's back; the kernel tells the program.
void SetTerminalSize(Tmux& tmux, int cols, int rows) {
  std::string tty = tmux.Run("display -p -t t '#{pane_tty}'");
  while (!tty.empty() && tty.back() == '\n') tty.pop_back();
  const int fd = open(tty.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(fd, 0) << tty;
  winsize size{};
  size.ws_col = static_cast<unsigned short>(cols);
  size.ws_row = static_cast<unsigned short>(rows);
  EXPECT_EQ(ioctl(fd, TIOCSWINSZ, &size), 0);
  close(fd);
}

std::string TooSmallMessage(int cols, int rows) {
  return "Tintora braucht ein Terminal von mindestens 80 x 24 Zeichen (jetzt " +
         std::to_string(cols) + " x " + std::to_string(rows) + ").";
}

class HugeTerminalE2eTest : public ::testing::TestWithParam<TermType> {};

// Whatever size the terminal reports, the program draws its screen at the top left, stays alive
// and its memory stays where it was.
TEST_P(HugeTerminalE2eTest, DrawsAtTheTopLeftWithFlatMemory) {
  TempDir dir;
  Tmux tmux(ProgramCommand(GetParam().name), 80, 25, dir.path());
  ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
  const int pid = tmux.ProgramPid();
  ASSERT_GT(pid, 0);
  const PaneCells start = tmux.Cells();
  const long idle = PeakKb(pid);
  struct Size {
    int cols, rows;
  };
  for (const Size size : {Size{32768, 32768}, Size{65535, 65535}, Size{4000, 4000}, Size{80, 32768},
                          Size{32768, 25}, Size{10000, 10000}}) {
    SCOPED_TRACE(std::to_string(size.cols) + " x " + std::to_string(size.rows));
    // Too small first, so that the main window drawn again shows the huge size was taken.
    SetTerminalSize(tmux, 60, 20);
    ASSERT_TRUE(tmux.WaitUntil([&] { return tmux.Joined() == TooSmallMessage(60, 20); }))
        << tmux.Joined();
    SetTerminalSize(tmux, size.cols, size.rows);
    ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
    ASSERT_TRUE(Alive(pid));
    EXPECT_TRUE(tmux.WaitUntil([&] { return SameScreen(start, tmux.Cells(), 25); }))
        << SameScreen(start, tmux.Cells(), 25).message();
  }
  // A few hundred kB for the size changes at most; a terminal sized buffer would be gigabytes.
  EXPECT_LT(PeakKb(pid), idle + 4096) << "idle " << idle << " kB";
  SetTerminalSize(tmux, 80, 25);
  tmux.Send(kLeft);
  EXPECT_TRUE(tmux.WaitText(40, 20, "Gelb ")) << tmux.Joined();
}

INSTANTIATE_TEST_SUITE_P(Terms, HugeTerminalE2eTest,
                         ::testing::Values(kXterm, kScreen, TermType{"vt220", false}),
                         [](const auto& info) {
                           return std::string(info.param.name) == "vt220"
                                      ? std::string("Monochrome")
                                      : TermTypeName(info);
                         });

struct SignalCase {
  const char* name;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class EndingSignalE2eTest : public ::testing::TestWithParam<SignalCase> {};

// Every signal whose default action ends the program restores the terminal first, and the
// program still ends by that signal.
TEST_P(EndingSignalE2eTest, RestoresTheTerminalAndEndsByTheSignal) {
  ShellPane pane("LC_ALL=C.UTF-8 TERM=xterm-256color " + Quote(TINTORA_BINARY));
  Tmux& tmux = pane.tmux;
  ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
  ASSERT_EQ(tmux.Modes(), "1 1 1 0");  // mouse reports, SGR form, alternate screen, no caret
  ASSERT_GT(tmux.ProgramPid(), 0);
  tmux.Kill(GetParam().signal);
  const std::string rc = "rc=" + std::to_string(128 + GetParam().signal);
  ASSERT_TRUE(tmux.WaitFor(rc)) << tmux.Joined();
  // The shell's own screen again: its report of the signal and the status, nothing else.
  const std::string shown = tmux.Joined();
  EXPECT_EQ(shown.find("Elemente"), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.size() - rc.size()), rc) << shown;
  EXPECT_TRUE(pane.TerminalBack());
  EXPECT_EQ(pane.dir.Entries(), (std::vector<std::string>{"after", "before"}));
}

std::vector<SignalCase> EndingSignals() {
  std::vector<SignalCase> cases = {
      {"Term", SIGTERM}, {"Hangup", SIGHUP},    {"Int", SIGINT},   {"Quit", SIGQUIT},
      {"Pipe", SIGPIPE}, {"Usr1", SIGUSR1},     {"Usr2", SIGUSR2}, {"Alrm", SIGALRM},
      {"Xcpu", SIGXCPU}, {"Vtalrm", SIGVTALRM}, {"Prof", SIGPROF}, {"Sys", SIGSYS},
      {"Trap", SIGTRAP}, {"Bus", SIGBUS},       {"Fpe", SIGFPE},   {"Ill", SIGILL},
      {"Segv", SIGSEGV}, {"Abrt", SIGABRT},     {"Poll", SIGPOLL},
  };
#ifdef SIGSTKFLT
  cases.push_back({"Stkflt", SIGSTKFLT});
#endif
#ifdef SIGPWR
  cases.push_back({"Pwr", SIGPWR});
#endif
  cases.push_back({"RtMin", SIGRTMIN});
  cases.push_back({"RtMax", SIGRTMAX});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalE2eTest, ::testing::ValuesIn(EndingSignals()),
                         [](const auto& info) { return std::string(info.param.name); });

// Under a file size limit the include file cannot be written: the user reads the message for a
// full disk, the program goes on, and no file is left behind.
TEST(FileSizeLimitE2eTest, AWriteOverTheLimitIsAFullDisk) {
  TempDir dir;
  Tmux tmux("ulimit -f 0; " + ProgramCommand(kXterm.name), 80, 25, dir.path());
  ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
  tmux.Send(
      "\x1b"
      "d");  // Alt+D opens "Datei"
  ASSERT_TRUE(tmux.WaitFor("Farben benutzen")) << tmux.Joined();
  tmux.Send("b");
  EXPECT_TRUE(tmux.WaitFor("Diskette/Festplatte voll")) << tmux.Joined();
  EXPECT_FALSE(tmux.Dead());
  EXPECT_EQ(tmux.Modes(), "1 1 1 0");
  EXPECT_TRUE(dir.Entries().empty()) << dir.Entries().size();
}

// With hangups ignored, a terminal that goes away still ends the program.
TEST(HangupIgnoredE2eTest, EndOfInputEndsTheProgram) {
  TempDir dir;
  int pid = 0;
  {
    Tmux tmux("trap '' HUP; " + ProgramCommand(kXterm.name), 80, 25, dir.path());
    ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
    pid = tmux.ProgramPid();
    ASSERT_GT(pid, 0);
    tmux.Run("kill-server");  // closes the terminal
  }
  bool ended = false;
  for (int i = 0; i < kWaitMs / 20 && !ended; ++i) {
    ended = !Alive(pid);
    if (!ended) usleep(20000);
  }
  EXPECT_TRUE(ended) << "still running on a closed terminal";
  if (!ended) kill(pid, SIGKILL);
  EXPECT_TRUE(dir.Entries().empty());
}

struct StopCase {
  const char* name;
  bool by_key;  // Ctrl+Z, or SIGTSTP sent to the program alone from outside
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

// An interactive shell with job control, in which the test types its commands.
class JobControlE2eTest : public ::testing::TestWithParam<StopCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(tmux_.WaitFor("$")) << tmux_.Joined(); }
  void Type(const std::string& line) { tmux_.Send(line + "\r"); }

  TempDir dir_;
  Tmux tmux_{"exec env -i PATH=/usr/bin:/bin HOME=" + Quote(dir_.path()) +
                 " TERM=xterm-256color LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i",
             80, 25, dir_.path()};
};

// Ctrl+Z stops the whole foreground job, the shell without job control in it too, so that the
// user's shell reports it stopped; a SIGTSTP from outside stops the program alone. Either way
// fg brings the program back, drawn and answering.
TEST_P(JobControlE2eTest, StopsAndFgContinues) {
  const std::string program = Quote(TINTORA_BINARY);
  Type(GetParam().by_key ? "sh -c " + Quote(program + "; echo after=$?") : program);
  ASSERT_TRUE(WaitMainWindow(tmux_)) << tmux_.Joined();
  const PaneCells start = tmux_.Cells();
  if (GetParam().by_key) {
    tmux_.Send("\x1a");  // Ctrl+Z
  } else {
    tmux_.Kill(SIGTSTP);
  }
  ASSERT_TRUE(tmux_.WaitFor("Stopped")) << tmux_.Joined();
  EXPECT_TRUE(tmux_.WaitUntil([&] { return tmux_.Modes() == "0 0 0 1"; })) << tmux_.Modes();
  Type("fg");
  ASSERT_TRUE(WaitMainWindow(tmux_)) << tmux_.Joined();
  EXPECT_TRUE(tmux_.WaitUntil([&] { return SameScreen(start, tmux_.Cells(), 25); }))
      << SameScreen(start, tmux_.Cells(), 25).message();
  tmux_.Send(kLeft);
  EXPECT_TRUE(tmux_.WaitText(40, 20, "Gelb ")) << tmux_.Joined();
  tmux_.Send(kF4);
  ASSERT_TRUE(tmux_.WaitFor("Ja")) << tmux_.Joined();
  tmux_.Send("\t\r");  // Tab from "Nein" to "Ja", Enter
  if (!GetParam().by_key) Type("echo after=$?");
  EXPECT_TRUE(tmux_.WaitFor("after=0")) << tmux_.Joined();
}

INSTANTIATE_TEST_SUITE_P(Stops, JobControlE2eTest,
                         ::testing::Values(StopCase{"CtrlZ", true},
                                           StopCase{"TstpFromOutside", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Started as the terminal's own process (an orphaned process group: nobody could continue it),
// Ctrl+Z hands the terminal back, the kernel discards the stop, and the program takes the
// terminal again at once: drawn anew and answering.
TEST(OrphanedGroupE2eTest, CtrlZGoesOnAtOnce) {
  TempDir dir;
  Tmux tmux("read go; " + ProgramCommand(kXterm.name), 80, 25, dir.path());
  tmux.Send("\r");
  ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
  const PaneCells start = tmux.Cells();
  const std::string output = dir / "output";
  tmux.Run("pipe-pane -t t -o " + Quote("cat > " + Quote(output)));
  tmux.Send("\x1a");
  // Left, then taken again: the alternate screen, which tmux clears on entry, drawn as before.
  EXPECT_TRUE(tmux.WaitUntil([&] {
    const std::string bytes = ReadFile(output);
    const size_t left = bytes.find("\x1b[?1049l");
    return left != std::string::npos && bytes.find("\x1b[?1049h", left) != std::string::npos;
  })) << ::testing::PrintToString(ReadFile(output));
  EXPECT_TRUE(tmux.WaitUntil([&] { return SameScreen(start, tmux.Cells(), 25); }))
      << SameScreen(start, tmux.Cells(), 25).message();
  tmux.Run("pipe-pane -t t");
  tmux.Send(kLeft);
  EXPECT_TRUE(tmux.WaitText(40, 20, "Gelb ")) << tmux.Joined();
  EXPECT_FALSE(tmux.Dead());
}

// The user's "Alt sends Esc" mode is saved before the program sets it and restored at its end
// (tmux ignores both; xterm keeps the mode); where the terminal cannot restore, it ends off.
TEST(AltModeE2eTest, SavedBeforeItIsSetAndRestoredAtTheEnd) {
  TempDir dir;
  Tmux tmux("read go; " + ProgramCommand(kXterm.name) + "; exec sleep 1000", 80, 25, dir.path());
  const std::string output = dir / "output";
  tmux.Run("pipe-pane -t t -o " + Quote("cat > " + Quote(output)));
  tmux.Send("\r");
  ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
  tmux.Send(kF4);
  ASSERT_TRUE(tmux.WaitFor("Ja")) << tmux.Joined();
  tmux.Send("\t\r");  // Tab from "Nein" to "Ja", Enter
  // Mouse reports off, alternate screen left.
  EXPECT_TRUE(tmux.WaitUntil([&] { return tmux.Modes().substr(0, 5) == "0 0 0"; })) << tmux.Modes();
  tmux.Run("pipe-pane -t t");
  const std::string bytes = ReadFile(output);
  const size_t save = bytes.find("\x1b[?1036s");
  const size_t set = bytes.find("\x1b[?1036h");
  const size_t off = bytes.rfind("\x1b[?1036l");
  const size_t restore = bytes.rfind("\x1b[?1036r");
  ASSERT_NE(set, std::string::npos);
  ASSERT_NE(save, std::string::npos);
  EXPECT_LT(save, set);
  ASSERT_NE(restore, std::string::npos);
  ASSERT_NE(off, std::string::npos);
  EXPECT_LT(off, restore);
  EXPECT_GT(off, bytes.rfind("\x1b[?1036h"));
}

class NoAlternateScreenE2eTest : public ::testing::TestWithParam<const char*> {};

// Where the terminal has no alternate screen, the end clears it: the shell's next line stands at
// the top left, on an empty screen in the terminal's normal colors.
TEST_P(NoAlternateScreenE2eTest, TheEndLeavesAnEmptyScreen) {
  TempDir dir;
  Tmux tmux("echo before; LC_ALL=C.UTF-8 TERM=" + std::string(GetParam()) + " " +
                Quote(TINTORA_BINARY) + "; echo rc=$?; exec sleep 1000",
            80, 25, dir.path());
  ASSERT_TRUE(tmux.WaitFor("Datei   Hilfe")) << tmux.Joined();
  tmux.Send(kF4);
  ASSERT_TRUE(tmux.WaitFor("Nein")) << tmux.Joined();
  tmux.Send("\t\r");  // Tab from "Nein" to "Ja", Enter
  ASSERT_TRUE(tmux.WaitFor("rc=0")) << tmux.Joined();
  EXPECT_EQ(tmux.Joined(), "rc=0");
  const PaneCells cells = tmux.Cells();
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(TextAt(cells, 0, 0, 4), "rc=0");
  for (size_t row = 0; row < cells.size(); ++row) {
    for (size_t col = 0; col < cells[row].size(); ++col) {
      const PaneCell& cell = cells[row][col];
      ASSERT_TRUE(cell.fore == -1 && cell.back == -1 && !cell.bold && !cell.reverse)
          << "colors at " << col << "," << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Terms, NoAlternateScreenE2eTest,
                         ::testing::Values("linux", "vt100", "vt220"),
                         [](const auto& info) { return std::string(info.param); });

struct DrawingCase {
  const char* name;
  const char* env;  // locale and terminal type
};

void PrintTo(const DrawingCase& c, std::ostream* out) { *out << c.name; }

// 16 and 8 colors, 8 colors with the line-drawing set (no UTF-8), and no colors.
const DrawingCase kDrawingCases[] = {
    {"Sixteen", "LC_ALL=C.UTF-8 TERM=xterm-256color"},
    {"Eight", "LC_ALL=C.UTF-8 TERM=screen"},
    {"EightLineDrawing", "LC_ALL=C TERM=screen"},
    {"Monochrome", "LC_ALL=C.UTF-8 TERM=vt220"},
};

class TooSmallE2eTest : public ::testing::TestWithParam<DrawingCase> {};

// The message for a too small terminal stands alone: nothing of the screen before it stays,
// whether the terminal cut its content (tmux) or keeps it outside the new size (as xterm does).
TEST_P(TooSmallE2eTest, TheMessageStandsOnAnEmptyScreen) {
  Tmux tmux(std::string(GetParam().env) + " exec " + Quote(TINTORA_BINARY), 100, 30);
  ASSERT_TRUE(tmux.WaitFor("Datei   Hilfe")) << tmux.Joined();
  tmux.Send(kF1);  // the Help window over the main window: more to leave behind
  ASSERT_TRUE(tmux.WaitFor("Korvan")) << tmux.Joined();
  struct Size {
    int cols, rows;
  };
  for (const Size size : {Size{79, 22}, Size{70, 20}, Size{40, 30}, Size{79, 30}}) {
    SetTerminalSize(tmux, size.cols, size.rows);  // tmux still shows 100 x 30
    const std::string message = TooSmallMessage(size.cols, size.rows);
    EXPECT_TRUE(tmux.WaitUntil([&] { return tmux.Joined() == message; }))
        << "kept, at " << size.cols << " x " << size.rows << ": " << tmux.Joined();
    SetTerminalSize(tmux, 100, 30);
    ASSERT_TRUE(tmux.WaitGone("Tintora braucht")) << tmux.Joined();
    tmux.Resize(size.cols, size.rows);
    EXPECT_TRUE(tmux.WaitUntil([&] { return tmux.Joined() == message; }))
        << "cut, at " << size.cols << " x " << size.rows << ": " << tmux.Joined();
    tmux.Resize(100, 30);
    ASSERT_TRUE(tmux.WaitGone("Tintora braucht")) << tmux.Joined();
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, TooSmallE2eTest, ::testing::ValuesIn(kDrawingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tintora::e2e
