// The main window as loaded, and element selection and color editing driven by events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/preview.h"
#include "support/golden.h"
#include "support/program.h"

namespace tintora {
namespace {

using testing::Program;

// Screen row of a control's client row in the main window (the menu bar takes row 0).
constexpr int kClientTop = 1;

// One string a screen row, 80 cells wide, trailing spaces included. The strings are UTF-8, so a
// row with frame characters has more bytes than cells. Row 0 is the menu bar, and the columns and
// rows that the tests below pass to At() can be counted off here: At(2, 2), for example, is the
// "K" that starts the header line.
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
  // Each row, the last one too, gets a newline, so the text has 25 lines.
  for (const char* row : kScreenAfterLoad) text += std::string(row) + '\n';
  testing::ExpectScreen(program.screen(), {text, kColorsAfterLoad});
}

TEST(MainWindowLoad, ControlsAndMenuColors) {
  Program program;
  // A reference, not a copy: the same name shows the plain window here and the open menu after
  // Drive() further down.
  const Screen& screen = program.screen();
  // The menu bar in screen colors 10 on 9 (7 on 1); an open menu's highlight in 15 on 3.
  EXPECT_EQ(screen.At(40, 0).fore, 7);
  EXPECT_EQ(screen.At(40, 0).back, 1);
  // Column 2 would not do for the plain menu color: the "D" there is drawn in 14, as
  // kColorsAfterLoad shows with its letter b.
  EXPECT_EQ(screen.At(3, 0).fore, 7);     // "a" of "Datei"
  EXPECT_EQ(screen.At(0, 24).back, 7);    // the last row is the window's background only
  EXPECT_EQ(screen.At(6, 20).fore, 9);    // "Vordergrundfarbe" 9 on 7
  EXPECT_EQ(screen.At(41, 20).fore, 11);  // "Weiss" 11 on 7
  EXPECT_EQ(screen.At(62, 4).fore, 15);   // option captions 15 on 7
  EXPECT_EQ(screen.At(62, 4).back, 7);
  // Alt+D opens "Datei". Its frame starts in row 1, right under the menu bar, so the first entry
  // is in row 2 and the second in row 3.
  program.terminal.Char(U'd', /*alt=*/true);
  program.Drive();
  EXPECT_EQ(program.Text(1, 1, 1), "┌");
  EXPECT_EQ(program.Text(3, 2, 12), "Farben laden");
  // The caption starts in column 3, so column 4 is its second letter. Opening the menu highlights
  // the first entry at once; row 3 shows the normal colors for comparison.
  EXPECT_EQ(screen.At(4, 2).fore, 15);  // "Farben laden" highlighted
  EXPECT_EQ(screen.At(4, 2).back, 3);
  EXPECT_EQ(screen.At(4, 3).fore, 7);
  EXPECT_EQ(screen.At(4, 3).back, 1);
  // Numbers 1 and 2 give 3 and 15, the very colors of the highlight just checked on the screen.
  EXPECT_EQ(program.facility.ScreenColor(1), 3);
  EXPECT_EQ(program.facility.ScreenColor(2), 15);
  EXPECT_EQ(program.facility.ScreenColor(16), 5);
  EXPECT_EQ(program.facility.ScreenColor(17), 15);
}

// At start the window shows a choice that is not yet a selection: op_head is marked, but no
// element is current, and the bars stand at 15 and 0 although the header's own pair is 14 and 4.
// Several editing cases below depend on this difference.
TEST(MainWindowLoad, StateAfterLoad) {
  Program program;
  MainWindow& main = program.main;
  EXPECT_EQ(main.scheme().current_key, "");
  EXPECT_TRUE(main.option("op_head").Value());
  // Only the chosen button of the group is a tab stop, so Tab enters the group at the choice and
  // leaves it with the next press.
  EXPECT_TRUE(main.option("op_head").tab_stop);
  EXPECT_FALSE(main.option("op_stat").tab_stop);
  // Both bars stand at an end of their range: the foreground goes from 0 to 15, the background
  // from 0 to 7. The two name labels follow the bars, not an element.
  EXPECT_EQ(main.fore_bar().Value(), 15);
  EXPECT_EQ(main.back_bar().Value(), 0);
  EXPECT_EQ(main.label("bz_vcol").Caption(), "Weiss");
  EXPECT_EQ(main.label("bz_hcol").Caption(), "Schwarz");
  for (const Element& element : kElements) {
    EXPECT_EQ(main.scheme().Pair(element.key), element.default_pair);
  }
  // Each element's button is named by its key and captioned by its name; its preview labels
  // carry the key too, and together they are the whole preview.
  std::size_t labels = 0;
  for (int i = 0; i < kElementCount; ++i) {
    const Element& element = kElements[i];
    // The addresses are compared: access by index and access by name must lead to the same button,
    // or a change made through one would be missed by the other.
    EXPECT_EQ(&main.element_option(i), &main.option("op_" + std::string(element.key)));
    EXPECT_EQ(main.element_option(i).Caption(), element.caption);
    for (const Label* label : main.element_labels(i)) {
      // A label's name is "bz_", the four-letter key and, where an element has several labels, a
      // number: "bz_wifr6" gives "wifr".
      EXPECT_EQ(label->name().substr(3, 4), element.key);
    }
    labels += main.element_labels(i).size();
  }
  // The loop checks only labels that were filed under an element. The sum catches one that was
  // filed under none, as it would leave the total short.
  EXPECT_EQ(labels, std::size_t{kPreviewLabelCount});
  EXPECT_EQ(main.label("bz_head").Caption(), DesignCaptions()[0].caption.caption());
  // Characters are counted, not UTF-8 bytes: a leading space and the 47 cells from "Korvan" to
  // "Task: 1", each square counting once.
  EXPECT_EQ(DesignCaptions()[0].caption.text().size(), 48u);
  EXPECT_EQ(main.label("bz_stat").Caption(), DesignCaptions()[1].caption.caption());
  EXPECT_EQ(DesignCaptions()[1].caption.caption().size(), 55u);
  // The cases below that press arrow keys without a click or Tab first rely on this focus.
  EXPECT_EQ(main.form().Focused(), &main.fore_bar());
}

// Tab goes hb_vord, hb_hind, the option group (at its selected button), and round.
TEST(MainWindowFocus, TabOrderFollowsTheSelection) {
  Program program;
  MainWindow& main = program.main;
  std::vector<std::string> seen;
  // Three stops make a round, so the fourth Tab is on hb_hind again. That is the stop before the
  // group, which the next part needs.
  for (int i = 0; i < 4; ++i) {
    program.terminal.Key(Key::kTab);
    program.Drive();
    seen.push_back(main.form().Focused()->name());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"hb_hind", "op_head", "hb_vord", "hb_hind"}));
  EXPECT_EQ(main.scheme().current_key, "");  // reaching the group by Tab chooses nothing
  // Choosing another button moves the group's tab stop with it: the next Tab from hb_hind lands on
  // op_wifr and no longer on op_head.
  main.option("op_wifr").SetValue(true);
  program.terminal.Key(Key::kTab);
  program.Drive();
  EXPECT_EQ(main.form().Focused()->name(), "op_wifr");
  program.terminal.Key(Key::kTab, /*shift=*/true);
  program.Drive();
  EXPECT_EQ(main.form().Focused()->name(), "hb_hind");
}

// One editing sequence. act sets up state directly and queues input; check runs after the input
// has been worked off. Anything to be looked at between two inputs has to be queued with Then()
// inside act, because a plain statement there would run before the first key is handled.
struct EditCase {
  const char* name;
  std::function<void(Program&)> act;
  std::function<void(Program&)> check;
};

TEST(MainWindowEditing, EventSequences) {
  // Choosing an element moves the bars to its two numbers, and a bar that changes writes the pair
  // of the current element anew from both bars, two digits each. With no element current, a bar
  // changes only its name label. The cases follow from these rules and from the start at 15 and 0.
  const EditCase kCases[] = {
      {"start then move hb_vord changes only its name label",
       [](Program& p) {
         // Three steps down from 15 give 12. No element is current, so no pair may change.
         p.terminal.Key(Key::kLeft);  // hb_vord has the focus at start
         p.terminal.Key(Key::kLeft);
         p.terminal.Key(Key::kLeft);
       },
       [](Program& p) {
         EXPECT_EQ(p.main.fore_bar().Value(), 12);
         EXPECT_EQ(p.main.label("bz_vcol").Caption(), "Hellrot");
         EXPECT_EQ(p.main.scheme().current_key, "");
         for (const Element& e : kElements) EXPECT_EQ(p.main.scheme().Pair(e.key), e.default_pair);
         EXPECT_EQ(p.screen().At(2, 2).fore, 14);  // bz_head keeps its colors
       }},
      {"click bz_head passes through 14 on 0",
       [](Program& p) {
         // Observe the state inside the nested Change of the foreground bar.
         auto seen = std::make_shared<std::vector<std::string>>();
         // The replacement calls ForegroundChange() first, so the program works as before and the
         // recorder sees the state just after it. The list is shared because the handler stays in
         // place after act has returned.
         p.main.fore_bar().on_change = [&p, seen] {
           p.main.ForegroundChange();
           Label& head = p.main.label("bz_head");
           seen->push_back(p.main.scheme().Pair("head") + " " + std::to_string(head.ForeColor()) +
                           "/" + std::to_string(head.BackColor()) + " " +
                           std::string(p.main.label("bz_vcol").Caption()));
         };
         p.Click("bz_head");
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
      {"choose wifr from 15/0 moves only hb_hind", [](Program& p) { p.Click("op_wifr"); },
       [](Program& p) {
         // The pair of wifr is 15 and 1, and the foreground bar is at 15 already, so only the
         // background bar changes, from 0 to 1. All six labels must still have both colors.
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
         p.Click("bz_lofr2");
         // A column of -1 counts from the right end of the control, which is the bar's right
         // arrow; a click without a column hits the left arrow. Four steps from 3 reach 7, the end
         // of this bar.
         for (int i = 0; i < 4; ++i) p.Click("hb_hind", -1);  // right arrow: 3 -> 7
       },
       [](Program& p) {
         EXPECT_EQ(p.main.scheme().Pair("lofr"), "15 07");
         EXPECT_EQ(p.main.label("bz_hcol").Caption(), "Hellgrau");
         for (const char* name : {"bz_lofr1", "bz_lofr2", "bz_lofr3"}) {
           EXPECT_EQ(p.main.label(name).BackColor(), 7) << name;
         }
         // Looks at the painted cell as well, in column 0 and row 3 of the label: the new color
         // must reach the screen, not just the label's property.
         const testing::Pos cell = testing::ControlCell(p.main.form(), "bz_lofr3", 0, 3);
         EXPECT_EQ(p.screen().At(cell.col, cell.row).back, 7);
       }},
      {"an element whose numbers equal the bars keeps its string",
       [](Program& p) {
         p.main.scheme().SetPair("zofr", " 9  1");                // reads as 9 and 1
         p.Click("bz_wifr2");                                     // bars to 15 and 1
         for (int i = 0; i < 6; ++i) p.terminal.Key(Key::kLeft);  // hb_vord has the focus: 9
         // The bars are at 9 and 1 by now, just the numbers of zofr. Neither bar changes, so
         // nothing composes the pair anew and its blanks survive, while wifr, written by the bar,
         // has become "09 01".
         p.Click("op_zofr");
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
         // Two kinds of empty cell: column 0 is the margin left of the preview, and screen row 19
         // is a blank line between the preview and the color bars.
         p.terminal.Click(30, kClientTop + 18);
       },
       [](Program& p) {
         EXPECT_EQ(p.main.scheme().current_key, "");
         EXPECT_TRUE(p.main.option("op_head").Value());
       }},
      {"numbers out of the bars' range are limited and the string composed anew",
       [](Program& p) {
         p.main.scheme().SetPair("trte", "99 -1");
         p.Click("bz_trte1");
       },
       [](Program& p) {
         EXPECT_EQ(p.main.fore_bar().Value(), 15);
         EXPECT_EQ(p.main.back_bar().Value(), 0);
         // The limited numbers are the ones the bars had at start, yet the pair is rewritten. This
         // differs from the zofr case, where the numbers in the string equaled the bars without
         // being limited.
         EXPECT_EQ(p.main.scheme().Pair("trte"), "15 00");
       }},
      // op_head is shown chosen at start while no element is current: the user's click or Space
      // on it makes it current, so that the bars then recolor the header.
      {"click the chosen op_head right after start, then move hb_vord",
       [](Program& p) {
         // The button is chosen already, so its value does not change; the click alone has to
         // select the header and bring the bars to 14 and 4.
         p.Click("op_head");
         p.Click("hb_vord");  // its left arrow: 14 -> 13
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
         // Queued between the keys, so that the focus is checked before Space arrives.
         p.terminal.Then([&p] { EXPECT_EQ(p.main.form().Focused()->name(), "op_head"); });
         p.terminal.Char(U' ');
         p.Click("hb_vord");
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
         // Runs after both Tabs. The value is true already, and unlike a click or Space, setting
         // it again must leave current_key empty.
         p.terminal.Then([&p] { p.main.option("op_head").SetValue(true); });
       },
       [](Program& p) {
         EXPECT_EQ(p.main.form().Focused()->name(), "op_head");
         EXPECT_EQ(p.main.scheme().current_key, "");
         EXPECT_EQ(p.screen().At(2, 2).fore, 14);
       }},
      {"a second click on the current element changes nothing",
       [](Program& p) {
         p.Click("op_head");
         p.Click("hb_vord");  // 13 04
         p.Click("op_head");  // no selection steps: the bars stay
       },
       [](Program& p) {
         EXPECT_EQ(p.main.scheme().Pair("head"), "13 04");
         EXPECT_EQ(p.main.fore_bar().Value(), 13);
       }},
      {"drag the thumb of hb_vord with an element current",
       [](Program& p) {
         p.Click("bz_sele");  // 14 01
         // Cell 0 of the bar is the left arrow, so value n lies in cell 1 + n: 14 is in cell 15,
         // and 11 cells to the left is cell 4, the value 3.
         const testing::Pos thumb = testing::ControlCell(p.main.form(), "hb_vord", 1 + 14);
         p.Drag(thumb.col, thumb.row, thumb.col - 11);  // onto the cell of 3
       },
       [](Program& p) {
         EXPECT_EQ(p.main.scheme().Pair("sele"), "03 01");
         EXPECT_EQ(p.main.label("bz_vcol").Caption(), "Cyan");
       }},
  };
  for (const EditCase& test : kCases) {
    SCOPED_TRACE(test.name);
    // A new program for each case, so bars, pairs and focus start afresh and the order of the
    // cases does not matter.
    Program program;
    test.act(program);
    program.Drive();
    test.check(program);
    // Checked after every case, also those that select nothing: the preview has to match the
    // scheme whichever way the colors were reached.
    EXPECT_TRUE(testing::PreviewAgrees(program.main)) << test.name;
  }
}

// Every label chooses its own element, and the arrow keys walk the option group.
TEST(MainWindowEditing, LabelsAndArrowKeysChooseElements) {
  // One program serves all labels, so each click starts with the bars where the element before
  // left them, and a pair damaged on the way would carry over into later steps.
  Program program;
  for (const PreviewLabel& place : kPreviewLabels) {
    program.Click(place.name);
    program.Drive();
    EXPECT_EQ(program.main.scheme().current_key, place.key) << place.name;
    // A click on a label must also mark the element's button in the group, not only set the
    // current key.
    EXPECT_TRUE(program.main.element_option(*FindElement(place.key)).Value());
    EXPECT_TRUE(testing::PreviewAgrees(program.main)) << std::string(place.name);
  }
  program.Click("op_head");
  // Unlike Tab, an arrow key chooses as it moves: two steps lead from head over stat to lofr, and
  // the focus goes along.
  program.terminal.Key(Key::kDown);
  program.terminal.Key(Key::kDown);
  program.Drive();
  EXPECT_EQ(program.main.scheme().current_key, "lofr");
  EXPECT_EQ(program.main.form().Focused()->name(), "op_lofr");
  // Back over stat to head; the third step goes past the top of the list to its last element,
  // sele.
  program.terminal.Key(Key::kUp);
  program.terminal.Key(Key::kUp);
  program.terminal.Key(Key::kUp);
  program.Drive();
  EXPECT_EQ(program.main.scheme().current_key, "sele");  // wraps round
  EXPECT_TRUE(testing::PreviewAgrees(program.main)) << "arrows";
}

}  // namespace
}  // namespace tintora
