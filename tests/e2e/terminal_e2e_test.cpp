// The real binary on a real terminal: drawing in color, mouse and keys, small terminals, palette
// queries, the PC palette, the refusal to run without a terminal that can show it, and the
// program file copied on its own.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/utf8.h"
#include "e2e/tmux.h"
#include "support/screen_model.h"
#include "terminal/terminfo.h"

namespace tintora::e2e {
namespace {

class TerminalE2eTest : public ::testing::TestWithParam<TermType> {
 protected:
  bool eight() const { return GetParam().eight_colors; }
  std::string command() const { return ProgramCommand(GetParam().name); }
};

TEST_P(TerminalE2eTest, DrawsTheMainWindowInItsColors) {
  Tmux tmux(command());
  ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
  EXPECT_TRUE(ShowsCells(tmux,
                         {
                             {2, 2, U'K', 14, 4},    // bz_head
                             {0, 0, U' ', 7, 1},     // the menu bar
                             {3, 0, U'a', 7, 1},     // "Datei"
                             {14, 0, U'e', 7, 1},    // "Hilfe"
                             {57, 2, U'┌', 0, 7},    // ra_elem
                             {58, 2, U'E', 0, 7},    // its caption
                             {58, 4, U'(', 15, 7},   // op_head, chosen
                             {59, 4, U'•', 15, 7},   //
                             {40, 20, U'W', 11, 7},  // bz_vcol
                             {2, 20, U'V', 9, 7},    // bz_vord
                             {0, 2, U' ', 3, 7},     // the window's background
                             {57, 23, U'└', 0, 7},   // the frame's bottom line
                         },
                         eight()));
  const PaneCells cells = tmux.Cells();
  EXPECT_EQ(TextAt(cells, 58, 2, 8), "Elemente");
  EXPECT_EQ(TextAt(cells, 40, 20, 5), "Weiss");
  EXPECT_EQ(TextAt(cells, 40, 22, 7), "Schwarz");
  EXPECT_EQ(TextAt(cells, 1, 0, 14), " Datei   Hilfe");
}

TEST_P(TerminalE2eTest, ClickOnAnOptionButtonChoosesItsElement) {
  Tmux tmux(command());
  ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
  tmux.ClickControl("op_wifr", -2);  // beside its caption: the pointer stays on that cell
  ASSERT_TRUE(tmux.WaitText(40, 22, "Blau   ")) << tmux.Joined();
  const PaneCells cells = tmux.Cells();
  EXPECT_EQ(TextAt(cells, 58, 9, 15), "(•) WindowFrame");
  EXPECT_EQ(TextAt(cells, 58, 4, 14), "( ) Headerline");
  EXPECT_EQ(TextAt(cells, 40, 20, 5), "Weiss");             // hb_vord stood at 15 already
  EXPECT_TRUE(CellIs(cells, 24, 3, U'─', 15, 1, eight()));  // bz_wifr3 in wifr's colors
}

TEST_P(TerminalE2eTest, ArrowKeysMoveTheFocusedScrollBar) {
  Tmux tmux(command());
  ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
  for (int i = 0; i < 3; ++i) tmux.Send("\x1b[D");
  ASSERT_TRUE(tmux.WaitText(40, 20, "Hellrot")) << tmux.Joined();
  const PaneCells cells = tmux.Cells();
  EXPECT_EQ(TextAt(cells, 21 + 12, 20, 1), "█");  // the thumb stands on 12
  EXPECT_EQ(TextAt(cells, 21 + 15, 20, 1), "▒");
  // No element is current yet: the preview keeps its colors.
  EXPECT_TRUE(CellIs(cells, 2, 2, U'K', 14, 4, eight()));
  EXPECT_EQ(TextAt(cells, 40, 22, 7), "Schwarz");
}

TEST_P(TerminalE2eTest, TooSmallTerminalShowsAMessageUntilItGrows) {
  Tmux tmux(command());
  ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
  const PaneCells before = tmux.Cells();
  tmux.Resize(60, 20);
  const std::string message =
      "Tintora braucht ein Terminal von mindestens 80 x 24 Zeichen (jetzt 60 x 20).";
  ASSERT_TRUE(tmux.WaitUntil([&] { return tmux.Joined() == message; })) << tmux.Joined();
  tmux.Resize(80, 25);
  ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
  EXPECT_TRUE(tmux.WaitUntil([&] { return SameScreen(before, tmux.Cells(), 25); }))
      << SameScreen(before, tmux.Cells(), 25).message();
}

TEST_P(TerminalE2eTest, TwentyFourRowsShowAllButTheLastRow) {
  Tmux full(command(), 80, 25);
  Tmux short_one(command(), 80, 24);
  ASSERT_TRUE(WaitMainWindow(full)) << full.Joined();
  ASSERT_TRUE(WaitMainWindow(short_one)) << short_one.Joined();
  EXPECT_TRUE(short_one.WaitUntil([&] { return SameScreen(full.Cells(), short_one.Cells(), 24); }))
      << SameScreen(full.Cells(), short_one.Cells(), 24).message();
  const PaneCells cells = short_one.Cells();
  EXPECT_EQ(cells.size(), 24u);
  EXPECT_EQ(TextAt(cells, 57, 23, 22), "└────────────────────┘");
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalE2eTest, ::testing::Values(kXterm, kScreen), TermTypeName);

// Exactly one line, of the program's own.
::testing::AssertionResult OneErrorLine(const std::string& text) {
  const size_t end = text.find('\n');
  if (text.rfind("tintora: ", 0) != 0 || end == std::string::npos || end + 1 != text.size() ||
      text.find("Terminal") == std::string::npos) {
    return ::testing::AssertionFailure() << "standard error is \"" << text << "\"";
  }
  return ::testing::AssertionSuccess();
}

TEST(NoTerminalE2eTest, OutputThatIsNoTerminalGivesOneLineAndStatusOne) {
  TempDir dir;
  const std::string status =
      Shell("cd " + Quote(dir.path()) + " && LC_ALL=C.UTF-8 TERM=xterm-256color " +
            Quote(TINTORA_BINARY) + " > out 2> err < /dev/null; echo $?");
  EXPECT_EQ(status, "1\n");
  bool found = false;
  EXPECT_EQ(ReadFile(dir / "out", &found), "");
  EXPECT_TRUE(found);
  EXPECT_TRUE(OneErrorLine(ReadFile(dir / "err")));
}

struct RefusedCase {
  const char* name;
  const char* run;  // how the shell in the pane starts the program ("$T" is its path)
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedTerminalE2eTest : public ::testing::TestWithParam<RefusedCase> {};

// Started from a shell on a real terminal that the program cannot or must not use, it writes
// one line to standard error, nothing to standard output, and leaves the terminal as it was.
TEST_P(RefusedTerminalE2eTest, EndsWithStatusOneAndLeavesTheTerminalAlone) {
  ShellPane pane("T=" + Quote(TINTORA_BINARY) + "; export LC_ALL=C.UTF-8; " + GetParam().run);
  ASSERT_TRUE(pane.tmux.WaitFor("rc=")) << pane.tmux.Joined();
  EXPECT_EQ(pane.tmux.Joined(), "rc=1");  // nothing else reached the terminal
  EXPECT_EQ(pane.tmux.Modes(), "0 0 0 1");
  EXPECT_TRUE(OneErrorLine(ReadFile(pane.dir / "err")));
  EXPECT_EQ(ReadFile(pane.dir / "out"), "");
  EXPECT_TRUE(pane.TerminalBack());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTerminalE2eTest,
    ::testing::Values(RefusedCase{"OutputToFile", "TERM=xterm-256color \"$T\" > out 2> err"},
                      RefusedCase{"TermDumb", "TERM=dumb \"$T\" 2> err"},
                      RefusedCase{"TermUnset", "unset TERM; \"$T\" 2> err"},
                      RefusedCase{"TermUnknown", "TERM=no-such-terminal \"$T\" 2> err"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tintora::e2e

namespace tintora::e2e {
namespace {

// The program's output from its first byte on, through tmux's pipe-pane: the pane waits for a
// line before it starts the program.
class RecordedE2eTest : public ::testing::Test {
 protected:
  void Start(const std::string& env) {
    tmux_ = std::make_unique<Tmux>(
        "read go; LC_ALL=C.UTF-8 " + env + " exec " + Quote(TINTORA_BINARY), 80, 25, dir_.path());
    tmux_->Run("pipe-pane -t t -o " + Quote("cat > " + Quote(dir_ / "output")));
    tmux_->Send("\r");
    ASSERT_TRUE(WaitMainWindow(*tmux_)) << tmux_->Joined();
  }
  std::string Output() { return ReadFile(dir_ / "output"); }
  void ExpectNoRepeatNeeded();

  TempDir dir_;
  std::unique_ptr<Tmux> tmux_;
};

// TERM=xterm says 8 colors. The program asks the terminal for its palette color 15 and, once the
// answer comes, draws in 16 colors, exactly as on a terminal described with 16; the answer is
// never taken as keys.
TEST_F(RecordedE2eTest, AnAnsweredPaletteQueryGivesSixteenColors) {
  Start("TERM=xterm");
  ASSERT_TRUE(tmux_->WaitUntil([&] {
    return Output().find("\x1b]4;15;?\x07") != std::string::npos;
  })) << "no palette query";
  EXPECT_TRUE(CellIs(tmux_->Cells(), 58, 4, U'(', 15, 7, true));  // bright as bold so far
  Tmux sixteen(ProgramCommand(kXterm.name));
  ASSERT_TRUE(WaitMainWindow(sixteen)) << sixteen.Joined();
  tmux_->Send("\x1b]4;15;rgb:ffff/ffff/ffff\x1b\\");  // as xterm answers
  EXPECT_TRUE(tmux_->WaitUntil([&] { return SameScreen(sixteen.Cells(), tmux_->Cells(), 25); }))
      << SameScreen(sixteen.Cells(), tmux_->Cells(), 25).message();
  tmux_->Send(kLeft);  // and the program answers keys as before
  EXPECT_TRUE(tmux_->WaitText(40, 20, "Gelb ")) << tmux_->Joined();
}

// Under TERM=xterm in tmux, which answers the device attributes asked after the palette question
// but not the question itself, the first Esc closes the menu as a later one does: once the device
// attributes came, no Esc waits for a palette answer. An Esc held for an answer closes it only
// after 3 s, never sooner; so the menu must be closed within 2.5 s, fifty times the Esc delay
// (50 ms): this tells the two ways apart, leaves room for a loaded machine and measures no speed.
TEST_F(RecordedE2eTest, WithoutAPaletteAnswerTheFirstEscIsAnEsc) {
  Start("TERM=xterm");
  ASSERT_TRUE(tmux_->WaitUntil([&] {
    return Output().find("\x1b]4;15;?\x07\x1b[c") != std::string::npos;
  })) << "no palette question, or no device attributes request after it";
  for (const char* which : {"the first Esc", "a later Esc"}) {
    tmux_->Send(
        "\x1b"
        "d");
    ASSERT_TRUE(tmux_->WaitFor("Farben benutzen")) << tmux_->Joined();
    tmux_->Send(kEsc);
    EXPECT_TRUE(tmux_->WaitGone("Farben benutzen", 2500)) << which << "\n" << tmux_->Joined();
  }
}

// Terminals that are not of the xterm kind, or that are described with 16 colors, are not asked.
TEST_F(RecordedE2eTest, OtherTerminalsAreNotAsked) {
  for (const char* term : {"linux", "screen", "xterm-256color", "vt220"}) {
    SCOPED_TRACE(term);
    Start(std::string("TERM=") + term);
    EXPECT_EQ(Output().find("\x1b]"), std::string::npos);
    tmux_.reset();
  }
}

// The rows of a capture as text, each without its trailing blanks.
std::vector<std::string> RowTexts(const PaneCells& cells) {
  std::vector<std::string> rows;
  for (const std::vector<PaneCell>& cells_of_row : cells) {
    std::string text;
    for (const PaneCell& cell : cells_of_row) text += U32ToUtf8(cell.ch);
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

// xterm-256color promises REP, which some terminals answering to that name lack (urxvt): what
// the program sends gives tmux's screen also in a terminal without REP, from the first frame on
// through moves of a bar, elements chosen and a menu opened and closed; in a UTF-8 locale and in
// the C locale, with the line-drawing set.
TEST_F(RecordedE2eTest, WhatItSendsNeedsNoRepeat) {
  for (const char* locale : {"LC_ALL=C.UTF-8", "LANG=C LC_ALL=C"}) {
    SCOPED_TRACE(locale);
    Start(std::string(locale) + " TERM=xterm-256color");
    ExpectNoRepeatNeeded();
    tmux_.reset();
  }
}

void RecordedE2eTest::ExpectNoRepeatNeeded() {
  for (const char* keys : {kLeft, kLeft, "\x1b[Z", "\x1b[B", "\x1b[B",
                           "\x1b"
                           "d",
                           kEsc}) {
    const PaneCells before = tmux_->Cells();
    tmux_->Send(keys);
    ASSERT_TRUE(tmux_->WaitUntil([&] { return !SameScreen(before, tmux_->Cells(), 25); }))
        << keys << " changed nothing";
    std::vector<std::string> rows;
    ASSERT_TRUE(tmux_->WaitUntil([&] {
      testing::ScreenModel model(80, 25, {.repeat = false});
      model.Feed(Output());
      rows.clear();
      for (int row = 0; row < 25; ++row) {
        std::string text = model.RowUtf8(row);
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
      }
      return rows == RowTexts(tmux_->Cells());
    })) << "without REP:\n"
        << ::testing::PrintToString(rows) << "\ntmux:\n"
        << tmux_->Joined();
  }
}

// Whether the output sets a color of the terminal's own 16 anywhere (SGR 30-37, 40-47, 90-97,
// 100-107), rather than one of the 256-color palette's or a direct one.
bool SetsOwnColors(const std::string& output) {
  static const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), sgr);
       it != std::sregex_iterator(); ++it) {
    std::vector<int> numbers;
    std::istringstream parameters((*it)[1].str());
    for (std::string number; std::getline(parameters, number, ';');) {
      numbers.push_back(number.empty() ? 0 : std::stoi(number));
    }
    for (size_t i = 0; i < numbers.size(); ++i) {
      const int n = numbers[i];
      if ((n == 38 || n == 48) && i + 1 < numbers.size()) {
        i += numbers[i + 1] == 5 ? 2 : 4;  // 5;index or 2;r;g;b
      } else if ((n >= 30 && n <= 37) || (n >= 40 && n <= 47) || (n >= 90 && n <= 97) ||
                 (n >= 100 && n <= 107)) {
        return true;
      }
    }
  }
  return false;
}

// Where the terminal takes direct colors or has 256, the PC text-mode palette is drawn, so that
// light gray is #AAAAAA (on 256 colors #A8A8A8), brown #AA5500 (#AF5F00), whatever the
// terminal's own 16 colors are.
TEST_F(RecordedE2eTest, ThePcPaletteIsDrawnWhereTheTerminalCan) {
  struct Case {
    const char* env;
    std::vector<const char*> shown;  // the window's background (7), "D" of "Datei" (14), the
                                     // header line (4)
  };
  const Case cases[] = {
      {"COLORTERM=truecolor TERM=xterm-256color",
       {"48;2;170;170;170", "38;2;255;255;85", "48;2;170;0;0"}},
      {"COLORTERM=24bit TERM=xterm", {"48;2;170;170;170", "38;2;255;255;85", "48;2;170;0;0"}},
      {"TERM=xterm-256color", {"48;5;248", "38;5;227", "48;5;124"}},
      {"TERM=tmux-256color", {"48;5;248", "38;5;227", "48;5;124"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    Start(c.env);
    const std::string shown = tmux_->Run("capture-pane -p -e -t t");
    for (const char* color : c.shown) EXPECT_NE(shown.find(color), std::string::npos) << color;
    EXPECT_FALSE(SetsOwnColors(Output()));
    tmux_->Send(kLeft);
    EXPECT_TRUE(tmux_->WaitText(40, 20, "Gelb ")) << tmux_->Joined();
    tmux_.reset();
  }
}

}  // namespace
}  // namespace tintora::e2e

namespace tintora::e2e {
namespace {

namespace fs = std::filesystem;

// Every terminal type users have, in the three kinds of locale: the main window drawn whole, in
// its colors (or, without colors, with reverse video and bold), its lines as lines, German
// letters as the locale has them, and the caret hidden or waiting on a blank cell.
enum class Colors { kSixteen, kEight, kNone };  // 256 colors show the PC colors too
struct TermCase {
  const char* term;
  Colors colors;
  // tmux can show its line-drawing set; pcansi's is CP437's bytes, which tmux drops, so that
  // where it is used the cells after them move.
  bool line_drawing_shown = true;
};
enum class LocaleKind { kUtf8, kLatin1, kC };

void PrintTo(const TermCase& c, std::ostream* out) { *out << c.term; }

constexpr TermCase kTerms[] = {
    {"xterm", Colors::kEight},
    {"xterm-16color", Colors::kSixteen},
    {"xterm-256color", Colors::kSixteen},
    {"screen", Colors::kEight},
    {"screen-16color", Colors::kSixteen},
    {"tmux-256color", Colors::kSixteen},
    {"rxvt-unicode-256color", Colors::kSixteen},
    {"putty", Colors::kEight},
    {"linux", Colors::kEight},
    {"pcansi", Colors::kEight, false},
    {"vt100", Colors::kNone},
    {"vt220", Colors::kNone},
};

// The environment of a locale of the kind, or "" where the machine cannot make it: the Latin-1
// one is made by localedef into a folder of the test's own (its sources are Debian's locales).
std::string LocaleEnvironment(LocaleKind kind) {
  switch (kind) {
    case LocaleKind::kUtf8:
      return "LC_ALL=C.UTF-8";
    case LocaleKind::kC:
      return "LANG=C LC_ALL=C";
    case LocaleKind::kLatin1:
      break;
  }
  static const TempDir folder;
  static const bool made =
      Shell("localedef -i de_DE -f ISO-8859-1 " + Quote(folder / "de_DE.ISO-8859-1") +
            " >/dev/null 2>&1 && echo made") == "made\n";
  return made ? "LOCPATH=" + Quote(folder.path()) + " LC_ALL=de_DE.ISO-8859-1" : "";
}

class EveryTerminalE2eTest : public ::testing::TestWithParam<std::tuple<TermCase, LocaleKind>> {};

TEST_P(EveryTerminalE2eTest, DrawsTheMainWindowAsTheTerminalAndLocaleShowIt) {
  const auto& [t, locale] = GetParam();
  if (!TerminfoEntry(t.term).found()) {
    GTEST_SKIP() << "no terminfo entry for " << t.term << " (Debian's ncurses-term has it)";
  }
  const std::string environment = LocaleEnvironment(locale);
  if (environment.empty()) GTEST_SKIP() << "localedef cannot make de_DE.ISO-8859-1 here";
  TempDir dir;
  Tmux tmux("read go; " + environment + " TERM=" + t.term + " exec " + Quote(TINTORA_BINARY), 80,
            25, dir.path());
  tmux.Run("pipe-pane -t t -o " + Quote("cat > " + Quote(dir / "output")));
  tmux.Send("\r");
  ASSERT_TRUE(tmux.WaitFor("Datei   Hilfe")) << tmux.Joined();
  // The mark of the chosen element is no letter of Latin-1.
  ASSERT_TRUE(tmux.WaitFor(locale == LocaleKind::kUtf8 ? "(•) Headerline" : "(*) Headerline"))
      << tmux.Joined();
  const PaneCells cells = tmux.Cells();
  const bool in_place = locale == LocaleKind::kUtf8 || t.line_drawing_shown;
  if (t.colors == Colors::kNone) {
    // The header line (bright on red) bold; the element buttons (on light gray) in reverse.
    const PaneCell* header = 2 < cells.size() && 2 < cells[2].size() ? &cells[2][2] : nullptr;
    const PaneCell* button = 4 < cells.size() && 58 < cells[4].size() ? &cells[4][58] : nullptr;
    ASSERT_TRUE(header && button) << tmux.Joined();
    EXPECT_TRUE(header->ch == U'K' && header->bold && !header->reverse) << tmux.Joined();
    EXPECT_TRUE(button->ch == U'(' && button->reverse && !button->bold) << tmux.Joined();
  } else {
    const bool eight = t.colors == Colors::kEight;
    EXPECT_TRUE(CellIs(cells, 2, 2, U'K', 14, 4, eight));
    if (in_place) {
      EXPECT_TRUE(CellIs(cells, 58, 4, U'(', 15, 7, eight));
      EXPECT_TRUE(CellIs(cells, 40, 20, U'W', 11, 7, eight));
    }
  }
  if (in_place) {
    EXPECT_EQ(TextAt(cells, 57, 23, 22), "└────────────────────┘") << tmux.Joined();
    EXPECT_EQ(TextAt(cells, 57, 2, 10), "┌Elemente─") << tmux.Joined();
  }
  // The caret: hidden, or where the terminal cannot hide it, on a blank cell.
  const std::string caret = tmux.Run("display -p -t t '#{cursor_flag} #{cursor_x} #{cursor_y}'");
  int shown = 0, col = 0, row = 0;
  ASSERT_EQ(std::sscanf(caret.c_str(), "%d %d %d", &shown, &col, &row), 3) << caret;
  if (shown && in_place) {
    EXPECT_EQ(TextAt(cells, col, row, 1), " ") << "the caret at " << col << "," << row;
  }
  // Four colors back from white: "Türkis", as the locale writes it.
  for (int i = 0; i < 4; ++i) tmux.Send(kLeft);
  switch (locale) {
    case LocaleKind::kUtf8:
      EXPECT_TRUE(tmux.WaitText(40, 20, "Türkis")) << tmux.Joined();
      break;
    case LocaleKind::kC:
      EXPECT_TRUE(in_place ? tmux.WaitText(40, 20, "Tuerkis") : tmux.WaitFor("Tuerkis"))
          << tmux.Joined();
      break;
    case LocaleKind::kLatin1:  // one byte, which tmux (UTF-8 only) cannot show
      EXPECT_TRUE(tmux.WaitUntil([&] {
        return ReadFile(dir / "output").find("T\xfcrkis") != std::string::npos;
      })) << tmux.Joined();
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Terms, EveryTerminalE2eTest,
                         ::testing::Combine(::testing::ValuesIn(kTerms),
                                            ::testing::Values(LocaleKind::kUtf8,
                                                              LocaleKind::kLatin1, LocaleKind::kC)),
                         [](const auto& info) {
                           std::string name = std::get<0>(info.param).term;
                           for (char& c : name)
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           const LocaleKind locale = std::get<1>(info.param);
                           return name + (locale == LocaleKind::kUtf8     ? "_Utf8"
                                          : locale == LocaleKind::kLatin1 ? "_Latin1"
                                                                          : "_C");
                         });

// The program file copied on its own to a folder of its own, as users copy programs: it needs
// nothing beside it, on a terminal of another kind than the usual ANSI one and in the C locale.
TEST(CopiedProgramE2eTest, RunsOnAnyTerminalInAnyLocale) {
  TempDir dir;
  const fs::path program = fs::path(dir.path()) / "bin" / "tintora";
  fs::create_directory(program.parent_path());
  fs::copy_file(TINTORA_BINARY, program);
  for (const char* start : {"LC_ALL=C.UTF-8 TERM=vt220", "LANG=C LC_ALL=C TERM=vt220",
                            "LANG=C LC_ALL=C TERM=xterm-256color"}) {
    SCOPED_TRACE(start);
    Tmux tmux(std::string(start) + " exec " + Quote(program), 80, 25, dir.path());
    EXPECT_TRUE(tmux.WaitFor("Datei   Hilfe")) << tmux.Joined();
    EXPECT_TRUE(tmux.WaitFor("Headerline")) << tmux.Joined();
  }
}

}  // namespace
}  // namespace tintora::e2e
