// Names packed into one buffer: kept exactly, sorted without regard to case.
#include "base/name_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tintora {
namespace {

TEST(NameList, SortsByFoldedTextThenByBytes) {
  struct Case {
    std::vector<std::string> names, sorted;
  };
  const Case kCases[] = {
      {{"b.tnt", "A.tnt", "a.tnt", "C.TNT"}, {"A.tnt", "a.tnt", "b.tnt", "C.TNT"}},
      {{"ab", "a", "AB", ""}, {"", "a", "AB", "ab"}},  // a prefix first
      {{"Ärger", "zebra", "äpfel", "Zebra"},
       {"Zebra", "zebra", "äpfel", "Ärger"}},                      // by code point
      {{"b\xFF", "b", "b\xC3\xA4"}, {"b", "b\xC3\xA4", "b\xFF"}},  // a bad byte is U+FFFD
      {{"f000010.tnt", "f000002.tnt", "f000001.tnt"},
       {"f000001.tnt", "f000002.tnt", "f000010.tnt"}},
  };
  for (const Case& c : kCases) {
    NameList list(c.names);
    list.Sort();
    EXPECT_EQ(list.ToVector(), c.sorted);
  }
}

TEST(NameList, KeepsEveryNameExactlyAndPutsOneFirst) {
  NameList list{"zwei", "", std::string_view("n\0ul", 4), "drei"};
  list.Sort();
  list.AddFirst("..");
  list.ShrinkToFit();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0], "..");
  EXPECT_EQ(list[1], "");
  EXPECT_EQ(list[2], "drei");
  EXPECT_EQ(list[3], std::string_view("n\0ul", 4));
  EXPECT_EQ(list[4], "zwei");
  EXPECT_TRUE(NameList().empty());
}

}  // namespace
}  // namespace tintora
