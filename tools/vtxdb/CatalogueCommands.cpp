// vtxdb catalogue tree | leaves, category add | check | delete,
// type add | check | delete: the catalogue from a snapshot, and its folders.
#include <iostream>

#include "CatalogueAddress.h"
#include "Command.h"
#include "Confirmation.h"
#include "Deletion.h"
#include "Failure.h"
#include "NameLists.h"
#include "Output.h"
#include "ResultText.h"
#include "SnapshotFilter.h"

namespace vtx::cli {

namespace {

// The help text lists the labels the filter accepts.
OptionSpec FilterOption() {
  return {"--filter", "LABEL~VALUE",
          "keep what matches (repeatable; all must match); LABEL: " + SnapshotFilter::labelsHelp()};
}

// A fresh snapshot, filtered as the command line says.
void TakeSnapshot(Invocation& call) {
  // Every --filter value goes into one filter. Its criteria are passed both to take the snapshot
  // and to filter it, in that order; Tree and Leaves call this before reading any names.
  SnapshotFilter filter(call.values("--filter"));
  VTX_120::CVTXDatabase& database = call.database();
  database.takeVTXSnapshot(filter.criteria());
  database.filterVTXSnapshot(filter.criteria());
}

// Builds nested arrays: each category holds its types, each type its models and each model its
// solvers. Each solver holds the names of its instances. A category or type with nothing below it
// keeps an empty array, so it still appears.
Json TreeJson(VTX_120::CVTXDatabase& database) {
  Json categories = Json::array();
  for (const std::string& category : CategoryNames(database)) {
    Json types = Json::array();
    for (const std::string& type : TypeNames(database, category)) {
      Json models = Json::array();
      for (const std::string& model : ModelNames(database, category, type)) {
        Json solvers = Json::array();
        for (const std::string& solver : SolverNames(database, category, type, model)) {
          solvers.push_back({{"name", solver}, {"instances", InstanceNames(database, category, type, model, solver)}});
        }
        models.push_back({{"name", model}, {"solvers", solvers}});
      }
      types.push_back({{"name", type}, {"models", models}});
    }
    categories.push_back({{"name", category}, {"types", types}});
  }
  return categories;
}

// Indents two spaces per level and shows solvers with a count only, for example "solver S (1
// instance)" or "(0 instances)".
void PrintTree(const Json& categories) {
  for (const Json& category : categories) {
    std::cout << category["name"].get<std::string>() << "\n";
    for (const Json& type : category["types"]) {
      std::cout << "  " << type["name"].get<std::string>() << "\n";
      for (const Json& model : type["models"]) {
        std::cout << "    " << model["name"].get<std::string>() << "\n";
        for (const Json& solver : model["solvers"]) {
          const size_t instances = solver["instances"].size();
          std::cout << "      solver " << solver["name"].get<std::string>() << " (" << instances
                    << (instances == 1 ? " instance" : " instances") << ")\n";
        }
      }
    }
  }
}

// The same JSON drives both the --json output and the indented text, so the two always agree.
void Tree(Invocation& call) {
  TakeSnapshot(call);
  const Json tree = TreeJson(call.database());
  if (call.flag("--json")) {
    PrintJson(tree);
  } else {
    PrintTree(tree);
  }
}

void Leaves(Invocation& call) {
  TakeSnapshot(call);
  // With --solvers the paths go down to the solvers instead of the models.
  const Names leaves = LeafNames(call.database(), call.flag("--solvers"));
  if (call.flag("--json")) {
    PrintJson(leaves);
    return;
  }
  for (const std::string& leaf : leaves) std::cout << leaf << "\n";
}

void AddCategory(Invocation& call) {
  // Exactly one name is required; "A/B" is a usage failure.
  const CatalogueAddress address = ParseAddress(call.argument(0), 1, "CATEGORY");
  CheckResult(call.database().addCategory(address.category().c_str()), "category add " + address.text());
  call.console().note("added category " + address.text());
}

void CheckCategory(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 1, "CATEGORY");
  if (!call.database().checkCategory(address.category().c_str())) {
    // The failure with kFalseAnswer is the "not stored" outcome that the command's help promises;
    // the note is printed only for a stored category.
    Fail(kFalseAnswer, "category " + address.text() + " is not stored");
  }
  call.console().note("category " + address.text() + " is stored");
}

void AddType(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 2, "CATEGORY/TYPE");
  // The facade takes the type before its category.
  CheckResult(call.database().addType(address.type().c_str(), address.category().c_str()),
              "type add " + address.text());
  call.console().note("added type " + address.text());
}

void CheckType(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 2, "CATEGORY/TYPE");
  // Same order as addType: type, then category.
  if (!call.database().checkType(address.type().c_str(), address.category().c_str())) {
    Fail(kFalseAnswer, "type " + address.text() + " is not stored");
  }
  call.console().note("type " + address.text() + " is stored");
}

}  // namespace

// Shared with the model and solver deletions: asks, then deleteItem.
void DeleteFolder(Invocation& call, const std::string& path, const std::string& what) {
  // Confirm comes before deleteItem, so nothing is deleted unless it passes; --yes is handed to
  // Confirm. A false answer from the facade becomes a kFalseAnswer failure.
  Confirm("delete " + what + " (" + path + ") and everything below it", call.flag("--yes"));
  if (!call.database().deleteItem(path.c_str())) Fail(kFalseAnswer, "deleting " + path + " failed");
  call.console().note("deleted " + path);
}

namespace {

void DeleteCategory(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 1, "CATEGORY");
  // path() with no depth uses every name: "A" gives "/Repository/queltdb/A".
  DeleteFolder(call, address.path(), "category " + address.text());
}

void DeleteType(Invocation& call) {
  const CatalogueAddress address = ParseAddress(call.argument(0), 2, "CATEGORY/TYPE");
  // "A/B" gives "/Repository/queltdb/A/B".
  DeleteFolder(call, address.path(), "type " + address.text());
}

}  // namespace

// Each entry pairs a command word and subword with its argument shape, help text, options, access
// and handler. Among these, only the delete commands carry YesOption, because only they reach
// Confirm.
void AddCatalogueCommands(std::vector<Command>& commands) {
  commands.push_back({"catalogue", "tree", "", 0, 0,
                      "Show categories, types, models and solvers with their instance counts.",
                      {FilterOption(), JsonOption()}, Access::User, Tree});
  commands.push_back({"catalogue", "leaves", "", 0, 0,
                      "List the paths down to every model (or solver), and the empty categories and types.",
                      {FilterOption(), {"--solvers", "", "go down to the solvers"}, JsonOption()}, Access::User,
                      Leaves});
  commands.push_back({"category", "add", "CATEGORY", 1, 1, "Create a category.", {}, Access::User, AddCategory});
  commands.push_back({"category", "check", "CATEGORY", 1, 1, "Exit 0 when the category is stored, 1 otherwise.", {},
                      Access::User, CheckCategory});
  commands.push_back({"category", "delete", "CATEGORY", 1, 1, "Delete a category with everything in it.",
                      {YesOption()}, Access::User, DeleteCategory});
  commands.push_back({"type", "add", "CATEGORY/TYPE", 1, 1, "Create a type in a stored category.", {}, Access::User,
                      AddType});
  commands.push_back({"type", "check", "CATEGORY/TYPE", 1, 1, "Exit 0 when the type is stored, 1 otherwise.", {},
                      Access::User, CheckType});
  commands.push_back({"type", "delete", "CATEGORY/TYPE", 1, 1, "Delete a type with everything in it.", {YesOption()},
                      Access::User, DeleteType});
}

}  // namespace vtx::cli
