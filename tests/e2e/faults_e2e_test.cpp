// What a real terminal can throw at the program: a storm of resizes while keys arrive, broken
// and unknown escape sequences, a huge paste, mouse reports outside the screen. Afterwards the
// program draws its normal screen and still answers keys.
#include <cstdint>
#include <string>
#include <vector>

#include "e2e/tmux.h"

namespace tintora::e2e {
namespace {

class FaultsE2eTest : public ProgramE2eTest {
 protected:
  // The focused scroll bar hb_vord, standing on 15, follows a Left and a Right, and then the
  // whole screen is as it was right after the start.
  void ExpectAnswersAndIntact() {
    tmux_.Send(kLeft);
    EXPECT_TRUE(tmux_.WaitText(40, 20, "Gelb ", kSlowWaitMs)) << tmux_.Joined();
    tmux_.Send(kRight);
    EXPECT_TRUE(tmux_.WaitText(40, 20, "Weiss", kSlowWaitMs)) << tmux_.Joined();
    EXPECT_TRUE(tmux_.WaitUntil([&] { return SameScreen(start_screen_, tmux_.Cells(), 25); }))
        << SameScreen(start_screen_, tmux_.Cells(), 25).message();
    EXPECT_FALSE(tmux_.Dead());
  }
};

TEST_F(FaultsE2eTest, ResizeStormWhileKeysArrive) {
  struct Size {
    int cols, rows;
  };
  constexpr Size kSizes[] = {{60, 20}, {80, 25}, {100, 30}};
  for (int i = 0; i < 30; ++i) {
    tmux_.Resize(kSizes[i % 3].cols, kSizes[i % 3].rows);
    tmux_.Send(i % 2 == 0 ? kLeft : kRight);
  }
  tmux_.Resize(80, 25);
  ASSERT_TRUE(WaitMainWindow(tmux_)) << tmux_.Joined();
  // Keys that came while the terminal was too small were dropped: where hb_vord stands now is
  // open, End puts it back on 15.
  tmux_.Send(kEnd);
  ASSERT_TRUE(tmux_.WaitText(40, 20, "Weiss", kSlowWaitMs)) << tmux_.Joined();
  ExpectAnswersAndIntact();
}

TEST_F(FaultsE2eTest, UnknownAndCutEscapeSequencesAreDropped) {
  const std::vector<std::string> pieces = {"\x1b[999;999X", "\x1b[1;", "\x1bO",
                                           "\x1b[<0;5",     "\x1b[?",  "\x1b[[Z"};
  for (const std::string& piece : pieces) tmux_.Send(piece);
  // Bytes without an Esc among them: printable ones, UTF-8 lead and continuation bytes in any
  // order, C1 controls. A fixed generator, so every run sends the same.
  std::string junk;
  std::uint32_t state = 12345;
  while (junk.size() < 200) {
    state = state * 1103515245u + 12345u;
    const unsigned char byte = static_cast<unsigned char>(state >> 16);
    if (byte >= 0x20 && byte != 0x7f) junk += static_cast<char>(byte);
  }
  tmux_.Send(junk);
  ExpectAnswersAndIntact();
}

TEST_F(FaultsE2eTest, HugePasteIntoTheNameBox) {
  tmux_.Send(kF2);
  ASSERT_TRUE(tmux_.WaitFor("Farben speichern")) << tmux_.Joined();
  tmux_.Paste(std::string(10000, 'a'));
  ASSERT_TRUE(tmux_.WaitFor(std::string(40, 'a'), kSlowWaitMs)) << tmux_.Joined();
  tmux_.Send(kEsc);  // alone: Esc is told from Alt+key by the pause after it
  ASSERT_TRUE(tmux_.WaitGone("Farben speichern", kSlowWaitMs)) << tmux_.Joined();
  ExpectAnswersAndIntact();
  EXPECT_TRUE(dir_.Entries().empty());
}

TEST_F(FaultsE2eTest, MouseReportsOutsideTheScreenAreIgnored) {
  const std::vector<std::string> reports = {
      "\x1b[<0;200;100M",  "\x1b[<0;200;100m",  // SGR press and release
      "\x1b[<32;300;300M", "\x1b[<35;81;26M",   // drag and move just outside
      "\x1b[<0;0;0M",      "\x1b[<0;0;0m",      // column and row 0 (the first is 1)
      "\x1b[M \xff\xff",   "\x1b[M#\xff\xff",   // classic press and release at 222, 222
      "\x1b[M \x20\x20",   "\x1b[M#\x20\x20",   // classic at -1, -1
  };
  for (const std::string& report : reports) tmux_.Send(report);
  ExpectAnswersAndIntact();
}

}  // namespace
}  // namespace tintora::e2e
