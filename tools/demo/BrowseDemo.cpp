/*
 * Fills the catalogue with three models, an empty type and an empty category, then prints it as a
 * tree from snapshots, first unfiltered and then under several filters, checking how many models
 * each tree shows. A filter is an array of rows ended by a null pointer. Each row is a
 * null-terminated array of field name, operator and value.
 */
#include "BrowseDemo.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <vtxdb/VTXObjects.h>

#include "DemoSupport.h"

namespace vtx {

namespace {

using Names = std::vector<std::string>;

// Builds a record with the given species as its components and uploads it. The result is true only
// when the upload answers kDone.
bool Upload(VTX_120::CVTXDatabase& database, const char* category, const char* type, const char* name,
            const char* description, const std::vector<const char*>& species) {
  ModelRecord model(CVTXModel::newObject());
  model->setName(name);
  model->setDescription(description);
  model->setNrComponents(static_cast<int>(species.size()));
  for (size_t i = 0; i < species.size(); ++i) model->setComponent(static_cast<int>(i), species[i]);
  return database.uploadModel(category, type, model.get()) == VTX_120::result::kDone;
}

// One of the facade's name lists, copied before the next refill.
template <typename Count, typename Get>
Names Copy(Count count, Get get) {
  Names names;
  // count() is asked again on every pass. Each name from get(i) is copied into a std::string, so
  // the copy survives later download calls.
  for (int i = 0; i < count(); ++i) names.push_back(get(i));
  return names;
}

// Categories, types, models and solvers as an indented tree; answers the
// number of models shown.
int PrintTree(VTX_120::CVTXDatabase& db) {
  int models = 0;
  // The list is copied at every level because the inner download calls run while the outer names
  // are still being walked.
  db.downloadCategoryNames();
  const Names categories = Copy([&] { return db.getNrDownloadedCategoryNames(); },
                                [&](int i) { return db.getDownloadedCategoryName(i); });
  if (categories.empty()) std::printf("      (empty)\n");
  for (const std::string& category : categories) {
    std::printf("      %s\n", category.c_str());
    db.downloadTypeNames(category.c_str());
    const Names types = Copy([&] { return db.getNrDownloadedTypeNames(); },
                             [&](int i) { return db.getDownloadedTypeName(i); });
    for (const std::string& type : types) {
      std::printf("        %s\n", type.c_str());
      db.downloadModelNames(category.c_str(), type.c_str());
      const Names modelNames = Copy([&] { return db.getNrDownloadedModelNames(); },
                                    [&](int i) { return db.getDownloadedModelName(i); });
      for (const std::string& model : modelNames) {
        ++models;
        db.downloadSolverNames(category.c_str(), type.c_str(), model.c_str());
        const Names solvers = Copy([&] { return db.getNrDownloadedSolverNames(); },
                                   [&](int i) { return db.getDownloadedSolverName(i); });
        std::string line = "          " + model;
        if (!solvers.empty()) line += "  (solvers:";
        for (const std::string& solver : solvers) line += " " + solver;
        if (!solvers.empty()) line += ")";
        std::printf("%s\n", line.c_str());
      }
    }
  }
  return models;
}

}  // namespace

bool RunBrowseDemo(VTX_120::CVTXDatabase& database) {
  // The && chain stops at the first failure, so the later uploads and additions are skipped once
  // one of them fails.
  bool ok = Step(Upload(database, "Reactors", "CSTR", "cstr-basic", "Stirred tank", {"water", "ethanol"}) &&
                     Upload(database, "Reactors", "CSTR", "cstr-jacketed", "Jacketed stirred tank", {"methane"}) &&
                     Upload(database, "Separators", "Flash", "methane-flash", "Gas flash", {"methane", "ethane"}) &&
                     database.addType("Batch", "Reactors") == VTX_120::result::kDone &&
                     database.addCategory("Heat exchangers") == VTX_120::result::kDone,
                 "add three models, an empty type \"Reactors/Batch\" and an empty category \"Heat exchangers\"");

  database.takeVTXSnapshot(nullptr);
  std::printf("      the catalogue, unfiltered:\n");
  // Four models: the three added here plus flash-drum, which the scenario uploads earlier. Step
  // comes before && ok so that it still runs and prints after an earlier failure.
  ok = Step(PrintTree(database) == 4, "take a snapshot and list it as a tree (4 models)") && ok;

  database.downloadModelLeafNames();
  std::printf("      model leaves:");
  for (int i = 0; i < database.getNrDownloadedLeafNames(); ++i) std::printf(" %s", database.getDownloadedLeafName(i));
  std::printf("\n");
  // Six leaves: the four models plus the two empty branches, which end as leaves at their category
  // or type.
  ok = Step(database.getNrDownloadedLeafNames() == 6,
            "leaf names end empty branches early (\"Heat exchangers\", \"Reactors/Batch\")") && ok;

  // Species are read only by a deep snapshot: the same criteria go to both.
  const char* species[] = {"A model specie name", "contains", "methane", nullptr};
  const char** bySpecies[] = {species, nullptr};
  database.takeVTXSnapshot(bySpecies);
  database.filterVTXSnapshot(bySpecies);
  std::printf("      filtered by \"A model specie name\" contains \"methane\":\n");
  // Two models name methane as a component: cstr-jacketed and methane-flash. flash-drum holds
  // water, methanol and ethanol, so it drops out.
  ok = Step(PrintTree(database) == 2, "a deep snapshot filtered by species keeps 2 models; empty branches go") && ok;

  const char* category[] = {"Category name", "contains", "React", nullptr};
  const char* model[] = {"Model name", "contains", "jacket", nullptr};
  const char** both[] = {category, model, nullptr};
  database.takeVTXSnapshot(nullptr);
  database.filterVTXSnapshot(both);
  std::printf("      filtered by \"Category name\" contains \"React\" and \"Model name\" contains \"jacket\":\n");
  // React matches Reactors and jacket matches only cstr-jacketed, so with both rows required one
  // model remains.
  ok = Step(PrintTree(database) == 1, "two rows combine: 1 model left") && ok;

  const char* emptyValue[] = {"Model name", "contains", "", nullptr};
  const char** refused[] = {emptyValue, nullptr};
  // Filters the previous snapshot again with no new snapshot taken. The expected count stays at 1,
  // so the refused row neither clears nor widens the earlier filter.
  database.filterVTXSnapshot(refused);
  ok = Step(PrintTree(database) == 1, "a row with an empty value changes nothing") && ok;
  return ok;
}

}  // namespace vtx
