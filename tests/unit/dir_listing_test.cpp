// The file system as the file dialogs see it: directories listed by a pattern, names matched by
// patterns, paths by their text.
#include "system/dir_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "support/files.h"

namespace tintora {
namespace {

using Names = std::vector<std::string>;

// A directory of every kind of entry the lists meet.
class ListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name :
         {"a.tnt", "B.TNT", "c.Tnt", "ab.tnt", "a1.tnt", "ä.tnt", "Öl.tnt", "mit blank.tnt",
          " vorn.tnt", "zwei.punkte.tnt", "ende.", "x.tnt.bak", "README", ".hidden.tnt"}) {
      dir.File(name);
    }
    // dir.tnt fits the *.tnt patterns, so its kind alone must keep it out of the files. .git is
    // expected in no list, not even under the pattern .*, which does bring back the hidden file.
    for (const char* name : {"sub", "Zeta", "dir.tnt", ".git"}) dir.Dir(name);
    // The targets are relative, and the system resolves them from the folder that holds the link.
    // symlink does not check its target, which is why the broken link below can be made too.
    ASSERT_EQ(symlink("sub", (dir / "link-to-sub").c_str()), 0);
    ASSERT_EQ(symlink("a.tnt", (dir / "link-to-a.tnt").c_str()), 0);
    ASSERT_EQ(symlink("missing", (dir / "broken.tnt").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "pipe.tnt").c_str(), 0644), 0);
  }
  testing::TempDir dir;
};

// The files that match, in case-folded order; the directories, whatever the pattern, ".."
// first; hidden names only where the pattern names them; links as what they name, broken ones
// and pipes in neither list.
TEST_F(ListingTest, ListsMatchingFilesAndAllDirectories) {
  struct Case {
    const char* pattern;
    Names files;
  };
  // Folded names compare by character code: a blank (0x20) before letters, '.' (0x2e) before '1'
  // (0x31), so a.tnt precedes a1.tnt, and ä (U+00E4) before ö (U+00F6), both after z. A dictionary
  // order would put ä beside a and fail here.
  const Case kCases[] = {
      {"*.TNT",
       {" vorn.tnt", "a.tnt", "a1.tnt", "ab.tnt", "B.TNT", "c.Tnt", "link-to-a.tnt",
        "mit blank.tnt", "zwei.punkte.tnt", "ä.tnt", "Öl.tnt"}},
      {"a?.tnt", {"a1.tnt", "ab.tnt"}},
      {"?.tnt", {"a.tnt", "B.TNT", "c.Tnt", "ä.tnt"}},
      {"ö*", {"Öl.tnt"}},
      {"* *", {" vorn.tnt", "mit blank.tnt"}},
      {"*.punkte.*", {"zwei.punkte.tnt"}},
      {"ende.*", {"ende."}},
      {".*", {".hidden.tnt"}},
      {"readme;*.bak", {"README", "x.tnt.bak"}},
      {"*.dat", {}},
      {"",
       {" vorn.tnt", "a.tnt", "a1.tnt", "ab.tnt", "B.TNT", "c.Tnt", "ende.", "link-to-a.tnt",
        "mit blank.tnt", "README", "x.tnt.bak", "zwei.punkte.tnt", "ä.tnt", "Öl.tnt"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    const DirectoryListing listing = ListDirectory(dir.path(), c.pattern);
    EXPECT_EQ(listing.files.ToVector(), c.files);
    EXPECT_EQ(listing.directories.ToVector(),
              (Names{"..", "dir.tnt", "link-to-sub", "sub", "Zeta"}));
  }
}

TEST_F(ListingTest, TheRootHasNoParentAndAMissingDirectoryIsAnError) {
  const Names root = ListDirectory("/", "*.*").directories.ToVector();
  ASSERT_FALSE(root.empty());
  // Since ".." leads the list wherever there is a parent, the front entry settles it; the
  // assertion before keeps front() off an empty vector.
  EXPECT_NE(root.front(), "..");
  try {
    ListDirectory(dir / "missing", "*.*");
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.number(), kErrPathNotFound);
  }
  // A directory that cannot be read still offers the way up; the root has none, so its list is
  // empty.
  EXPECT_EQ(UnreadableListing(dir / "missing").directories.ToVector(), Names{".."});
  EXPECT_TRUE(UnreadableListing("/").directories.empty());
}

TEST(FilePatternTest, Matches) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // A trailing .* also accepts a name without a dot: x.* takes x but not xy. The ? stands for one
  // character, not one byte, so it takes ä. In *x*y against axbxcy the second star has to stretch
  // over bxc to reach the last y; with a z after that y no split fits.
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
  // ".." removes the part before it and stops at the root: from /a/b, ../../../x goes to /a, /, /
  // and then /x. An absolute path discards the base, and "..." is an ordinary name.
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

// Unlike in ResolvePath, a leading slash in the second part does not discard the first. An empty
// first part adds no slash, so a relative name stays relative.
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
