#include "system/dir_listing.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
  if (!name.empty() && name[0] == U'.' && (pattern.empty() || pattern[0] != U'.')) return false;
  if (MatchGlob(pattern, name)) return true;
  // "x.*" also takes "x": a name without extension has an empty one.
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == U".*" &&
         MatchGlob(pattern.substr(0, pattern.size() - 2), name);
}

constexpr std::u32string_view kCut = U"...";

// `text` in `width` code points: where it is longer, its middle gives way to "...", the start
// taking the odd one; in fewer than three, its end.
std::u32string CutMiddle(std::u32string_view text, size_t width) {
  if (text.size() <= width) return std::u32string(text);
  if (width < kCut.size()) return std::u32string(text.substr(text.size() - width));
  const size_t room = width - kCut.size();
  const size_t head = (room + 1) / 2;
  std::u32string cut(text.substr(0, head));
  cut += kCut;
  cut += text.substr(text.size() - (room - head));
  return cut;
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
  return !any && MatchOne(U"*.*", folded_name);
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (size_t i = 0; i < upper.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(upper[i]);
    if (byte >= 'a' && byte <= 'z') {
      upper[i] = static_cast<char>(byte - 0x20);
    } else if (byte == 0xC3 && i + 1 < upper.size()) {
      // UTF-8 of U+00E0-U+00FE is C3 A0-BE; the upper-case letter is 0x20 lower (not ÷, B7).
      unsigned char next = static_cast<unsigned char>(upper[i + 1]);
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
        upper[i + 1] = static_cast<char>(next - 0x20);
      ++i;
    }
  }
  return upper;
}

DirectoryListing ListDirectory(const std::string& directory, std::string_view pattern) {
  const int fd = OpenDirectory(directory);
  if (fd < 0) throw FileError(ErrorFromErrno(errno), directory);
  std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd));
  if (!dir) {
    const int err = errno;
    close(fd);
    throw FileError(ErrorFromErrno(err), directory);
  }
  DirectoryListing listing;
  for (;;) {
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

std::string ParentDirectory(const std::string& directory) { return ResolvePath(directory, ".."); }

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

std::string FitPath(const std::string& path, size_t width) {
  const std::u32string text = Utf8ToU32(path);
  if (text.size() <= width) return path;
  const std::u32string_view view(text);
  const size_t slash = text.rfind(U'/');
  const size_t split = slash == std::u32string::npos ? 0 : slash;
  const std::u32string_view last = view.substr(split);  // the last "/" stays with the name
  if (split == 0 || last.size() + kCut.size() > width) return U32ToUtf8(CutMiddle(view, width));
  return U32ToUtf8(CutMiddle(view.substr(0, split), width - last.size()) + std::u32string(last));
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
