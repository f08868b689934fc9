// The file system as the file dialogs see it: names matched by patterns, paths by their text.
#include "system/dir_listing.h"

#include <gtest/gtest.h>

#include <string>

namespace tintora {
namespace {

TEST(FilePatternTest, Matches) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case kCases[] = {
      {"*.tnt", "mine.tnt", true},
      {"*.tnt", "MINE.TNT", true},
      {"*.TNT", "mine.tnt", true},
      {"*.tnt", "mine.tn", false},
      {"*.tnt", "mine.tnt.bak", false},
      {"*.*", "README", true},
      {"*.*", "a.b", true},
      {"", "README", true},
      {"*.*", ".hidden", false},
      {".*", ".hidden", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"?", "ä", true},
      {"ä*", "Änderung", true},
      {"*x*y", "axbxcy", true},
      {"*x*y", "axbxcyz", false},
      {"x.*", "x", true},
      {"x.*", "xy", false},
      {"*.tnt;*.txt", "n.txt", true},
      {"*.tnt; *.txt", "n.dat", false},
      {"abc", "abc", true},
      {"abc", "abcd", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

TEST(PathTest, ResolvesByText) {
  struct Case {
    const char* base;
    const char* path;
    const char* resolved;
  };
  const Case kCases[] = {
      {"/a/b", "c", "/a/b/c"},
      {"/a/b", "..", "/a"},
      {"/a", "..", "/"},
      {"/", "..", "/"},
      {"/a/b", "/x//y/", "/x/y"},
      {"/a", "./c/../d", "/a/d"},
      {"/a", "...", "/a/..."},
      {"/", "", "/"},
      {"/a/b", "../../../x", "/x"},
      {"/a/", "b/.", "/a/b"},
      {"/a", "//b", "/b"},
      {"/", ".", "/"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ResolvePath(c.base, c.path), c.resolved) << c.base << " + " << c.path;
  }
  EXPECT_EQ(ParentDirectory("/a/b"), "/a");
  EXPECT_EQ(LastComponent("/a/b"), "b");
  EXPECT_EQ(LastComponent("/"), "");
  EXPECT_EQ(ParentDirectory("/"), "/");
}

TEST(PathTest, JoinsWithOneSlash) {
  EXPECT_EQ(JoinPath("", "a.tnt"), "a.tnt");
  EXPECT_EQ(JoinPath("/", "a.tnt"), "/a.tnt");
  EXPECT_EQ(JoinPath("/home/u", "a.tnt"), "/home/u/a.tnt");
  EXPECT_EQ(JoinPath("/home/u/", "a.tnt"), "/home/u/a.tnt");
  EXPECT_EQ(JoinPath("rel", "A.TNT"), "rel/A.TNT");
  EXPECT_EQ(JoinPath("", "/abs.tnt"), "/abs.tnt");
  EXPECT_EQ(JoinPath("/home/u", "/a.tnt"), "/home/u/a.tnt");
}

}  // namespace
}  // namespace tintora
