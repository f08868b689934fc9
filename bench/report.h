// The benchmark's figures summed up over the runs, and the one table it prints.
#pragma once

#include <array>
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

// What every figure of Tintora stands beside, in the order of the table's columns: the curses
// floor, the terminfo floor, the raw limit.
enum class Reference { kCursesFloor, kTerminfoFloor, kRawLimit };
constexpr int kReferences = 3;
using References = std::array<Summary, kReferences>;

// One line of the table: a figure of Tintora and of the references, and the target (at most
// `limit` times the reference named by `against`) it is held to, if any.
struct Row {
  std::string figure;
  bool exact = false;  // counts (bytes): shown without decimals
  Summary tintora;
  References references;
  std::optional<double> limit;
  Reference against = Reference::kCursesFloor;
};

// Tintora's median over the reference's; -1 where either is missing.
double RatioTo(const Summary& tintora, const References& references, Reference reference);
bool TargetMet(const Row& row);

void PrintTable(std::ostream& out, const std::vector<Row>& rows);

// A figure of Tintora beside the programs a user would otherwise meet (the peers), held to the
// faster or smaller of them, and beside the references.
struct PeerRow {
  std::string figure;
  bool exact = false;
  Summary tintora;
  References references;
  std::vector<Summary> peers;  // in the order of the peers' names
  double peer_limit = 1.0;     // at most this times the best peer
};

// Tintora's median over the smallest median of the peers that were measured; -1 without one.
double RatioBestPeer(const PeerRow& row);
bool TargetsMet(const PeerRow& row);

void PrintPeerTable(std::ostream& out, const std::vector<std::string>& peer_names,
                    const std::vector<PeerRow>& rows);

// A figure of Tintora alone with a bound of its own ("<= 6144 KiB above idle").
struct SoloRow {
  std::string figure;
  bool exact = false;
  Summary tintora;
  std::optional<double> at_most;
  std::string bound;  // what at_most is, for the target column
};

void PrintSoloTable(std::ostream& out, const std::string& title, const std::vector<SoloRow>& rows);

}  // namespace tintora::bench
