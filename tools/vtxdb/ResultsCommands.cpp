// vtxdb results add: pre-computed results of a solver.
#include "CatalogueAddress.h"
#include "Command.h"
#include "InputFiles.h"
#include "ResultText.h"

namespace vtx::cli {

namespace {

// Reads the whole file as text and passes it to the facade together with the model path and the
// solver name. A result other than kDone ends the command inside CheckResult, so the note is
// printed only after a successful store.
void Add(Invocation& call) {
  const CatalogueAddress solver = ParseAddress(call.argument(0), 4, "CATEGORY/TYPE/MODEL/SOLVER");
  const std::string content = ReadWholeFile(call.argument(1));
  CheckResult(call.database().uploadPreComputedResultsVersion1(solver.modelPath().c_str(), solver.solver().c_str(),
                                                                content.c_str()),
              "results add to " + solver.text());
  call.console().note("stored the pre-computed results of " + call.argument(1) + " for " + solver.text());
}

}  // namespace

// The command takes exactly two arguments, the solver address and the file, and it needs only user
// access.
void AddResultsCommands(std::vector<Command>& commands) {
  commands.push_back({"results", "add", "CATEGORY/TYPE/MODEL/SOLVER FILE", 2, 2,
                      "Store the text of FILE as pre-computed results (version 1) of a solver.", {}, Access::User,
                      Add});
}

}  // namespace vtx::cli
