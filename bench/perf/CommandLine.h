// The benchmarks' few flags: "--name N" with a whole number, else a default.
#ifndef VTX_BENCH_PERF_COMMANDLINE_H
#define VTX_BENCH_PERF_COMMANDLINE_H

#include <cstdlib>
#include <cstring>

namespace vtxperf {

inline long numberFlag(int argc, char** argv, const char* name, long fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) {
      const long value = std::strtol(argv[i + 1], nullptr, 10);
      return value > 0 ? value : fallback;
    }
  return fallback;
}

}  // namespace vtxperf

#endif
