// A host-side logger for the tests: a real CORBA servant of QUELT::ILogger,
// activated on the root POA of an ORB running in the test process, that
// records every line it receives with its log type. It can be told to raise
// EQueltUnknown, as a failing host logger would.
//
// TestOrb::instance() starts the ORB once per test process; loggers made
// from it stay active until they are destroyed.
#ifndef VTX_TESTS_FACADE_RECORDINGLOGGER_H
#define VTX_TESTS_FACADE_RECORDINGLOGGER_H

#include <string>
#include <utility>
#include <vector>

#include <vtxdb/QUELT.hh>

namespace vtxtest {

struct LoggedLine {
  QUELT::LogType type;
  std::string text;
};

class RecordingLogger : public POA_QUELT::ILogger {
 public:
  void logMessage(QUELT::LogType type, const char* message) override;
  void popUpMessage(const char* message) override;
  QUELT::AnswerType popUpYesNoQuestion(const char* question) override;
  QUELT::AnswerType popUpOkCancelQuestion(const char* question) override;

  const std::vector<LoggedLine>& lines() const { return lines_; }
  std::vector<std::string> texts() const;
  void clear() { lines_.clear(); }
  void raiseOnLog(bool raise) { raise_ = raise; }

 private:
  std::vector<LoggedLine> lines_;
  bool raise_ = false;
};

// One servant activated on the test ORB's root POA, with its object
// reference; deactivated when it dies.
class ActiveLogger {
 public:
  ActiveLogger();
  ~ActiveLogger();
  ActiveLogger(const ActiveLogger&) = delete;
  ActiveLogger& operator=(const ActiveLogger&) = delete;

  QUELT::ILogger_ptr reference() { return reference_.in(); }
  RecordingLogger& servant() { return *servant_; }

 private:
  RecordingLogger* servant_;
  PortableServer::ObjectId_var id_;
  QUELT::ILogger_var reference_;
};

}  // namespace vtxtest

#endif
