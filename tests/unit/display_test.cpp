// The display keeps what the terminal shows: it sends only what differs from it, and all of the
// screen after Invalidate, the text of DrawText or a new start.
#include "terminal/display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "support/screen_model.h"
#include "support/terminals.h"

namespace tintora {
namespace {

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    ASSERT_EQ(fcntl(fds_[0], F_SETFL, O_NONBLOCK), 0);
    display_ = std::make_unique<Display>(
        fds_[1], DisplayStrings{"<enter>", "<leave>", "<on>", "<off>"}, testing::XtermSetting());
    screen_.Fill(0, 0, Screen::kCols, Screen::kRows, U'x', 3, 7);
  }
  void TearDown() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  // What the display wrote since the last call.
  std::string Sent() {
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = read(fds_[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
    return bytes;
  }
  static bool Whole(const std::string& bytes) { return bytes.find("\x1b[2J") != std::string::npos; }

  int fds_[2] = {-1, -1};
  std::unique_ptr<Display> display_;  // writes into the pipe
  Screen screen_;
};

TEST_F(DisplayTest, SendsOnlyWhatTheTerminalDoesNotShow) {
  display_->Enter("<modes>");
  EXPECT_EQ(Sent(), "");  // the start goes out with the first picture
  display_->Draw(screen_);
  const std::string first = Sent();
  EXPECT_EQ(first.rfind("<enter><modes>", 0), 0u) << first;
  EXPECT_TRUE(Whole(first));
  display_->Draw(screen_);
  EXPECT_EQ(Sent(), "");
  Screen changed = screen_;
  changed.At(10, 5).ch = U'y';
  display_->Draw(changed);
  EXPECT_EQ(Sent(), "\x1b[6;11Hy");
  // A cell that looks the same (a blank's foreground) sends nothing.
  Screen blank = changed;
  blank.At(0, 0) = Cell{U' ', 3, 7};
  display_->Draw(blank);
  ASSERT_FALSE(Sent().empty());
  blank.At(0, 0).fore = 5;
  display_->Draw(blank);
  EXPECT_EQ(Sent(), "");
}

TEST_F(DisplayTest, AfterInvalidateTextOrANewStartEverythingIsDrawn) {
  display_->Enter("");
  display_->Draw(screen_);
  Sent();
  display_->Invalidate();
  display_->Draw(screen_);
  EXPECT_TRUE(Whole(Sent()));
  display_->DrawText({"zu klein"});
  EXPECT_NE(Sent().find("zu klein"), std::string::npos);
  display_->Draw(screen_);
  EXPECT_TRUE(Whole(Sent()));
  display_->Leave("<before>");
  EXPECT_EQ(Sent(), "<before><leave>");
  display_->Enter("<modes>");
  display_->Draw(screen_);
  const std::string again = Sent();
  EXPECT_EQ(again.rfind("<enter><modes>", 0), 0u) << again;
  EXPECT_TRUE(Whole(again));
  display_->Leave("<before>");
  Sent();
  display_->Enter("<modes>");
  display_->Leave("<before>");  // nothing was drawn: the terminal was never taken
  EXPECT_EQ(Sent(), "");
}

// A new start ends the attributes (sgr0): bold is sent again after it.
TEST(DisplayAttributesTest, AreSentAgainAfterANewStart) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
  EncoderSetting setting = testing::XtermSetting(ColorMode::kNone, false);
  setting.bold_off.clear();
  Display display(fds[1], DisplayStrings{"\x1b[m", "\x1b[m", "", ""}, setting);
  Screen screen;
  screen.At(0, 0) = Cell{U'x', 15, 0};  // bold without colors, and still on after the picture
  testing::ScreenModel model;
  char buffer[4096];
  auto feed = [&] {
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
      model.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
  };
  display.Enter("");
  display.Draw(screen);
  display.Leave("");
  display.Enter("");
  display.Draw(screen);
  feed();
  EXPECT_EQ(model.At(0, 0).ch, U'x');
  EXPECT_NE(model.At(0, 0).pen.attrs & testing::kBold, 0);
  close(fds[0]);
  close(fds[1]);
}

TEST_F(DisplayTest, RowsBelowTheTerminalAreLeftOut) {
  display_->Enter("");
  display_->SetRows(Screen::kRows - 1);
  display_->Draw(screen_);
  Sent();
  Screen last_row = screen_;
  last_row.At(0, Screen::kRows - 1).ch = U'y';
  display_->Draw(last_row);
  EXPECT_EQ(Sent(), "");
}

}  // namespace
}  // namespace tintora
