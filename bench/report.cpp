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

// Prints rows of cells in columns as wide as their widest cell, two blanks apart; the cells of
// the columns flagged right are aligned to the right.
void PrintColumns(std::ostream& out, const std::vector<std::vector<std::string>>& lines,
                  const std::vector<bool>& right) {
  std::vector<std::size_t> widths;
  for (const auto& cells : lines) {
    if (widths.size() < cells.size()) widths.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], cells[i].size());
  }
  for (const auto& cells : lines) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const std::string pad(widths[i] - cells[i].size(), ' ');
      const bool last = i + 1 == cells.size();
      text += i < right.size() && right[i] ? pad + cells[i] : cells[i] + (last ? "" : pad);
      if (!last) text += "  ";
    }
    out << text << "\n";
  }
}

double RatioBestPeer(const PeerRow& row) {
  const Summary* best = nullptr;
  for (const Summary& peer : row.peers) {
    if (peer.count > 0 && peer.median > 0 && (!best || peer.median < best->median)) best = &peer;
  }
  return best ? Divide(row.tintora, *best) : -1;
}

bool TargetsMet(const PeerRow& row) {
  const double peer = RatioBestPeer(row);
  if (peer >= 0 && peer > row.peer_limit) return false;
  const double raw = Divide(row.tintora, row.raw);
  return !row.raw_limit || (raw >= 0 && raw <= *row.raw_limit);
}

void PrintPeerTable(std::ostream& out, const std::vector<std::string>& peer_names,
                    const std::vector<PeerRow>& rows) {
  std::vector<std::string> head = {"figure", "Tintora"};
  for (const std::string& name : peer_names) head.push_back(name);
  for (const char* name : {"x peer", "x floor", "x raw", "target"}) head.push_back(name);
  std::vector<std::vector<std::string>> lines = {head};
  for (const PeerRow& row : rows) {
    std::vector<std::string> cells = {row.figure, Value(row.tintora, row.exact)};
    for (std::size_t i = 0; i < peer_names.size(); ++i) {
      cells.push_back(i < row.peers.size() ? Value(row.peers[i], row.exact) : "-");
    }
    cells.push_back(Ratio(RatioBestPeer(row)));
    cells.push_back(Ratio(Divide(row.tintora, row.floor)));
    cells.push_back(Ratio(Divide(row.tintora, row.raw)));
    const double peer = RatioBestPeer(row);
    std::string target = "<= " + Ratio(row.peer_limit) + " x peer" +
                         (peer < 0                 ? " (no peer measured)"
                          : peer <= row.peer_limit ? " ok"
                                                   : " MISSED");
    if (row.raw_limit) {
      const double raw = Divide(row.tintora, row.raw);
      target += ", <= " + Ratio(*row.raw_limit) + " x raw" +
                (raw >= 0 && raw <= *row.raw_limit ? " ok" : " MISSED");
    }
    cells.push_back(target);
    lines.push_back(cells);
  }
  std::vector<bool> right(head.size(), false);
  for (std::size_t i = 2 + peer_names.size(); i < head.size() - 1; ++i) right[i] = true;
  PrintColumns(out, lines, right);
}

void PrintSoloTable(std::ostream& out, const std::string& title, const std::vector<SoloRow>& rows) {
  std::vector<std::vector<std::string>> lines = {{title, "Tintora", "target"}};
  for (const SoloRow& row : rows) {
    std::string target;
    if (row.at_most) {
      const bool met = row.tintora.count > 0 && row.tintora.median <= *row.at_most;
      target = "<= " + row.bound + (met ? "  ok" : "  MISSED");
    }
    lines.push_back({row.figure, Value(row.tintora, row.exact), target});
  }
  PrintColumns(out, lines, {});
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
