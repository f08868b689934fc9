// Real files for tests: a temporary directory, a file's bytes, and a fixture that runs each test
// in a directory of its own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tintora::testing {

// A fresh directory under the system's temporary directory (TMPDIR), removed with all it holds,
// also where a test took away the rights to enter or change a directory inside.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "tintora-test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
      return;
    }
    path_ = pattern;
  }
  ~TempDir() {
    if (path_.empty()) return;
    MakeRemovable(path_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const {
    return (std::filesystem::path(path_) / name).string();
  }
  // A file holding "x", and a directory with its parents.
  void File(const std::string& name) const { std::ofstream(*this / name) << "x"; }
  void Dir(const std::string& name) const { std::filesystem::create_directories(*this / name); }
  // The names of the entries, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  static void MakeRemovable(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(dir, ec))) return;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& entry : fs::directory_iterator(dir, ec)) MakeRemovable(entry.path());
  }
  std::string path_;
};

// A whole file's bytes; empty when it cannot be read. `found` tells whether it could.
inline std::string ReadFile(const std::string& path, bool* found = nullptr) {
  std::ifstream in(path, std::ios::binary);
  if (found) *found = static_cast<bool>(in);
  try {
    return std::string(std::istreambuf_iterator<char>(in), {});
  } catch (const std::ios_base::failure&) {
    return std::string();  // a read error: a /proc file of a process that ended meanwhile
  }
}

// A file made of the bytes, replacing what it held.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

// Runs each test in a fresh temporary directory as the current directory, so that nothing a
// command writes is lost or left behind, and so that a test can see whether anything was written.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    ASSERT_FALSE(dir_.path().empty());
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(old_dir_); }
  bool DirEmpty() const { return std::filesystem::is_empty(dir_.path()); }

 private:
  std::filesystem::path old_dir_;
  TempDir dir_{"tintora-windows"};
};

}  // namespace tintora::testing
