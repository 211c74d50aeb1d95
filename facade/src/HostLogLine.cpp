/*
 * Turns LogSink levels into the host's log types and sends each line, with the prefix, to a CORBA
 * logger.
 */
#include "HostLogLine.h"

namespace VTX_120 {

namespace {
// A level the switch does not cover falls back to LOG_ALWAYS.
QUELT::LogType hostLogType(LogLevel level) {
  switch (level) {
    case LogLevel::Always:
      return QUELT::LOG_ALWAYS;
    case LogLevel::Quelt:
      return QUELT::LOG_QUELT;
    case LogLevel::Debug:
      return QUELT::LOG_DEBUG;
  }
  return QUELT::LOG_ALWAYS;
}
}  // namespace

void writeHostLogLine(QUELT::ILogger_ptr logger, QUELT::LogType type, const char* text) {
  if (CORBA::is_nil(logger)) return;
  // A null text writes the prefix alone.
  const std::string line = std::string(kLogPrefix) + (text ? text : "");
  logger->logMessage(type, line.c_str());
}

bool HostLogSink::attached() const { return !CORBA::is_nil(logger_); }

void HostLogSink::log(LogLevel level, const std::string& text) {
  writeHostLogLine(logger_, hostLogType(level), text.c_str());
}

}  // namespace VTX_120
