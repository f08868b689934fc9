// The benchmark's figures summed up over the runs, and the one table it prints.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tintora::bench {

struct Summary {
  double median = 0, min = 0, max = 0;
  int count = 0;
};
Summary Summarize(std::vector<double> values);

// One line of the table: a figure of Tintora, the curses floor and the raw limit, and the target
// (at most `limit` times the reference named by against_floor) it is held to, if any.
struct Row {
  std::string figure;
  bool exact = false;  // counts (bytes): shown without decimals
  Summary tintora, floor, raw;
  std::optional<double> limit;
  bool against_floor = true;
};

// The value the ratio of a row compares with the limit (median over median).
double RatioFloor(const Row& row);
double RatioRaw(const Row& row);
bool TargetMet(const Row& row);

void PrintTable(std::ostream& out, const std::vector<Row>& rows);

}  // namespace tintora::bench
