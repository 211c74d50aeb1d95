/*
 * Writes the facade's log lines, the tool's notes and one progress line to standard error under
 * one mutex. Each public method takes the lock and then uses the *Locked helpers, which assume it
 * is held. drawn_ records whether the progress line is on screen, so printLocked can erase it,
 * print a whole line and draw it again below. A command calls startProgress, then advance or lets
 * log lines feed it, then finishProgress; the line is drawn only on a terminal and never when
 * quiet.
 */
#include "Console.h"

#include <cstdio>

namespace vtx::cli {

namespace {
// Keeps the progress line within a common terminal width.
constexpr size_t kItemWidth = 48;

std::string Shortened(const std::string& text) {
  if (text.size() <= kItemWidth) return text;
  // A 60-character text becomes "..." and its last 45 characters, 48 in all.
  return "..." + text.substr(text.size() - (kItemWidth - 3));
}
}  // namespace

std::string PlainLogText(const std::string& line) {
  std::string text = line;
  // "QUELTDBAPI 1.2.0 :\t" and the like: a name, a version, " :" and a TAB.
  const size_t tab = text.find(" :\t");
  // The prefix is cut only when " :\t" starts within the first 40 characters, so a tab later in
  // the message stays as text.
  if (tab != std::string::npos && tab < 40) text.erase(0, tab + 3);
  std::string plain;
  for (char c : text) {
    const bool lineBreak = c == '\n' || c == '\r';
    if (lineBreak || c == '\t') {
      // A run of breaks and tabs turns into one blank, and none is added at the start.
      if (!plain.empty() && plain.back() != ' ') plain += ' ';
    } else {
      plain += c;
    }
  }
  while (!plain.empty() && plain.back() == ' ') plain.pop_back();
  return plain;
}

Console::Console(Verbosity verbosity, bool terminal) : verbosity_(verbosity), terminal_(terminal) {}

void Console::logLine(QUELT::LogType type, const std::string& line) {
  const std::string text = PlainLogText(line);
  std::lock_guard<std::mutex> lock(mutex_);
  // LOG_ALWAYS lines are neither dropped when quiet nor folded into the progress line.
  const bool failureLine = type == QUELT::LOG_ALWAYS;
  if (type == QUELT::LOG_DEBUG && verbosity_ != Verbosity::Verbose) return;
  if (progressActive_ && terminal_ && !failureLine) {
    // A line holding countedText counts one item; Clear, for example, passes "has been deleted".
    if (!countedText_.empty() && text.find(countedText_) != std::string::npos) ++done_;
    current_ = text;
    drawLocked();
    return;
  }
  // Without an active progress line, quiet drops every line but failure lines.
  if (!failureLine && verbosity_ == Verbosity::Quiet) return;
  printLocked("log: " + text);
}

void Console::note(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (verbosity_ == Verbosity::Quiet) return;
  printLocked("vtxdb: " + text);
}

void Console::startProgress(const std::string& what, long total, const std::string& countedText) {
  std::lock_guard<std::mutex> lock(mutex_);
  progressActive_ = verbosity_ != Verbosity::Quiet;
  what_ = what;
  total_ = total;
  done_ = 0;
  countedText_ = countedText;
  current_.clear();
  if (progressActive_ && terminal_) drawLocked();
}

void Console::advance(const std::string& item) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++done_;
  current_ = item;
  if (progressActive_ && terminal_) drawLocked();
}

void Console::finishProgress() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (progressActive_ && terminal_) {
    clearLocked();
    // The temporary from to_string lives to the end of the full expression, so its c_str stays
    // valid during fprintf.
    std::fprintf(stderr, "vtxdb: %s: %ld%s done\n", what_.c_str(), done_,
                 total_ > 0 ? (" of " + std::to_string(total_)).c_str() : "");
  }
  progressActive_ = false;
}

void Console::printLocked(const std::string& text) {
  // Kept before clearLocked resets drawn_, to know whether to redraw.
  const bool redraw = drawn_;
  clearLocked();
  std::fprintf(stderr, "%s\n", text.c_str());
  if (redraw) drawLocked();
}

void Console::drawLocked() {
  std::string counter = std::to_string(done_);
  if (total_ > 0) counter += "/" + std::to_string(total_);
  // "\r" returns to the start of the line and "\033[K" erases to its end, so the line is redrawn
  // in place without a newline.
  std::fprintf(stderr, "\r\033[K%s: %s  %s", what_.c_str(), counter.c_str(), Shortened(current_).c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void Console::clearLocked() {
  if (!drawn_) return;
  std::fprintf(stderr, "\r\033[K");
  drawn_ = false;
}

}  // namespace vtx::cli
