/*
 * Reads one directory into two sorted lists, files filtered by a wildcard pattern and directories
 * unfiltered, and does the path arithmetic for moving between directories. ListDirectory passes
 * each file name to MatchesPattern, which folds case, splits the pattern at ";" and tries the
 * parts in turn. Path functions built on ResolvePath work on text alone, so they also accept paths
 * that do not exist. Listing failures are thrown as FileError, while the lookups of the current
 * and home directory answer with an empty string.
 */
#include "system/dir_listing.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "base/errors.h"
#include "base/utf8.h"
#include "system/long_paths.h"

namespace tintora {

namespace {

// Works on code points, so that "?" stands for one character and not for one byte of it.
std::u32string Folded(std::string_view text) {
  std::u32string folded = Utf8ToU32(text);
  for (char32_t& ch : folded) ch = LowerCase(ch);
  return folded;
}

// Classic wildcard matching with one backtrack point: the last "*" seen.
bool MatchGlob(std::u32string_view pattern, std::u32string_view name) {
  size_t p = 0, n = 0;
  size_t star = std::u32string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      star_n = n;
    } else if (star != std::u32string_view::npos) {
      // Let the last "*" swallow one more character and retry behind it. With "*ab" and "aab", "b"
      // fails against the second "a", so star_n goes from 0 to 1 and "ab" then fits.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

bool MatchOne(std::u32string_view pattern, std::u32string_view name) {
  // Names with a leading dot stay out unless the pattern starts with a dot too: "*.txt" skips
  // ".a.txt", ".*" takes it.
  if (!name.empty() && name[0] == U'.' && (pattern.empty() || pattern[0] != U'.')) return false;
  if (MatchGlob(pattern, name)) return true;
  // "x.*" also takes "x": a name without extension has an empty one.
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == U".*" &&
         MatchGlob(pattern.substr(0, pattern.size() - 2), name);
}

bool HasParent(const std::string& directory) { return directory != "/"; }

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

bool HasWildcards(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  std::u32string folded_name = Folded(name);
  std::u32string folded_pattern = Folded(pattern);
  bool any = false;
  size_t start = 0;
  // "*.c;*.h" has 7 characters: the parts start at 0 and 4, then start becomes 8 and ends the
  // loop.
  while (start <= folded_pattern.size()) {
    size_t end = folded_pattern.find(U';', start);
    if (end == std::u32string::npos) end = folded_pattern.size();
    std::u32string_view one(folded_pattern.data() + start, end - start);
    while (!one.empty() && one.front() == U' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == U' ') one.remove_suffix(1);
    if (!one.empty()) {
      any = true;
      if (MatchOne(one, folded_name)) return true;
    }
    start = end + 1;
  }
  // A pattern of nothing but blanks and semicolons counts as "*.*", which MatchOne also lets take
  // names without a dot.
  return !any && MatchOne(U"*.*", folded_name);
}

DirectoryListing ListDirectory(const std::string& directory, std::string_view pattern) {
  const int fd = OpenDirectory(directory);
  if (fd < 0) throw FileError(ErrorFromErrno(errno), directory);
  std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd));
  if (!dir) {
    // The descriptor is still ours when fdopendir fails; errno is saved because close may change
    // it. On success closedir closes it.
    const int err = errno;
    close(fd);
    throw FileError(ErrorFromErrno(err), directory);
  }
  DirectoryListing listing;
  for (;;) {
    // A null from readdir means the end or an error, and only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    const dirent* entry = readdir(dir.get());
    if (!entry) {
      if (errno != 0) throw FileError(ErrorFromErrno(errno), directory);
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool is_dir = entry->d_type == DT_DIR;
    bool is_file = entry->d_type == DT_REG;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      // Follow a link to what it names; a broken one is listed as neither.
      struct stat st;
      // Looked up relative to the open directory, so the process's current directory does not
      // matter.
      if (fstatat(fd, entry->d_name, &st, 0) == 0) {
        is_dir = S_ISDIR(st.st_mode);
        is_file = S_ISREG(st.st_mode);
      }
    }
    if (is_dir && name[0] != '.') {
      listing.directories.Add(name);
    } else if (is_file && MatchesPattern(pattern, name)) {
      listing.files.Add(name);
    }
  }
  listing.files.Sort();
  listing.directories.Sort();
  // Added after sorting, so that ".." stays on top.
  if (HasParent(directory)) listing.directories.AddFirst("..");
  listing.files.ShrinkToFit();
  listing.directories.ShrinkToFit();
  return listing;
}

DirectoryListing UnreadableListing(const std::string& directory) {
  DirectoryListing listing;
  if (HasParent(directory)) listing.directories.Add("..");
  return listing;
}

// Goes by the text: "/a/b" gives "/a" even where b is a symbolic link, and "/" gives itself.
std::string ParentDirectory(const std::string& directory) { return ResolvePath(directory, ".."); }

// An absolute path replaces the base: "/home" with "/etc" gives "/etc".
std::string ResolvePath(const std::string& base, const std::string& path) {
  // From the root, so that ".." never climbs above it ("/.." is "/" in lexical normal form);
  // the empty last part that a trailing slash leaves is dropped.
  std::string resolved = (std::filesystem::path("/") / base / path).lexically_normal().string();
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  return resolved;
}

std::string LastComponent(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  // A name that begins with "/" is still taken inside `dir`, as the text joined would be.
  return (std::filesystem::path(dir) / std::filesystem::path(name).relative_path()).string();
}

std::string CurrentDirectory() {
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string() : current.string();
}

std::string HomeDirectory() {
  // As the shell's "~" finds it, asked anew at each call: a lookup that failed once (no
  // descriptor left for the password database) is not kept.
  std::string home;
  // A relative or empty HOME is passed over for the password database.
  if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
    home = env;
  } else if (const passwd* entry = getpwuid(getuid());
             entry && entry->pw_dir && entry->pw_dir[0] == '/') {
    home = entry->pw_dir;
  }
  if (home.empty()) return home;
  home = ResolvePath("/", home);
  struct stat st;
  if (StatPath(home, st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
  return home;
}

}  // namespace tintora
