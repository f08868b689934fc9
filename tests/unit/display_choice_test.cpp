// Which display and colors a terminal gets, from its description and the environment; and the
// descriptions as the installed terminfo entries give them.
#include "terminal/display_choice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "terminal/curses_terminfo.h"

namespace tintora {
namespace {

// An entry of the usual ANSI kind, as xterm's are, with 8 colors or more.
TerminalDescription Ansi(int colors) {
  // The description starts as one that ChooseDisplay answers with the own encoder under UTF-8. A
  // case then changes the field it is about, so a different choice can be traced to that change.
  TerminalDescription d;
  d.colors = colors;
  // 64 is 8 foregrounds times 8 backgrounds, and it stays so for 256 colors too. The cases that
  // set it to -1 expect monochrome, even with colors counted.
  d.pairs = 64;
  d.color_strings = true;
  d.erase_with_background = true;
  // These are strings with their parameters already filled in, here row 5 and column 10 counted
  // from 1. A case can therefore spoil one with a small change, such as a final "f" or padding
  // added at the end.
  d.cup = "\x1b[5;10H";
  d.cuf = "\x1b[3C";
  d.setaf_red = "\x1b[31m";
  d.setab_blue = "\x1b[44m";
  // An 8-color entry gets no bright strings here, so the case that wants them together with a
  // count of 8 has to set them itself.
  if (colors >= 16) {
    d.setaf_light_red = "\x1b[94m";
    d.setab_light_yellow = "\x1b[103m";
  }
  d.el = "\x1b[K";
  // Home followed by ED. Background erase is expected only while this ED and the plain EL above
  // are both present: with "\x1b[0K" or "\x1b[J" the display stays ANSI but loses the feature.
  d.clear = "\x1b[H\x1b[2J";
  d.smcup = "\x1b[?1049h";
  d.rmcup = "\x1b[?1049l";
  d.sgr0 = "\x1b[m";
  d.civis = "\x1b[?25l";
  d.cnorm = "\x1b[?25h";
  return d;
}

// Both flags default to false, which is what the curses rows expect, so those rows name just the
// display and the color mode.
struct Expected {
  bool ansi;
  ColorMode colors;
  bool ask_palette = false;
  bool erase_with_background = false;
};

// EXPECT rather than ASSERT, so one run reports each of the four values that is wrong. The strings
// and the utf8 flag are left to the test of the own encoder.
void ExpectChoice(const DisplayChoice& choice, const Expected& expected) {
  EXPECT_EQ(choice.ansi, expected.ansi);
  EXPECT_EQ(choice.features.colors, expected.colors);
  EXPECT_EQ(choice.ask_palette, expected.ask_palette);
  EXPECT_EQ(choice.features.erase_with_background, expected.erase_with_background);
}

TEST(DisplayChoice, FollowsTheDescriptionAndTheEnvironment) {
  using Change = std::function<void(TerminalDescription&)>;
  // Leaves the description as Ansi built it, for cases that depend on the color count and the
  // environment alone.
  const Change as_is = [](TerminalDescription&) {};
  struct Case {
    const char* name;
    int colors;
    Change change;
    TerminalEnvironment environment;
    Expected expected;
  };
  // The environment is given as terminal name, COLORTERM and codeset. The rows also fix which rule
  // wins: "truecolor" gives direct colors under UTF-8, but with ISO-8859-1 the same 8-color entry
  // stays at kEight, and with no colors in the entry it stays at kNone.
  const Case cases[] = {
      {"16 colors",
       256,
       as_is,
       {"xterm-256color", "", "UTF-8"},
       {true, ColorMode::kSixteen, false, true}},
      {"8 colors, xterm-like: asked",
       8,
       as_is,
       {"xterm", "", "UTF-8"},
       {true, ColorMode::kEight, true, true}},
      {"8 colors, rxvt: asked",
       8,
       as_is,
       {"rxvt", "", "UTF-8"},
       {true, ColorMode::kEight, true, true}},
      {"8 colors, putty: asked",
       8,
       as_is,
       {"putty", "", "UTF-8"},
       {true, ColorMode::kEight, true, true}},
      {"8 colors, screen: not asked",
       8,
       [](TerminalDescription& d) { d.erase_with_background = false; },
       {"screen", "", "UTF-8"},
       {true, ColorMode::kEight}},
      {"8 colors, the console: not asked",
       8,
       as_is,
       {"linux", "", "UTF-8"},
       {true, ColorMode::kEight, false, true}},
      {"16 colors the entry does not send as ANSI: 8",
       16,
       [](TerminalDescription& d) { d.setaf_light_red = "\x1b[1;34m"; },
       {"xterm-16color", "", "UTF-8"},
       {true, ColorMode::kEight, true, true}},
      {"16 bright strings but 8 colors counted",
       8,
       [](TerminalDescription& d) {
         // Sixteen colors need both the count and the bright strings. Here the strings are right
         // but the count is 8, while the "xterm-16color" row has the count and a wrong string;
         // both end at kEight.
         d.setaf_light_red = "\x1b[94m";
         d.setab_light_yellow = "\x1b[103m";
       },
       {"vte", "", "UTF-8"},
       {true, ColorMode::kEight, true, true}},
      {"direct colors by the entry",
       256,
       [](TerminalDescription& d) { d.direct_colors = true; },
       {"xterm-direct", "", "UTF-8"},
       {true, ColorMode::kDirect, false, true}},
      {"direct colors by COLORTERM truecolor",
       256,
       as_is,
       {"xterm-256color", "truecolor", "UTF-8"},
       {true, ColorMode::kDirect, false, true}},
      {"direct colors by COLORTERM 24bit, not asked",
       8,
       as_is,
       {"xterm", "24bit", "UTF-8"},
       {true, ColorMode::kDirect, false, true}},
      {"another COLORTERM",
       8,
       as_is,
       {"xterm", "yes", "UTF-8"},
       {true, ColorMode::kEight, true, true}},
      {"bce without the usual EL",
       256,
       [](TerminalDescription& d) { d.el = "\x1b[0K"; },
       {"xterm-256color", "", "UTF-8"},
       {true, ColorMode::kSixteen}},
      {"bce without ED in the clear",
       256,
       [](TerminalDescription& d) { d.clear = "\x1b[H\x1b[J"; },
       {"xterm-256color", "", "UTF-8"},
       {true, ColorMode::kSixteen}},
      {"not UTF-8: curses",
       256,
       as_is,
       {"xterm-256color", "", "ANSI_X3.4-1968"},
       {false, ColorMode::kSixteen}},
      {"not UTF-8, 8 colors: curses without asking",
       8,
       as_is,
       {"xterm", "truecolor", "ISO-8859-1"},
       {false, ColorMode::kEight}},
      {"no CUF: curses",
       8,
       [](TerminalDescription& d) { d.cuf.clear(); },
       {"pcansi", "", "UTF-8"},
       {false, ColorMode::kEight}},
      {"another CUP: curses",
       8,
       [](TerminalDescription& d) { d.cup = "\x1b[5;10f"; },
       {"ansi.sys", "", "UTF-8"},
       {false, ColorMode::kEight}},
      {"a padded CUP: curses",
       8,
       [](TerminalDescription& d) { d.cup += "$<5>"; },
       {"xterm", "", "UTF-8"},
       {false, ColorMode::kEight}},
      {"other color strings: curses",
       256,
       [](TerminalDescription& d) { d.setaf_red = "\x1b[38;5;1m"; },
       {"rxvt-unicode-256color", "", "UTF-8"},
       {false, ColorMode::kSixteen}},
      {"no colors: curses in monochrome",
       -1,
       [](TerminalDescription& d) {
         // Takes away every trace of color, -1 being terminfo's answer for a number the entry
         // lacks. The two rows after this one remove a single trace each and still expect
         // monochrome.
         d.pairs = -1;
         d.color_strings = false;
         d.setaf_red.clear();
         d.setab_blue.clear();
       },
       {"vt220", "truecolor", "UTF-8"},
       {false, ColorMode::kNone}},
      {"colors counted but none to set: monochrome",
       8,
       [](TerminalDescription& d) { d.color_strings = false; },
       {"xterm", "", "ISO-8859-1"},
       {false, ColorMode::kNone}},
      {"colors without pairs: monochrome",
       8,
       [](TerminalDescription& d) { d.pairs = -1; },
       {"xterm", "", "ISO-8859-1"},
       {false, ColorMode::kNone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so a change made by one row can't leak into the next.
    TerminalDescription description = Ansi(c.colors);
    c.change(description);
    ExpectChoice(ChooseDisplay(description, c.environment), c.expected);
  }
}

TEST(DisplayChoice, TheOwnEncoderSendsTheEntrysStrings) {
  // Markers stand in place of real sequences, so the expected texts show which string went where
  // and in what order.
  TerminalDescription d = Ansi(256);
  d.smcup = "<smcup>";
  d.rmcup = "<rmcup>";
  d.sgr0 = "<sgr0>";
  d.civis = "<civis>";
  d.cnorm = "<cnorm>";
  const DisplayChoice choice = ChooseDisplay(d, {"xterm-256color", "", "UTF-8"});
  // Attributes are reset after the switch to the other screen on entering, and before the switch
  // back on leaving. The caret is likewise shown again before rmcup.
  EXPECT_EQ(choice.strings.enter, "<smcup><sgr0><civis>");
  EXPECT_EQ(choice.strings.leave, "<sgr0><cnorm><rmcup>");
  EXPECT_EQ(choice.strings.caret_on, "<cnorm>");
  EXPECT_EQ(choice.strings.caret_off, "<civis>");
  EXPECT_TRUE(choice.utf8);
}

// The installed entries, read as set-up reads them, lead to the choices the terminals need.
TEST(DisplayChoice, TheInstalledEntriesAreReadAsTheyAre) {
  struct Case {
    const char* term;
    const char* codeset;
    Expected expected;
  };
  const Case cases[] = {
      {"xterm-256color", "UTF-8", {true, ColorMode::kSixteen, false, true}},
      {"xterm", "UTF-8", {true, ColorMode::kEight, true, true}},
      {"screen", "UTF-8", {true, ColorMode::kEight}},
      {"linux", "UTF-8", {true, ColorMode::kEight}},  // its clear has no ED: no bce
      {"xterm", "ANSI_X3.4-1968", {false, ColorMode::kEight}},
      {"pcansi", "UTF-8", {false, ColorMode::kEight}},
      {"vt220", "UTF-8", {false, ColorMode::kNone}},
  };
  // A first pass looks for the entries before anything is compared. GTEST_SKIP returns from the
  // test, so one missing entry skips the whole test instead of leaving it half run.
  for (const Case& c : cases) {
    const TerminfoEntry entry(c.term);
    if (!entry.found()) GTEST_SKIP() << "no terminfo entry for " << c.term << " is installed";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " in " + c.codeset);
    const TerminfoEntry entry(c.term);
    const TerminalDescription description = entry.Describe();
    // COLORTERM is passed as empty, not read from the environment, so the terminal the tests run
    // in can't turn a row into direct colors.
    ExpectChoice(ChooseDisplay(description, {c.term, "", c.codeset}), c.expected);
  }
}

}  // namespace
}  // namespace tintora
