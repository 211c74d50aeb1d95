// computeSvd against LAPACK's dgesvd on the same random tall matrices, one
// thread each: U overwrites the matrix, V is computed, as the mode update
// needs. The two take turns kRuns times on each size and the best time of
// each is compared, so that a busy machine disturbs the ratio less.
// Usage: surfaces_bench_svd [rows [cols...]] (default 100000 10 50 200).
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "surfaces/Svd.h"

extern "C" void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a, const int* lda,
                        double* s, double* u, const int* ldu, double* vt, const int* ldvt, double* work,
                        const int* lwork, int* info);

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// OpenBLAS would otherwise use every core; the comparison is one thread each.
void useOneBlasThread() {
  using SetThreads = void (*)(int);
  if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads"))) set(1);
}

const char* lapackLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&dgesvd_), &info) && info.dli_fname) return info.dli_fname;
  return "?";
}

double timeLapack(std::vector<double> a, int m, int n) {
  std::vector<double> s(n), vt(static_cast<std::size_t>(n) * n);
  double query = 0;
  int lwork = -1, info = 0, one = 1;
  dgesvd_("O", "A", &m, &n, a.data(), &m, s.data(), nullptr, &one, vt.data(), &n, &query, &lwork, &info);
  lwork = static_cast<int>(query);
  std::vector<double> work(lwork);
  const auto start = Clock::now();
  dgesvd_("O", "A", &m, &n, a.data(), &m, s.data(), nullptr, &one, vt.data(), &n, work.data(), &lwork, &info);
  const double elapsed = seconds(start);
  if (info != 0) std::printf("dgesvd info %d\n", info);
  return elapsed;
}

double timeOurs(const std::vector<double>& values, std::size_t m, std::size_t n) {
  VTX_120::ColumnMajorMatrix a;
  a.rows = m;
  a.cols = n;
  a.values = values;
  std::vector<double> w;
  VTX_120::ColumnMajorMatrix v;
  const auto start = Clock::now();
  const auto outcome = VTX_120::computeSvd(a, w, v);
  const double elapsed = seconds(start);
  if (outcome != VTX_120::SvdOutcome::Converged) std::printf("computeSvd reached its iteration limit\n");
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  useOneBlasThread();
  const std::size_t rows = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  std::vector<std::size_t> colsList;
  for (int i = 2; i < argc; ++i) colsList.push_back(std::strtoul(argv[i], nullptr, 10));
  if (colsList.empty()) colsList = {10, 50, 200};
  std::printf("LAPACK: %s\n", lapackLibrary());
  std::printf("best of %d runs each\n", kRuns);
  std::printf("%8s %5s %12s %12s %8s\n", "rows", "cols", "computeSvd", "dgesvd", "ratio");
  for (std::size_t cols : colsList) {
    std::mt19937_64 random(cols);
    std::normal_distribution<double> normal;
    std::vector<double> values(rows * cols);  // column-major for both
    for (double& value : values) value = normal(random);
    double lapack = 0.0, ours = 0.0;
    for (int run = 0; run < kRuns; ++run) {
      const double lapackRun = timeLapack(values, static_cast<int>(rows), static_cast<int>(cols));
      const double oursRun = timeOurs(values, rows, cols);
      lapack = run == 0 ? lapackRun : std::min(lapack, lapackRun);
      ours = run == 0 ? oursRun : std::min(ours, oursRun);
    }
    std::printf("%8zu %5zu %11.3fs %11.3fs %7.2fx\n", rows, cols, ours, lapack, ours / lapack);
  }
  return 0;
}
