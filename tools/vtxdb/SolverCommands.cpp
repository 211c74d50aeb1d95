// vtxdb solver import | show | export | download | delete.
#include <filesystem>
#include <iostream>

#include "CatalogueAddress.h"
#include "Command.h"
#include "Deletion.h"
#include "Failure.h"
#include "InputFiles.h"
#include "Output.h"
#include "RecordText.h"
#include "ResultText.h"
#include "SolverFiles.h"
#include "StoredSolver.h"

namespace vtx::cli {

namespace {

namespace fs = std::filesystem;
namespace result = VTX_120::result;

// kSolverForm is the address form every command here accepts, except import, which takes the
// model's address.
constexpr char kSolverForm[] = "CATEGORY/TYPE/MODEL/SOLVER";

// The record's input directory: --input-dir, else its localDir, a relative
// one taken from the JSON file's directory.
std::string InputDirectory(Invocation& call, const CVTXModel& record, const std::string& recordFile) {
  // --input-dir wins as given; a relative one stays relative to the current directory.
  if (!call.value("--input-dir").empty()) return call.value("--input-dir");
  const fs::path localDir = record.getLocalDir();
  // An empty localDir stays empty, and MissingFiles then looks in the current directory; an
  // absolute one is used unchanged.
  if (localDir.empty() || localDir.is_absolute()) return localDir.string();
  // The directory is resolved from the record file's folder: record data/s.json with localDir
  // "in/../files" gives "data/files".
  return (fs::path(recordFile).parent_path() / localDir).lexically_normal().string();
}

void Import(Invocation& call) {
  const std::string recordFile = call.argument(0);
  const ModelRecord record = ReadRecordFile(recordFile);
  const CatalogueAddress address = ParseAddress(call.argument(1), 3, "CATEGORY/TYPE/MODEL");
  const std::string directory = InputDirectory(call, *record, recordFile);
  // The record handed to importSolver carries the resolved directory in place of the one written
  // in the file.
  record->setLocalDir(directory.c_str());
  const std::vector<std::string> files = InputFiles(*record);
  // Every input file is checked locally before the facade is asked to import, and the first
  // missing one is named in a usage failure.
  const std::vector<std::string> missing = MissingFiles(files, directory);
  if (!missing.empty()) {
    FailUsage("input file " + missing.front() + " of solver " + record->getName() + " is not in " +
              (directory.empty() ? std::string("the current directory") : directory));
  }
  VTX_120::CVTXDatabase& database = call.database();
  const std::string where = address.text() + "/" + record->getName();
  call.console().startProgress("importing solver " + where + " (" + std::to_string(files.size()) + " input files)",
                               static_cast<long>(files.size()), "");
  // imported starts as kDone so that it is defined before the block assigns the real result.
  int imported = result::kDone;
  {
    // The compatibility gate explains a mismatch on standard output.
    StandardOutputToError explanations;
    // The surrounding block limits the StandardOutputToError guard to this one call.
    imported = database.importSolver(address.category().c_str(), address.type().c_str(), address.model().c_str(),
                                     record.get());
  }
  // Progress is finished before CheckResult, which may end the command, so the progress display is
  // closed in both cases.
  call.console().finishProgress();
  CheckResult(imported, "solver import " + where);
  call.console().note("imported solver " + where + " with " + std::to_string(files.size()) + " input files");
}

void Show(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 4, kSolverForm);
  // StoredSolver ends the command when the solver is not stored, so record is always a filled
  // solver here.
  const ModelRecord record = StoredSolver(call.database(), address);
  if (call.flag("--json")) {
    PrintJson(RecordToJson(*record));
  } else {
    PrintRecord(*record, "solver", std::cout);
  }
}

void Export(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 4, kSolverForm);
  const ModelRecord record = StoredSolver(call.database(), address);
  // dump(2) indents by two spaces, and a newline is added after the closing brace.
  const std::string text = RecordToJson(*record).dump(2) + "\n";
  WriteOutput(call.value("--output"), text.data(), text.size());
}

void Download(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 4, kSolverForm);
  const std::string directory = call.argument(1);
  // The record is fetched first, so the list of expected files is known before downloading and can
  // be checked afterwards.
  const ModelRecord record = StoredSolver(call.database(), address);
  const std::vector<std::string> files = InputFiles(*record);
  std::error_code error;
  // The error_code form turns a failure into a kFileNotDownloaded exit instead of an exception; an
  // existing directory is not an error.
  fs::create_directories(directory, error);
  if (error) Fail(result::kFileNotDownloaded, "cannot make the directory " + directory + ": " + error.message());
  call.console().startProgress("downloading solver " + address.text(), static_cast<long>(files.size()), "");
  const int downloaded = call.database().downloadSolver(SolverPath(address).c_str(), directory.c_str());
  call.console().finishProgress();
  CheckResult(downloaded, "solver download " + address.text());
  // The download answers done also when a copy failed; the files tell.
  const std::vector<std::string> missing = MissingFiles(files, directory);
  if (!missing.empty()) {
    // With 2 of 5 files absent the message reads "2 of 5 input files missing, first " followed by
    // the first missing name.
    Fail(result::kFileNotDownloaded, "solver download " + address.text() + ": " + std::to_string(missing.size()) +
                                         " of " + std::to_string(files.size()) + " input files missing, first " +
                                         missing.front());
  }
  call.console().note("downloaded " + std::to_string(files.size()) + " input files of solver " + address.text() +
                      " into " + directory);
}

void Delete(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 4, kSolverForm);
  // The folder is SolverPath, the model path followed by "/Solvers/" and the solver name.
  DeleteFolder(call, SolverPath(address), "solver " + address.text());
}

}  // namespace

void AddSolverCommands(std::vector<Command>& commands) {
  // The two numbers after the usage are the least and most argument counts, here exactly two.
  commands.push_back({"solver", "import", "FILE.json CATEGORY/TYPE/MODEL", 2, 2,
                      "Store the solver record of FILE.json below a stored model, with its input files; "
                      "a relative localDir is read from FILE.json's directory.",
                      {{"--input-dir", "DIR", "take the input files from DIR instead of the record's localDir"}},
                      Access::User, Import});
  commands.push_back({"solver", "show", kSolverForm, 1, 1, "Show a stored solver.", {JsonOption()}, Access::User,
                      Show});
  commands.push_back({"solver", "export", kSolverForm, 1, 1, "Write a stored solver record as JSON.",
                      {OutputOption("the JSON record")}, Access::User, Export});
  // The char array plus std::string gives "CATEGORY/TYPE/MODEL/SOLVER DIR".
  commands.push_back({"solver", "download", kSolverForm + std::string(" DIR"), 2, 2,
                      "Copy a stored solver's input files into DIR (made when missing).", {}, Access::User, Download});
  commands.push_back({"solver", "delete", kSolverForm, 1, 1, "Delete a solver with its instances and reports.",
                      {YesOption()}, Access::User, Delete});
}

}  // namespace vtx::cli
