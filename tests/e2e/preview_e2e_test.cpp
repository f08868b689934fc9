// The preview on a real terminal: every element in its default colors after the start, and an
// element recolored by a click on the preview and one on a scroll bar arrow.
#include <string>
#include <vector>

#include "e2e/tmux.h"

namespace tintora::e2e {
namespace {

// At least one cell of every element, with the element's default colors; (col, row) are screen
// cells, the row one below the label's place in the window's client area.
const std::vector<CellCheck> kDefaultPreview = {
    {2, 2, U'K', 14, 4},    // bz_head
    {18, 2, U'■', 14, 4},   //   its square
    {2, 17, U'A', 10, 2},   // bz_stat
    {55, 17, U'-', 10, 2},  //   its last cell
    {1, 9, U'┌', 15, 3},    // bz_lofr1
    {10, 9, U'─', 15, 3},   // bz_lofr2
    {36, 9, U'┐', 15, 3},   //
    {1, 15, U'│', 15, 3},   // bz_lofr3
    {2, 10, U'S', 11, 3},   // bz_lote1
    {2, 16, U'U', 11, 3},   //   its seventh line
    {3, 9, U'L', 14, 3},    // bz_loti1
    {37, 9, U'┌', 15, 3},   // bz_zofr1
    {52, 9, U'─', 15, 3},   // bz_zofr2
    {44, 10, U'2', 11, 3},  // bz_zote1
    {38, 9, U'I', 14, 3},   // bz_zoti1
    {1, 3, U'┌', 15, 1},    // bz_wifr1
    {1, 8, U'└', 15, 1},    //
    {19, 3, U'┬', 15, 1},   // bz_wifr2
    {24, 3, U'─', 15, 1},   // bz_wifr3
    {37, 4, U'│', 15, 1},   // bz_wifr4
    {2, 8, U'─', 15, 1},    // bz_wifr5
    {19, 4, U'│', 15, 1},   // bz_wifr6
    {2, 4, U'P', 11, 1},    // bz_wite1
    {20, 4, U'B', 11, 1},   // bz_wite2
    {2, 3, U'S', 14, 1},    // bz_witi1
    {20, 3, U'F', 14, 1},   // bz_witi2
    {51, 3, U'─', 15, 5},   // bz_trfr1
    {38, 8, U'─', 15, 5},   // bz_trfr2
    {38, 4, U'S', 13, 5},   // bz_trte1
    {48, 7, U'█', 13, 5},   //   the Headway bar
    {52, 7, U'▒', 13, 5},   //   its shade
    {39, 3, U'M', 14, 5},   // bz_trti1
    {30, 10, U'─', 15, 7},  // bz_edfr1
    {13, 10, U'┌', 15, 7},  // bz_edfr2
    {43, 16, U'┘', 15, 7},  // bz_edfr3
    {14, 16, U'─', 15, 7},  // bz_edfr4
    {15, 11, U'A', 15, 7},  // bz_edfr5
    {14, 10, U'O', 14, 7},  // bz_edti1
    {15, 14, U'Z', 9, 7},   // bz_edte1
    {15, 13, U'Z', 14, 1},  // bz_sele
    {41, 13, U'>', 14, 1},  //   its last cell
};

class PreviewE2eTest : public ::testing::TestWithParam<TermType> {};

TEST_P(PreviewE2eTest, ShowsEveryElementInItsDefaultColors) {
  Tmux tmux(ProgramCommand(GetParam().name));
  ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
  EXPECT_TRUE(ShowsCells(tmux, kDefaultPreview, GetParam().eight_colors));
}

TEST_P(PreviewE2eTest, ClickOnAPieceThenOnAnArrowRecolorsTheWholeElement) {
  Tmux tmux(ProgramCommand(GetParam().name));
  ASSERT_TRUE(WaitMainWindow(tmux)) << tmux.Joined();
  tmux.ClickControl("bz_wifr3");  // wifr becomes current, hb_hind goes to its background 1
  ASSERT_TRUE(tmux.WaitText(40, 22, "Blau   ")) << tmux.Joined();
  tmux.ClickControl("hb_hind", -1);  // its right arrow: background 2
  ASSERT_TRUE(tmux.WaitText(40, 22, "Grün   ")) << tmux.Joined();
  EXPECT_TRUE(ShowsCells(tmux,
                         {
                             {1, 5, U'│', 15, 2},   // bz_wifr1
                             {12, 3, U'─', 15, 2},  // bz_wifr2
                             {25, 3, U'─', 15, 2},  // bz_wifr3
                             {37, 6, U'│', 15, 2},  // bz_wifr4
                             {30, 8, U'─', 15, 2},  // bz_wifr5
                             {19, 6, U'│', 15, 2},  // bz_wifr6
                             // Other elements keep their colors, among them the window's title.
                             {2, 3, U'S', 14, 1},  // bz_witi1
                             {2, 4, U'P', 11, 1},  // bz_wite1
                             {2, 2, U'K', 14, 4},  // bz_head
                         },
                         GetParam().eight_colors));
  EXPECT_EQ(TextAt(tmux.Cells(), 40, 20, 5), "Weiss");
  EXPECT_EQ(TextAt(tmux.Cells(), 58, 9, 15), "(•) WindowFrame");
}

INSTANTIATE_TEST_SUITE_P(Terms, PreviewE2eTest, ::testing::Values(kXterm, kScreen, kPcAnsi),
                         TermTypeName);

}  // namespace
}  // namespace tintora::e2e
