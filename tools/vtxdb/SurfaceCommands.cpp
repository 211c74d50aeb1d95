// vtxdb surface upload | download | values | check | grid | nodes: the
// surface reports of a solver's runs and the solver's grid files.
#include <cstdio>
#include <iostream>

#include "CatalogueAddress.h"
#include "Command.h"
#include "Failure.h"
#include "HostBuffer.h"
#include "InputFiles.h"
#include "Output.h"
#include "ValueOutput.h"

namespace vtx::cli {

namespace {

// The three report arguments: a solver address, then an instance number and a surface name.
constexpr char kReportForm[] = "CATEGORY/TYPE/MODEL/SOLVER INSTANCE SURFACE";

// A report named by SOLVER-ADDRESS INSTANCE SURFACE, from argument `first` on.
struct Report {
  CatalogueAddress solver;
  int instance;
  std::string surface;

  std::string text() const { return solver.text() + " instance " + std::to_string(instance) + " surface " + surface; }
};

// first is 1 for upload, whose FILE argument comes first, and 0 for the other report commands.
Report ReportArguments(Invocation& call, size_t first) {
  return {ParseAddress(call.argument(first), 4, "CATEGORY/TYPE/MODEL/SOLVER"),
          Invocation::integer(call.argument(first + 1), "INSTANCE"), call.argument(first + 2)};
}

void Upload(Invocation& call) {
  // The file is read before the address is parsed, so an unreadable file fails first.
  const std::string data = ReadWholeFile(call.argument(0));
  const Report report = ReportArguments(call, 1);
  // The argument orders differ: uploadSurface takes the surface before the instance, while
  // isSurfaceUploaded takes the instance before the surface.
  VTX_120::CVTXDatabase& database = call.database();
  // Size 0 would make the facade measure a NUL-terminated text: an empty
  // file is passed as the empty text.
  database.uploadSurface(report.solver.modelPath().c_str(), report.solver.solver().c_str(), report.surface.c_str(),
                         report.instance, data.c_str(), static_cast<long>(data.size()));
  // The upload answers nothing; the report's presence does.
  if (!database.isSurfaceUploaded(report.solver.modelPath().c_str(), report.solver.solver().c_str(), report.instance,
                                  report.surface.c_str())) {
    Fail(kFalseAnswer, "the report of " + report.text() + " was not stored");
  }
  call.console().note("uploaded the report of " + report.text() + " (" + std::to_string(data.size()) + " bytes)");
}

void Download(Invocation& call) {
  const Report report = ReportArguments(call, 0);
  VTX_120::CVTXDatabase& database = call.database();
  // The buffer is filled through out(), and a null pointer after the call means nothing came back.
  HostBuffer<char> buffer(database);
  const long size = database.downloadSurface(report.solver.modelPath().c_str(), report.solver.solver().c_str(),
                                             report.instance, report.surface.c_str(), buffer.out());
  if (!buffer.get()) Fail(kFalseAnswer, "no report of " + report.text() + " is stored");
  // The returned size, not a terminating NUL, bounds the output, so the report is written byte for
  // byte.
  WriteOutput(call.value("--output"), buffer.get(), static_cast<size_t>(size));
}

void Values(Invocation& call) {
  const Report report = ReportArguments(call, 0);
  VTX_120::CVTXDatabase& database = call.database();
  HostBuffer<double> values(database);
  const int count = database.downloadSurfaceValues(report.solver.modelPath().c_str(), report.solver.solver().c_str(),
                                                   report.surface.c_str(), report.instance, values.out());
  // A null buffer covers a missing, unsigned or damaged report alike, as the message says.
  if (!values.get()) Fail(kFalseAnswer, "no values for " + report.text() + ": the report is missing, unsigned or damaged");
  // count bounds how many doubles are printed, with --json choosing the form.
  PrintValues(values.get(), count, call.flag("--json"));
}

void Check(Invocation& call) {
  const Report report = ReportArguments(call, 0);
  if (!call.database().isSurfaceUploaded(report.solver.modelPath().c_str(), report.solver.solver().c_str(),
                                         report.instance, report.surface.c_str())) {
    // Ends the command with kFalseAnswer, so the exit status tells whether the report is stored.
    Fail(kFalseAnswer, "no report of " + report.text() + " is stored");
  }
  call.console().note("the report of " + report.text() + " is stored");
}

using GridDownload = int (VTX_120::CVTXDatabase::*)(const char*, const char*, char*&, long&, const char*);

// download points to one of two facade members with the same signature, and Grid and Nodes each
// pick one. A second argument names a surface; without one, nullptr is passed, for the solver's
// own file.
void GridFile(Invocation& call, GridDownload download, const char* what) {
  const CatalogueAddress solver = ParseAddress(call.argument(0), 4, "CATEGORY/TYPE/MODEL/SOLVER");
  const bool ofSurface = call.argumentCount() > 1;
  VTX_120::CVTXDatabase& database = call.database();
  HostBuffer<char> buffer(database);
  // size starts at 0 and is filled by reference through the member call.
  long size = 0;
  (database.*download)(solver.modelPath().c_str(), solver.solver().c_str(), buffer.out(), size,
                       ofSurface ? call.argument(1).c_str() : nullptr);
  // A null buffer ends the command, and the message names the surface only when one was given.
  if (!buffer.get()) {
    Fail(kFalseAnswer, std::string("no ") + what + " file is stored for " + solver.text() +
                           (ofSurface ? " surface " + call.argument(1) : std::string()));
  }
  WriteOutput(call.value("--output"), buffer.get(), static_cast<size_t>(size));
}

void Grid(Invocation& call) {
  GridFile(call, &VTX_120::CVTXDatabase::downloadSurfaceGridConnectivity, "grid connectivity");
}
void Nodes(Invocation& call) { GridFile(call, &VTX_120::CVTXDatabase::downloadSurfaceNodePositions, "node positions"); }

}  // namespace

void AddSurfaceCommands(std::vector<Command>& commands) {
  // Four arguments are required: FILE plus the three report arguments.
  commands.push_back({"surface", "upload", std::string("FILE ") + kReportForm, 4, 4,
                      "Store FILE as the surface report of a run; a signed report also updates the "
                      "surface's PCA modes.",
                      {}, Access::User, Upload});
  commands.push_back({"surface", "download", kReportForm, 3, 3, "Write a stored surface report as it is.",
                      {OutputOption("the report")}, Access::User, Download});
  commands.push_back({"surface", "values", kReportForm, 3, 3, "Print the values of a signed report, one a line.",
                      {JsonOption()}, Access::User, Values});
  commands.push_back({"surface", "check", kReportForm, 3, 3, "Exit 0 when the report is stored, 1 otherwise.", {},
                      Access::User, Check});
  // One or two arguments; the optional second is the surface that GridFile passes on.
  commands.push_back({"surface", "grid", "CATEGORY/TYPE/MODEL/SOLVER [SURFACE]", 1, 2,
                      "Write the grid connectivity file of the solver, or of one surface.",
                      {OutputOption("the file")}, Access::User, Grid});
  commands.push_back({"surface", "nodes", "CATEGORY/TYPE/MODEL/SOLVER [SURFACE]", 1, 2,
                      "Write the node positions file of the solver, or of one surface.",
                      {OutputOption("the file")}, Access::User, Nodes});
}

}  // namespace vtx::cli
