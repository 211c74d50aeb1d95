// vtxdb pca modes | download | amplitudes | clear: the PCA modes that the
// signed surface reports of a solver feed.
#include <iostream>
#include <sstream>

#include "CatalogueAddress.h"
#include "Command.h"
#include "Confirmation.h"
#include "Failure.h"
#include "HostBuffer.h"
#include "Output.h"
#include "ValueOutput.h"

namespace vtx::cli {

namespace {

// The four-part address every pca command takes first.
constexpr char kSolverForm[] = "CATEGORY/TYPE/MODEL/SOLVER";

// The facade hands out a mode's values without their number. The mode file
// gives it: a count line, then one line per mode that begins with the
// mode's length. -1 when the file has no such line.
int ModeLength(const std::string& modeFile, int index) {
  // lineIndex starts at -1 so the count line takes -1 and mode i is the (i+2)th non-empty line:
  // with lines "2", "5 ...", "3 ..." index 1 skips two lines and returns 3. Blank lines, after a
  // CR is stripped, are not counted.
  std::istringstream lines(modeFile);
  std::string line;
  int lineIndex = -1;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (lineIndex++ != index) continue;
    std::istringstream tokens(line);
    int length = -1;
    // A line that does not start with an integer gives -1.
    return tokens >> length ? length : -1;
  }
  return -1;
}

// An empty string when the facade returns no buffer; every ModeLength on it then gives -1, which
// Modes reports as a damaged file.
std::string ModeFile(VTX_120::CVTXDatabase& database, const CatalogueAddress& solver, const std::string& surface) {
  HostBuffer<char> buffer(database);
  long size = 0;
  database.downloadPcaModes(solver.modelPath().c_str(), solver.solver().c_str(), surface.c_str(), buffer.out(), size);
  return buffer.get() ? std::string(buffer.get(), static_cast<size_t>(size)) : std::string();
}

void Modes(Invocation& call) {
  const CatalogueAddress solver = ParseAddress(call.argument(0), 4, kSolverForm);
  const std::string& surface = call.argument(1);
  VTX_120::CVTXDatabase& database = call.database();
  // Zero modes is a false answer rather than an empty listing.
  const int count = database.getNrPcaModes(solver.modelPath().c_str(), solver.solver().c_str(), surface.c_str());
  if (count == 0) Fail(kFalseAnswer, "no PCA modes are stored for " + solver.text() + " surface " + surface);
  int first = 0;
  int last = count - 1;
  // --mode narrows the range to one index, checked against count: with 4 modes, --mode 4 fails
  // while --mode 3 prints the last.
  if (!call.value("--mode").empty()) {
    first = last = Invocation::integer(call.value("--mode"), "--mode");
    if (first < 0 || first >= count) {
      Fail(kFalseAnswer, "there is no mode " + std::to_string(first) + " (" + std::to_string(count) + " modes)");
    }
  }
  // Downloaded once, outside the loop, and read again for each mode's length.
  const std::string modeFile = ModeFile(database, solver, surface);
  Json modes = Json::array();
  for (int index = first; index <= last; ++index) {
    // A new buffer for each mode, since each download fills its own.
    HostBuffer<double> values(database);
    database.downloadPcaModeValues(solver.modelPath().c_str(), solver.solver().c_str(), surface.c_str(), index,
                                   values.out());
    const int length = ModeLength(modeFile, index);
    // Missing values and a missing length line are both reported as one failure.
    if (!values.get() || length < 0) {
      Fail(kFalseAnswer, "mode " + std::to_string(index) + " could not be read (damaged mode file?)");
    }
    // JSON collects the modes and prints once after the loop, so a later failure prints nothing;
    // text prints each mode at once, so modes before a failure are already out.
    if (call.flag("--json")) {
      modes.push_back(ValuesJson(values.get(), length));
    } else {
      PrintValueLine(values.get(), length);
    }
  }
  if (call.flag("--json")) PrintJson(Json{{"count", count}, {"modes", modes}});
}

// The stored bytes are written unparsed, with the size the facade reports.
void Download(Invocation& call) {
  const CatalogueAddress solver = ParseAddress(call.argument(0), 4, kSolverForm);
  const std::string& surface = call.argument(1);
  VTX_120::CVTXDatabase& database = call.database();
  HostBuffer<char> buffer(database);
  long size = 0;
  database.downloadPcaModes(solver.modelPath().c_str(), solver.solver().c_str(), surface.c_str(), buffer.out(), size);
  if (!buffer.get()) Fail(kFalseAnswer, "no PCA mode file is stored for " + solver.text() + " surface " + surface);
  WriteOutput(call.value("--output"), buffer.get(), static_cast<size_t>(size));
}

void Amplitudes(Invocation& call) {
  const CatalogueAddress solver = ParseAddress(call.argument(0), 4, kSolverForm);
  const int instance = Invocation::integer(call.argument(1), "INSTANCE");
  const std::string& surface = call.argument(2);
  VTX_120::CVTXDatabase& database = call.database();
  HostBuffer<double> amplitudes(database);
  // The count is the return value; a null buffer is the only sign of failure checked here.
  const int count = database.getModalAmplitudes(solver.modelPath().c_str(), solver.solver().c_str(), surface.c_str(),
                                                instance, amplitudes.out());
  if (!amplitudes.get()) {
    Fail(kFalseAnswer, "no amplitudes for " + solver.text() + " instance " + std::to_string(instance) + " surface " +
                           surface + ": no values for the run, no modes, or lengths that differ");
  }
  PrintValues(amplitudes.get(), count, call.flag("--json"));
}

void Clear(Invocation& call) {
  const CatalogueAddress solver = ParseAddress(call.argument(0), 4, kSolverForm);
  // Clear has no surface argument, so the confirmation names every surface of the solver.
  Confirm("delete the PCA modes of every surface of solver " + solver.text(), call.flag("--yes"));
  call.database().clearPcaModes(solver.modelPath().c_str(), solver.solver().c_str());
  call.console().note("cleared the PCA modes of " + solver.text());
}

}  // namespace

// The usage forms append the positional arguments to the shared solver form; the counts match
// exactly, so each pca command has fixed arguments.
void AddPcaCommands(std::vector<Command>& commands) {
  commands.push_back({"pca", "modes", std::string(kSolverForm) + " SURFACE", 2, 2,
                      "Print a surface's PCA modes, one mode a line.",
                      {{"--mode", "I", "only mode I (from 0)"}, JsonOption()}, Access::User, Modes});
  commands.push_back({"pca", "download", std::string(kSolverForm) + " SURFACE", 2, 2,
                      "Write a surface's PCA mode file as it is stored.", {OutputOption("the mode file")},
                      Access::User, Download});
  commands.push_back({"pca", "amplitudes", std::string(kSolverForm) + " INSTANCE SURFACE", 3, 3,
                      "Print a run's amplitude on each mode of a surface.", {JsonOption()}, Access::User, Amplitudes});
  commands.push_back({"pca", "clear", kSolverForm, 1, 1, "Delete the PCA modes of all the solver's surfaces.",
                      {YesOption()}, Access::User, Clear});
}

}  // namespace vtx::cli
