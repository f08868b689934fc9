// Capability strings with their parameters applied: the decimal ones by the program itself,
// every other through tiparm, both as terminfo defines them, whether applied once or prepared.
#include "terminal/terminfo.h"

#include <gtest/gtest.h>
#include <term.h>

#include <string>

namespace tintora {
namespace {

TEST(TerminfoTest, AppliesParametersAsTerminfoDefinesThem) {
  const struct {
    const char* capability;
    int first, second;
    const char* applied;
  } cases[] = {
      {"\x1b[%i%p1%d;%p2%dH", 4, 9, "\x1b[5;10H"},           // xterm's cup
      {"\x1b[%i%p1%d;%p2%dH$<5>", 0, 0, "\x1b[1;1H$<5>"},    // vt100's: padding is for tputs
      {"\x1b[%p1%dC", 13, 0, "\x1b[13C"},                    // cuf
      {"\x1b[%p2%d;%p1%dR", 7, 12, "\x1b[12;7R"},            // the parameters in either order
      {"%p1%d%i%p1%d", 1, 0, "12"},                          // %i counts from where it stands
      {"100%%%p1%d", 5, 0, "100%5"},                         // a % of its own
      {"\x1b[%p1%02dX", 5, 0, "\x1b[05X"},                   // other codes: through tiparm
      {"%p1%d,%p2%d,%p1%d,%p2%d,%p1%d", 1, 2, "1,2,1,2,1"},  // more slots than prepared
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 1, 0, "\x1b[31m"},
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 12, 0, "\x1b[94m"},
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 200, 0,
       "\x1b[38;5;200m"},
      {"", 3, 4, ""},
  };
  for (const auto& c : cases) {
    const std::string capability = c.capability;
    EXPECT_EQ(Applied(capability, c.first, c.second), c.applied)
        << ::testing::PrintToString(capability);
    if (capability.find("$<") != std::string::npos) continue;  // padding needs an entry
    std::string out = "before";                                // appended to what is there
    PreparedString(capability).Append(out, c.first, c.second);
    EXPECT_EQ(out, "before" + std::string(c.applied)) << ::testing::PrintToString(capability);
  }
}

TEST(TerminfoTest, AppliesXtermColorStringsAsTiparmDoes) {
  for (const char* capability :
       {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
        "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m"}) {
    for (int color = -1; color <= 256; ++color) {
      const char* by_tiparm = tiparm(capability, color);
      ASSERT_NE(by_tiparm, nullptr);
      EXPECT_EQ(Applied(capability, color), by_tiparm) << capability << " " << color;
    }
  }
}

}  // namespace
}  // namespace tintora
