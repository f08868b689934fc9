/*
 * Keeps names as start and length entries over one shared byte buffer; sorting and AddFirst move
 * only the entries, so views handed out survive them, but not an Add that makes the buffer grow.
 */
#include "base/name_list.h"

#include <algorithm>
#include <limits>
#include <new>

#include "base/utf8.h"

namespace tintora {

namespace {

// Case-folded order without building folded copies, so that sorting costs no memory.
bool FoldedLess(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Each call moves its own index on, as equal letters may differ in byte length.
    const char32_t x = NextLowerCase(a, i), y = NextLowerCase(b, j);
    if (x != y) return x < y;
  }
  if (i < a.size() || j < b.size()) return j < b.size();  // a prefix comes first
  // Names equal but for case fall back to their bytes, "Ab" before "ab", so the order is fixed
  // although std::sort is not stable.
  return a < b;
}

}  // namespace

NameList::NameList(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) Add(name);
}

NameList::NameList(const std::vector<std::string>& names) {
  for (const std::string& name : names) Add(name);
}

void NameList::Add(std::string_view name) {
  constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max();
  // Checked before anything changes, since start and length are stored in 32 bits.
  if (bytes_.size() + name.size() > kMax) throw std::bad_alloc();
  entries_.push_back(
      Entry{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(name.size())});
  try {
    bytes_.append(name);
  } catch (...) {
    // Takes the entry back, so a failed append leaves the list as it was.
    entries_.pop_back();
    throw;
  }
}

void NameList::AddFirst(std::string_view name) {
  Add(name);
  std::rotate(entries_.begin(), entries_.end() - 1, entries_.end());
}

void NameList::Sort() {
  std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
    const std::string_view bytes(bytes_);
    return FoldedLess(bytes.substr(a.start, a.length), bytes.substr(b.start, b.length));
  });
}

void NameList::ShrinkToFit() {
  bytes_.shrink_to_fit();
  entries_.shrink_to_fit();
}

std::vector<std::string> NameList::ToVector() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
  return out;
}

}  // namespace tintora
