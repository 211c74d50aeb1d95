// Printing and reading a PCA mode file against copying the same bytes.
// Usage: surfaces_bench_modefile [modes [values per mode]] (default 200 100000).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "surfaces/PcaModeFile.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

}  // namespace

int main(int argc, char** argv) {
  const std::size_t modes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  const std::size_t length = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100000;
  // A fixed seed gives the same values on every run.
  std::mt19937_64 random(1);
  std::normal_distribution<double> normal;
  std::vector<double> values(modes * length), norms(modes);
  // Dividing by sqrt(length) gives each mode an expected squared norm of 1, since it sums length
  // values of variance 1/length.
  for (double& value : values) value = normal(random) / std::sqrt(static_cast<double>(length));
  // The norms are positive and of order 1e3.
  for (double& norm : norms) norm = std::fabs(normal(random)) * 1e3;

  auto start = Clock::now();
  const std::string text = VTX_120::printPcaModeFile(length, modes, norms.data(), values.data(), length);
  const double print = seconds(start);

  start = Clock::now();
  const auto parsed = VTX_120::parsePcaModeFile(text);
  const double parse = seconds(start);
  // The parse must succeed and give back all modes x length values, which is 200 x 100000 = 20
  // million by default.
  if (!parsed || parsed->values.size() != values.size()) {
    std::printf("the printed file did not read back\n");
    return 1;
  }

  start = Clock::now();
  // Copying the printed text gives the floor that print plus parse is set against. The size check
  // keeps the copy in use.
  std::string copy(text);
  const double copyTime = seconds(start);
  if (copy.size() != text.size()) return 1;

  std::printf("%zu modes x %zu values, %.1f MB\n", modes, length, text.size() / 1e6);
  std::printf("print %.3fs  parse %.3fs  together %.3fs  copy %.3fs  ratio %.1fx\n", print, parse, print + parse,
              copyTime, (print + parse) / copyTime);
  return 0;
}
