// The input loop's delays, on a clock of the test's own: bytes written into a real pipe at given
// times, and what the loop makes of them when it looks at those times.
#include "terminal/input_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <variant>
#include <vector>

namespace tintora {
namespace {

using std::chrono::milliseconds;

struct Owner : InputLoop::Owner {
  InputLoop::Clock::time_point now{};  // the test's clock
  InputLoop::Clock::time_point Now() override { return now; }
  void ServiceSignals() override {}
  bool Accept(const Event&) override { return true; }
  void InputEnded() override { ADD_FAILURE() << "the input ended"; }
  void InputFailed() override { ADD_FAILURE() << "the input failed"; }
};

std::string Describe(const Event& event) {
  const KeyEvent* key = std::get_if<KeyEvent>(&event);
  if (key == nullptr) return "(no key)";
  std::string text = std::string(key->alt ? "Alt+" : "") + (key->ctrl ? "Ctrl+" : "");
  switch (key->key) {
    case Key::kChar:
      return text + static_cast<char>(key->ch);
    case Key::kEsc:
      return text + "Esc";
    case Key::kUp:
      return text + "Up";
    default:
      return text + "key " + std::to_string(static_cast<int>(key->key));
  }
}

struct Step {
  int ms;             // when, from the start
  const char* bytes;  // what comes then, if anything
};

struct Case {
  const char* what;
  std::vector<Step> steps;
  std::vector<std::string> events;  // what the loop gives at each step, blank-separated
};

// Writes each step's bytes into a pipe at its time and reads what the loop gives then; `asked`:
// the palette question and the device attributes request went out.
void ReadSteps(const Case& c, bool asked) {
  SCOPED_TRACE(c.what);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Owner owner;
  InputLoop loop(owner, fds[0]);
  if (asked) loop.Asked();
  std::vector<std::string> seen;
  for (const Step& step : c.steps) {
    owner.now = InputLoop::Clock::time_point{} + milliseconds(step.ms);
    const std::string bytes = step.bytes;
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::string events;
    while (const std::optional<Event> event = loop.Next(milliseconds(0))) {
      events += (events.empty() ? "" : " ") + Describe(*event);
    }
    seen.push_back(events);
  }
  EXPECT_EQ(seen, c.events);
  close(fds[0]);
  close(fds[1]);
}

TEST(InputLoopTest, ALoneEscWaitsForTheEscDelayAndASplitSequenceStaysOneKey) {
  const Case kCases[] = {
      {"a lone Esc is the Esc key once the delay has passed",
       {{0, "\x1b"}, {49, ""}, {50, ""}},
       {"", "", "Esc"}},
      {"the rest of a sequence within the delay", {{0, "\x1b["}, {49, "A"}}, {"", "Up"}},
      {"each piece starts the delay anew",
       {{0, "\x1b["}, {40, "1"}, {80, ";5"}, {120, "A"}},
       {"", "", "", "Ctrl+Up"}},
      {"a letter within the delay makes Alt+letter", {{0, "\x1b"}, {30, "x"}}, {"", "Alt+x"}},
      {"after the delay the rest is keys of its own",
       {{0, "\x1b"}, {50, ""}, {60, "[A"}},
       {"", "Esc", "[ A"}},
  };
  for (const Case& c : kCases) ReadSteps(c, false);
}

// Where the palette question and the device attributes request went out, a lone Esc may begin
// an answer and waits up to 3 s while the answers are due; once the device attributes came (as
// every terminal answers them, right after a palette answer if any), it waits the Esc delay
// only, the first Esc as every later one.
TEST(InputLoopTest, AfterTheDeviceAttributesALoneEscWaitsOnlyTheEscDelay) {
  const Case kCases[] = {
      {"no answer yet: the Esc waits for the rest of an answer",
       {{0, "\x1b"}, {50, ""}, {2999, ""}, {3000, ""}},
       {"", "", "", "Esc"}},
      {"the device attributes behind it: the Esc was a key",
       {{0, "\x1b"}, {50, ""}, {60, "\x1b[?1;2c"}},
       {"", "", "Esc"}},
      {"after the device attributes",
       {{0, "\x1b[?1;2c"}, {10, "\x1b"}, {59, ""}, {60, ""}},
       {"", "", "", "Esc"}},
      {"after both answers",
       {{0, "\x1b]4;15;rgb:ffff/ffff/ffff\x07\x1b[?62;22c"}, {10, "\x1b"}, {60, ""}},
       {"", "", "Esc"}},
  };
  for (const Case& c : kCases) ReadSteps(c, true);
}

}  // namespace
}  // namespace tintora
