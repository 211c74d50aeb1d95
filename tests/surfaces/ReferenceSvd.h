// A plain, row-major, loop-by-loop Golub-Reinsch decomposition: the yardstick
// for the order, the signs and the values that computeSvd must keep. Slow on
// purpose; used by the tests only.
#ifndef VTX_TESTS_SURFACES_REFERENCESVD_H
#define VTX_TESTS_SURFACES_REFERENCESVD_H

#include <cstddef>
#include <vector>

namespace VTX_120::testing {

struct ReferenceSvdResult {
  std::vector<double> u;  // m x n, row-major
  std::vector<double> w;  // n
  std::vector<double> v;  // n x n, row-major
  bool iterationLimitReached = false;
};

// `a` is m x n, row-major.
ReferenceSvdResult referenceSvd(std::vector<double> a, std::size_t m, std::size_t n);

}  // namespace VTX_120::testing

#endif
