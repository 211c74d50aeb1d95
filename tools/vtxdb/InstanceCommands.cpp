// vtxdb instance upload | download | list | check | delete | clear: the
// numbered runs of a stored solver.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "CatalogueAddress.h"
#include "Command.h"
#include "Confirmation.h"
#include "Failure.h"
#include "NameLists.h"
#include "Output.h"
#include "ResultText.h"
#include "SolverFiles.h"
#include "StoredSolver.h"

namespace vtx::cli {

namespace {

namespace result = VTX_120::result;

// Used both in address parse messages and in the usage synopses.
constexpr char kSolverForm[] = "CATEGORY/TYPE/MODEL/SOLVER";

// The first argument must have four parts.
CatalogueAddress SolverAddress(Invocation& call) { return ParseAddress(call.argument(0), 4, kSolverForm); }

void Upload(Invocation& call) {
  const CatalogueAddress address = SolverAddress(call);
  const std::string directory = call.argument(1);
  // -1 is what is passed when --number is not given.
  int number = call.value("--number").empty() ? -1 : Invocation::integer(call.value("--number"), "--number");
  VTX_120::CVTXDatabase& database = call.database();
  // Every file of the stored solver's file list must be in DIR before anything is uploaded.
  const std::vector<std::string> files = InputFiles(*StoredSolver(database, address));
  const std::vector<std::string> missing = MissingFiles(files, directory);
  // Only the first missing file is named; the status is 2.
  if (!missing.empty()) FailUsage("file " + missing.front() + " of the solver's file list is not in " + directory);
  // The total is the file count; an empty countedText means log lines only name the current item.
  call.console().startProgress("uploading an instance of " + address.text() + " (" + std::to_string(files.size()) +
                                   " files)",
                               static_cast<long>(files.size()), "");
  const int uploaded = database.uploadInstance(address.modelPath().c_str(), address.solver().c_str(), number,
                                               directory.c_str());
  // Finishing first clears the progress line whatever the result.
  call.console().finishProgress();
  CheckResult(uploaded, "instance upload to " + address.text());
  // The number is the command's answer: scripts read it.
  std::cout << number << "\n" << std::flush;
  call.console().note("uploaded " + std::to_string(files.size()) + " files as instance " + std::to_string(number) +
                      " of " + address.text());
}

void Download(Invocation& call) {
  const CatalogueAddress address = SolverAddress(call);
  // asked is kept apart because number is compared with it after the download.
  const int asked = Invocation::integer(call.argument(1), "INSTANCE");
  int number = asked;
  const std::string directory = call.argument(2);
  std::error_code error;
  // The error_code form does not throw, and an existing directory is not an error.
  std::filesystem::create_directories(directory, error);
  if (error) Fail(result::kFileNotDownloaded, "cannot make the directory " + directory + ": " + error.message());
  call.console().startProgress("downloading instance " + std::to_string(asked) + " of " + address.text(), 0, "");
  const int downloaded = call.database().downloadInstance(address.modelPath().c_str(), address.solver().c_str(),
                                                          number, directory.c_str());
  call.console().finishProgress();
  CheckResult(downloaded, "instance download from " + address.text());
  // When number comes back different from the one asked, the command ends with status 1, since DIR
  // then holds the solver's input files.
  if (number != asked) {
    Fail(kFalseAnswer, "instance " + std::to_string(asked) + " of " + address.text() + " is not stored; " +
                           directory + " holds the solver's input files instead");
  }
  call.console().note("downloaded instance " + std::to_string(asked) + " of " + address.text() + " into " + directory);
}

void List(Invocation& call) {
  const CatalogueAddress address = SolverAddress(call);
  VTX_120::CVTXDatabase& database = call.database();
  database.takeVTXSnapshot(nullptr);
  const Names solvers = SolverNames(database, address.category(), address.type(), address.model());
  bool stored = false;
  // A solver that is not stored ends with status 1 instead of an empty list.
  for (const std::string& solver : solvers) stored = stored || solver == address.solver();
  if (!stored) Fail(kFalseAnswer, "solver " + address.text() + " is not stored");
  Names folders = InstanceNames(database, address.category(), address.type(), address.model(), address.solver());
  // The service lists a replaced instance last; users look for numbers.
  std::stable_sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
    return InstanceNumber(a) < InstanceNumber(b);
  });
  if (call.flag("--json")) {
    Json instances = Json::array();
    for (const std::string& folder : folders) instances.push_back({{"number", InstanceNumber(folder)}, {"folder", folder}});
    PrintJson(instances);
    return;
  }
  // One line per instance: number, TAB, folder.
  for (const std::string& folder : folders) std::cout << InstanceNumber(folder) << "\t" << folder << "\n";
}

void Check(Invocation& call) {
  const CatalogueAddress address = SolverAddress(call);
  const int number = Invocation::integer(call.argument(1), "INSTANCE");
  if (!call.database().isInstanceUploaded(address.modelPath().c_str(), address.solver().c_str(), number)) {
    Fail(kFalseAnswer, "instance " + std::to_string(number) + " of " + address.text() + " is not stored");
  }
  call.console().note("instance " + std::to_string(number) + " of " + address.text() + " is stored");
}

void Delete(Invocation& call) {
  const CatalogueAddress address = SolverAddress(call);
  const int number = Invocation::integer(call.argument(1), "INSTANCE");
  const std::string what = "instance " + std::to_string(number) + " of " + address.text();
  // Confirm runs before call.database(), so a refusal ends the command before any connection is
  // made.
  Confirm("delete " + what, call.flag("--yes"));
  // A false answer ends with status 1.
  if (!call.database().deleteInstance(address.category().c_str(), address.type().c_str(), address.model().c_str(),
                                      address.solver().c_str(), number)) {
    Fail(kFalseAnswer, "deleting " + what + " failed (is it stored?)");
  }
  call.console().note("deleted " + what);
}

void Clear(Invocation& call) {
  // The argument may be a repository path or a catalogue address.
  const std::string path = RepositoryPath(call.argument(0));
  Confirm("delete every instance and report below " + path, call.flag("--yes"));
  // Each log line holding "has been deleted" counts one deleted item.
  call.console().startProgress("clearing instances below " + path, 0, "has been deleted");
  const int cleared = call.database().deleteAllFolderInstances(path.c_str());
  call.console().finishProgress();
  CheckResult(cleared, "instance clear " + path);
  call.console().note("cleared the instances and reports below " + path);
}

}  // namespace

void AddInstanceCommands(std::vector<Command>& commands) {
  // The minimum and maximum argument counts are equal here, so upload takes exactly the address
  // and DIR.
  commands.push_back({"instance", "upload", std::string(kSolverForm) + " DIR", 2, 2,
                      "Store the files of the solver's file list from DIR as an instance; prints its number.",
                      {{"--number", "N", "replace instance N (default: the next free number)"}}, Access::User,
                      Upload});
  commands.push_back({"instance", "download", std::string(kSolverForm) + " INSTANCE DIR", 3, 3,
                      "Copy an instance into DIR (made when missing).", {}, Access::User, Download});
  commands.push_back({"instance", "list", kSolverForm, 1, 1, "List a solver's instances by number: number and folder.",
                      {JsonOption()}, Access::User, List});
  commands.push_back({"instance", "check", std::string(kSolverForm) + " INSTANCE", 2, 2,
                      "Exit 0 when the instance is stored, 1 otherwise.", {}, Access::User, Check});
  commands.push_back({"instance", "delete", std::string(kSolverForm) + " INSTANCE", 2, 2, "Delete one instance.",
                      {YesOption()}, Access::User, Delete});
  commands.push_back({"instance", "clear", "PATH", 1, 1,
                      "Delete every instance and report below a repository folder or catalogue address.",
                      {YesOption()}, Access::User, Clear});
}

}  // namespace vtx::cli
