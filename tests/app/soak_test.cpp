// Drives the whole program with long seeded random sequences of events and checks after every
// event that the preview, the scroll bars, the option group and the screen agree.
// TINTORA_SOAK_EVENTS sets the number of events per seed, TINTORA_SOAK_SEED one seed to replay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>
#include <sstream>

#include "app/preview.h"
#include "forms/command_button.h"
#include "support/program.h"
#include "windows/exit_window.h"

namespace tintora {
namespace {

using testing::CommandsProgram;

long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

// A random event and when it comes after the one before.
struct Timed {
  Event event;
  std::chrono::milliseconds after = ScriptedTerminal::kApart;
};

std::string Describe(const Timed& timed) {
  const Event& event = timed.event;
  std::ostringstream out;
  if (const auto* key = std::get_if<KeyEvent>(&event)) {
    out << "key " << static_cast<int>(key->key) << " ch " << static_cast<unsigned>(key->ch)
        << (key->alt ? " alt" : "") << (key->ctrl ? " ctrl" : "") << (key->shift ? " shift" : "");
  } else if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
    out << "mouse " << static_cast<int>(mouse->action) << " at " << mouse->col << "," << mouse->row
        << (timed.after < ScriptedTerminal::kApart ? " soon" : "");
  } else if (const auto* resize = std::get_if<ResizeEvent>(&event)) {
    out << "resize " << resize->cols << "x" << resize->rows;
  }
  return out.str();
}

class Soak : public testing::InTempDir {
 protected:
  // One random event. While a file dialog is active only keys of the name box are sent (letters,
  // editing keys, Enter, Esc), so that a file is only ever written into the test's directory.
  // A press comes now and then soon after the one before, on its cell: a double click.
  Timed RandomEvent(std::mt19937& random, const Form* active) {
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    if (active && active->name() == "FileDialog") {
      const KeyEvent kKeys[] = {MakeKey(Key::kEnter),     MakeKey(Key::kEsc),
                                MakeKey(Key::kBackspace), MakeKey(Key::kDelete),
                                MakeKey(Key::kLeft),      MakeKey(Key::kRight),
                                MakeKey(Key::kHome),      MakeKey(Key::kEnd)};
      if (pick(3) == 0) return {kKeys[pick(std::size(kKeys))]};
      return {MakeChar(static_cast<char32_t>(U'a' + pick(4)))};  // a few names, so loads find them
    }
    const KeyEvent kKeys[] = {
        MakeKey(Key::kLeft),  MakeKey(Key::kRight),
        MakeKey(Key::kUp),    MakeKey(Key::kDown),
        MakeKey(Key::kPgUp),  MakeKey(Key::kPgDn),
        MakeKey(Key::kHome),  MakeKey(Key::kEnd),
        MakeKey(Key::kTab),   MakeKey(Key::kTab, true),
        MakeKey(Key::kEnter), MakeKey(Key::kEsc),
        MakeChar(U' '),       MakeChar(U'd', true),
        MakeChar(U'h', true), MakeChar(U'l'),
        MakeChar(U's'),       MakeChar(U'b'),
        MakeChar(U'i'),       MakeChar(U'e'),
        MakeKey(Key::kF10),   MakeKey(Key::kF1),
        MakeKey(Key::kF2),    MakeKey(Key::kF2, false, true),
        MakeKey(Key::kF4),    MakeChar(U'c', false, true),
        MakeChar(U'ä'),
    };
    switch (pick(10)) {
      case 0:
      case 1:
      case 2:
      case 3:
        return {kKeys[pick(std::size(kKeys))]};
      case 4:
        return {ResizeEvent{60 + pick(60), 20 + pick(20)}};
      default: {
        const MouseAction kActions[] = {MouseAction::kPress, MouseAction::kPress,
                                        MouseAction::kRelease, MouseAction::kDrag,
                                        MouseAction::kMove};
        MouseEvent mouse{pick(84) - 2, pick(28) - 2, kActions[pick(5)]};
        if (mouse.action != MouseAction::kPress) return {mouse};
        const bool second = pick(8) == 0 && last_press_;
        if (second) mouse = *last_press_;
        last_press_ = mouse;
        return {mouse, second ? ScriptedTerminal::kSoon : ScriptedTerminal::kApart};
      }
    }
  }

  void CheckInvariants(CommandsProgram& p, const std::string& context) {
    MainWindow& main = p.main;
    ASSERT_TRUE(testing::PreviewAgrees(main)) << context;
    int marked = 0;
    for (int i = 0; i < kElementCount; ++i) marked += main.element_option(i).Value();
    ASSERT_EQ(marked, 1) << context;
    const Screen& screen = p.terminal.screen();
    for (int row = 0; row < Screen::kRows; ++row) {
      for (int col = 0; col < Screen::kCols; ++col) {
        const Cell& cell = screen.At(col, row);
        ASSERT_TRUE(cell.ch >= U' ' && cell.fore < 16 && cell.back < 16)
            << context << "cell " << col << "," << row;
      }
    }
  }

  void RunSeed(unsigned seed, long events) {
    last_press_.reset();
    CommandsProgram p;
    // "Ja" is never answered: the confirmation's "Ja" only hides it here.
    p.commands.ShowExit();
    Form& confirmation = p.commands.exit_window()->form();
    p.facility.Hide(confirmation);
    int yes = 0;
    confirmation.Get<CommandButton>("be_ja").on_click = [&] {
      ++yes;
      p.facility.Hide(confirmation);
    };
    std::mt19937 random(seed);
    std::deque<std::string> recent;
    long count = 0;
    std::function<void()> step = [&] {
      std::ostringstream context;
      context << "seed " << seed << " (replay: TINTORA_SOAK_SEED=" << seed << "), event " << count
              << ", last events:";
      for (const std::string& line : recent) context << "\n  " << line;
      context << "\n";
      CheckInvariants(p, context.str());
      if (::testing::Test::HasFatalFailure() || ++count > events) return;  // the script ends
      const Timed next = RandomEvent(random, p.facility.ActiveForm());
      recent.push_back(Describe(next));
      if (recent.size() > 12) recent.pop_front();
      p.terminal.Push(next.event, next.after);
      p.terminal.Then(step);
    };
    p.terminal.Then(step);
    p.Drive();
    ASSERT_FALSE(p.exit_code.has_value()) << "the program ended, seed " << seed;
    EXPECT_GE(count, events) << "seed " << seed;
  }

  std::optional<MouseEvent> last_press_;  // the press a double click repeats
};

TEST_F(Soak, RandomEventsKeepThePreviewConsistent) {
  // The program runs in a directory of its own inside the test's: a write beside it (a name with
  // "..") would change the test's directory, which nothing else touches.
  std::filesystem::create_directory("run");
  const auto outer_before = std::filesystem::last_write_time(".");
  std::filesystem::current_path("run");
  long events = EnvNumber("TINTORA_SOAK_EVENTS", 4000);
  long only = EnvNumber("TINTORA_SOAK_SEED", -1);
  if (only >= 0) {
    RunSeed(static_cast<unsigned>(only), events);
  } else {
    for (unsigned seed : {1u, 2u, 3u}) {
      RunSeed(seed, events);
      if (HasFatalFailure()) return;
    }
  }
  // Everything written stayed in the test's directory: only plain names were ever typed. The
  // events reached the file commands: something was written.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_TRUE(entry.is_regular_file()) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0);
  std::filesystem::current_path("..");
  EXPECT_EQ(std::filesystem::last_write_time("."), outer_before);
  int outer_entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename(), "run");
    ++outer_entries;
  }
  EXPECT_EQ(outer_entries, 1);
}

}  // namespace
}  // namespace tintora
