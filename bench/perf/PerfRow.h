// One row of the performance table: our figure, its floor measured in the
// same run, their ratio and the goal for that ratio, printed as
//   "label: ours X unit, anchor Y unit, ratio R (goal G, met|missed)"
// which bench/run-perf gathers into the table.
#ifndef VTX_BENCH_PERF_PERFROW_H
#define VTX_BENCH_PERF_PERFROW_H

#include <string>

namespace vtxperf {

struct Goal {
  enum class Kind { AtLeast, AtMost, Within };
  Kind kind;
  double low;
  double high;  // Within only

  static Goal atLeast(double value) { return {Kind::AtLeast, value, 0}; }
  static Goal atMost(double value) { return {Kind::AtMost, value, 0}; }
  static Goal within(double low, double high) { return {Kind::Within, low, high}; }
  bool met(double ratio) const;
  std::string text() const;
};

// ratio is ours / anchor.
void printRow(const std::string& label, double ours, double anchor, const std::string& unit,
              const Goal& goal);

}  // namespace vtxperf

#endif
