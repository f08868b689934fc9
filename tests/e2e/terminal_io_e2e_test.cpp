// The bytes the real binary writes to its terminal, read on a pseudo-terminal of the test's own:
// a terminal that reads slowly and was left non-blocking, a very long reset on a signal, a kill
// while the terminal takes nothing, what is written before the alternate screen is left, and a
// palette answer that arrives in pieces.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux.h"
#include "support/pty.h"
#include "support/screen_model.h"
#include "terminal/tty_terminal.h"

namespace tintora::e2e {
namespace {

using testing::Pty;

// The program in `dir` on a terminal of the type, in the locale, with more of the environment.
Pty::Options ProgramOptions(const std::string& dir, const std::string& term,
                            const std::string& locale = "C.UTF-8",
                            const std::vector<std::string>& more = {}) {
  Pty::Options options;
  options.command = {TINTORA_BINARY};
  options.env = {"PATH=/usr/bin:/bin", "LC_ALL=" + locale, "TERM=" + term};
  options.env.insert(options.env.end(), more.begin(), more.end());
  options.dir = dir;
  return options;
}

// Shows bytes a program wrote in a tmux pane, as the terminal would have shown them.
class Viewer {
 public:
  Viewer() : tmux_("stty raw -echo; exec sleep 100000") {
    std::string tty = tmux_.Run("display -p -t t '#{pane_tty}'");
    while (!tty.empty() && tty.back() == '\n') tty.pop_back();
    tty_ = tty;
  }
  // Writes the bytes to the pane's terminal and waits until the pane shows the text.
  bool Show(const std::string& bytes, const std::string& text) {
    WriteFile(tty_, bytes);
    return tmux_.WaitFor(text);
  }
  Tmux& tmux() { return tmux_; }

 private:
  Tmux tmux_;
  std::string tty_;
};

// Keys that make the program draw much more than the terminal's buffer holds (the Help window,
// opened and closed by Enter, since an Esc would wait for more of a sequence and might take the
// next F1 as its rest), each drawn before the next comes, and none of it read.
void DrawMuch(Pty& pty) {
  for (int i = 0; i < 30; ++i) {
    pty.Send(i % 2 == 0 ? kF1 : "\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

struct DisplayCase {
  const char* name;
  const char* locale;  // without UTF-8 the lines go through the line-drawing set
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

const DisplayCase kDisplays[] = {{"Utf8", "C.UTF-8"}, {"LineDrawing", "C"}};

class SlowTerminalE2eTest : public ::testing::TestWithParam<DisplayCase> {};

// A terminal left non-blocking by another program, which reads slowly: the program waits until
// the terminal takes each write, so every picture arrives whole and the end gives the terminal
// back completely.
TEST_P(SlowTerminalE2eTest, NonBlockingTerminalGetsEveryByte) {
  const std::string locale = std::string("LC_ALL=") + GetParam().locale;
  TempDir dir;
  PaneCells dialog;
  {
    Tmux tmux(locale + " TERM=xterm-256color exec " + Quote(TINTORA_BINARY), 80, 25, dir.path());
    ASSERT_TRUE(tmux.WaitFor("Datei   Hilfe", kSlowWaitMs)) << tmux.Joined();
    tmux.Send(kF2);
    ASSERT_TRUE(tmux.WaitFor("Farben speichern")) << tmux.Joined();
    ASSERT_TRUE(tmux.WaitFor("Abbrechen")) << tmux.Joined();
    dialog = tmux.Cells();
  }
  Pty::Options options = ProgramOptions(dir.path(), "xterm-256color", GetParam().locale);
  options.non_blocking = true;
  Pty pty(options);
  ASSERT_TRUE(pty.ReadUntil("Korvan")) << pty.output();
  pty.ReadFor(300);
  DrawMuch(pty);
  pty.Send(kF2);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Then read slowly, until nothing more comes.
  for (size_t read = 0; read != pty.output().size();) {
    read = pty.output().size();
    pty.ReadFor(300);
  }
  Viewer viewer;
  ASSERT_TRUE(viewer.Show(pty.output(), "Farben speichern")) << viewer.tmux().Joined();
  EXPECT_TRUE(viewer.tmux().WaitUntil([&] {
    return SameScreen(dialog, viewer.tmux().Cells(), 25);
  })) << SameScreen(dialog, viewer.tmux().Cells(), 25).message();
  // The end, again after more than the buffer holds: the program waits to give the terminal back.
  const size_t before_end = pty.output().size();
  pty.Send(kEsc);
  DrawMuch(pty);
  pty.Send(kF4);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pty.Send("\t\r");  // Tab from "Nein" to "Ja", Enter
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const int status = pty.ReadToEnd(256, 1);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  viewer.Show(pty.output().substr(before_end), "");
  EXPECT_TRUE(viewer.tmux().WaitUntil([&] { return viewer.tmux().Modes() == "0 0 0 1"; }))
      << viewer.tmux().Modes();
}

INSTANTIATE_TEST_SUITE_P(Displays, SlowTerminalE2eTest, ::testing::ValuesIn(kDisplays),
                         [](const auto& info) { return std::string(info.param.name); });

class HungUpTerminalE2eTest : public ::testing::TestWithParam<bool> {};

// A terminal that hangs up while the program waits for it to take a picture ends the program as
// a hang-up does, whether hang-ups are ignored or not: the wait ends with the terminal.
TEST_P(HungUpTerminalE2eTest, EndsTheWaitAndTheProgram) {
  TempDir dir;
  Pty::Options options = ProgramOptions(dir.path(), "xterm-256color");
  options.non_blocking = true;
  options.ignore_hangup = GetParam();
  Pty pty(options);
  ASSERT_TRUE(pty.ReadUntil("Korvan")) << pty.output();
  pty.ReadFor(300);
  DrawMuch(pty);
  pty.Close();
  const int status = pty.Wait(kWaitMs);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
}

INSTANTIATE_TEST_SUITE_P(Hangups, HungUpTerminalE2eTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "Ignored" : "Handled");
});

// Output to a terminal that hung up (here another one than the input's, so that the input goes
// on) ends the program as a hang-up does, instead of drawing on into nothing.
TEST(HungUpOutputE2eTest, APictureTheTerminalRefusesEndsTheProgram) {
  TempDir dir;
  Pty::Options options = ProgramOptions(dir.path(), "xterm-256color");
  options.run = [&options] {
    std::vector<char*> argv = {const_cast<char*>(TINTORA_BINARY), nullptr};
    std::vector<char*> envp;
    for (const std::string& var : options.env) envp.push_back(const_cast<char*>(var.c_str()));
    envp.push_back(nullptr);
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 126;
    const int output = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (output < 0) return 126;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    ioctl(output, TIOCSWINSZ, &size);
    const pid_t program = fork();
    if (program == 0) {
      dup2(output, STDOUT_FILENO);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(output);
    // The first picture, then the output's terminal hangs up.
    std::string shown;
    char piece[4096];
    for (ssize_t n; shown.find("Korvan") == std::string::npos &&
                    (n = read(master, piece, sizeof piece)) > 0;) {
      shown.append(piece, static_cast<size_t>(n));
    }
    close(master);
    const char kHungUp[] = "hung up\n";
    if (write(STDERR_FILENO, kHungUp, sizeof kHungUp - 1) < 0) return 126;
    int status = 0;
    waitpid(program, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  };
  Pty pty(options);
  ASSERT_TRUE(pty.ReadUntil("hung up")) << pty.output();
  pty.Send(kLeft);  // a key that changes the picture
  const int status = pty.Wait(kWaitMs);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGHUP) << status;
}

// The error report waits for its key also on a terminal left non-blocking: the key does not
// reach the shell after the program.
TEST(ReportE2eTest, WaitsForAKeyOnANonBlockingTerminal) {
  Pty::Options options;
  options.non_blocking = true;
  options.run = [] {
    setenv("TERM", "xterm-256color", 1);
    setlocale(LC_CTYPE, "C.UTF-8");
    std::string error;
    std::unique_ptr<TtyTerminal> terminal = TtyTerminal::Create(error);
    if (!terminal) return 2;
    terminal->ReportAndWait("Ein Fehler");
    return 0;
  };
  Pty pty(options);
  ASSERT_TRUE(pty.ReadUntil("Ein Fehler")) << pty.output();
  EXPECT_EQ(pty.Wait(500), -1) << "it ended without a key";
  pty.Send("x");
  const int status = pty.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A wait for input that fails every time (here poll's EINVAL: more descriptors than the lowered
// limit allows) does not spin: the terminal is given back and the program ends with a message.
TEST(InputFailureE2eTest, AWaitThatFailsEndsTheProgramWithAMessage) {
  TempDir dir;
  Pty pty(ProgramOptions(dir.path(), "xterm-256color"));
  ASSERT_TRUE(pty.ReadUntil("Korvan")) << pty.output();
  rlimit one{};
  ASSERT_EQ(prlimit(pty.pid(), RLIMIT_NOFILE, nullptr, &one), 0);
  one.rlim_cur = 1;
  if (prlimit(pty.pid(), RLIMIT_NOFILE, &one, nullptr) != 0) {
    GTEST_SKIP() << "the program's descriptor limit cannot be lowered here";
  }
  pty.Send(kLeft);  // ends the wait that began under the old limit
  const std::string message = "tintora: die Eingaben des Terminals lassen sich nicht lesen.";
  EXPECT_TRUE(pty.ReadUntil(message)) << ::testing::PrintToString(pty.output());
  const int status = pty.ReadToEnd();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  const std::string& out = pty.output();
  const size_t left = out.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos);
  EXPECT_GT(left, out.rfind("\x1b[?1049h"));
  EXPECT_GT(out.find(message), left) << "the message before the terminal was given back";
}

// A process in a background group that no shell could continue (orphaned) may not set the
// terminal's modes: the program is refused with a message before it writes to the terminal.
TEST(SetUpE2eTest, ModesThatCannotBeSetRefuseTheStart) {
  TempDir dir;
  Pty::Options options;
  options.dir = dir.path();
  options.run = [] {
    std::vector<char*> argv = {const_cast<char*>(TINTORA_BINARY), nullptr};
    std::vector<char*> envp = {const_cast<char*>("LC_ALL=C.UTF-8"),
                               const_cast<char*>("TERM=xterm-256color"), nullptr};
    int go[2];
    if (pipe(go) != 0) return 126;
    const pid_t between = fork();
    if (between == 0) {
      const pid_t program = fork();
      if (program == 0) {
        setpgid(0, 0);  // a group of its own, not the terminal's foreground
        char byte = 0;
        if (read(go[0], &byte, 1) != 1) _exit(126);  // until its parent has left the session
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
      }
      setsid();  // no parent in the session any more: the program's group is orphaned
      if (write(go[1], "x", 1) != 1) _exit(126);
      int status = 0;
      waitpid(program, &status, 0);
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    int status = 0;
    waitpid(between, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 126;
  };
  Pty pty(options);
  const int status = pty.ReadToEnd();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(pty.output(), "tintora: das Terminal lässt sich nicht einrichten.\r\n");
}

// A terminal description of the test's own, compiled with tic into a directory for TERMINFO:
// xterm-256color with the capabilities given ("rmcup=...").
class CraftedTerminfo {
 public:
  explicit CraftedTerminfo(const std::string& capabilities) {
    WriteFile(dir_ / "source",
              "tintora-crafted|crafted for a test,\n\t" + capabilities + ", use=xterm-256color,\n");
    int status = -1;
    Shell("tic -x -o " + Quote(dir_.path()) + " " + Quote(dir_ / "source") + " 2>/dev/null",
          &status);
    compiled_ = status == 0;
  }
  bool compiled() const { return compiled_; }
  std::string Env() const { return "TERMINFO=" + dir_.path(); }

 private:
  TempDir dir_;
  bool compiled_ = false;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class LongResetE2eTest : public ::testing::TestWithParam<bool> {};

// A signal's reset is written whole however long the terminal's strings are (here a 1,500-byte
// rmcup), also on a non-blocking terminal that has not read the pictures before it.
TEST_P(LongResetE2eTest, SigtermWritesTheWholeReset) {
  std::string rmcup = "\x1b[?1049l";
  std::string source = "rmcup=\\E[?1049l";
  while (rmcup.size() < 1500) {
    rmcup += "\x1b[0m";
    source += "\\E[0m";
  }
  CraftedTerminfo terminfo(source);
  if (!terminfo.compiled()) GTEST_SKIP() << "tic cannot compile a terminal description here";
  TempDir dir;
  Pty::Options options = ProgramOptions(dir.path(), "tintora-crafted", "C.UTF-8", {terminfo.Env()});
  options.non_blocking = GetParam();
  Pty pty(options);
  ASSERT_TRUE(pty.ReadUntil("Korvan")) << pty.output();
  pty.ReadFor(200);
  const size_t drawn = pty.output().size();
  if (GetParam()) DrawMuch(pty);
  pty.Kill(SIGTERM);
  const int status = pty.ReadToEnd(256, 1);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  const std::string reset = pty.output().substr(drawn);
  EXPECT_TRUE(EndsWith(reset, rmcup))
      << reset.size() << " bytes: " << ::testing::PrintToString(reset);
}

INSTANTIATE_TEST_SUITE_P(Terminals, LongResetE2eTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "NonBlockingAndFull" : "Blocking");
});

struct KillCase {
  const char* name;
  int signal;
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class StalledTerminalE2eTest : public ::testing::TestWithParam<KillCase> {};

// A terminal that takes no more output (a stalled link, a paused emulator) does not keep the
// program from ending: the reset is tried for a while, then the signal ends it. The wait is
// generous; it fails only where the program would wait for the terminal without end.
TEST_P(StalledTerminalE2eTest, AKillEndsTheProgram) {
  TempDir dir;
  Pty pty(ProgramOptions(dir.path(), "xterm-256color"));
  ASSERT_TRUE(pty.ReadUntil("Korvan")) << pty.output();
  pty.ReadFor(200);
  DrawMuch(pty);  // the terminal is full, the program waits in a write
  pty.Kill(GetParam().signal);
  const int status = pty.Wait(kWaitMs);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledTerminalE2eTest,
                         ::testing::Values(KillCase{"Term", SIGTERM}, KillCase{"Hangup", SIGHUP},
                                           KillCase{"Int", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PausedCase {
  const char* name;
  std::string before;  // typed while the terminal shows everything
  std::string paused;  // typed once its output is paused
};

void PrintTo(const PausedCase& c, std::ostream* out) { *out << c.name; }

class PausedTerminalE2eTest : public ::testing::TestWithParam<PausedCase> {};

// A kill also ends the program while it gives a paused terminal back, at its end or for a stop.
TEST_P(PausedTerminalE2eTest, AKillEndsTheProgramWhileItGivesTheTerminalBack) {
  TempDir dir;
  Pty pty(ProgramOptions(dir.path(), "xterm-256color"));
  ASSERT_TRUE(pty.ReadUntil("Korvan")) << pty.output();
  const size_t from = pty.output().size();
  pty.Send(GetParam().before);
  if (!GetParam().before.empty()) {
    ASSERT_TRUE(pty.ReadUntil("Ja", from)) << pty.output();
  }
  pty.ReadFor(200);
  if (!pty.PauseOutput(true)) GTEST_SKIP() << "the terminal cannot be opened again here";
  pty.Send(GetParam().paused);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // it now waits to give it back
  pty.Kill(SIGTERM);
  const int status = pty.Wait(kWaitMs);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

INSTANTIATE_TEST_SUITE_P(Moments, PausedTerminalE2eTest,
                         ::testing::Values(PausedCase{"End", std::string(kF4) + "\t",
                                                      "\r"},                 // "Ja", then Enter
                                           PausedCase{"Stop", "", "\x1a"}),  // Ctrl+Z
                         [](const auto& info) { return std::string(info.param.name); });

// Under TERM=xterm the program asks for palette color 15. An answer that pauses in the middle
// for longer than a second (a slow link) is still an answer: the program turns to 16 colors, and
// nothing of it or of the device attributes after it is typed into the name box, whose keys
// after them stay.
TEST(PaletteAnswerE2eTest, AnAnswerWithAGapIsNoKeys) {
  TempDir dir;
  PaneCells expected;
  {
    Tmux sixteen(ProgramCommand(kXterm.name), 80, 25, dir.path());
    ASSERT_TRUE(WaitMainWindow(sixteen)) << sixteen.Joined();
    sixteen.Send(kF2);
    ASSERT_TRUE(sixteen.WaitFor("Abbrechen")) << sixteen.Joined();
    sixteen.Send("ab");
    ASSERT_TRUE(sixteen.WaitFor("ab")) << sixteen.Joined();
    expected = sixteen.Cells();
  }
  Pty pty(ProgramOptions(dir.path(), "xterm"));
  ASSERT_TRUE(pty.ReadUntil("\x1b]4;15;?\x07")) << pty.output();
  ASSERT_TRUE(pty.ReadUntil("Korvan")) << pty.output();
  pty.ReadFor(200);
  const size_t before_dialog = pty.output().size();
  pty.Send(kF2);
  ASSERT_TRUE(pty.ReadUntil("Abbrechen", before_dialog)) << pty.output();
  pty.Send("\x1b]4;1");
  pty.ReadFor(1500);
  pty.Send(
      "5;rgb:ffff/ffff/ffff\x07\x1b[?1;2c"
      "ab");
  pty.ReadFor(1000);
  Viewer viewer;
  viewer.Show(pty.output(), "Farben speichern");
  EXPECT_TRUE(viewer.tmux().WaitUntil([&] {
    return SameScreen(expected, viewer.tmux().Cells(), 25);
  })) << SameScreen(expected, viewer.tmux().Cells(), 25).message();
}

// How the program gives the terminal back.
enum class Ending { kEnd, kStop, kSignal };

struct LeaveCase {
  const char* name;
  const char* locale;  // without UTF-8 the lines go through the line-drawing set
  Ending ending;
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

// Whether the bytes clear the screen right before they leave the alternate screen: from the
// clear on to the leaving nothing is drawn, there are only control sequences.
::testing::AssertionResult ClearedBeforeLeaving(const std::string& bytes) {
  const size_t leave = bytes.find("\x1b[?1049l");  // xterm-256color's rmcup
  if (leave == std::string::npos) {
    return ::testing::AssertionFailure() << "the alternate screen is not left";
  }
  const size_t clear = bytes.rfind("\x1b[H\x1b[2J", leave);  // its clear
  if (clear == std::string::npos) {
    return ::testing::AssertionFailure() << "no clear before the alternate screen is left";
  }
  testing::ScreenModel screen;
  screen.Feed(bytes.substr(0, clear));
  screen.ResetWrites();
  screen.Feed(bytes.substr(clear, leave - clear));
  if (screen.CellsWritten() > 0) {
    return ::testing::AssertionFailure()
           << "drawn after the clear: "
           << ::testing::PrintToString(bytes.substr(clear, leave - clear));
  }
  return ::testing::AssertionSuccess();
}

class LeaveE2eTest : public ::testing::TestWithParam<LeaveCase> {};

// Before the alternate screen is left (at the end, on Ctrl+Z, after a signal) it is cleared in
// the terminal's normal colors, so that a terminal that ignores the alternate screen (GNU screen
// by default) is left clean too.
TEST_P(LeaveE2eTest, ClearsTheScreenBeforeLeavingTheAlternateScreen) {
  const LeaveCase& c = GetParam();
  TempDir dir;
  Pty::Options options = ProgramOptions(dir.path(), "xterm-256color", c.locale);
  if (c.ending == Ending::kStop) {  // a shell with job control, which continues it after the stop
    options.command = {"/bin/bash",          "--norc",      "--noprofile", "-c",
                       "set -m; \"$0\"; fg", TINTORA_BINARY};
  }
  Pty pty(options);
  ASSERT_TRUE(pty.ReadUntil("Korvan")) << pty.output();
  pty.ReadFor(200);
  size_t from = pty.output().size();
  switch (c.ending) {
    case Ending::kEnd:
      pty.Send(kF4);
      ASSERT_TRUE(pty.ReadUntil("Nein", from)) << pty.output().substr(from);
      pty.ReadFor(100);
      from = pty.output().size();
      pty.Send("\t\r");  // Tab from "Nein" to "Ja", Enter
      break;
    case Ending::kStop: {
      pty.Send("\x1a");  // Ctrl+Z
      ASSERT_TRUE(pty.ReadUntil("Stopped", from)) << pty.output().substr(from);
      const size_t stopped = pty.output().find("Stopped", from);
      EXPECT_TRUE(ClearedBeforeLeaving(pty.output().substr(from, stopped - from)));
      ASSERT_TRUE(pty.ReadUntil("Korvan", stopped)) << pty.output().substr(stopped);
      pty.ReadFor(200);
      pty.Send(kF4);
      ASSERT_TRUE(pty.ReadUntil("Nein", stopped)) << pty.output().substr(stopped);
      pty.ReadFor(100);
      from = pty.output().size();
      pty.Send("\t\r");
      break;
    }
    case Ending::kSignal:
      pty.Kill(SIGTERM);
      break;
  }
  const int status = pty.ReadToEnd();
  if (c.ending == Ending::kSignal) {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_TRUE(ClearedBeforeLeaving(pty.output().substr(from)));
}

INSTANTIATE_TEST_SUITE_P(Endings, LeaveE2eTest,
                         ::testing::Values(LeaveCase{"EncoderEnd", "C.UTF-8", Ending::kEnd},
                                           LeaveCase{"EncoderStop", "C.UTF-8", Ending::kStop},
                                           LeaveCase{"EncoderSignal", "C.UTF-8", Ending::kSignal},
                                           LeaveCase{"LineDrawingEnd", "C", Ending::kEnd},
                                           LeaveCase{"LineDrawingStop", "C", Ending::kStop},
                                           LeaveCase{"LineDrawingSignal", "C", Ending::kSignal}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tintora::e2e
