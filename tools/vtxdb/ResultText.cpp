/*
 * Turns the facade's integer result codes into English for the tool's failure messages. A fixed
 * table pairs codes with words, and DescribeResult searches it from the top. CheckResult ends the
 * command through Fail whenever a code is anything but kDone, and it hands the code itself to Fail
 * together with the message. Codes missing from the table still get a message that carries just
 * the number.
 */
#include "ResultText.h"

#include <vtxdb/VTXResultCodes.h>

#include "Failure.h"

namespace vtx::cli {

namespace {

namespace result = VTX_120::result;

// One table row: a facade code and the phrase that explains it.
struct ResultWords {
  int code;
  const char* words;
};

// The lookup takes the first row whose code matches, so if a code appeared twice only its first
// words would ever be shown.
constexpr ResultWords kWords[] = {
    {result::kDatabaseRootNotCreated, "the database root was not created (it exists already, or the service refused it)"},
    {result::kCategoryNotCreated, "the category folder was not created"},
    {result::kTypeNotCreated, "the type folder was not created"},
    {result::kModelNotCreated, "the model folder was not created"},
    {result::kPortsFolderNotCreated, "the \"Ports\" folder was not created"},
    {result::kPortNotCreated, "a port folder was not created"},
    {result::kParametersFolderNotCreated, "the \"Parameters\" folder was not created"},
    {result::kParameterNotCreated, "a parameter folder was not created"},
    {result::kSolverNotCreated, "the solver folder was not created"},
    {result::kSolverPortsFolderNotCreated, "the solver's \"Ports\" folder was not created"},
    {result::kSolverPortOrParameterNotCreated, "a solver port or parameter folder was not created"},
    {result::kSolverParametersFolderNotCreated, "the solver's \"Parameters\" folder was not created"},
    {result::kModelMissing, "the model is not stored"},
    {result::kParametersDoNotMatch, "the parameters do not match the model's"},
    {result::kPortsDoNotMatch, "the ports do not match the model's"},
    {result::kComponentsDoNotMatch, "the components do not match the model's"},
    {result::kFileSystemFolderNotCreated, "the \"FileSystem\" folder was not created"},
    {result::kFileSystemSubfolderNotCreated, "a folder for the input files was not created"},
    {result::kInputFileNotStored, "an input file was not stored"},
    {result::kSolverMissing, "the solver is not stored (or the record has no name)"},
    {result::kFileSystemParameterNotOption, "the solver's \"file-system\" parameter is not an option"},
    {result::kSolverExists, "the solver exists already"},
    {result::kModelExists, "the model exists already"},
    {result::kPreComputedResultNotCreated, "the pre-computed result was not created"},
    {result::kFileNotDownloaded, "a file was not downloaded"},
    {result::kInstanceFolderNotCreated, "the instance folder was not created"},
    {result::kRepositoryFolderNotFound, "a repository folder was not found"},
    {result::kLocalDirectoryNotCreated, "the local directory or the backup properties file was not created"},
    {result::kRestoreFailed, "the restore failed"},
};

}  // namespace

std::string DescribeResult(int code) {
  for (const ResultWords& entry : kWords) {
    // A code N found in the table reads as its words followed by " (result N)", so the number
    // stays visible next to the words.
    if (entry.code == code) return std::string(entry.words) + " (result " + std::to_string(code) + ")";
  }
  // A code not in the table, for example 999, reads "result 999".
  return "result " + std::to_string(code);
}

void CheckResult(int code, const std::string& what) {
  // The message names the operation first, giving "results add to C/T/M/S failed: " followed by
  // the described result.
  if (code != result::kDone) Fail(code, what + " failed: " + DescribeResult(code));
}

}  // namespace vtx::cli
