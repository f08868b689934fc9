// A capability string made ready once for applying it often (defined in terminfo.cpp, the one
// unit that speaks to terminfo).
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace tintora {

// Where the string's only codes print its first two parameters in decimal (%p1%d, %p2%d, %i
// adding one to both, %%) and it has no padding, as the cursor moves of most entries, applying
// it takes a few appends; any other is applied by tiparm, its padding honoured, as
// AppendPadded(out, Applied(...)) does.
class PreparedString {
 public:
  PreparedString() = default;
  explicit PreparedString(std::string capability);
  bool empty() const { return capability_.empty(); }
  // The string with its parameters applied, its padding left in.
  std::string Applied(int first, int second = 0) const;
  // Appends the string with its parameters applied and its padding honoured.
  void Append(std::string& out, int first, int second = 0) const;

 private:
  // Splits the string into what it prints as it is and where the parameters go; false, and
  // nothing taken, where it has any other code.
  bool Split();
  void AppendSplit(std::string& out, int first, int second) const;

  static constexpr std::size_t kRoom = 64;           // the buffer a split string is applied in
  static constexpr std::size_t kDecimalDigits = 11;  // an int's, with its sign
  std::string capability_;
  bool split_ = false;   // decimal codes only: applied from text_ and slots_
  bool padded_ = false;  // holds padding ("$<5>")
  int ansi_ = -1;        // which of xterm's color strings it is, applied without tiparm; -1 none
  std::string text_;
  struct Slot {
    std::size_t at;  // where in text_ the parameter goes
    int parameter;   // 0 the first, 1 the second
    int add;         // what the %i before it add
  };
  static constexpr std::size_t kSlotRoom = 4;  // a string that prints more goes to tiparm
  std::array<Slot, kSlotRoom> slots_{};
  std::size_t slot_count_ = 0;
};

}  // namespace tintora
