// The repository server built by this tree, run as a child process for a
// test (see ServerLauncher for the life cycle).
#ifndef VTX_TESTS_SUPPORT_SERVERPROCESS_H
#define VTX_TESTS_SUPPORT_SERVERPROCESS_H

#include <string>
#include <utility>
#include <vector>

#include "ServerLauncher.h"
#include "TempDir.h"

namespace vtxtest {

using vtx::TempDir;

// Flags that make password hashing nearly free, for tests and benchmarks
// that log in often; one test of the default work factor does without.
inline std::vector<std::string> cheapPasswordArgs(std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--password-ops", "1", "--password-mem-kib", "8"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

class ServerProcess : public vtx::ServerLauncher {
 public:
  explicit ServerProcess(std::vector<std::string> extra_args = {})
      : vtx::ServerLauncher(binary(), std::move(extra_args)) {}
  static const char* binary() { return VTX_REPOSITORY_SERVER_BINARY; }
};

}  // namespace vtxtest

#endif
