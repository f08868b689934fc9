// Which sequences and colors a terminal gets, from its description and the environment; and the
// descriptions as the installed terminfo entries give them.
#include "terminal/display_choice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "terminal/terminfo.h"

namespace tintora {
namespace {

// An entry of the usual ANSI kind, as xterm's are, with 8 colors or more.
TerminalDescription Ansi(int colors) {
  TerminalDescription d;
  d.colors = colors;
  d.erase_with_background = true;
  // These four are the parameterized forms; %i makes row and column count from 1. The strings
  // after them are the same capabilities already worked out: cup for row 4, column 9 is 5;10, and
  // setaf for color 1 ends in 31m.
  d.cup = "\x1b[%i%p1%d;%p2%dH";
  d.cuf = "\x1b[%p1%dC";
  d.setaf = "\x1b[3%p1%dm";
  d.setab = "\x1b[4%p1%dm";
  d.cup_4_9 = "\x1b[5;10H";
  d.cuf_3 = "\x1b[3C";
  d.setaf_red = "\x1b[31m";
  d.setab_blue = "\x1b[44m";
  d.el = "\x1b[K";
  d.clear = "\x1b[H\x1b[2J";
  d.sgr0 = "\x1b[m";
  d.bold = "\x1b[1m";
  d.rev = "\x1b[7m";
  d.smso = "\x1b[7m";
  d.smacs = "\x1b(0";
  d.rmacs = "\x1b(B";
  // acsc pairs a line-drawing letter with the byte to send for it; here q and x stand for
  // themselves.
  d.acsc = "qqxx";
  d.smcup = "\x1b[?1049h";
  d.rmcup = "\x1b[?1049l";
  d.civis = "\x1b[?25l";
  d.cnorm = "\x1b[?25h";
  return d;
}

// The flags default to off, so a case lists them up to the last one that is on. The tables below
// fill the fields by position, and a new field in the middle would shift their meaning.
struct Expected {
  ColorMode colors;
  bool ask_palette = false;
  bool erase_with_background = false;
  bool bold_off = false;      // SGR 22 ends bold alone
  bool line_drawing = false;  // the line-drawing set is used
};

void ExpectChoice(const DisplayChoice& choice, const Expected& expected) {
  EXPECT_EQ(choice.setting.colors, expected.colors);
  EXPECT_EQ(choice.ask_palette, expected.ask_palette);
  EXPECT_EQ(choice.setting.erase_with_background, expected.erase_with_background);
  EXPECT_EQ(choice.setting.bold_off, expected.bold_off ? "\x1b[22m" : "");
  // The setting is asked through smacs: a non-empty string means that the line-drawing set is in
  // use, an empty one that it is not.
  EXPECT_EQ(!choice.setting.smacs.empty(), expected.line_drawing);
}

TEST(DisplayChoice, FollowsTheDescriptionAndTheEnvironment) {
  using Change = std::function<void(TerminalDescription&)>;
  const Change as_is = [](TerminalDescription&) {};
  // One missing worked-out string is enough to lose the ANSI kind, and with it SGR 22; the color
  // mode stays as it was.
  const Change not_ansi = [](TerminalDescription& d) { d.cuf_3.clear(); };
  struct Case {
    const char* name;
    int colors;
    Change change;
    TerminalEnvironment environment;
    Expected expected;
  };
  // A count of 256 gives the palette, 16 and 88 give sixteen colors, 15 and 8 give eight; direct
  // colors, by the entry or by COLORTERM, override the count. The palette is asked for in the
  // eight-color mode alone, and by the terminal's name: xterm, rxvt and putty are asked; screen,
  // linux and pcansi are not. The ANSI kind plays no part in that, as the xterm with a padded CUP
  // is still asked.
  const Case cases[] = {
      {"256 colors: the PC palette",
       256,
       as_is,
       {"xterm-256color", "", "UTF-8"},
       {ColorMode::kPalette, false, true, true}},
      {"16 colors",
       16,
       as_is,
       {"screen-16color", "", "UTF-8"},
       {ColorMode::kSixteen, false, true, true}},
      {"88 colors: 16",
       88,
       as_is,
       {"rxvt-88color", "", "UTF-8"},
       {ColorMode::kSixteen, false, true, true}},
      {"15 colors: 8", 15, as_is, {"screen", "", "UTF-8"}, {ColorMode::kEight, false, true, true}},
      {"8 colors, xterm-like: asked",
       8,
       as_is,
       {"xterm", "", "UTF-8"},
       {ColorMode::kEight, true, true, true}},
      {"8 colors, rxvt: asked",
       8,
       as_is,
       {"rxvt", "", "UTF-8"},
       {ColorMode::kEight, true, true, true}},
      {"8 colors, putty: asked",
       8,
       as_is,
       {"putty", "", "UTF-8"},
       {ColorMode::kEight, true, true, true}},
      {"8 colors, screen: not asked",
       8,
       [](TerminalDescription& d) { d.erase_with_background = false; },
       {"screen", "", "UTF-8"},
       {ColorMode::kEight, false, false, true}},
      {"8 colors, the console: not asked",
       8,
       as_is,
       {"linux", "", "UTF-8"},
       {ColorMode::kEight, false, true, true}},
      {"direct colors by the entry",
       256,
       [](TerminalDescription& d) { d.direct_colors = true; },
       {"xterm-direct", "", "UTF-8"},
       {ColorMode::kDirect, false, true, true}},
      {"direct colors by COLORTERM truecolor",
       256,
       as_is,
       {"xterm-256color", "truecolor", "UTF-8"},
       {ColorMode::kDirect, false, true, true}},
      {"direct colors by COLORTERM 24bit, not asked",
       8,
       as_is,
       {"xterm", "24bit", "UTF-8"},
       {ColorMode::kDirect, false, true, true}},
      {"another COLORTERM",
       8,
       as_is,
       {"xterm", "yes", "UTF-8"},
       {ColorMode::kEight, true, true, true}},
      {"not UTF-8: the line-drawing set",
       256,
       as_is,
       {"xterm-256color", "", "ANSI_X3.4-1968"},
       {ColorMode::kPalette, false, true, true, true}},
      {"not UTF-8, without smacs: no line-drawing set",
       8,
       [](TerminalDescription& d) { d.smacs.clear(); },
       {"xterm", "", "ISO-8859-1"},
       {ColorMode::kEight, true, true, true}},
      {"not the ANSI kind: bold ends by sgr0",
       8,
       not_ansi,
       {"pcansi", "", "UTF-8"},
       {ColorMode::kEight, false, true}},
      {"a padded CUP: not the ANSI kind",
       8,
       [](TerminalDescription& d) { d.cup_4_9 += "$<5>"; },
       {"xterm", "", "UTF-8"},
       {ColorMode::kEight, true, true}},
      {"other color strings: the entry's, not the ANSI kind",
       256,
       [](TerminalDescription& d) { d.setaf_red = "\x1b[38;5;1m"; },
       {"rxvt-unicode-256color", "", "UTF-8"},
       {ColorMode::kPalette, false, true}},
      {"no colors: monochrome",
       -1,
       [](TerminalDescription& d) {
         // Without setaf and setab no color can be set, so truecolor in COLORTERM is overruled,
         // and erasing with the background is off although the description has it. SGR 22 stays,
         // as the ANSI kind does not depend on colors.
         d.setaf.clear();
         d.setab.clear();
       },
       {"vt220", "truecolor", "UTF-8"},
       {ColorMode::kNone, false, false, true}},
      {"colors counted but none to set: monochrome",
       8,
       [](TerminalDescription& d) { d.setab.clear(); },
       {"xterm", "", "ISO-8859-1"},
       {ColorMode::kNone, false, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh description for each case keeps one case's change from reaching the next. The change
    // has to come before ChooseDisplay, which decides from the finished description.
    TerminalDescription description = Ansi(c.colors);
    c.change(description);
    ExpectChoice(ChooseDisplay(description, c.environment), c.expected);
  }
}

TEST(DisplayChoice, TheDisplaySendsTheEntrysStrings) {
  TerminalDescription d = Ansi(256);
  // Readable markers replace the real sequences, so the joined strings show which capability is
  // sent and in what order. Ansi leaves enacs empty, so it is given here.
  d.smcup = "<smcup>";
  d.rmcup = "<rmcup>";
  d.sgr0 = "<sgr0>";
  d.civis = "<civis>";
  d.cnorm = "<cnorm>";
  d.enacs = "<enacs>";
  for (const char* codeset : {"UTF-8", "ANSI_X3.4-1968"}) {
    SCOPED_TRACE(codeset);
    const bool utf8 = std::string(codeset) == "UTF-8";
    const DisplayChoice choice = ChooseDisplay(d, {"xterm-256color", "", codeset});
    // The line-drawing set is enabled where it is used.
    EXPECT_EQ(choice.strings.enter, utf8 ? "<smcup><sgr0><civis>" : "<smcup><enacs><sgr0><civis>");
    // Leaving mirrors entering: smcup goes out first and rmcup last, with the attributes ended and
    // the caret back before it.
    EXPECT_EQ(choice.strings.leave, "<sgr0><cnorm><rmcup>");
    EXPECT_EQ(choice.strings.caret_on, "<cnorm>");
    EXPECT_EQ(choice.strings.caret_off, "<civis>");
    EXPECT_EQ(choice.setting.utf8, utf8);
    EXPECT_EQ(choice.setting.sgr0, "<sgr0>");
  }
  d.rev.clear();  // reverse video by standout where the entry has no rev
  // Ansi gives rev and smso the same bytes, so with rev cleared this string can only come from
  // smso.
  EXPECT_EQ(ChooseDisplay(d, {"vt52ish", "", "UTF-8"}).setting.reverse, "\x1b[7m");
}

// The installed entries, read as set-up reads them, lead to the choices the terminals need.
TEST(DisplayChoice, TheInstalledEntriesAreReadAsTheyAre) {
  struct Case {
    const char* term;
    const char* codeset;
    Expected expected;
  };
  // Changing the codeset changes line drawing alone: xterm has eight colors and is asked in both.
  // The screen and tmux entries differ from xterm's in not erasing with the background.
  const Case cases[] = {
      {"xterm-256color", "UTF-8", {ColorMode::kPalette, false, true, true}},
      {"xterm-256color", "ANSI_X3.4-1968", {ColorMode::kPalette, false, true, true, true}},
      {"xterm", "UTF-8", {ColorMode::kEight, true, true, true}},
      {"screen", "UTF-8", {ColorMode::kEight, false, false, true}},
      {"tmux-256color", "UTF-8", {ColorMode::kPalette, false, false, true}},
      {"rxvt-unicode-256color", "UTF-8", {ColorMode::kPalette, false, true}},
      {"linux", "UTF-8", {ColorMode::kEight, false, true, true}},
      {"xterm", "ANSI_X3.4-1968", {ColorMode::kEight, true, true, true, true}},
      {"pcansi", "UTF-8", {ColorMode::kEight}},
      {"pcansi", "ISO-8859-1", {ColorMode::kEight, false, false, false, true}},
      {"vt100", "ANSI_X3.4-1968", {ColorMode::kNone, false, false, false, true}},
      {"vt220", "UTF-8", {ColorMode::kNone}},
      // In ncurses-term: skipped where that is not installed.
      {"xterm-16color", "UTF-8", {ColorMode::kSixteen, false, true, true}},
      {"screen-16color", "UTF-8", {ColorMode::kSixteen, false, false, true}},
      {"putty", "UTF-8", {ColorMode::kEight, true, true, true}},
  };
  // The whole list is checked before the first comparison, since GTEST_SKIP returns from the test:
  // one absent entry skips all of it instead of leaving it half done.
  for (const Case& c : cases) {
    const TerminfoEntry entry(c.term);
    if (!entry.found()) GTEST_SKIP() << "no terminfo entry for " << c.term << " is installed";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " in " + c.codeset);
    const TerminfoEntry entry(c.term);
    const TerminalDescription description = entry.Describe();
    // COLORTERM is passed as empty, so the result does not depend on the environment the tests run
    // in.
    ExpectChoice(ChooseDisplay(description, {c.term, "", c.codeset}), c.expected);
  }
}

// An entry read after another stays readable when the first is freed: each frees its own.
TEST(TerminfoEntryTest, FreesItsOwnEntryOnly) {
  // A unique_ptr lets the first entry go before the second; plain locals would be destroyed in the
  // opposite order. The 8 expected below also tells the two apart, because xterm-256color has 256
  // colors.
  auto first = std::make_unique<TerminfoEntry>("xterm-256color");
  const TerminfoEntry second("xterm");
  if (!first->found() || !second.found()) GTEST_SKIP() << "no entry for xterm is installed";
  first.reset();
  EXPECT_EQ(second.Describe().colors, 8);
}

}  // namespace
}  // namespace tintora
