// Text files against real files in a temporary directory: counted reads, safe writes, errors.
#include "system/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/utf8.h"
#include "forms/message_box.h"
#include "support/child.h"
#include "support/desk.h"
#include "support/files.h"
#include "support/golden.h"
#include "support/shell.h"
#include "system/dir_listing.h"
#include "system/ending_signals.h"
#include "terminal/terminal_signals.h"

namespace tintora {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

using testing::DefaultSignal;
using testing::ReadFile;
using testing::RunInChild;
using testing::Skip;
using testing::SkipReason;
using testing::TempDir;
using testing::WriteFile;

std::vector<std::string> List(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct stat Stat(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path << ": " << std::strerror(errno);
  return st;
}

int OpenDescriptors() {
  std::error_code ec;
  auto it = fs::directory_iterator("/proc/self/fd", ec);
  return ec ? -1 : static_cast<int>(std::distance(it, fs::directory_iterator()));
}

// "ok", or "error <number>" for a FileError (and " damaged" where it says the file lost its
// old contents), so that a result can cross a pipe.
std::string Outcome(const std::function<void()>& action) {
  try {
    action();
    return "ok";
  } catch (const FileError& e) {
    return "error " + std::to_string(e.number()) + (e.file_damaged() ? " damaged" : "");
  } catch (const std::exception& e) {
    return std::string("exception ") + e.what();
  }
}

std::string Expected(int number) { return number == 0 ? "ok" : "error " + std::to_string(number); }

std::string Save(const std::string& path, const std::string& bytes) {
  return Outcome([&] {
    TextFileWriter writer;
    writer.Open(path);
    writer.Print(bytes);
    writer.Close();
  });
}

std::string Read(const std::string& path) {
  return Outcome([&] { ReadStart(path, 90); });
}

const std::string kNew(90, 'n');
const std::string kOld = "old content\r\nthat must survive\r\n";

// The cells of the message box on the desk's black background, row by row.
std::string BoxOnScreen(const Screen& screen) {
  std::string box;
  for (int row = 0; row < Screen::kRows; ++row) {
    int first = -1, last = -1;
    for (int col = 0; col < Screen::kCols; ++col) {
      if (screen.At(col, row).back != 0) {
        if (first < 0) first = col;
        last = col;
      }
    }
    if (first >= 0) box += U32ToUtf8(screen.RowText(row).substr(first, last - first + 1)) + '\n';
  }
  return box;
}

class ErrorBoxDesk : public testing::ScriptedDesk {
 public:
  // The message box of an error as the file commands show it, read off the screen.
  std::string Shown(int number) {
    std::string box;
    Do([&] { box = BoxOnScreen(shown()); });
    Press(Key::kEnter);
    const FileError error(number, "somewhere");
    RunModal([&] { MessageBox(facility, error.text(), 0, "Fehler"); }, "message box");
    return box;
  }
};

// Each error number's German text, as the user reads it in the message box.
TEST(ErrorTextTest, EachErrorAsItsMessageBoxShowsIt) {
  const std::pair<int, std::string> kCases[] = {
      {7, testing::Lines({
              "          Fehler           ",
              "                           ",
              "  Nicht genügend Speicher  ",
              "                           ",
              "        ╔════════╗         ",
              "        ║   OK   ║         ",
              "        ╚════════╝         ",
              "                           ",
          })},
      {53, testing::Lines({
               "         Fehler         ",
               "                        ",
               "  Datei nicht gefunden  ",
               "                        ",
               "       ╔════════╗       ",
               "       ║   OK   ║       ",
               "       ╚════════╝       ",
               "                        ",
           })},
      {57, testing::Lines({
               "         Fehler         ",
               "                        ",
               "  Geräte-E/A-Fehler     ",
               "                        ",
               "       ╔════════╗       ",
               "       ║   OK   ║       ",
               "       ╚════════╝       ",
               "                        ",
           })},
      {61, testing::Lines({
               "           Fehler           ",
               "                            ",
               "  Diskette/Festplatte voll  ",
               "                            ",
               "         ╔════════╗         ",
               "         ║   OK   ║         ",
               "         ╚════════╝         ",
               "                            ",
           })},
      {62, testing::Lines({
               "                  Fehler                  ",
               "                                          ",
               "  Eingabe über das Ende der Datei hinaus  ",
               "                                          ",
               "                ╔════════╗                ",
               "                ║   OK   ║                ",
               "                ╚════════╝                ",
               "                                          ",
           })},
      {64, testing::Lines({
               "         Fehler         ",
               "                        ",
               "  Dateiname falsch      ",
               "                        ",
               "       ╔════════╗       ",
               "       ║   OK   ║       ",
               "       ╚════════╝       ",
               "                        ",
           })},
      {70, testing::Lines({
               "         Fehler         ",
               "                        ",
               "  Zugriff verweigert    ",
               "                        ",
               "       ╔════════╗       ",
               "       ║   OK   ║       ",
               "       ╚════════╝       ",
               "                        ",
           })},
      {71, testing::Lines({
               "         Fehler          ",
               "                         ",
               "  Diskette nicht bereit  ",
               "                         ",
               "       ╔════════╗        ",
               "       ║   OK   ║        ",
               "       ╚════════╝        ",
               "                         ",
           })},
      {75, testing::Lines({
               "           Fehler            ",
               "                             ",
               "  Pfad/Datei-Zugriffsfehler  ",
               "                             ",
               "         ╔════════╗          ",
               "         ║   OK   ║          ",
               "         ╚════════╝          ",
               "                             ",
           })},
      {76, testing::Lines({
               "         Fehler         ",
               "                        ",
               "  Pfad nicht gefunden   ",
               "                        ",
               "       ╔════════╗       ",
               "       ║   OK   ║       ",
               "       ╚════════╝       ",
               "                        ",
           })},
      {380, testing::Lines({
                "            Fehler             ",
                "                               ",
                "  Ungültiger Eigenschaftswert  ",
                "                               ",
                "          ╔════════╗           ",
                "          ║   OK   ║           ",
                "          ╚════════╝           ",
                "                               ",
            })},
      {999, testing::Lines({
                "         Fehler         ",
                "                        ",
                "  Fehler 999            ",
                "                        ",
                "       ╔════════╗       ",
                "       ║   OK   ║       ",
                "       ╚════════╝       ",
                "                        ",
            })},
  };
  for (const auto& [number, box] : kCases) {
    SCOPED_TRACE(number);
    ErrorBoxDesk desk;
    testing::ExpectSameLines(desk.Shown(number), box, "box");
    const FileError error(number, "somewhere");
    EXPECT_EQ(error.number(), number);
    EXPECT_EQ(error.what(), error.text());
    EXPECT_EQ(error.path(), "somewhere");
  }
}

TEST(ErrorTextTest, ErrnoMapping) {
  const std::pair<int, int> cases[] = {
      {ENOTDIR, 76}, {EACCES, 70},    {EPERM, 70},  {EROFS, 70},  {ETXTBSY, 70},      {ENOSPC, 61},
      {EDQUOT, 61},  {EFBIG, 61},     {EINVAL, 64}, {EILSEQ, 64}, {ENAMETOOLONG, 64}, {ENXIO, 71},
      {ENODEV, 71},  {ENOMEDIUM, 71}, {EIO, 57},    {EISDIR, 75}, {ELOOP, 75},        {EBUSY, 75},
      {ENOMEM, 7},   {EMFILE, 67},    {ENFILE, 67},
  };
  for (const auto& [err, number] : cases) {
    EXPECT_EQ(ErrorFromErrno(err), number) << std::strerror(err);
  }
  EXPECT_EQ(ErrorFromErrno(ENOENT), 76);
  EXPECT_EQ(ErrorFromErrno(ENOENT, Missing::kFile), 53);
  EXPECT_EQ(ErrorFromErrno(ENOTDIR, Missing::kFile), 76);
}

// Every fault leaves the directory as it was, reports the right number and keeps no descriptor.
TEST(TextFileTest, FaultTable) {
  TempDir dir;
  WriteFile(dir / "plain", kOld);
  ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(symlink("loop2", (dir / "loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", (dir / "loop2").c_str()), 0);
  const std::string too_long = dir / std::string(300, 'a');

  // Most faults are the same for a read and a write, with the same number.
  enum Ops { kRead = 1, kWrite = 2, kBoth = kRead | kWrite };
  struct Case {
    const char* what;
    Ops ops;
    std::string path;
    int expected;
  };
  const Case cases[] = {
      {"missing file", kRead, dir / "none.tnt", kErrFileNotFound},
      {"missing directory", kBoth, dir / "nodir/a.tnt", kErrPathNotFound},
      {"a directory as the file", kBoth, dir / "sub", kErrPathFileAccess},
      {"a path through a file", kBoth, dir / "plain/a.tnt", kErrPathNotFound},
      {"a name too long", kBoth, too_long, kErrBadFileName},
      {"an empty name", kBoth, "", kErrBadFileName},
      {"a name with a NUL", kWrite, dir / std::string("pl\0ain", 6), kErrBadFileName},
      {"a pipe", kBoth, dir / "pipe", kErrPathFileAccess},
      {"a loop of links", kBoth, dir / "loop1", kErrPathFileAccess},
  };
  const std::vector<std::string> before = List(dir.path());
  const int descriptors = OpenDescriptors();
  for (const Case& c : cases) {
    for (const Ops op : {kRead, kWrite}) {
      if ((c.ops & op) == 0) continue;
      SCOPED_TRACE(std::string(op == kRead ? "read: " : "write: ") + c.what);
      EXPECT_EQ(op == kRead ? Read(c.path) : Save(c.path, kNew), Expected(c.expected));
      EXPECT_EQ(List(dir.path()), before);
      EXPECT_EQ(List(dir / "sub"), std::vector<std::string>{});
      EXPECT_EQ(ReadFile(dir / "plain"), kOld);
      EXPECT_EQ(OpenDescriptors(), descriptors);
    }
  }
}

TEST(TextFileTest, ReadGivesTheStartUpToByte26) {
  TempDir dir;
  std::string first(90, '0');
  first.replace(0, 6, "\x81\r\n\0\xff ", 6);
  WriteFile(dir / "a.tnt", first + "\r\n\x1a" + std::string(1000, 'z'));
  WriteFile(dir / "short.tnt", "abc");
  WriteFile(dir / "empty.tnt", "");
  WriteFile(dir / "eof_first.tnt", "\x1a" + std::string(100, 'x'));
  ASSERT_EQ(symlink("a.tnt", (dir / "link").c_str()), 0);
  // At most the bytes asked, raw, up to the byte 26; fewer where the file ends sooner.
  const struct {
    std::string name;
    size_t limit;
    std::string expected;
  } kCases[] = {
      {"a.tnt", 90, first},
      {"a.tnt", 92, first + "\r\n"},
      {"a.tnt", 65536, first + "\r\n"},
      {"a.tnt", 3, first.substr(0, 3)},
      {"a.tnt", 0, ""},
      {"short.tnt", 65536, "abc"},
      {"empty.tnt", 90, ""},
      {"eof_first.tnt", 90, ""},
      {"link", 90, first},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ReadStart(dir / c.name, c.limit), c.expected) << c.name << " up to " << c.limit;
  }
}

TEST(TextFileTest, ReadOfAHugeFileTakesOnlyItsStart) {
  TempDir dir;
  const std::string path = dir / "huge.tnt";
  WriteFile(path, std::string(90, '7'));
  // A sparse file far larger than memory: reading all of it would fail.
  if (truncate(path.c_str(), off_t{1} << 40) != 0) {
    GTEST_SKIP() << "no sparse file of 1 TiB here: " << std::strerror(errno);
  }
  EXPECT_EQ(ReadStart(path, 90), std::string(90, '7'));
}

TEST(TextFileTest, WriteIsByteForByteAndReplacesALongerFile) {
  TempDir dir;
  const std::string path = dir / "a.tnt";
  WriteFile(path, std::string(5000, 'o'));
  TextFileWriter writer;
  writer.Open(path);
  writer.Print("\x81\r");
  writer.Print(std::string("\0\xff", 2));
  writer.PrintLine("last");
  writer.PrintLine("");
  EXPECT_EQ(ReadFile(path), std::string(5000, 'o')) << "nothing changes before Close";
  writer.Close();
  EXPECT_EQ(ReadFile(path), std::string("\x81\r\0\xfflast\r\n\r\n", 12));
  EXPECT_EQ(List(dir.path()), std::vector<std::string>{"a.tnt"});
}

TEST(TextFileTest, UnclosedWriterDiscardsEverything) {
  TempDir dir;
  const std::string path = dir / "a.tnt";
  WriteFile(path, kOld);
  {
    TextFileWriter writer;
    writer.Open(path);
    writer.PrintLine("new");
    EXPECT_EQ(List(dir.path()).size(), 2u) << "a temporary file beside the target";
  }
  EXPECT_EQ(ReadFile(path), kOld);
  EXPECT_EQ(List(dir.path()), std::vector<std::string>{"a.tnt"});
  {
    TextFileWriter writer;
    writer.Open(dir / "new.tnt");
  }
  EXPECT_EQ(List(dir.path()), std::vector<std::string>{"a.tnt"});
}

TEST(TextFileTest, LongestNameStillTakesATemporaryFile) {
  TempDir dir;
  const std::string path = dir / std::string(255, 'L');
  WriteFile(path, kOld);
  EXPECT_EQ(Save(path, kNew), "ok");
  EXPECT_EQ(ReadFile(path), kNew);
  EXPECT_EQ(List(dir.path()), std::vector<std::string>{std::string(255, 'L')});
}

TEST(TextFileTest, ReplacementKeepsPermissionBitsAndOwner) {
  TempDir dir;
  const bool root = geteuid() == 0;
  for (mode_t mode : {0600, 0640, 0604, 0444}) {
    SCOPED_TRACE(mode);
    const std::string path = dir / "a.tnt";
    WriteFile(path, kOld);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    if (root) {
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
    const struct stat old = Stat(path);
    // A file without write permission can only be saved by root.
    EXPECT_EQ(Save(path, kNew), Expected(root || (mode & 0200) ? 0 : kErrPermissionDenied));
    const struct stat now = Stat(path);
    EXPECT_EQ(now.st_mode & 07777, mode);
    EXPECT_EQ(now.st_uid, old.st_uid);
    EXPECT_EQ(now.st_gid, old.st_gid);
    EXPECT_EQ(List(dir.path()), std::vector<std::string>{"a.tnt"});
  }
}

TEST(TextFileTest, NewFileGetsTheUmask) {
  TempDir dir;
  for (mode_t mask : {0022, 0027, 0077, 0000}) {
    SCOPED_TRACE(mask);
    const std::string path = dir / ("new" + std::to_string(mask));
    const mode_t saved = umask(mask);
    const std::string outcome = Save(path, kNew);
    umask(saved);
    EXPECT_EQ(outcome, "ok");
    EXPECT_EQ(Stat(path).st_mode & 07777, 0666 & ~mask);
    EXPECT_EQ(ReadFile(path), kNew);
  }
}

TEST(TextFileTest, SymbolicLinksAreFollowedAndStay) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir / "real").c_str(), 0755), 0);
  WriteFile(dir / "real/a.tnt", kOld);
  ASSERT_EQ(symlink("real/a.tnt", (dir / "link1").c_str()), 0);
  ASSERT_EQ(symlink((dir / "link1").c_str(), (dir / "link2").c_str()), 0);  // absolute
  ASSERT_EQ(symlink("real/fresh.tnt", (dir / "dangling").c_str()), 0);

  EXPECT_EQ(Save(dir / "link2", kNew), "ok");
  EXPECT_EQ(ReadFile(dir / "real/a.tnt"), kNew);
  EXPECT_TRUE(S_ISLNK(Stat(dir / "link1").st_mode));
  EXPECT_TRUE(S_ISLNK(Stat(dir / "link2").st_mode));
  EXPECT_EQ(fs::read_symlink(dir / "link1"), "real/a.tnt");

  EXPECT_EQ(Save(dir / "dangling", "fresh"), "ok");
  EXPECT_TRUE(S_ISLNK(Stat(dir / "dangling").st_mode));
  EXPECT_EQ(ReadFile(dir / "real/fresh.tnt"), "fresh");
  EXPECT_EQ(List(dir / "real"), (std::vector<std::string>{"a.tnt", "fresh.tnt"}));
}

TEST(TextFileTest, RelativeNameIsInTheCurrentDirectory) {
  TempDir dir;
  const std::string report = RunInChild([&]() -> std::string {
    if (chdir(dir.path().c_str()) != 0) return "chdir failed";
    const std::string outcome = Save("tintora.cfg", kNew);
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr || fs::path(cwd) != fs::canonical(dir.path())) {
      return outcome + ", current directory changed";
    }
    return outcome;
  });
  EXPECT_EQ(report, "ok");
  EXPECT_EQ(ReadFile(dir / "tintora.cfg"), kNew);
  EXPECT_EQ(List(dir.path()), std::vector<std::string>{"tintora.cfg"});
}

TEST(TextFileTest, WriteFailingMidwayKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir / "a.tnt";
  const std::string old(200, 'o');
  WriteFile(path, old);
  const std::string report = RunInChild([&]() -> std::string {
    signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {40, 40};  // the first write is cut short, the next one fails
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";
    return Save(path, std::string(92, 'n'));
  });
  EXPECT_EQ(report, Expected(kErrDiskFull));
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(List(dir.path()), std::vector<std::string>{"a.tnt"});
}

// Where permissions bite: as an unprivileged user (root drops to nobody in a child).
TEST(TextFileTest, PermissionsOfAnOrdinaryUser) {
  struct Case {
    const char* what;
    mode_t dir_mode;
    std::optional<mode_t> file_mode;  // none: the file is new
    int expected;                     // 0: saved
    bool others = false;              // the file and directory belong to another user
  };
  const Case cases[] = {
      {"a new file in a read-only directory", 0555, std::nullopt, kErrPermissionDenied},
      {"a read-only file in a writable directory", 0755, 0444, kErrPermissionDenied},
      {"a read-only file in a read-only directory", 0555, 0444, kErrPermissionDenied},
      {"a writable file in a read-only directory: saved in place", 0555, 0640, 0},
      // Last, as it needs root to arrange: the sticky bit forbids the rename.
      {"another user's writable file in a sticky directory: saved in place", 01777, 0666, 0, true},
  };
  TempDir dir;
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chmod(dir.path().c_str(), 0711), 0);  // nobody may pass through
  }
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.others && !root) GTEST_SKIP() << "a file of another user needs root to arrange";
    const std::string sub = dir / ("case" + std::to_string(index++));
    const std::string path = JoinPath(sub, "a.tnt");
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    if (c.file_mode) {
      WriteFile(path, kOld);
      ASSERT_EQ(chmod(path.c_str(), *c.file_mode), 0);
      if (root && !c.others) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
      }
    }
    if (root && !c.others) {
      ASSERT_EQ(chown(sub.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(sub.c_str(), c.dir_mode), 0);
    struct stat old {};
    if (c.file_mode) old = Stat(path);

    const std::string report = RunInChild([&]() -> std::string {
      if (root && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        return Skip(std::string("cannot become uid 65534: ") + std::strerror(errno));
      }
      if (access(sub.c_str(), X_OK) != 0) {
        return Skip("the temporary directory is out of reach of uid 65534");
      }
      if ((c.dir_mode & 0200) == 0 && access(sub.c_str(), W_OK) == 0) {
        return Skip("this user may write a read-only directory (a capability?)");
      }
      return Save(path, kNew);
    });
    if (auto why = SkipReason(report)) GTEST_SKIP() << *why;

    EXPECT_EQ(report, Expected(c.expected));
    ASSERT_EQ(chmod(sub.c_str(), 0755), 0);
    if (!c.file_mode) {
      EXPECT_EQ(List(sub), std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(List(sub), std::vector<std::string>{"a.tnt"});
    EXPECT_EQ(ReadFile(path), c.expected == 0 ? kNew : kOld);
    const struct stat now = Stat(path);
    EXPECT_EQ(now.st_ino, old.st_ino);
    EXPECT_EQ(now.st_mode, old.st_mode);
  }
}

// Drops to `uid` with the one group `gid` and, besides, `extra` (as root only), who must be
// able to reach `dir` (a temporary directory may lie in a home directory closed to others);
// "" or the reason.
std::string BecomeUser(const std::string& dir, uid_t uid, gid_t gid,
                       std::vector<gid_t> extra = {}) {
  if (setgroups(extra.size(), extra.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
    return Skip("cannot become uid " + std::to_string(uid) + ": " + std::strerror(errno));
  }
  if (access(dir.c_str(), X_OK) != 0) {
    return Skip("the temporary directory is out of reach of uid " + std::to_string(uid));
  }
  return "";
}

// In place (a writable file in a directory that takes no new file), a write cut short by a
// file size limit gives the old bytes back: nothing of the new bytes and the old length.
TEST(TextFileTest, InPlaceWriteThatFailsGivesTheOldBytesBack) {
  if (geteuid() != 0) GTEST_SKIP() << "a directory that refuses its owner's new files needs root";
  struct Case {
    const char* what;
    size_t old_size;
    rlim_t limit;
  };
  const Case cases[] = {
      {"cut in the middle of the new bytes", 200, 40},
      {"not one byte may be written", 200, 0},
      {"an old file shorter than the new one", 30, 60},
  };
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0711), 0);
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string sub = dir / ("case" + std::to_string(index++));
    const std::string path = JoinPath(sub, "a.tnt");
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    std::string old;
    for (size_t i = 0; i < c.old_size; ++i) old += static_cast<char>('a' + i % 26);
    WriteFile(path, old);
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(chmod(sub.c_str(), 0555), 0);  // root's: nobody may not add a file
    const std::string report = RunInChild([&]() -> std::string {
      if (std::string error = BecomeUser(sub, kNobody, kNobody); !error.empty()) return error;
      signal(SIGXFSZ, SIG_IGN);
      const struct rlimit limit = {c.limit, c.limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";
      return Save(path, std::string(92, 'n'));
    });
    if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
    EXPECT_EQ(report, Expected(kErrDiskFull));
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(List(sub), std::vector<std::string>{"a.tnt"});
  }
}

// A file of several names, and a shared file that a rename could not give back to its owner
// and group, are written in place: every name sees the new bytes, owner, group and mode stay.
TEST(TextFileTest, HardLinksAndSharedFilesAreWrittenInPlace) {
  TempDir dir;
  const std::string path = dir / "a.tnt";
  WriteFile(path, kOld);
  ASSERT_EQ(link(path.c_str(), (dir / "b.tnt").c_str()), 0);
  const struct stat linked = Stat(path);
  EXPECT_EQ(Save(path, kNew), "ok");
  EXPECT_EQ(ReadFile(dir / "b.tnt"), kNew);
  EXPECT_EQ(Stat(path).st_ino, linked.st_ino);
  EXPECT_EQ(Stat(path).st_nlink, 2u);
  EXPECT_EQ(List(dir.path()), (std::vector<std::string>{"a.tnt", "b.tnt"}));

  if (geteuid() != 0) GTEST_SKIP() << "a file of another user and group needs root to arrange";
  constexpr uid_t kOwner = 4243, kMember = 4244;
  constexpr gid_t kShared = 5000;
  ASSERT_EQ(chmod(dir.path().c_str(), 0711), 0);
  const std::string sub = dir / "shared";
  const std::string shared = JoinPath(sub, "tintora.cfg");
  ASSERT_EQ(mkdir(sub.c_str(), 0770), 0);
  ASSERT_EQ(chown(sub.c_str(), kOwner, kShared), 0);
  ASSERT_EQ(chmod(sub.c_str(), 0770), 0);  // the group may add files: a rename could replace
  WriteFile(shared, kOld);
  ASSERT_EQ(chown(shared.c_str(), kOwner, kShared), 0);
  ASSERT_EQ(chmod(shared.c_str(), 0660), 0);
  const struct stat old = Stat(shared);
  const std::string report = RunInChild([&]() -> std::string {
    if (std::string error = BecomeUser(sub, kMember, kMember, {kShared}); !error.empty())
      return error;
    return Save(shared, kNew);
  });
  if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
  EXPECT_EQ(report, "ok");
  EXPECT_EQ(ReadFile(shared), kNew);
  const struct stat now = Stat(shared);
  EXPECT_EQ(now.st_uid, kOwner);
  EXPECT_EQ(now.st_gid, kShared);
  EXPECT_EQ(now.st_mode & 07777, 0660u);
  EXPECT_EQ(now.st_ino, old.st_ino);
  EXPECT_EQ(List(sub), std::vector<std::string>{"tintora.cfg"});
}

// A user that plants links and one whose files they point at; neither needs a name.
constexpr uid_t kPlanter = 4245, kVictim = 4246;

// Links in a directory that others may write are followed only as the kernel's own guard would
// follow them, whatever the machine's setting: in a sticky directory that everyone may write,
// a link of another user (the directory's owner aside) is refused, for a read, for a save over
// the file it names and for a new file it names; nothing of the user's is read or written.
TEST(TextFileTest, LinksInSharedDirectoriesAreFollowedOnlyWhereTheKernelWould) {
  if (geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs root";
  struct Case {
    const char* what;
    uid_t dir_owner;
    mode_t dir_mode;
    uid_t link_owner;
    bool via_directory;  // the link stands for a directory on the way, not for the file
    bool followed;
    uid_t user = kVictim;  // who reads and saves; root is guarded as well
  };
  const Case cases[] = {
      {"another user's link, sticky and everyone may write", 0, 01777, kPlanter, false, false},
      {"another user's link to a directory on the way", 0, 01777, kPlanter, true, false},
      {"the user's own link there", 0, 01777, kVictim, false, true},
      {"the directory owner's link there", kPlanter, 01777, kPlanter, false, true},
      {"another user's link, sticky, only the group may write", 0, 01770, kPlanter, false, true},
      {"another user's link, everyone may write, not sticky", 0, 0777, kPlanter, false, true},
      {"another user's link, read and saved by root", 0, 01777, kPlanter, false, false, 0},
  };
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0711), 0);
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string n = std::to_string(index++);
    // The user's own directory and a file in it that a link may point at.
    const std::string home = dir / ("home" + n);
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    WriteFile(JoinPath(home, "profile"), kOld);
    ASSERT_EQ(chown(JoinPath(home, "profile").c_str(), c.user, c.user), 0);
    ASSERT_EQ(chmod(JoinPath(home, "profile").c_str(), 0600), 0);
    ASSERT_EQ(chown(home.c_str(), c.user, c.user), 0);
    // The shared directory, its group the user's, and the links planted in it.
    const std::string shared = dir / ("shared" + n);
    ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
    ASSERT_EQ(chown(shared.c_str(), c.dir_owner, c.user), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.dir_mode), 0);
    std::string existing = JoinPath(shared, "tintora.cfg");
    std::string fresh = JoinPath(shared, "X.TNT");
    if (c.via_directory) {
      const std::string link = JoinPath(shared, "farben");
      ASSERT_EQ(symlink(home.c_str(), link.c_str()), 0);
      ASSERT_EQ(lchown(link.c_str(), c.link_owner, c.link_owner), 0);
      existing = JoinPath(link, "profile");
      fresh = JoinPath(link, "new.tnt");
    } else {
      ASSERT_EQ(symlink(JoinPath(home, "profile").c_str(), existing.c_str()), 0);
      ASSERT_EQ(symlink(JoinPath(home, "new.tnt").c_str(), fresh.c_str()), 0);
      ASSERT_EQ(lchown(existing.c_str(), c.link_owner, c.link_owner), 0);
      ASSERT_EQ(lchown(fresh.c_str(), c.link_owner, c.link_owner), 0);
    }
    const std::vector<std::string> in_shared = List(shared);

    const std::string report = RunInChild([&]() -> std::string {
      if (c.user != 0) {
        if (std::string error = BecomeUser(shared, c.user, c.user); !error.empty()) return error;
      }
      return Read(existing) + ", " + Save(existing, kNew) + ", " + Save(fresh, kNew);
    });
    if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
    const std::string refused = Expected(kErrPermissionDenied);
    EXPECT_EQ(report, c.followed ? "ok, ok, ok" : refused + ", " + refused + ", " + refused);
    EXPECT_EQ(ReadFile(JoinPath(home, "profile")), c.followed ? kNew : kOld);
    EXPECT_EQ(List(home), c.followed ? (std::vector<std::string>{"new.tnt", "profile"})
                                     : std::vector<std::string>{"profile"});
    EXPECT_EQ(List(shared), in_shared) << "the links stay, nothing is added";
  }
}

// The file that the hook of a save's steps puts under the name being saved, as another user,
// while the save runs as kVictim with root kept as its saved user.
std::string g_planted_path;
void PlantAFileOfAnotherUser() {
  if (g_planted_path.empty() || seteuid(0) != 0) return;
  WriteFile(g_planted_path, "planted");
  if (chown(g_planted_path.c_str(), kPlanter, kPlanter) != 0 ||
      chmod(g_planted_path.c_str(), 0666) != 0 || seteuid(kVictim) != 0) {
    std::_Exit(3);
  }
  g_planted_path.clear();
}

// A new file saved in a sticky directory that everyone may write, while another user puts a file
// of their own under its name: the rename over that file is refused, and so is the save; the
// save's bytes never go into the other user's file.
TEST(TextFileTest, ANewFileIsNotWrittenIntoAFileThatAnotherUserPutUnderItsName) {
  if (geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to arrange";
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0711), 0);
  const std::string shared = dir / "shared";
  ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string path = JoinPath(shared, "X.TNT");
  const std::string report = RunInChild([&]() -> std::string {
    if (setgroups(0, nullptr) != 0 || setresgid(kVictim, kVictim, 0) != 0 ||
        setresuid(kVictim, kVictim, 0) != 0) {
      return Skip("cannot become uid " + std::to_string(kVictim));
    }
    if (access(shared.c_str(), X_OK) != 0) return Skip("the temporary directory is out of reach");
    g_planted_path = path;
    // At the first step of a new file's save: once its temporary file is made.
    g_save_step_hook = PlantAFileOfAnotherUser;
    return Save(path, kNew);
  });
  if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
  EXPECT_EQ(report, Expected(kErrPermissionDenied));
  EXPECT_EQ(ReadFile(path), "planted");
  EXPECT_EQ(Stat(path).st_uid, kPlanter);
  EXPECT_EQ(List(shared), std::vector<std::string>{"X.TNT"});
}

// Runs a command of the shell; true when it succeeded.
bool Shell(const std::string& command) {
  return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// A file's extended attributes, its ACL among them, name by name.
std::map<std::string, std::string> AttributesOf(const std::string& path) {
  std::map<std::string, std::string> attributes;
  char names[4096];
  const ssize_t size = llistxattr(path.c_str(), names, sizeof names);
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
    char value[4096];
    const ssize_t n = lgetxattr(path.c_str(), names + at, value, sizeof value);
    attributes[names + at] = n < 0 ? "?" : std::string(value, static_cast<size_t>(n));
  }
  return attributes;
}

// A file with an ACL that lets one more user write and an attribute of the user's: a save keeps
// both and the mode, so that user may still write and the file's group gains nothing.
TEST(TextFileTest, SaveKeepsTheAclAndTheExtendedAttributes) {
  TempDir dir;
  const std::string path = dir / "tintora.cfg";
  WriteFile(path, kOld);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  if (!Shell("setfacl -m u:4247:rw " + testing::Quote(path))) {
    GTEST_SKIP() << "no ACLs here (setfacl failed)";
  }
  if (!Shell("setfattr -n user.note -v farben " + testing::Quote(path))) {
    GTEST_SKIP() << "no extended attributes of users here (setfattr failed)";
  }
  const std::map<std::string, std::string> attributes = AttributesOf(path);
  ASSERT_EQ(attributes.count("system.posix_acl_access"), 1u);
  ASSERT_EQ(attributes.at("user.note"), "farben");
  const struct stat old = Stat(path);

  EXPECT_EQ(Save(path, kNew), "ok");
  EXPECT_EQ(ReadFile(path), kNew);
  EXPECT_EQ(AttributesOf(path), attributes);
  EXPECT_EQ(Stat(path).st_mode, old.st_mode);
  EXPECT_EQ(List(dir.path()), std::vector<std::string>{"tintora.cfg"});
}

// A new file gets exactly what `touch` gives one in the same directory, under the same umask:
// the umask, or in a directory with a default ACL that ACL (and not the umask).
TEST(TextFileTest, NewFileIsMadeAsTouchMakesIt) {
  struct Case {
    const char* what;
    const char* default_acl;  // for setfacl -d -m; none: a plain directory
    mode_t mask;
  };
  const Case cases[] = {
      {"a plain directory", nullptr, 027},
      {"a directory with a default ACL", "u::rw,u:4247:rw,g::r,o::-", 077},
  };
  const mode_t saved = umask(022);
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.default_acl &&
        !Shell("setfacl -d -m " + std::string(c.default_acl) + " " + testing::Quote(dir.path()))) {
      umask(saved);
      GTEST_SKIP() << "no default ACLs here (setfacl failed)";
    }
    const std::string name = "new" + std::to_string(index++);
    umask(c.mask);
    const std::string outcome = Save(dir / name, kNew);
    const bool touched = Shell("touch " + testing::Quote(dir / "touched"));
    umask(022);
    EXPECT_EQ(outcome, "ok");
    ASSERT_TRUE(touched);
    EXPECT_EQ(Stat(dir / name).st_mode, Stat(dir / "touched").st_mode);
    EXPECT_EQ(AttributesOf(dir / name), AttributesOf(dir / "touched"));
    if (c.default_acl) {
      EXPECT_EQ(AttributesOf(dir / name).count("system.posix_acl_access"), 1u);
    }
  }
  umask(saved);
}

// A directory deeper than the longest path the system takes whole: a file in it is saved and
// read by its full name and by a name relative to it.
TEST(TextFileTest, DirectoryDeeperThanTheLongestPath) {
  TempDir dir;
  const std::string level(200, 'd');
  constexpr int kLevels = 30;  // 6,000 bytes
  const std::string report = RunInChild([&]() -> std::string {
    if (chdir(dir.path().c_str()) != 0) return "chdir failed";
    std::string deep = dir.path();
    for (int i = 0; i < kLevels; ++i) {
      if (mkdir(level.c_str(), 0755) != 0 || chdir(level.c_str()) != 0) return "mkdir failed";
      deep += "/" + level;
    }
    std::string outcome = Save(JoinPath(deep, "a.tnt"), kNew) + ", " + Save("b.tnt", kOld);
    outcome += ", " + Read(JoinPath(deep, "b.tnt")) + ", " + Read("a.tnt");
    if (ReadStart("a.tnt", 200) != kNew || ReadStart(JoinPath(deep, "b.tnt"), 200) != kOld) {
      outcome += ", other bytes";
    }
    // Taken down again here: removing it by its full name would meet the same limit.
    unlink("a.tnt");
    unlink("b.tnt");
    for (int i = 0; i < kLevels; ++i) {
      if (chdir("..") != 0 || rmdir(level.c_str()) != 0) outcome += ", not removed";
    }
    return outcome;
  });
  EXPECT_EQ(report, "ok, ok, ok, ok");
}

// The address space this process takes now, in bytes; 0 where it cannot be told.
rlim_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Rewritten in place, a file far larger than the memory the process may take: saved, since
// only the old bytes the new ones cover are kept, not the whole old file.
TEST(TextFileTest, InPlaceRewriteOfAHugeFileNeedsLittleMemory) {
  TempDir dir;
  const std::string path = dir / "huge.tnt";
  WriteFile(path, kOld);
  ASSERT_EQ(link(path.c_str(), (dir / "other.tnt").c_str()), 0);  // in place, not renamed
  constexpr off_t kHuge = off_t{4} << 30;
  if (truncate(path.c_str(), kHuge) != 0) {
    GTEST_SKIP() << "no sparse file of 4 GiB here: " << std::strerror(errno);
  }
  const std::string report = RunInChild([&]() -> std::string {
    const rlim_t in_use = AddressSpaceInUse();
    if (in_use == 0) return Skip("/proc/self/statm cannot be read");
    const rlim_t room = in_use + (rlim_t{256} << 20);  // far less than the file
    const struct rlimit limit = {room, room};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return Skip("no address space limit here");
    return Save(path, kNew);
  });
  if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
  EXPECT_EQ(report, "ok");
  ASSERT_EQ(Stat(dir / "other.tnt").st_size, static_cast<off_t>(kNew.size()));
  EXPECT_EQ(ReadFile(dir / "other.tnt"), kNew);
}

// The bytes of the file at `path` as one plain read sees them; "" where it cannot be opened.
std::string ReadOnce(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string bytes;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

// Two processes save over one name again and again, a short file and a long one, while this one
// reads it in a loop: every read finds one save's bytes whole, never the start of one over the
// other's tail.
TEST(TextFileTest, TwoSavesRacingOnOneNameNeverShowATornFile) {
  constexpr int kRounds = 1000;  // saves by each process
  TempDir dir;
  const std::string path = dir / "a.tnt";
  const std::string saved[] = {std::string(92, 's'), std::string(300, 'l')};
  WriteFile(path, saved[1]);
  int running[2];  // the savers hold the write end: it reads as ended when both are done
  ASSERT_EQ(pipe2(running, O_CLOEXEC), 0);
  ASSERT_EQ(fcntl(running[0], F_SETFL, O_NONBLOCK), 0);
  pid_t savers[2];
  for (int i = 0; i < 2; ++i) {
    savers[i] = fork();
    ASSERT_GE(savers[i], 0);
    if (savers[i] == 0) {
      close(running[0]);
      for (int round = 0; round < kRounds; ++round) {
        if (Save(path, saved[i]) != "ok") _exit(1);
      }
      _exit(0);
    }
  }
  close(running[1]);
  int reads = 0, torn = 0;
  char byte;
  while (read(running[0], &byte, 1) < 0 && errno == EAGAIN) {
    const std::string bytes = ReadOnce(path);
    ++reads;
    if (bytes != saved[0] && bytes != saved[1]) ++torn;
  }
  close(running[0]);
  for (const pid_t saver : savers) {
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  EXPECT_EQ(torn, 0) << "torn reads in " << reads;
  EXPECT_EQ(List(dir.path()), std::vector<std::string>{"a.tnt"});
}

// The hook of a save's steps in a test's child: at the step counted down to, it sends the signal
// to its own process, as another process would.
int g_steps_to_signal = 0;
int g_step_signal = 0;
void SignalAtStep() {
  if (--g_steps_to_signal == 0) kill(getpid(), g_step_signal);
}

// What a file holds, told short: "old", "new", "none" or the number of other bytes.
std::string Holds(const std::string& path, const std::optional<std::string>& old,
                  const std::string& new_bytes) {
  bool found = false;
  const std::string bytes = ReadFile(path, &found);
  if (!found) return "none";
  if (bytes == new_bytes) return "new";
  if (bytes == old) return "old";
  return std::to_string(bytes.size()) + " other bytes";
}

// A signal that ends the program at each step of a save in turn, with the program's handlers in
// place: a crash (sent with kill, as from outside) or an ending signal (held back until the save
// is over). The process dies by the signal; the target holds its old bytes or the new ones
// whole, under each of its names, and no temporary file is left.
TEST(TextFileTest, ASignalAtAnyStepOfASaveLeavesTheOldFileOrTheNewOneWhole) {
  struct Case {
    const char* what;
    std::optional<std::string> old;  // none: a new file
    bool linked;                     // a second name: rewritten in place
  };
  const Case cases[] = {
      {"a new file", std::nullopt, false},
      {"replaced by rename", kOld, false},
      {"in place over a shorter file", std::string(30, 'o'), true},
      {"in place over a longer file", std::string(320, 'o'), true},
      {"in place over a file whose tail is not kept", std::string(200 * 1024, 'o'), true},
  };
  const int kSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGTERM, SIGHUP, SIGINT};
  for (const Case& c : cases) {
    for (const int signal : kSignals) {
      for (int step = 1;; ++step) {
        SCOPED_TRACE(std::string(c.what) + ", " + strsignal(signal) + " at step " +
                     std::to_string(step));
        TempDir dir;
        const std::string path = dir / "a.tnt", other = dir / "b.tnt";
        if (c.old) WriteFile(path, *c.old);
        if (c.linked) {
          ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
        }
        const std::string report = RunInChild([&]() -> std::string {
          DefaultSignal(signal);
          SignalSetUp found;
          if (!InstallSignalHandlers(found)) return "no signal handlers";
          g_steps_to_signal = step;
          g_step_signal = signal;
          g_save_step_hook = SignalAtStep;
          const std::string outcome = Save(path, kNew);
          return g_steps_to_signal > 0 ? outcome : outcome + " after the signal";
        });
        if (report == "ok") break;  // the save has fewer steps
        EXPECT_EQ(report, " (child killed by signal " + std::to_string(signal) + ")");
        const std::string holds = Holds(path, c.old, kNew);
        EXPECT_TRUE(holds == "new" || holds == (c.old ? "old" : "none")) << holds;
        std::vector<std::string> names;
        if (holds != "none") names.push_back("a.tnt");
        if (c.linked) {
          names.push_back("b.tnt");
          EXPECT_EQ(Holds(other, c.old, kNew), holds) << "the second name";
        }
        EXPECT_EQ(List(dir.path()), names);
      }
    }
  }
}

// Clean-ups that do nothing, each a function of its own, to fill the registry.
template <int kIndex>
void NoCleanup() noexcept {}

// Fills the registry of clean-ups, saves, and tells on stderr how the save ended.
[[noreturn]] void SaveWithAFullRegistry(const std::string& path) {
  const EndingCleanup kFillers[] = {NoCleanup<0>, NoCleanup<1>, NoCleanup<2>,
                                    NoCleanup<3>, NoCleanup<4>, NoCleanup<5>,
                                    NoCleanup<6>, NoCleanup<7>, NoCleanup<8>};
  bool full = false;
  for (const EndingCleanup filler : kFillers) full = !RegisterEndingCleanup(filler);
  std::fprintf(stderr, "%s", full ? Save(path, kNew).c_str() : "room left");
  std::_Exit(0);
}

// With the registry of clean-ups too full to take the writer's, a save is refused before anything
// is made, as a lack of memory, rather than begun without the means to undo it in a crash. (In a
// fresh process, where no save has registered before.)
TEST(TextFileTest, SaveIsRefusedWhereACrashCouldNotUndoIt) {
  TempDir dir;
  const std::string path = dir / "a.tnt";
  WriteFile(path, kOld);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(SaveWithAFullRegistry(path), ::testing::ExitedWithCode(0), "^error 7$");
  EXPECT_EQ(ReadFile(path), kOld);
  EXPECT_EQ(List(dir.path()), std::vector<std::string>{"a.tnt"});
}

}  // namespace
}  // namespace tintora
