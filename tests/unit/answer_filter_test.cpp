#include "terminal/answer_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/event_text.h"
#include "terminal/input_decoder.h"

namespace tintora {
namespace {

using testing::Show;
using testing::ShowAll;

// What passes after a piece of input, as the input loop tells it.
enum class Gap {
  kNone,   // the next bytes follow at once
  kShort,  // longer than the Esc delay, shorter than the wait for an answer's rest
  kLong,   // longer than the wait for an answer's rest
};

struct Piece {
  std::string bytes;
  Gap gap = Gap::kNone;
};

struct Outcome {
  std::vector<std::string> events;
  bool answered = false;  // the palette answer counted
};

// Feeds the pieces through the filter and the decoder as the input loop does, the end counting
// as a long gap.
Outcome Filtered(bool asked, std::vector<Piece> pieces) {
  InputDecoder decoder;
  AnswerFilter filter(decoder);
  if (asked) filter.Asked();
  Outcome outcome;
  std::vector<Event> events;
  auto collect = [&] {
    for (Event& e : decoder.Take()) events.push_back(e);
    outcome.answered = filter.TakePaletteAnswer() || outcome.answered;
  };
  pieces.back().gap = Gap::kLong;
  for (const Piece& piece : pieces) {
    filter.Feed(piece.bytes);
    collect();
    if (piece.gap == Gap::kNone) continue;
    if (filter.Pending() || decoder.Pending()) filter.Timeout();
    if (piece.gap == Gap::kLong && filter.HoldingAnswer()) filter.GiveUp();
    collect();
  }
  EXPECT_FALSE(filter.Pending() || decoder.Pending());
  outcome.events = ShowAll(events);
  return outcome;
}

// The same pieces with the decoder alone: the input as it is without any question.
std::vector<std::string> Unfiltered(const std::vector<Piece>& pieces) {
  InputDecoder decoder;
  std::vector<Event> events;
  for (const Piece& piece : pieces) {
    decoder.Feed(piece.bytes);
    if (piece.gap != Gap::kNone) decoder.Timeout();
    for (Event& e : decoder.Take()) events.push_back(e);
  }
  decoder.Timeout();
  for (Event& e : decoder.Take()) events.push_back(e);
  return ShowAll(events);
}

// Each byte a piece of its own, with the gap after it.
std::vector<Piece> ByteByByte(const std::string& bytes, Gap gap) {
  std::vector<Piece> pieces;
  for (char c : bytes) pieces.push_back({std::string(1, c), gap});
  return pieces;
}

std::vector<std::string> Typed(const std::string& text) {
  std::vector<std::string> events;
  for (char c : text) events.push_back(Show(MakeChar(static_cast<char32_t>(c))));
  return events;
}

const std::string kAnswer = "\x1b]4;15;rgb:ffff/ffff/ffff\x07";  // as most terminals answer
const std::string kAnswerSt = "\x1b]4;15;rgb:ff/ee/dd\x1b\\";    // as xterm answers in ST
const std::string kAttributes = "\x1b[?62;22c";
const std::string kEscKey = Show(MakeKey(Key::kEsc));

// The answers are known by their form, however they are split and however long their pieces
// pause while they are due (a slow link); they are never keys, and the keys around and between
// them stay as they were. Only a palette answer to the question counts.
TEST(AnswerFilterTest, AnswersAreTakenOutWhateverTheirPieces) {
  struct Case {
    const char* name;
    bool asked;
    std::vector<Piece> pieces;
    bool answered;
    std::vector<std::string> events;
  };
  std::vector<Case> cases = {
      {"palette answer", true, {{kAnswer}, {"x"}}, true, Typed("x")},
      {"byte by byte", true, ByteByByte(kAnswer, Gap::kShort), true, {}},
      {"in ST, byte by byte", true, ByteByByte(kAnswerSt, Gap::kShort), true, {}},
      {"device attributes", true, {{kAttributes}}, false, {}},
      {"device attributes byte by byte", true, ByteByByte(kAttributes, Gap::kShort), false, {}},
      {"both, keys around and between",
       true,
       {{"ab" + kAnswer + "cd" + kAttributes + "ef"}},
       true,
       Typed("abcdef")},
      {"both, keys right after a pause in each",
       true,
       {{"\x1b]4;15;rgb:ffff", Gap::kShort}, {"/ffff/ffff\x07xy\x1b[?6", Gap::kShort}, {"2cz"}},
       true,
       Typed("xyz")},
      {"the answer after the wait was given up",
       true,
       {{"\x1b", Gap::kLong}, {kAnswer}},
       true,
       {kEscKey}},
      {"an Esc before the answers",
       true,
       {{"\x1b", Gap::kShort}, {kAttributes + "x"}},
       false,
       {kEscKey, Show(MakeChar('x'))}},
      {"a palette answer after the device attributes",
       true,
       {{kAttributes + kAnswer + "x"}},
       true,
       Typed("x")},
      {"a palette answer nobody asked for", false, {{kAnswer + "x"}}, false, Typed("x")},
      {"device attributes nobody asked for", false, {{kAttributes}}, false, {}},
  };
  for (size_t split = 1; split < kAnswerSt.size(); ++split) {
    cases.push_back({"ST split",
                     true,
                     {{kAnswerSt.substr(0, split), Gap::kShort}, {kAnswerSt.substr(split)}},
                     true,
                     {}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Filtered(c.asked, c.pieces);
    EXPECT_EQ(outcome.answered, c.answered);
    EXPECT_EQ(outcome.events, c.events);
  }
}

// Bytes that do not fit the form of an answer are input exactly as they are without the
// question, also where they waited beyond the Esc delay as a beginning of one.
TEST(AnswerFilterTest, WhatIsNoAnswerIsInputAsItCame) {
  const std::vector<std::vector<Piece>> cases = {
      {{"\x1b]4;15;rgb:ffff/ffff/ffff\x9c"
        "abc"}},  // an 8-bit string terminator
      {{"\x1b]4;15;rgb:ffff/ffff/ffff", Gap::kLong}, {"xyz"}},
      {{"\x1b]4;15;rgb:ffff/ffff/ffff", Gap::kShort}, {"ghi"}},
      {{"\x1b]4;1;rgb:aaaa/0000/0000\x07"}},
      {{"\x1b]4;15;rgb:fffff/ffff/ffff\x07"}},
      {{"\x1b]4;15;rgb://\x07"}},
      {{"\x1b[?1;2x"}},
      {{"\x1b[?" + std::string(AnswerFilter::kMaxHeld, '1') + "c"}},  // too long to hold
      {{"\x1b", Gap::kShort}, {"x"}},
      {{"\x1b", Gap::kShort}, {"[", Gap::kShort}, {"?x"}},
      {{"\x1b\x1b[A\x1b", Gap::kShort}, {"\x1b]"}},
      {{"\x1b[", Gap::kShort}, {"\x1b"}},
      {{"\x1b]", Gap::kLong}},
      {{"\x1b]", Gap::kShort}, {"4;"}},
  };
  for (const auto& pieces : cases) {
    std::string bytes;
    for (const Piece& piece : pieces) bytes += piece.bytes;
    SCOPED_TRACE(::testing::PrintToString(bytes));
    for (const bool asked : {true, false}) {
      const Outcome outcome = Filtered(asked, pieces);
      EXPECT_FALSE(outcome.answered);
      EXPECT_EQ(outcome.events, Unfiltered(pieces)) << (asked ? "asked" : "not asked");
    }
  }
}

// Until the device attributes come, a lone Esc may begin an answer and waits for the longer
// delay; once they came, it is the Esc key after the Esc delay, as on a terminal never asked.
TEST(AnswerFilterTest, AfterTheDeviceAttributesEscWaitsOnlyTheEscDelay) {
  InputDecoder decoder;
  AnswerFilter filter(decoder);
  filter.Asked();
  filter.Feed("\x1b");
  filter.Timeout();
  EXPECT_TRUE(filter.HoldingAnswer());
  EXPECT_TRUE(decoder.Take().empty());
  filter.Feed(kAttributes);  // the answer behind the Esc: the Esc was a key
  EXPECT_EQ(ShowAll(decoder.Take()), std::vector{kEscKey});
  EXPECT_FALSE(filter.Pending());
  for (const char* start : {"\x1b", "\x1b]4;15;rgb:ff", "\x1b[?6"}) {
    SCOPED_TRACE(::testing::PrintToString(start));
    filter.Feed(start);
    filter.Timeout();
    EXPECT_FALSE(filter.HoldingAnswer());
    EXPECT_FALSE(filter.Pending() || decoder.Pending());
    decoder.Take();
  }
  filter.Feed("\x1b");
  filter.Timeout();
  EXPECT_EQ(ShowAll(decoder.Take()), std::vector{kEscKey});
}

// Only the first palette answer after the question is the proof, however late it comes.
TEST(AnswerFilterTest, OnlyTheFirstPaletteAnswerCounts) {
  InputDecoder decoder;
  AnswerFilter filter(decoder);
  filter.Asked();
  filter.Feed(kAttributes + kAnswer);
  EXPECT_TRUE(filter.TakePaletteAnswer());
  filter.Feed(kAnswerSt);
  EXPECT_FALSE(filter.TakePaletteAnswer());
  EXPECT_TRUE(decoder.Take().empty());
}

}  // namespace
}  // namespace tintora
