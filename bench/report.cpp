#include "report.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>

namespace tintora::bench {

namespace {

std::string Number(double value, bool exact) {
  char text[32];
  if (exact) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else if (value >= 100) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else if (value >= 10) {
    std::snprintf(text, sizeof text, "%.1f", value);
  } else {
    std::snprintf(text, sizeof text, "%.2f", value);
  }
  return text;
}

std::string Value(const Summary& summary, bool exact) {
  if (summary.count == 0) return "-";
  std::string text = Number(summary.median, exact);
  if (summary.min != summary.max) {
    text += " (" + Number(summary.min, exact) + "-" + Number(summary.max, exact) + ")";
  }
  return text;
}

std::string Ratio(double ratio) {
  if (!(ratio >= 0) || ratio > 1e6) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ratio);
  return text;
}

double Divide(const Summary& a, const Summary& b) {
  if (a.count == 0 || b.count == 0 || b.median <= 0) return -1;
  return a.median / b.median;
}

}  // namespace

Summary Summarize(std::vector<double> values) {
  Summary summary;
  if (values.empty()) return summary;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  summary.count = static_cast<int>(n);
  summary.min = values.front();
  summary.max = values.back();
  summary.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return summary;
}

double RatioFloor(const Row& row) { return Divide(row.tintora, row.floor); }
double RatioRaw(const Row& row) { return Divide(row.tintora, row.raw); }

bool TargetMet(const Row& row) {
  if (!row.limit) return true;
  const double ratio = row.against_floor ? RatioFloor(row) : RatioRaw(row);
  return ratio >= 0 && ratio <= *row.limit;
}

void PrintTable(std::ostream& out, const std::vector<Row>& rows) {
  std::size_t figure_width = 6;
  std::size_t value_width = 7;
  for (const Row& row : rows) {
    figure_width = std::max(figure_width, row.figure.size());
    for (const Summary* s : {&row.tintora, &row.floor, &row.raw}) {
      value_width = std::max(value_width, Value(*s, row.exact).size());
    }
  }
  auto line = [&](const std::string& figure, const std::string& a, const std::string& b,
                  const std::string& c, const std::string& d, const std::string& e,
                  const std::string& target) {
    out << std::left << std::setw(static_cast<int>(figure_width)) << figure << "  "
        << std::setw(static_cast<int>(value_width)) << a << "  "
        << std::setw(static_cast<int>(value_width)) << b << "  "
        << std::setw(static_cast<int>(value_width)) << c << "  " << std::right << std::setw(7) << d
        << "  " << std::setw(7) << e << "  " << target << "\n";
  };
  line("figure", "Tintora", "curses floor", "raw limit", "x floor", "x raw", "target");
  for (const Row& row : rows) {
    std::string target;
    if (row.limit) {
      target = "<= " + Ratio(*row.limit) + (row.against_floor ? " x floor" : " x raw") +
               (TargetMet(row) ? "  ok" : "  MISSED");
    }
    line(row.figure, Value(row.tintora, row.exact), Value(row.floor, row.exact),
         Value(row.raw, row.exact), Ratio(RatioFloor(row)), Ratio(RatioRaw(row)), target);
  }
}

}  // namespace tintora::bench
