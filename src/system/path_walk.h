// The walk from a path to the file it names, one name at a time from a directory held open, with
// the kernel's rule for links in shared directories. Guarantees, each with the test in
// tests/unit/text_file_test.cpp that pins it:
// - Nothing swapped in during the walk redirects it: every name is opened from the directory
//   before it without following a link, and a link is followed only after the rule agreed on
//   the very link that was opened.
// - A symbolic link is followed (an absolute one from the root, a relative one from its
//   directory), and a dangling one leads to a new file (SymbolicLinksAreFollowedAndStay), except
//   as the kernel's guard for shared directories (fs.protected_symlinks) would refuse it,
//   whatever the machine's setting: in a sticky directory that everyone may write, a link of
//   neither the user nor the directory's owner is error 70
//   (LinksInSharedDirectoriesAreFollowedOnlyWhereTheKernelWould).
// - A path may be longer than the longest the system takes in one call
//   (DirectoryDeeperThanTheLongestPath).
// - An empty name or one with a NUL byte is error 64, a missing directory on the way 76, a loop
//   of links 75 (FaultTable).
#pragma once

#include <sys/stat.h>

#include <string>

#include "system/unique_fd.h"

namespace tintora {

// Where a path leads: the directory that holds its last name, held open, and that name.
struct Location {
  UniqueFd dir;
  std::string leaf;
  bool exists = false;
  struct stat st {};  // the file, where it exists (a link's target, not the link)
};

// Walks `path` (relative ones from the current directory); throws FileError. A missing last
// name is a new file, not an error.
Location Locate(const std::string& path);

}  // namespace tintora
