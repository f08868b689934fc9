// Composing and reading color pair strings, and the element tables.
#include "model/scheme.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/errors.h"

namespace tintora {
namespace {

TEST(PairString, Compose) {
  const struct {
    int fore, back;
    const char* pair;
  } kCases[] = {
      {0, 0, "00 00"}, {15, 7, "15 07"}, {9, 7, "09 07"}, {14, 4, "14 04"}, {99, 10, "99 10"}};
  for (const auto& test : kCases) {
    EXPECT_EQ(ComposePair(test.fore, test.back), test.pair);
    EXPECT_EQ(PairFore(test.pair), test.fore);
    EXPECT_EQ(PairBack(test.pair), test.back);
  }
}

TEST(PairString, ReadByPosition) {
  const struct {
    const char* pair;
    int fore, back;
  } kCases[] = {
      {"14 04", 14, 4},  {"09 07", 9, 7}, {" 9  7", 9, 7},  // blanks in place of zeros
      {"\t9 \n7", 9, 7},                                    // tabs and line feeds skipped too
      {"xx yy", 0, 0},                                      // no digits: 0
      {"1x 2y", 1, 2},                                      // the number ends at a non-digit
      {"-1 +3", -1, 3},  {"- 1 -", 0, 0},                   // a sign without digits is 0
      {"15/07", 15, 7},                                     // the third character is ignored
      {"\r\n1 2", 0, 2},                                    // CR is not skipped
  };
  for (const auto& test : kCases) {
    EXPECT_EQ(PairFore(test.pair), test.fore) << '"' << test.pair << '"';
    EXPECT_EQ(PairBack(test.pair), test.back) << '"' << test.pair << '"';
  }
}

// As an edit composes a pair from the two bars: the numbers read by position, limited.
TEST(PairString, EditedPair) {
  const std::pair<std::string, std::string> kCases[] = {
      {"14 04", "14 04"}, {" 9  7", "09 07"}, {"15\r\n0", "15 00"},
      {"99 99", "15 07"}, {"-1 -5", "00 00"}, {"xx yy", "00 00"},
  };
  for (const auto& [pair, edited] : kCases) EXPECT_EQ(EditedPair(pair), edited) << pair;
}

TEST(ElementTable, OrdersAndNames) {
  std::set<std::string_view> keys;
  for (const Element& element : kElements) keys.insert(element.key);
  EXPECT_EQ(keys.size(), 18u);
  EXPECT_EQ(std::set<std::string_view>(LoadOrder().begin(), LoadOrder().end()), keys);
  EXPECT_EQ(std::set<std::string_view>(RefreshOrder().begin(), RefreshOrder().end()), keys);
  EXPECT_EQ(ColorName(0), "Schwarz");
  EXPECT_EQ(ColorName(11), "Türkis");
  EXPECT_EQ(ColorName(15), "Weiss");
  EXPECT_FALSE(FindElement("none").has_value());
  EXPECT_EQ(*FindElement("sele"), 17);
}

// A number or key outside the tables is a property error, as a bad value given to a control is.
TEST(ElementTable, NumbersAndKeysOutsideTheTablesAreError380) {
  Scheme scheme;
  const std::function<void()> kCalls[] = {
      [] { ColorName(16); },
      [] { ColorName(-1); },
      [&] { scheme.Pair("none"); },
      [&] { scheme.SetPair("", "14 04"); },
  };
  for (const auto& call : kCalls) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const FormsError& error) {
      EXPECT_EQ(error.number(), kErrInvalidPropertyValue);
    }
  }
}

}  // namespace
}  // namespace tintora
