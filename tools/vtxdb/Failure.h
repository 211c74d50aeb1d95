// How a command ends when it does not succeed: a Failure carries the exit
// status and the one-line message that names what failed. Commands throw it;
// main prints "vtxdb: " + message on standard error and exits with status.
//
// Statuses: the facade's result code when an operation answered one, 1 for
// a false answer (or a step of the tool's own that failed), 2 for a bad
// command line or a bad input file named on it.
#ifndef VTX_TOOLS_VTXDB_FAILURE_H
#define VTX_TOOLS_VTXDB_FAILURE_H

#include <stdexcept>
#include <string>

namespace vtx::cli {

inline constexpr int kFalseAnswer = 1;
inline constexpr int kBadCommandLine = 2;

class Failure : public std::runtime_error {
 public:
  Failure(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

[[noreturn]] inline void Fail(int status, const std::string& message) { throw Failure(status, message); }
[[noreturn]] inline void FailUsage(const std::string& message) { throw Failure(kBadCommandLine, message); }

}  // namespace vtx::cli

#endif
