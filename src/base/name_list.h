// A list of names packed into one buffer: a directory of 100,000 short names costs little more
// than its bytes (8 bytes a name besides them), where strings in a vector would cost 32 each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tintora {

class NameList {
 public:
  NameList() = default;
  NameList(std::initializer_list<std::string_view> names);
  NameList(const std::vector<std::string>& names);  // NOLINT: lists are written as vectors too

  void Add(std::string_view name);
  // Puts a name before all others (".." before the sorted directories).
  void AddFirst(std::string_view name);
  // Sorts by the case-folded text (ASCII and Latin-1 letters), equal ones by their bytes.
  void Sort();
  // Gives back what growing left over.
  void ShrinkToFit();

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::string_view operator[](std::size_t index) const {
    const Entry& e = entries_[index];
    return std::string_view(bytes_).substr(e.start, e.length);
  }
  std::vector<std::string> ToVector() const;  // for tests and messages

 private:
  struct Entry {
    std::uint32_t start, length;
  };
  std::string bytes_;  // the names one after another
  std::vector<Entry> entries_;
};

}  // namespace tintora
