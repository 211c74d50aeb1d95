// Writing one line to the host's logger: the library's name and version, a
// blank, a colon and a TAB come before the text. Nothing is written without
// a logger. Exceptions raised by the logger (EQueltUnknown, CORBA system
// exceptions) pass to the caller.
//
// HostLogSink offers the same to the database operations as a LogSink; it
// borrows the facade's logger reference for one operation.
#ifndef VTX_FACADE_HOSTLOGLINE_H
#define VTX_FACADE_HOSTLOGLINE_H

#include <string>

#include <vtxdb/QUELT.hh>

#include "modeldb/LogSink.h"

namespace VTX_120 {

inline constexpr const char kLogPrefix[] = "QUELTDBAPI 1.2.0 :\t";

void writeHostLogLine(QUELT::ILogger_ptr logger, QUELT::LogType type, const char* text);

class HostLogSink : public LogSink {
 public:
  explicit HostLogSink(QUELT::ILogger_ptr logger) : logger_(logger) {}
  bool attached() const override;
  void log(LogLevel level, const std::string& text) override;

 private:
  QUELT::ILogger_ptr logger_;
};

}  // namespace VTX_120

#endif
