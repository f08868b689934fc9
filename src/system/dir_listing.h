// Directory listings, file-name patterns and path arithmetic for the file dialogs, apart from
// any screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/name_list.h"

namespace tintora {

// Whether a file name matches a pattern. "*" stands for any run of characters and "?" for one
// character (a code point); letters match without regard to case; ";" separates alternatives.
// An alternative ending in ".*" also matches a name without extension, so "*.*" matches every
// name. A name's leading "." must be matched by a "." in the pattern (hidden names stay hidden).
// An empty pattern is "*.*".
bool MatchesPattern(std::string_view pattern, std::string_view name);
bool HasWildcards(std::string_view text);

struct DirectoryListing {
  NameList files;        // regular files matching the pattern, sorted
  NameList directories;  // ".." first where there is a parent, then sorted
};

// Lists an absolute directory, of any depth. Names beginning with "." are left out, except files
// that the pattern names with a leading ".". Throws FileError with the mapped error number when
// the directory cannot be read.
DirectoryListing ListDirectory(const std::string& directory, std::string_view pattern);
// What the lists show of a directory that cannot be listed: ".." where it has a parent, so that
// the user can leave it.
DirectoryListing UnreadableListing(const std::string& directory);

// Path arithmetic on absolute paths, by text alone ("a/link/.." is "a").
std::string ParentDirectory(const std::string& directory);  // the root's parent is the root
// `path` taken relative to the absolute `base` unless it is absolute itself; "." and ".." are
// resolved and repeated or trailing slashes dropped. The result is absolute.
std::string ResolvePath(const std::string& base, const std::string& path);
std::string LastComponent(const std::string& path);  // "" for the root
// `name` in the directory `dir`, without doubling a slash that `dir` already ends in; an empty
// `dir` (the current directory) gives `name` unchanged.
std::string JoinPath(const std::string& dir, const std::string& name);

// The process's current directory, or empty when it cannot be told.
std::string CurrentDirectory();
// The user's home directory where it is a directory: $HOME where it is an absolute path, else
// the password database's entry. Empty where there is none.
std::string HomeDirectory();

}  // namespace tintora
