// Where database operations write their progress and failure lines.
//
// The facade implements it over the host's logger; without a logger nothing
// is written, and attached() tells operations that must refuse to act then
// (the deleting ones). The sink adds any prefix itself. Exceptions raised by
// the host's logger pass through log() to the caller.
#ifndef VTX_MODELDB_LOGSINK_H
#define VTX_MODELDB_LOGSINK_H

#include <string>

namespace VTX_120 {

// Mirrors the host's log types.
enum class LogLevel {
  Always,  // failures and progress that must always show
  Quelt,   // ordinary progress
  Debug,
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual bool attached() const = 0;
  virtual void log(LogLevel level, const std::string& text) = 0;
};

}  // namespace VTX_120

#endif
