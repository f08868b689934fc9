/*
 * Turns measured samples into text tables that set Tintora's figures beside those of references
 * and peers. Summarize reduces samples to a count, range and median; the table printers format
 * these summaries, divide medians for the ratios and judge them against each row's target. Rows
 * are gathered as text before PrintColumns writes them, since a column's width depends on its
 * widest cell. Missing data travels as a count of 0 or a ratio of -1 and prints as "-".
 */
#include "report.h"

#include <algorithm>
#include <cstdio>

namespace tintora::bench {

namespace {

// Inexact values keep about three significant digits: 123.4 gives "123", 12.34 gives "12.3" and
// 1.234 gives "1.23".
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
  // The range appears only when samples differ: 1, 2 and 3 give "2.00 (1.00-3.00)".
  if (summary.min != summary.max) {
    text += " (" + Number(summary.min, exact) + "-" + Number(summary.max, exact) + ")";
  }
  return text;
}

std::string Ratio(double ratio) {
  // Written as a negated test so that NaN is caught together with the -1 that Divide returns.
  if (!(ratio >= 0) || ratio > 1e6) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ratio);
  return text;
}

double Divide(const Summary& a, const Summary& b) {
  // A zero median cannot be a divisor, so it is treated like a missing measurement.
  if (a.count == 0 || b.count == 0 || b.median <= 0) return -1;
  return a.median / b.median;
}

// Both arrays are indexed by the numeric value of Reference, so their order must follow that enum.
const char* const kReferenceNames[kReferences] = {"curses floor", "terminfo floor", "raw limit"};
const char* const kRatioNames[kReferences] = {"x floor", "x tinfo", "x raw"};

}  // namespace

// Takes the samples by value because the median needs them sorted, which leaves the caller's order
// alone.
Summary Summarize(std::vector<double> values) {
  Summary summary;
  if (values.empty()) return summary;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  summary.count = static_cast<int>(n);
  summary.min = values.front();
  summary.max = values.back();
  // An even count averages the two middle values: 1, 2, 3, 4 gives 2.5.
  summary.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return summary;
}

double RatioTo(const Summary& tintora, const References& references, Reference reference) {
  return Divide(tintora, references[static_cast<int>(reference)]);
}

bool TargetMet(const Row& row) {
  // A row without a limit cannot miss; one with a limit but no usable ratio does, because -1 fails
  // the test below.
  if (!row.limit) return true;
  const double ratio = RatioTo(row.tintora, row.references, row.against);
  // Compares the unrounded ratio, so 1.004 against a limit of 1 misses although it prints as
  // "1.00".
  return ratio >= 0 && ratio <= *row.limit;
}

// Prints rows of cells in columns as wide as their widest cell, two blanks apart; the cells of
// the columns flagged right are aligned to the right.
void PrintColumns(std::ostream& out, const std::vector<std::vector<std::string>>& lines,
                  const std::vector<bool>& right) {
  // The first pass finds the widths, growing the list as longer rows turn up, so rows may differ
  // in length.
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
      // Columns beyond the end of the flags are left-aligned, so an empty list aligns everything
      // left. A left-aligned last cell gets no padding, which avoids trailing blanks.
      text += i < right.size() && right[i] ? pad + cells[i] : cells[i] + (last ? "" : pad);
      if (!last) text += "  ";
    }
    out << text << "\n";
  }
}

// The best peer is the one with the lowest positive median, so lower figures count as better. With
// Tintora at 6 and peers at 4 and 3, the result is 2.
double RatioBestPeer(const PeerRow& row) {
  const Summary* best = nullptr;
  for (const Summary& peer : row.peers) {
    if (peer.count > 0 && peer.median > 0 && (!best || peer.median < best->median)) best = &peer;
  }
  return best ? Divide(row.tintora, *best) : -1;
}

bool TargetsMet(const PeerRow& row) {
  const double peer = RatioBestPeer(row);
  // Unlike in TargetMet, a ratio that could not be formed counts as met.
  return peer < 0 || peer <= row.peer_limit;
}

void PrintPeerTable(std::ostream& out, const std::vector<std::string>& peer_names,
                    const std::vector<PeerRow>& rows) {
  std::vector<std::string> head = {"figure", "Tintora"};
  for (const std::string& name : peer_names) head.push_back(name);
  head.push_back("x peer");
  for (const char* name : kRatioNames) head.push_back(name);
  head.push_back("target");
  std::vector<std::vector<std::string>> lines = {head};
  for (const PeerRow& row : rows) {
    std::vector<std::string> cells = {row.figure, Value(row.tintora, row.exact)};
    for (std::size_t i = 0; i < peer_names.size(); ++i) {
      // A row may have fewer peers than there are names; the gaps show "-". Peers beyond the names
      // are not shown but still count in RatioBestPeer.
      cells.push_back(i < row.peers.size() ? Value(row.peers[i], row.exact) : "-");
    }
    const double peer = RatioBestPeer(row);
    cells.push_back(Ratio(peer));
    for (int i = 0; i < kReferences; ++i) {
      cells.push_back(Ratio(RatioTo(row.tintora, row.references, static_cast<Reference>(i))));
    }
    cells.push_back("<= " + Ratio(row.peer_limit) + " x peer" +
                    (peer < 0          ? " (no peer measured)"
                     : TargetsMet(row) ? "  ok"
                                       : "  MISSED"));
    lines.push_back(cells);
  }
  std::vector<bool> right(head.size(), false);
  // Right-aligns the ratio columns only, from "x peer" up to the one before "target". With two
  // peers they begin at index 4.
  for (std::size_t i = 2 + peer_names.size(); i < head.size() - 1; ++i) right[i] = true;
  PrintColumns(out, lines, right);
}

void PrintSoloTable(std::ostream& out, const std::string& title, const std::vector<SoloRow>& rows) {
  std::vector<std::vector<std::string>> lines = {{title, "Tintora", "target"}};
  for (const SoloRow& row : rows) {
    std::string target;
    if (row.at_most) {
      // The median is tested against at_most while the text shown is bound, so the two must be
      // kept in step. A row with no samples misses its target.
      const bool met = row.tintora.count > 0 && row.tintora.median <= *row.at_most;
      target = "<= " + row.bound + (met ? "  ok" : "  MISSED");
    }
    lines.push_back({row.figure, Value(row.tintora, row.exact), target});
  }
  PrintColumns(out, lines, {});
}

void PrintTable(std::ostream& out, const std::vector<Row>& rows) {
  std::vector<std::string> head = {"figure", "Tintora"};
  for (const char* name : kReferenceNames) head.push_back(name);
  for (const char* name : kRatioNames) head.push_back(name);
  head.push_back("target");
  std::vector<std::vector<std::string>> lines = {head};
  for (const Row& row : rows) {
    std::vector<std::string> cells = {row.figure, Value(row.tintora, row.exact)};
    for (const Summary& reference : row.references) cells.push_back(Value(reference, row.exact));
    for (int i = 0; i < kReferences; ++i) {
      cells.push_back(Ratio(RatioTo(row.tintora, row.references, static_cast<Reference>(i))));
    }
    std::string target;
    if (row.limit) {
      target = "<= " + Ratio(*row.limit) + " " + kRatioNames[static_cast<int>(row.against)] +
               (TargetMet(row) ? "  ok" : "  MISSED");
    }
    cells.push_back(target);
    lines.push_back(cells);
  }
  std::vector<bool> right(head.size(), false);
  // Skips the figure, Tintora and reference value columns, so that only ratios are right-aligned.
  for (int i = 0; i < kReferences; ++i) right[2 + kReferences + i] = true;
  PrintColumns(out, lines, right);
}

}  // namespace tintora::bench
