// The program in a locale without UTF-8 (LANG=C): every window reads as meant, German letters
// written out (ä as "ae"), the mark of the chosen element as "(*)", and no "?" that the text
// does not have.
#include <string>
#include <vector>

#include "e2e/tmux.h"

namespace tintora::e2e {
namespace {

struct ScreenCase {
  const char* name;
  std::vector<std::string> keys;  // sent one after the other, each waited for
  const char* shown;              // a text of the screen in the UTF-8 locale, to wait for
  const char* plain;              // a text of it as the C locale shows it
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

size_t CountQuestionMarks(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += c == '?';
  return count;
}

class PlainLocaleE2eTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(PlainLocaleE2eTest, EveryCharacterHasAStandInThatReadsAsMeant) {
  const ScreenCase& c = GetParam();
  TempDir dir;
  Tmux utf8("LC_ALL=C.UTF-8 TERM=xterm-256color exec " + Quote(TINTORA_BINARY), 80, 25, dir.path());
  Tmux plain("LANG=C LC_ALL=C TERM=xterm-256color exec " + Quote(TINTORA_BINARY), 80, 25,
             dir.path());
  ASSERT_TRUE(WaitMainWindow(utf8)) << utf8.Joined();
  ASSERT_TRUE(plain.WaitFor("Datei   Hilfe")) << plain.Joined();
  for (const std::string& key : c.keys) {
    utf8.Send(key);
    plain.Send(key);
  }
  ASSERT_TRUE(utf8.WaitFor(c.shown)) << utf8.Joined();
  ASSERT_TRUE(plain.WaitFor(c.plain)) << plain.Joined();
  const std::string meant = utf8.Joined();
  EXPECT_TRUE(plain.WaitUntil([&] {
    return CountQuestionMarks(plain.Joined()) == CountQuestionMarks(meant);
  })) << "UTF-8:\n"
      << meant << "\nC:\n"
      << plain.Joined();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlainLocaleE2eTest,
    ::testing::Values(ScreenCase{"Start", {}, "Headerline", "(*) Headerline"},
                      ScreenCase{"FileMenu",
                                 {"\x1b"
                                  "d"},
                                 "Info über Tintora",
                                 "Info ueber Tintora"},
                      ScreenCase{"HelpMenu",
                                 {"\x1b"
                                  "h"},
                                 "Hilfe über Tintora",
                                 "Hilfe ueber Tintora"},
                      ScreenCase{"Info",
                                 {"\x1b"
                                  "d",
                                  "i"},
                                 "Ändern der Farbeinstellung",
                                 "Aendern der Farbeinstellung"},
                      ScreenCase{"Help", {kF1}, "geändert", "geaendert"},
                      ScreenCase{"Exit", {kF4}, "Nein", "Nein"},
                      ScreenCase{"Save", {kF2}, "Farben speichern", "Farben speichern"},
                      ScreenCase{"Load", {kCtrlF2}, "Farben laden", "Farben laden"},
                      ScreenCase{"Colors", {kLeft, kLeft, kLeft, kLeft}, "Türkis", "Tuerkis"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tintora::e2e
