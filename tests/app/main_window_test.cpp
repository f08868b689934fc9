// The main window as loaded, and element selection and color editing driven by events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/preview.h"
#include "support/golden.h"
#include "support/harness.h"

namespace tintora {
namespace {

using testing::Program;

// Screen row of a control's client row in the main window (the menu bar takes row 0).
constexpr int kClientTop = 1;

const char* const kScreenAfterLoad[25] = {
    "  Datei   Hilfe                                                                 ",
    "                                                                                ",
    "  Korvan 1.0g4/SW ■ 2:9876/5432@fidonet ■ Task: 1        ┌Elemente────────────┐ ",
    " ┌Settings─────────┬Flow─────────────┬ MailSession ───── │                    │ ",
    " │Port : nFos COM 2│BBS:  16 FEV:   2│Sysop:    Tormelia │(•) Headerline      │ ",
    " │Speed:      38400│Out:  27 In:   80│System:   Wenzo Ma │( ) Statusline      │ ",
    " │Event: @ nU,02:00│   57,4M    31,4M│Using:    Korvan 1 │( ) LogfileFrame    │ ",
    " │Flags:       BCOP│Cost:        9,89│Headway:  ████▒▒▒▒ │( ) LogfileText     │ ",
    " └─────────────────┴─────────────────┴────────────────── │( ) LogfileTitle    │ ",
    " ┌─Log──────────────────────────────┐┌In-Sessions─────── │( ) WindowFrame     │ ",
    " │Serial: RIN┌Outbound-Manager─────────────┐21 Tuvol Rik │( ) WindowText      │ ",
    " │Serial: ATA│ Alt-G Help    <┘ Read       │47 Beldorf H │( ) WindowTitle     │ ",
    " │Serial: CON│                             │58 Wenzo Mai │( ) ZoomWindowFrame │ ",
    " │Aka: 2:9876│ Zone 2                <DIR> │51 Pindrel B │( ) ZoomWindowText  │ ",
    " │Site  Wenzo│ Zone 8                <DIR> │56 Unpublish │( ) ZoomwindowTitle │ ",
    " │Sysop Torme│ Zone 213              <DIR> │11 Gast      │( ) TransWindowFrame│ ",
    " │Using Korva└─────────────────────────────┘51 /// TUVOL │( ) TransWindowText │ ",
    "  AltP-Poll AltC-Call AltR-Request AltS-Send-Files AltH- │( ) TransWindowTitle│ ",
    "                                                         │( ) EditWindowFrame │ ",
    "                                                         │( ) EditWindowText  │ ",
    "  Vordergrundfarbe  ◄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█►  Weiss            │( ) EditWindowTitle │ ",
    "                                                         │( ) SelectedItem    │ ",
    "  Hintergrundfarbe  ◄█▒▒▒▒▒▒▒►          Schwarz          │                    │ ",
    "                                                         └────────────────────┘ ",
    "                                                                                ",
};

// The colors of the screen after load, a letter a cell (see Screen::ColorDump).
const std::string kColorsAfterLoad = testing::Lines({
    "a=7/1 b=14/1 c=3/7 d=14/4 e=0/7 f=15/1 g=14/5 h=15/5 i=11/1 j=13/5 k=15/7 l=15/3 m=14/3 "
    "n=11/3 o=14/7 p=9/7 q=10/2 r=1/7 s=11/7 t=0/3",
    "aabaaaaaaabaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
    "cdddddddddddddddddddddddddddddddddddddddddddddddddddddddceeeeeeeeeeeeeeeeeeeeeec",
    "cfbbbbbbbbffffffffffbbbbffffffffffffffggggggggggggghhhhhceeeeeeeeeeeeeeeeeeeeeec",
    "cfiiiiiiiiiiiiiiiiifiiiiiiiiiiiiiiiiifjjjjjjjjjjjjjjjjjjcekkkkkkkkkkkkkkkkkkkkec",
    "cfiiiiiiiiiiiiiiiiifiiiiiiiiiiiiiiiiifjjjjjjjjjjjjjjjjjjcekkkkkkkkkkkkkkkkkkkkec",
    "cfiiiiiiiiiiiiiiiiifiiiiiiiiiiiiiiiiifjjjjjjjjjjjjjjjjjjcekkkkkkkkkkkkkkkkkkkkec",
    "cfiiiiiiiiiiiiiiiiifiiiiiiiiiiiiiiiiifjjjjjjjjjjjjjjjjjjcekkkkkkkkkkkkkkkkkkkkec",
    "cfffffffffffffffffffffffffffffffffffffhhhhhhhhhhhhhhhhhhcekkkkkkkkkkkkkkkkkkkkec",
    "cllmmmllllllllllllllllllllllllllllllllmmmmmmmmmmmlllllllcekkkkkkkkkkkkkkkkkkkkec",
    "clnnnnnnnnnnnkooooooooooooooookkkkkkkkkkkkkknnnnnnnnnnnncekkkkkkkkkkkkkkkkkkkkec",
    "clnnnnnnnnnnnkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkknnnnnnnnnnnncekkkkkkkkkkkkkkkkkkkkec",
    "clnnnnnnnnnnnkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkknnnnnnnnnnnncekkkkkkkkkkkkkkkkkkkkec",
    "clnnnnnnnnnnnkbbbbbbbbbbbbbbbbbbbbbbbbbbbbbknnnnnnnnnnnncekkkkkkkkkkkkkkkkkkkkec",
    "clnnnnnnnnnnnkpppppppppppppppppppppppppppppknnnnnnnnnnnncekkkkkkkkkkkkkkkkkkkkec",
    "clnnnnnnnnnnnkpppppppppppppppppppppppppppppknnnnnnnnnnnncekkkkkkkkkkkkkkkkkkkkec",
    "clnnnnnnnnnnnkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkknnnnnnnnnnnncekkkkkkkkkkkkkkkkkkkkec",
    "cqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqcekkkkkkkkkkkkkkkkkkkkec",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccekkkkkkkkkkkkkkkkkkkkec",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccekkkkkkkkkkkkkkkkkkkkec",
    "ccppppppppppppppppccfrrrrrrrrrrrrrrrpfccsssssssssssssssccekkkkkkkkkkkkkkkkkkkkec",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccekkkkkkkkkkkkkkkkkkkkec",
    "ccppppppppppppppppcctrrrrrrrrtccccccccccssssssssssssssscceeeeeeeeeeeeeeeeeeeeeec",
    "ccccccccccccccccccccccccccccccccccccccccccccccccccccccccceeeeeeeeeeeeeeeeeeeeeec",
    "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc",
});

TEST(MainWindowLoad, ScreenAsShown) {
  Program program;
  std::string text;
  for (const char* row : kScreenAfterLoad) text += std::string(row) + '\n';
  testing::ExpectScreen(program.screen(), {text, kColorsAfterLoad});
}

// Every preview label, every one of its cells, in its element's default colors.
TEST(MainWindowLoad, PreviewLabelColors) {
  struct Expected {
    const char* label;
    int fore, back;
  };
  const Expected kExpected[] = {
      {"bz_head", 14, 4},  {"bz_stat", 10, 2},  {"bz_lofr1", 15, 3}, {"bz_lofr2", 15, 3},
      {"bz_lofr3", 15, 3}, {"bz_lote1", 11, 3}, {"bz_loti1", 14, 3}, {"bz_zofr1", 15, 3},
      {"bz_zofr2", 15, 3}, {"bz_zote1", 11, 3}, {"bz_zoti1", 14, 3}, {"bz_wifr1", 15, 1},
      {"bz_wifr2", 15, 1}, {"bz_wifr3", 15, 1}, {"bz_wifr4", 15, 1}, {"bz_wifr5", 15, 1},
      {"bz_wifr6", 15, 1}, {"bz_wite1", 11, 1}, {"bz_wite2", 11, 1}, {"bz_witi1", 14, 1},
      {"bz_witi2", 14, 1}, {"bz_trfr1", 15, 5}, {"bz_trfr2", 15, 5}, {"bz_trte1", 13, 5},
      {"bz_trti1", 14, 5}, {"bz_edfr1", 15, 7}, {"bz_edfr2", 15, 7}, {"bz_edfr3", 15, 7},
      {"bz_edfr4", 15, 7}, {"bz_edfr5", 15, 7}, {"bz_edti1", 14, 7}, {"bz_edte1", 9, 7},
      {"bz_sele", 14, 1},
  };
  Program program;
  ASSERT_EQ(std::size(kExpected), PreviewLabels().size());
  for (const Expected& expected : kExpected) {
    const PreviewLabel* place = nullptr;
    for (const PreviewLabel& label : PreviewLabels()) {
      if (label.name == expected.label) place = &label;
    }
    ASSERT_NE(place, nullptr) << expected.label;
    for (int r = 0; r < place->height; ++r) {
      for (int c = 0; c < place->width; ++c) {
        // bz_zoti1's last cell lies under bz_zofr2, which was created later.
        if (place->name == "bz_zoti1" && c == place->width - 1) continue;
        const Cell& cell = program.screen().At(place->left + c, kClientTop + place->top + r);
        ASSERT_EQ(cell.fore, expected.fore) << expected.label << " cell " << c << "," << r;
        ASSERT_EQ(cell.back, expected.back) << expected.label << " cell " << c << "," << r;
      }
    }
  }
}

TEST(MainWindowLoad, ControlsAndMenuColors) {
  Program program;
  const Screen& screen = program.screen();
  // The menu bar in screen colors 10 on 9 (7 on 1); an open menu's highlight in 15 on 3.
  EXPECT_EQ(screen.At(40, 0).fore, 7);
  EXPECT_EQ(screen.At(40, 0).back, 1);
  EXPECT_EQ(screen.At(3, 0).fore, 7);     // "a" of "Datei"
  EXPECT_EQ(screen.At(0, 24).back, 7);    // the last row is the window's background only
  EXPECT_EQ(screen.At(6, 20).fore, 9);    // "Vordergrundfarbe" 9 on 7
  EXPECT_EQ(screen.At(41, 20).fore, 11);  // "Weiss" 11 on 7
  EXPECT_EQ(screen.At(62, 4).fore, 15);   // option captions 15 on 7
  EXPECT_EQ(screen.At(62, 4).back, 7);
  program.terminal.Char(U'd', /*alt=*/true);
  program.Drive();
  EXPECT_EQ(program.Text(1, 1, 1), "┌");
  EXPECT_EQ(program.Text(3, 2, 12), "Farben laden");
  EXPECT_EQ(screen.At(4, 2).fore, 15);  // "Farben laden" highlighted
  EXPECT_EQ(screen.At(4, 2).back, 3);
  EXPECT_EQ(screen.At(4, 3).fore, 7);
  EXPECT_EQ(screen.At(4, 3).back, 1);
  EXPECT_EQ(program.facility.ScreenColor(1), 3);
  EXPECT_EQ(program.facility.ScreenColor(2), 15);
  EXPECT_EQ(program.facility.ScreenColor(16), 5);
  EXPECT_EQ(program.facility.ScreenColor(17), 15);
}

TEST(MainWindowLoad, StateAfterLoad) {
  Program program;
  MainWindow& main = program.main;
  EXPECT_EQ(main.scheme().current_key, "");
  EXPECT_TRUE(main.option("op_head").Value());
  EXPECT_TRUE(main.option("op_head").tab_stop);
  EXPECT_FALSE(main.option("op_stat").tab_stop);
  EXPECT_EQ(main.fore_bar().Value(), 15);
  EXPECT_EQ(main.back_bar().Value(), 0);
  EXPECT_EQ(main.label("bz_vcol").Caption(), "Weiss");
  EXPECT_EQ(main.label("bz_hcol").Caption(), "Schwarz");
  for (const Element& element : Elements()) {
    EXPECT_EQ(main.scheme().Pair(element.key), element.default_pair);
  }
  EXPECT_EQ(Utf8ToU32(HeadCaption()).size(), 48u);
  EXPECT_EQ(StatCaption().size(), 55u);
  EXPECT_EQ(main.form().Focused(), &main.fore_bar());
}

// Tab goes hb_vord, hb_hind, the option group (at its selected button), and round.
TEST(MainWindowFocus, TabOrderFollowsTheSelection) {
  Program program;
  MainWindow& main = program.main;
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    program.terminal.Key(Key::kTab);
    program.Drive();
    seen.push_back(main.form().Focused()->name());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"hb_hind", "op_head", "hb_vord", "hb_hind"}));
  EXPECT_EQ(main.scheme().current_key, "");  // reaching the group by Tab chooses nothing
  main.option("op_wifr").SetValue(true);
  program.terminal.Key(Key::kTab);
  program.Drive();
  EXPECT_EQ(main.form().Focused()->name(), "op_wifr");
  program.terminal.Key(Key::kTab, /*shift=*/true);
  program.Drive();
  EXPECT_EQ(main.form().Focused()->name(), "hb_hind");
}

// The screen cell of a preview label's top-left corner.
std::pair<int, int> CellOf(std::string_view name) {
  for (const PreviewLabel& label : PreviewLabels()) {
    if (label.name == name) return {label.left, kClientTop + label.top};
  }
  ADD_FAILURE() << name;
  return {0, 0};
}

struct EditCase {
  const char* name;
  std::function<void(Program&)> act;
  std::function<void(Program&)> check;
};

void ClickLabel(Program& p, std::string_view name) {
  auto [col, row] = CellOf(name);
  p.terminal.Click(col, row);
}

// Screen cell of a scroll bar arrow or track cell: hb_vord at client (20,19), hb_hind (20,21).
void ClickBar(Program& p, const char* bar, int cell) {
  int row = kClientTop + (std::string(bar) == "hb_vord" ? 19 : 21);
  p.terminal.Click(20 + cell, row);
}

TEST(MainWindowEditing, EventSequences) {
  const EditCase kCases[] = {
      {"start then move hb_vord changes only its name label",
       [](Program& p) {
         p.terminal.Key(Key::kLeft);  // hb_vord has the focus at start
         p.terminal.Key(Key::kLeft);
         p.terminal.Key(Key::kLeft);
       },
       [](Program& p) {
         EXPECT_EQ(p.main.fore_bar().Value(), 12);
         EXPECT_EQ(p.main.label("bz_vcol").Caption(), "Hellrot");
         EXPECT_EQ(p.main.scheme().current_key, "");
         for (const Element& e : Elements()) EXPECT_EQ(p.main.scheme().Pair(e.key), e.default_pair);
         EXPECT_EQ(p.screen().At(2, 2).fore, 14);  // bz_head keeps its colors
       }},
      {"click bz_head passes through 14 on 0",
       [](Program& p) {
         // Observe the state inside the nested Change of the foreground bar.
         auto seen = std::make_shared<std::vector<std::string>>();
         p.main.fore_bar().on_change = [&p, seen] {
           p.main.ForegroundChange();
           Label& head = p.main.label("bz_head");
           seen->push_back(p.main.scheme().Pair("head") + " " + std::to_string(head.ForeColor()) +
                           "/" + std::to_string(head.BackColor()) + " " +
                           p.main.label("bz_vcol").Caption());
         };
         ClickLabel(p, "bz_head");
         p.terminal.Then(
             [&p, seen] { EXPECT_EQ(*seen, (std::vector<std::string>{"14 00 14/0 Gelb"})); });
       },
       [](Program& p) {
         EXPECT_EQ(p.main.scheme().current_key, "head");
         EXPECT_EQ(p.main.scheme().Pair("head"), "14 04");
         EXPECT_EQ(p.main.label("bz_vcol").Caption(), "Gelb");
         EXPECT_EQ(p.main.label("bz_hcol").Caption(), "Rot");
         EXPECT_EQ(p.screen().At(2, 2).fore, 14);
         EXPECT_EQ(p.screen().At(2, 2).back, 4);
       }},
      {"choose wifr from 15/0 moves only hb_hind",
       [](Program& p) { p.terminal.Click(60, kClientTop + 8); },  // op_wifr
       [](Program& p) {
         EXPECT_TRUE(p.main.option("op_wifr").Value());
         EXPECT_FALSE(p.main.option("op_head").Value());
         EXPECT_EQ(p.main.label("bz_vcol").Caption(), "Weiss");
         EXPECT_EQ(p.main.label("bz_hcol").Caption(), "Blau");
         for (int i = 1; i <= 6; ++i) {
           Label& label = p.main.label("bz_wifr" + std::to_string(i));
           EXPECT_EQ(label.ForeColor(), 15);
           EXPECT_EQ(label.BackColor(), 1);
         }
       }},
      {"lofr with hb_hind to 7",
       [](Program& p) {
         ClickLabel(p, "bz_lofr2");
         for (int i = 0; i < 4; ++i) ClickBar(p, "hb_hind", 9);  // right arrow: 3 -> 7
       },
       [](Program& p) {
         EXPECT_EQ(p.main.scheme().Pair("lofr"), "15 07");
         EXPECT_EQ(p.main.label("bz_hcol").Caption(), "Hellgrau");
         for (const char* name : {"bz_lofr1", "bz_lofr2", "bz_lofr3"}) {
           EXPECT_EQ(p.main.label(name).BackColor(), 7) << name;
         }
         auto [col, row] = CellOf("bz_lofr3");
         EXPECT_EQ(p.screen().At(col, row + 3).back, 7);
       }},
      {"an element whose numbers equal the bars keeps its string",
       [](Program& p) {
         p.main.scheme().SetPair("zofr", " 9  1");                // reads as 9 and 1
         ClickLabel(p, "bz_wifr2");                               // bars to 15 and 1
         for (int i = 0; i < 6; ++i) p.terminal.Key(Key::kLeft);  // hb_vord has the focus: 9
         p.terminal.Click(60, kClientTop + 11);                   // op_zofr
       },
       [](Program& p) {
         EXPECT_EQ(p.main.scheme().current_key, "zofr");
         EXPECT_EQ(p.main.scheme().Pair("zofr"), " 9  1");
         EXPECT_EQ(p.main.scheme().Pair("wifr"), "09 01");
         EXPECT_EQ(p.main.label("bz_vcol").Caption(), "Hellblau");
       }},
      {"a cell that no label covers changes nothing",
       [](Program& p) {
         p.terminal.Click(0, 5);
         p.terminal.Click(30, kClientTop + 18);
       },
       [](Program& p) {
         EXPECT_EQ(p.main.scheme().current_key, "");
         EXPECT_TRUE(p.main.option("op_head").Value());
       }},
      {"numbers out of the bars' range are limited and the string composed anew",
       [](Program& p) {
         p.main.scheme().SetPair("trte", "99 -1");
         ClickLabel(p, "bz_trte1");
       },
       [](Program& p) {
         EXPECT_EQ(p.main.fore_bar().Value(), 15);
         EXPECT_EQ(p.main.back_bar().Value(), 0);
         EXPECT_EQ(p.main.scheme().Pair("trte"), "15 00");
       }},
      // op_head is shown chosen at start while no element is current: the user's click or Space
      // on it makes it current, so that the bars then recolor the header.
      {"click the chosen op_head right after start, then move hb_vord",
       [](Program& p) {
         p.terminal.Click(60, kClientTop + 3);   // op_head
         p.terminal.Click(20, kClientTop + 19);  // hb_vord's left arrow: 14 -> 13
       },
       [](Program& p) {
         EXPECT_EQ(p.main.scheme().current_key, "head");
         EXPECT_EQ(p.main.scheme().Pair("head"), "13 04");
         EXPECT_EQ(p.screen().At(2, 2).fore, 13);
         EXPECT_EQ(p.screen().At(2, 2).back, 4);
       }},
      {"Space on the chosen op_head right after start, then move hb_vord",
       [](Program& p) {
         p.terminal.Key(Key::kTab);  // hb_vord, hb_hind, then the group's tab stop op_head
         p.terminal.Key(Key::kTab);
         p.terminal.Then([&p] { EXPECT_EQ(p.main.form().Focused()->name(), "op_head"); });
         p.terminal.Char(U' ');
         p.terminal.Click(20, kClientTop + 19);
       },
       [](Program& p) {
         EXPECT_EQ(p.main.scheme().current_key, "head");
         EXPECT_EQ(p.main.scheme().Pair("head"), "13 04");
         EXPECT_EQ(p.screen().At(2, 2).fore, 13);
       }},
      {"Tab to the chosen op_head, or setting its Value from code, selects nothing",
       [](Program& p) {
         p.terminal.Key(Key::kTab);
         p.terminal.Key(Key::kTab);
         p.terminal.Then([&p] { p.main.option("op_head").SetValue(true); });
       },
       [](Program& p) {
         EXPECT_EQ(p.main.form().Focused()->name(), "op_head");
         EXPECT_EQ(p.main.scheme().current_key, "");
         EXPECT_EQ(p.screen().At(2, 2).fore, 14);
       }},
      {"a second click on the current element changes nothing",
       [](Program& p) {
         p.terminal.Click(60, kClientTop + 3);
         p.terminal.Click(20, kClientTop + 19);  // 13 04
         p.terminal.Click(60, kClientTop + 3);   // no selection steps: the bars stay
       },
       [](Program& p) {
         EXPECT_EQ(p.main.scheme().Pair("head"), "13 04");
         EXPECT_EQ(p.main.fore_bar().Value(), 13);
       }},
      {"drag the thumb of hb_vord with an element current",
       [](Program& p) {
         ClickLabel(p, "bz_sele");  // 14 01
         int row = kClientTop + 19;
         p.terminal.Mouse(MouseAction::kPress, 20 + 1 + 14, row);
         p.terminal.Mouse(MouseAction::kDrag, 20 + 1 + 10, row);
         p.terminal.Mouse(MouseAction::kDrag, 20 + 1 + 3, row);
         p.terminal.Mouse(MouseAction::kRelease, 20 + 1 + 3, row);
       },
       [](Program& p) {
         EXPECT_EQ(p.main.scheme().Pair("sele"), "03 01");
         EXPECT_EQ(p.main.label("bz_vcol").Caption(), "Cyan");
       }},
  };
  for (const EditCase& test : kCases) {
    SCOPED_TRACE(test.name);
    Program program;
    test.act(program);
    program.Drive();
    test.check(program);
    EXPECT_TRUE(testing::PreviewAgrees(program.main)) << test.name;
  }
}

// Every label chooses its own element, and the arrow keys walk the option group.
TEST(MainWindowEditing, LabelsAndArrowKeysChooseElements) {
  Program program;
  for (const PreviewLabel& place : PreviewLabels()) {
    ClickLabel(program, place.name);
    program.Drive();
    EXPECT_EQ(program.main.scheme().current_key, place.key) << place.name;
    EXPECT_TRUE(program.main.option(Elements()[*FindElement(place.key)].option).Value());
    EXPECT_TRUE(testing::PreviewAgrees(program.main)) << std::string(place.name);
  }
  program.terminal.Click(60, kClientTop + 3);  // op_head
  program.terminal.Key(Key::kDown);
  program.terminal.Key(Key::kDown);
  program.Drive();
  EXPECT_EQ(program.main.scheme().current_key, "lofr");
  EXPECT_EQ(program.main.form().Focused()->name(), "op_lofr");
  program.terminal.Key(Key::kUp);
  program.terminal.Key(Key::kUp);
  program.terminal.Key(Key::kUp);
  program.Drive();
  EXPECT_EQ(program.main.scheme().current_key, "sele");  // wraps round
  EXPECT_TRUE(testing::PreviewAgrees(program.main)) << "arrows";
}

}  // namespace
}  // namespace tintora
