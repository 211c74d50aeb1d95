// Standard error as the tool uses it: the facade's log lines, the tool's own
// notes, and one progress line for long operations.
//
// The progress line is drawn only when standard error is a terminal; it
// shows what is being done, a count (of a known total, when the command
// could count ahead) and the item at hand, redrawn in place. While it runs,
// the facade's ordinary progress lines feed it instead of being printed
// (failure lines are always printed, above it). Elsewhere every log line is
// printed as "log: TEXT" and no progress line appears, so scripts keep a
// plain log.
//
// Log lines arrive through the logger servant on the thread of the facade
// call; a mutex keeps the line and the progress whole all the same.
#ifndef VTX_TOOLS_VTXDB_CONSOLE_H
#define VTX_TOOLS_VTXDB_CONSOLE_H

#include <mutex>
#include <string>

#include <vtxdb/QUELT.hh>

namespace vtx::cli {

enum class Verbosity { Quiet, Normal, Verbose };

class Console {
 public:
  Console(Verbosity verbosity, bool terminal);

  // A line from the facade's logger, with its library prefix and line
  // breaks as sent.
  void logLine(QUELT::LogType type, const std::string& line);
  // A line of the tool's own ("vtxdb: " + text); not printed when quiet.
  void note(const std::string& text);

  // Starts the progress line: what is being done, and total items (0 when
  // unknown). Log lines holding countedText count one item each; others
  // only name the current item.
  void startProgress(const std::string& what, long total, const std::string& countedText);
  // Counts one item of the tool's own walk.
  void advance(const std::string& item);
  // Clears the progress line and prints "vtxdb: what: N items done" when
  // one was drawn.
  void finishProgress();

 private:
  void printLocked(const std::string& text);
  void drawLocked();
  void clearLocked();

  std::mutex mutex_;
  const Verbosity verbosity_;
  const bool terminal_;
  bool progressActive_ = false;
  bool drawn_ = false;
  std::string what_;
  std::string countedText_;
  std::string current_;
  long done_ = 0;
  long total_ = 0;
};

// The text of a log line without the library's "NAME VERSION :\t" prefix,
// its line breaks turned into blanks and the ends trimmed.
std::string PlainLogText(const std::string& line);

}  // namespace vtx::cli

#endif
