// File-system faults for real: a full disk, a read-only file system, a user without rights, a
// symbolic link and long names. Each case runs the whole program headless in a child process
// (in a mount namespace of its own where it mounts), so nothing outside the test is touched.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "files/color_set_format.h"
#include "support/child.h"
#include "support/program.h"

// Fault injection: this test program's own fsync, which the program's text files call. By
// default it is the system's; a test makes the next calls fail with EIO (after a number that
// succeed), or has a signal sent to the process from inside the call (a signal that arrives
// while a save is being synced).
namespace {
std::atomic<int> g_good_syncs{0};
std::atomic<int> g_failing_syncs{0};
std::atomic<int> g_signal_in_sync{0};
}  // namespace

extern "C" int fsync(int fd) {
  if (const int signal = g_signal_in_sync.exchange(0)) kill(getpid(), signal);
  if (g_good_syncs > 0) {
    --g_good_syncs;
  } else if (g_failing_syncs > 0) {
    --g_failing_syncs;
    errno = EIO;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace tintora {
namespace {

namespace fs = std::filesystem;
using testing::CommandsProgram;
using testing::DefaultSignal;
using testing::ReadFile;
using testing::RunInChild;
using testing::Skip;
using testing::SkipReason;
using testing::WriteFile;

std::string Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& name : names) out += name + " ";
  return out;
}

// The German file error shown on the screen, if any; that the old contents are lost first.
std::string ShownError(const Screen& screen) {
  static const char* const kTexts[] = {"ließ sich nicht wiederherstellen",
                                       "Diskette/Festplatte voll",
                                       "Zugriff verweigert",
                                       "Dateiname falsch",
                                       "Pfad nicht gefunden",
                                       "Pfad/Datei-Zugriffsfehler",
                                       "Datei nicht gefunden",
                                       "Diskette nicht bereit",
                                       "Geräte-E/A-Fehler"};
  for (const char* text : kTexts) {
    for (int row = 0; row < Screen::kRows; ++row) {
      if (screen.RowUtf8(row).find(text) != std::string::npos) return text;
    }
  }
  return "";
}

// Runs a command of the program (F2 and a name, Ctrl+F2 and a name where `load`, or "Farben
// benutzen") and returns the error text shown, then closes the message box and checks that the
// program still answers keys.
std::string RunCommand(CommandsProgram& p, const std::u32string& save_as, bool load = false) {
  std::string shown;
  if (save_as.empty()) {
    p.terminal.Char(U'd', true);
    p.terminal.Char(U'b');
  } else {
    p.terminal.Key(Key::kF2, false, /*ctrl=*/load);
    p.terminal.Type(save_as);
    p.terminal.Key(Key::kEnter);
  }
  p.terminal.Then([&] { shown = ShownError(p.terminal.screen()); });
  p.terminal.Key(Key::kEnter);  // closes the message box, if there is one
  p.Drive();
  if (!p.Shown().empty()) return shown + " (a window stayed open)";
  const Control* focus = p.main.form().Focused();
  p.terminal.Key(Key::kTab);
  p.Drive();
  if (p.exit_code || p.main.form().Focused() == focus) return shown + " (stuck)";
  return shown;
}

// Moves the calling (child) process into a mount namespace of its own whose mounts reach no
// other namespace; "" or the skip. In a chroot, "/" is no mount point and cannot be made private.
std::string PrivateMountNamespace() {
  if (unshare(CLONE_NEWNS) != 0) return Skip("no mount namespace here (unshare refused)");
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return Skip(std::string("mounts cannot be made private here (") + std::strerror(errno) + ")");
  }
  return "";
}

// Mounts a tiny tmpfs at dir in a mount namespace of the calling (child) process.
std::string MountTmpfs(const std::string& dir, const char* size) {
  if (geteuid() != 0) return Skip("mounting needs root");
  if (std::string error = PrivateMountNamespace(); !error.empty()) return error;
  std::string options = std::string("size=") + size;
  if (mount("tintora-test", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    return Skip(std::string("mounting a tmpfs is not allowed here (") + std::strerror(errno) + ")");
  }
  return "";
}

// In dir, which holds only "alt.tnt": saving over it, saving a new file and writing the include
// file are all refused with "Zugriff verweigert", and nothing changes.
std::string ExpectAllRefused(const std::string& dir) {
  fs::current_path(dir);
  CommandsProgram p;
  std::string report;
  for (const std::u32string& name :
       {std::u32string(U"alt.tnt"), std::u32string(U"neu.tnt"), std::u32string()}) {
    std::string shown = RunCommand(p, name);
    if (shown != "Zugriff verweigert") report += "shown: \"" + shown + "\"; ";
  }
  if (ReadFile("alt.tnt") != "old colors") report += "alt.tnt changed; ";
  if (Listing(".") != "alt.tnt ") report += "left behind: " + Listing(".");
  return report;
}

using FileSystemFaults = testing::InTempDir;

// Fills the disk with a file, then checks a save and the include file against it.
TEST_F(FileSystemFaults, FullDisk) {
  fs::create_directory("mnt");
  std::string dir = fs::absolute("mnt");
  const std::string report = RunInChild([&]() -> std::string {
    if (std::string error = MountTmpfs(dir, "8k"); !error.empty()) return error;
    fs::current_path(dir);
    WriteFile("alt.tnt", "old colors");
    WriteFile("tintora.cfg", "old include");
    {
      std::ofstream filler("filler", std::ios::binary);
      std::string block(1024, 'f');
      while (filler.write(block.data(), block.size())) {
      }
    }
    const std::string before = Listing(".");
    CommandsProgram p;
    std::string report;
    for (const std::u32string& name : {std::u32string(U"alt.tnt"), std::u32string()}) {
      std::string shown = RunCommand(p, name);
      if (shown != "Diskette/Festplatte voll") report += "shown: \"" + shown + "\"; ";
    }
    if (ReadFile("alt.tnt") != "old colors") report += "alt.tnt changed; ";
    if (ReadFile("tintora.cfg") != "old include") report += "tintora.cfg changed; ";
    if (Listing(".") != before) report += "left behind: " + Listing(".");
    return report;
  });
  if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
  EXPECT_EQ(report, "");
}

TEST_F(FileSystemFaults, ReadOnlyFileSystem) {
  fs::create_directory("mnt");
  std::string dir = fs::absolute("mnt");
  const std::string report = RunInChild([&]() -> std::string {
    if (std::string error = MountTmpfs(dir, "64k"); !error.empty()) return error;
    WriteFile(dir + "/alt.tnt", "old colors");
    if (mount("tintora-test", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return Skip("a read-only remount is not allowed here");
    }
    return ExpectAllRefused(dir);
  });
  if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
  EXPECT_EQ(report, "");
}

TEST_F(FileSystemFaults, UserWithoutRights) {
  if (geteuid() != 0) GTEST_SKIP() << "changing to another user needs root";
  fs::create_directory("locked");
  WriteFile("locked/alt.tnt", "old colors");
  fs::permissions("locked/alt.tnt", fs::perms(0644));
  fs::permissions("locked", fs::perms(0755));  // root's: others may enter, not write
  fs::permissions(".", fs::perms(0755));
  std::string dir = fs::absolute("locked");
  const std::string report = RunInChild([&]() -> std::string {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
      return Skip("cannot change to user 65534");
    }
    if (access(dir.c_str(), X_OK) != 0) {
      return Skip("the temporary directory is out of reach of user 65534");
    }
    return ExpectAllRefused(dir);
  });
  if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
  EXPECT_EQ(report, "");
}

// In a sticky directory that everyone may write, links that another user planted there lead
// nowhere: "Farben benutzen" over a planted "tintora.cfg", a save as a planted dangling name and
// a load of a planted color set are refused with "Zugriff verweigert", and the files they point
// at in the user's home stay as they were (none is made).
TEST_F(FileSystemFaults, LinksPlantedInASharedDirectoryAreRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "planting a link of another user needs root";
  constexpr uid_t kPlanter = 4245, kVictim = 4246;
  fs::permissions(".", fs::perms(0711));
  const std::string home = fs::absolute("home"), shared = fs::absolute("shared");
  fs::create_directory(home);
  WriteFile(home + "/profile", "victim's profile");
  WriteFile(home + "/secret.tnt", std::string(90, '9') + "\r\n");
  ASSERT_EQ(chmod((home + "/secret.tnt").c_str(), 0600), 0);
  for (const char* name : {"", "/profile", "/secret.tnt"}) {
    ASSERT_EQ(chown((home + name).c_str(), kVictim, kVictim), 0);
  }
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms(01777));
  const std::pair<const char*, std::string> kPlanted[] = {{"tintora.cfg", home + "/profile"},
                                                          {"X.TNT", home + "/new.tnt"},
                                                          {"NICE.TNT", home + "/secret.tnt"}};
  for (const auto& [name, to] : kPlanted) {
    const std::string link = shared + "/" + name;
    ASSERT_EQ(symlink(to.c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), kPlanter, kPlanter), 0);
  }
  const std::string report = RunInChild([&]() -> std::string {
    if (setgroups(0, nullptr) != 0 || setgid(kVictim) != 0 || setuid(kVictim) != 0) {
      return Skip("cannot change to user 4246");
    }
    if (access(shared.c_str(), X_OK) != 0) {
      return Skip("the temporary directory is out of reach of user 4246");
    }
    fs::current_path(shared);
    CommandsProgram p;
    std::string report;
    for (const auto& [what, load] :
         {std::pair(U"", false), std::pair(U"X.TNT", false), std::pair(U"NICE.TNT", true)}) {
      if (std::string shown = RunCommand(p, what, load); shown != "Zugriff verweigert") {
        report += "shown: \"" + shown + "\"; ";
      }
    }
    if (p.main.scheme().pairs[0] != "14 04") report += "the planted color set was loaded; ";
    return report;
  });
  if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
  EXPECT_EQ(report, "");
  EXPECT_EQ(ReadFile(home + "/profile"), "victim's profile");
  EXPECT_EQ(Listing(home), "profile secret.tnt ");
  EXPECT_EQ(Listing(shared), "NICE.TNT X.TNT tintora.cfg ");
}

// A current directory deeper than the longest path the system takes whole: a color set there is
// loaded and saved by the program's own commands, by the full name the dialogs give.
TEST_F(FileSystemFaults, ColorSetsInADirectoryDeeperThanTheLongestPath) {
  const std::string level(200, 't');
  constexpr int kLevels = 30;  // 6,000 bytes
  const std::string report = RunInChild([&]() -> std::string {
    for (int i = 0; i < kLevels; ++i) {
      if (mkdir(level.c_str(), 0755) != 0 || chdir(level.c_str()) != 0) return "mkdir failed";
    }
    std::string colors;
    for (int i = 0; i < 18; ++i) colors += "12 03";
    WriteFile("BUNT.TNT", colors + "\r\n");
    std::string report;
    {
      CommandsProgram p;
      if (std::string shown = RunCommand(p, U"BUNT.TNT", true); !shown.empty()) {
        report += "load: \"" + shown + "\"; ";
      }
      if (p.main.scheme().pairs[0] != "12 03") report += "not loaded; ";
      if (std::string shown = RunCommand(p, U"TIEF.TNT"); !shown.empty()) {
        report += "save: \"" + shown + "\"; ";
      }
    }
    if (ReadFile("TIEF.TNT") != colors + "\r\n") report += "TIEF.TNT not saved; ";
    // Taken down here: removing it by its full name would meet the same limit.
    unlink("BUNT.TNT");
    unlink("TIEF.TNT");
    for (int i = 0; i < kLevels; ++i) {
      if (chdir("..") != 0 || rmdir(level.c_str()) != 0) return report + "not removed";
    }
    return report;
  });
  EXPECT_EQ(report, "");
}

TEST_F(FileSystemFaults, LinksAndLongNames) {
  WriteFile("echt.tnt", "old colors");
  fs::create_symlink("echt.tnt", "link.tnt");
  CommandsProgram p;
  // A link as the target: the file it names is replaced, the link stays.
  EXPECT_EQ(RunCommand(p, U"link.tnt"), "");
  EXPECT_TRUE(fs::is_symlink("link.tnt"));
  EXPECT_EQ(ReadFile("echt.tnt").size(), 92u);
  // 120 umlauts are 240 bytes: saved, the temporary name still fits beside it.
  std::string long_name;
  for (int i = 0; i < 120; ++i) long_name += "ä";
  EXPECT_EQ(RunCommand(p, std::u32string(120, U'ä')), "");
  EXPECT_EQ(ReadFile(long_name).size(), 92u);
  // 200 umlauts are 400 bytes, over the file system's limit.
  EXPECT_EQ(RunCommand(p, std::u32string(200, U'ä')), "Dateiname falsch");
  EXPECT_EQ(Listing(".").find(".tmp"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3);
}

// fsync fails with EIO: the German text for an I/O error, the old file as it was, no temporary
// file. Rewritten in place (a file of two names), the old bytes are written back; when even
// their sync fails, the message says that the old contents could not be restored. A longer old
// file is cut only after the new bytes were synced; should the sync after the cut fail, a short
// tail comes back, a long one (not kept in memory) is lost and the message says so.
TEST_F(FileSystemFaults, SyncFailsWithAnIoError) {
  struct Case {
    const char* what;
    bool linked;
    int failing_syncs;
    const char* shown;
    std::string old_bytes = "old colors";
    int good_syncs = 0;      // syncs that succeed before the failing ones
    bool tail_lost = false;  // the file holds the new bytes afterwards
  };
  const std::string long_tail = std::string(100 * 1024, 'o') + "tail";
  const Case cases[] = {
      {"replaced by rename", false, 1, "Geräte-E/A-Fehler"},
      {"written in place", true, 1, "Geräte-E/A-Fehler"},
      // The new 92 bytes are shorter: the old file's tail must come back too, not zeros.
      {"written in place over a longer file", true, 1, "Geräte-E/A-Fehler",
       std::string(300, 'o') + "tail"},
      {"written in place, the old bytes not synced either", true, 100,
       "ließ sich nicht wiederherstellen"},
      {"written in place over a longer file, the sync after the cut fails", true, 1,
       "Geräte-E/A-Fehler", std::string(300, 'o') + "tail", 1},
      {"the same with a tail longer than is kept", true, 1, "ließ sich nicht wiederherstellen",
       long_tail, 1, true},
  };
  CommandsProgram p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("alt.tnt", c.old_bytes);
    if (c.linked) fs::create_hard_link("alt.tnt", "zweit.tnt");
    g_good_syncs = c.good_syncs;
    g_failing_syncs = c.failing_syncs;
    EXPECT_EQ(RunCommand(p, U"alt.tnt"), c.shown);
    g_good_syncs = 0;
    g_failing_syncs = 0;
    if (c.tail_lost) {
      EXPECT_EQ(ReadFile("alt.tnt"), EncodeColorSet(p.main.scheme().pairs));
    } else {
      EXPECT_EQ(ReadFile("alt.tnt"), c.old_bytes);
    }
    EXPECT_EQ(Listing("."), c.linked ? "alt.tnt zweit.tnt " : "alt.tnt ");
    fs::remove("zweit.tnt");
  }
}

// A file that cannot be renamed over (bound onto another one: rename gives EBUSY) is written in
// place: saved without an error, nothing left beside it.
TEST_F(FileSystemFaults, FileThatCannotBeRenamedOverIsWrittenInPlace) {
  WriteFile("alt.tnt", "old colors");
  WriteFile("quelle.tnt", "source");
  const std::string dir = fs::absolute(".");
  const std::string report = RunInChild([&]() -> std::string {
    if (geteuid() != 0) return Skip("binding a file onto another needs root");
    if (std::string error = PrivateMountNamespace(); !error.empty()) return error;
    if (mount((dir + "/quelle.tnt").c_str(), (dir + "/alt.tnt").c_str(), nullptr, MS_BIND,
              nullptr) != 0) {
      return Skip(std::string("a bind mount is not allowed here (") + std::strerror(errno) + ")");
    }
    CommandsProgram p;
    std::string report;
    if (std::string shown = RunCommand(p, U"alt.tnt"); !shown.empty()) {
      report += "shown: \"" + shown + "\"; ";
    }
    if (ReadFile("alt.tnt").size() != 92) report += "alt.tnt not saved; ";
    if (Listing(".") != "alt.tnt quelle.tnt ") report += "left behind: " + Listing(".");
    return report;
  });
  if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
  EXPECT_EQ(report, "");
  EXPECT_EQ(ReadFile("quelle.tnt").size(), 92u) << "the bound file took the bytes";
  EXPECT_EQ(ReadFile("alt.tnt"), "old colors");
}

// SIGHUP or SIGTERM while a save is synced: the save completes, then the signal ends the
// program; no temporary file is left. (The signal's default action stands for the program's
// own handler, which also ends it.)
TEST_F(FileSystemFaults, EndingSignalDuringASaveLeavesNoTemporaryFile) {
  for (const int signal : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    WriteFile("alt.tnt", "old colors");
    const std::string result = RunInChild([&]() -> std::string {
      DefaultSignal(signal);
      CommandsProgram p;
      g_signal_in_sync = signal;
      RunCommand(p, U"alt.tnt");
      return "the signal did not end the program";
    });
    EXPECT_EQ(result, " (child killed by signal " + std::to_string(signal) + ")");
    EXPECT_EQ(Listing("."), "alt.tnt ");
    EXPECT_EQ(ReadFile("alt.tnt").size(), 92u);
  }
}

// Under a file size limit (SIGXFSZ ignored, as the program does), a write fails with EFBIG:
// the German text for a full disk, the old file as it was, replaced or rewritten in place, and
// no word of damage where not one byte could be written (the include file, as "Farben
// benutzen" writes it, of two names under a limit of 0).
TEST_F(FileSystemFaults, FileSizeLimitIsAFullDisk) {
  struct Case {
    const char* what;
    const char* name;
    const char32_t* save_as;  // typed in the save dialog; empty: "Farben benutzen"
    bool linked;
    rlim_t limit;
  };
  const Case cases[] = {
      {"replaced by rename", "alt.tnt", U"alt.tnt", false, 40},
      {"written in place", "alt.tnt", U"alt.tnt", true, 40},
      {"written in place, not one byte may be written", "tintora.cfg", U"", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = c.name;
    WriteFile(name, "old colors");
    if (c.linked) fs::create_hard_link(name, "zweit");
    const std::string report = RunInChild([&]() -> std::string {
      signal(SIGXFSZ, SIG_IGN);
      const struct rlimit limit = {c.limit, c.limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return Skip("no file size limit here");
      CommandsProgram p;
      std::string report;
      if (std::string shown = RunCommand(p, c.save_as); shown != "Diskette/Festplatte voll") {
        report += "shown: \"" + shown + "\"; ";
      }
      if (ReadFile(name) != "old colors") report += name + " changed; ";
      return report;
    });
    if (auto why = SkipReason(report)) GTEST_SKIP() << *why;
    EXPECT_EQ(report, "");
    EXPECT_EQ(Listing("."), c.linked ? name + " zweit " : name + " ");
    fs::remove("zweit");
    fs::remove(name);
  }
}

}  // namespace
}  // namespace tintora
