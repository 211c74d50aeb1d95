/*
 * Goal tests a ratio against its bound and writes the bound as text. printRow divides ours by
 * anchor and prints one line with the goal and the verdict.
 */
#include "PerfRow.h"

#include <cstdio>

namespace vtxperf {

bool Goal::met(double ratio) const {
  switch (kind) {
    case Kind::AtLeast: return ratio >= low;
    case Kind::AtMost: return ratio <= low;
    case Kind::Within: return ratio >= low && ratio <= high;
  }
  return false;
}

std::string Goal::text() const {
  char buffer[64];
  switch (kind) {
    case Kind::AtLeast: std::snprintf(buffer, sizeof buffer, ">= %g", low); break;
    case Kind::AtMost: std::snprintf(buffer, sizeof buffer, "<= %g", low); break;
    case Kind::Within: std::snprintf(buffer, sizeof buffer, "%g..%g", low, high); break;
  }
  return buffer;
}

void printRow(const std::string& label, double ours, double anchor, const std::string& unit,
              const Goal& goal) {
  // An anchor of zero or less gives ratio 0, which meets an AtMost goal but misses an AtLeast goal
  // above 0.
  const double ratio = anchor > 0 ? ours / anchor : 0;
  std::printf("%s: ours %.1f %s, anchor %.1f %s, ratio %.3f (goal %s, %s)\n", label.c_str(), ours,
              unit.c_str(), anchor, unit.c_str(), ratio, goal.text().c_str(),
              goal.met(ratio) ? "met" : "missed");
  // Flushing sends each row at once, even when stdout is a pipe.
  std::fflush(stdout);
}

}  // namespace vtxperf
