// The filters and name lists on snapshots built in memory: which rows are
// refused, what each filter keeps, how emptied branches are pruned, and the
// leaf names.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "browse/NameLists.h"
#include "browse/SnapshotCriteria.h"
#include "browse/SnapshotFilters.h"

namespace {

using namespace VTX_120;
using Names = std::vector<std::string>;

// A model as a shallow snapshot holds it: its species, port and parameter lists stay empty.
SnapshotModel model(const std::string& name, const std::string& description = "",
                    std::vector<SnapshotSolver> solvers = {}) {
  SnapshotModel m;
  m.name = name;
  m.description = description;
  m.solvers = std::move(solvers);
  return m;
}

// A model as a deep snapshot holds it, with all three name lists filled.
SnapshotModel deepModel(const std::string& name, Names species, Names ports, Names parameters) {
  SnapshotModel m = model(name);
  m.speciesNames = std::move(species);
  m.portNames = std::move(ports);
  m.parameterNames = std::move(parameters);
  return m;
}

// Two categories with models, one category without types, one type without
// models.
CatalogueSnapshot catalogue() {
  // Each category is {name, types} and each type is {name, models}. "Flash-Cstr" contains "Cstr"
  // but not "cstr", which the case tests rely on.
  return {
      {"Reactors",
       {{"CSTR", {model("cstr-basic", "Stirred tank"), model("cstr-jacketed", "Jacketed stirred tank")}},
        {"PFR", {model("pfr", "Plug flow")}},
        {"Batch", {}}}},
      {"Separators", {{"Flash", {model("flash-drum", "Adiabatic flash"), model("Flash-Cstr", "odd one")}}}},
      {"Empty", {}},
  };
}

// Every model as category/type/model, to compare trees briefly.
Names modelsOf(const CatalogueSnapshot& snapshot) {
  // Lists models in snapshot order; categories and types without models add nothing, so this
  // comparison does not show whether empty branches were pruned.
  Names names;
  for (const auto& c : snapshot)
    for (const auto& t : c.types)
      for (const auto& m : t.models) names.push_back(c.name + "/" + t.name + "/" + m.name);
  return names;
}

TEST(SnapshotCriteria, OnlyAWellFormedContainsRowIsUsed) {
  struct Case {
    const char* label;
    std::vector<const char*> row;  // four elements
    const char* value;             // expected; null when refused
  };
  const Case cases[] = {
      {"well formed", {"Model name", "contains", "cstr", nullptr}, "cstr"},
      {"empty value", {"Model name", "contains", "", nullptr}, nullptr},
      // The value pointer itself may be missing: refused, not read.
      {"null value", {"Model name", "contains", nullptr, nullptr}, nullptr},
      {"other operator", {"Model name", "equals", "cstr", nullptr}, nullptr},
      {"operator in other case", {"Model name", "Contains", "cstr", nullptr}, nullptr},
      {"operator with a trailing blank", {"Model name", "contains ", "cstr", nullptr}, nullptr},
      {"null operator", {"Model name", nullptr, "cstr", nullptr}, nullptr},
      {"fourth element set", {"Model name", "contains", "cstr", "extra"}, nullptr},
      {"other label", {"Type name", "contains", "cstr", nullptr}, nullptr},
      {"null label", {nullptr, "contains", "cstr", nullptr}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(containsCriterionValue(c.row.data(), criterion::kModelName), c.value);

    // A refused row leaves the snapshot as it was.
    CatalogueSnapshot snapshot = catalogue();
    // The same row drives the filter: an accepted row keeps the two models whose names contain
    // lower-case "cstr", and a refused row leaves every model in place.
    filterSnapshotByModelName(snapshot, c.row.data());
    const Names expected =
        c.value ? Names{"Reactors/CSTR/cstr-basic", "Reactors/CSTR/cstr-jacketed"} : modelsOf(catalogue());
    EXPECT_EQ(modelsOf(snapshot), expected);
  }
  // A null row is refused as well.
  EXPECT_EQ(containsCriterionValue(nullptr, criterion::kModelName), nullptr);
}

TEST(SnapshotCriteria, DeepOnlyForParameterSpeciesOrPortLabels) {
  const char* name[] = {"Model name", "contains", "x", nullptr};
  const char* port[] = {"A model port name", "contains", "x", nullptr};
  const char* portWrongCase[] = {"a model port name", "contains", "x", nullptr};
  // Only the label counts: a row the filter would refuse still asks for depth.
  const char* specieEmpty[] = {"A model specie name", "equals", "", nullptr};
  const char* parameter[] = {"A model parameter name", "contains", "x", nullptr};
  struct Case {
    const char* label;
    std::vector<const char* const*> rows;
    bool deep;
  };
  const Case cases[] = {
      {"no rows", {}, false},
      {"model name only", {name}, false},
      {"port after name", {name, port}, true},
      {"label in other case", {portWrongCase}, false},
      {"refused species row", {specieEmpty}, true},
      {"parameter", {parameter}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Copies the rows and appends the null terminator that the list requires.
    std::vector<const char* const*> list = c.rows;
    list.push_back(nullptr);
    EXPECT_EQ(needsDeepSnapshot(list.data()), c.deep);
  }
  // A null list never asks for depth.
  EXPECT_FALSE(needsDeepSnapshot(nullptr));
}

TEST(SnapshotFilters, ModelNameIsACaseSensitiveSubstring) {
  struct Case {
    const char* value;
    Names kept;
  };
  const Case cases[] = {
      {"flash-drum", {"Separators/Flash/flash-drum"}},                                    // whole name
      {"cstr", {"Reactors/CSTR/cstr-basic", "Reactors/CSTR/cstr-jacketed"}},              // start; not "Flash-Cstr"
      {"Cstr", {"Separators/Flash/Flash-Cstr"}},                                          // inside, other case
      {"-", {"Reactors/CSTR/cstr-basic", "Reactors/CSTR/cstr-jacketed",
             "Separators/Flash/flash-drum", "Separators/Flash/Flash-Cstr"}},
      {"pfr-", {}},                                                                       // longer than the name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The row is built per case, around that case's value.
    const char* row[] = {"Model name", "contains", c.value, nullptr};
    CatalogueSnapshot snapshot = catalogue();
    filterSnapshotByModelName(snapshot, row);
    EXPECT_EQ(modelsOf(snapshot), c.kept);
    // Emptied types and categories go, and so do those that were empty.
    for (const auto& category : snapshot) {
      EXPECT_FALSE(category.types.empty()) << category.name;
      for (const auto& type : category.types) EXPECT_FALSE(type.models.empty()) << type.name;
    }
  }
}

TEST(SnapshotFilters, TypeFilterDropsCategoriesLeftWithoutTypes) {
  // "R" matches neither "Batch" nor "Flash".
  const char* row[] = {"Type name", "contains", "R", nullptr};  // "CSTR" and "PFR"
  CatalogueSnapshot snapshot = catalogue();
  filterSnapshotByTypeName(snapshot, row);
  // "Empty" never had a type; "Separators" lost its only one. The type
  // without models stays out only because its name does not match.
  ASSERT_EQ(categoryNames(snapshot), Names{"Reactors"});
  EXPECT_EQ(typeNames(snapshot, "Reactors"), (Names{"CSTR", "PFR"}));

  const char* batch[] = {"Type name", "contains", "Batch", nullptr};
  snapshot = catalogue();
  filterSnapshotByTypeName(snapshot, batch);
  // A matching type is kept even without models.
  EXPECT_EQ(modelLeafNames(snapshot), Names{"Reactors/Batch"});
}

TEST(SnapshotFilters, CategoryFilterKeepsMatchingCategoriesWhole) {
  const char* row[] = {"Category name", "contains", "t", nullptr};
  CatalogueSnapshot snapshot = catalogue();
  filterSnapshotByCategoryName(snapshot, row);
  // "Empty" matches and stays although it has no types.
  EXPECT_EQ(categoryNames(snapshot), (Names{"Reactors", "Separators", "Empty"}));
  // Filters work on whatever is left: lower-case "reactors" matches no remaining name, so the
  // snapshot becomes empty.
  const char* none[] = {"Category name", "contains", "reactors", nullptr};
  filterSnapshotByCategoryName(snapshot, none);
  EXPECT_TRUE(snapshot.empty());
}

TEST(SnapshotFilters, DescriptionAndNameListFilters) {
  CatalogueSnapshot deep = {
      {"Reactors",
       {{"CSTR",
         {deepModel("a", {"water", "ethanol"}, {"feed", "product"}, {"temperature"}),
          deepModel("b", {"methane"}, {"inlet"}, {"pressure", "volume"})}}}},
      {"Separators", {{"Flash", {deepModel("c", {}, {}, {})}}}},
  };
  // Only model a gets a description; b and c keep an empty one, so the description filter can keep
  // a alone.
  deep[0].types[0].models[0].description = "Jacketed stirred tank";
  struct Case {
    const char* label;
    // All the filters share this signature, so one table can drive them.
    void (*filter)(CatalogueSnapshot&, CriterionRow);
    const char* labelText;
    const char* value;
    Names kept;
  };
  const Case cases[] = {
      {"description", filterSnapshotByModelDescription, "Model description", "stirred", {"Reactors/CSTR/a"}},
      {"description, other case", filterSnapshotByModelDescription, "Model description", "Stirred", {}},
      {"species", filterSnapshotByModelSpecieName, "A model specie name", "eth", {"Reactors/CSTR/a", "Reactors/CSTR/b"}},
      {"species, second name", filterSnapshotByModelSpecieName, "A model specie name", "ethanol", {"Reactors/CSTR/a"}},
      {"port", filterSnapshotByModelPortName, "A model port name", "let", {"Reactors/CSTR/b"}},
      {"parameter", filterSnapshotByModelParameterName, "A model parameter name", "volume", {"Reactors/CSTR/b"}},
      // Each filter answers only to its own label.
      {"port filter, species row", filterSnapshotByModelPortName, "A model specie name", "zzz",
       {"Reactors/CSTR/a", "Reactors/CSTR/b", "Separators/Flash/c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const char* row[] = {c.labelText, "contains", c.value, nullptr};
    CatalogueSnapshot snapshot = deep;
    c.filter(snapshot, row);
    EXPECT_EQ(modelsOf(snapshot), c.kept);
  }

  // A shallow snapshot holds none of the three name lists: everything goes.
  for (auto filter : {filterSnapshotByModelSpecieName, filterSnapshotByModelPortName,
                      filterSnapshotByModelParameterName}) {
    const char* rows[][4] = {{"A model specie name", "contains", "a", nullptr},
                             {"A model port name", "contains", "a", nullptr},
                             {"A model parameter name", "contains", "a", nullptr}};
    CatalogueSnapshot shallow = catalogue();
    for (auto& row : rows) filter(shallow, row);
    EXPECT_TRUE(shallow.empty());
  }
}

TEST(NameLists, WalkTakesTheFirstRecordOfTheGivenName) {
  CatalogueSnapshot snapshot = {
      {"C", {{"T", {model("m", "", {{"s1", {"1", "2"}}, {"s2", {}}})}}, {"T", {model("other")}}}},
      {"C", {{"U", {model("x")}}}},
  };
  // Duplicate category names are listed as they stand.
  EXPECT_EQ(categoryNames(snapshot), (Names{"C", "C"}));
  // Only the first "C" is walked; its two "T" records both appear.
  EXPECT_EQ(typeNames(snapshot, "C"), (Names{"T", "T"}));
  // Only the first "T" is walked, so "other" is not listed.
  EXPECT_EQ(modelNames(snapshot, "C", "T"), Names{"m"});
  // The second "C" is never looked at.
  EXPECT_TRUE(modelNames(snapshot, "C", "U").empty());
  EXPECT_EQ(solverNames(snapshot, "C", "T", "m"), (Names{"s1", "s2"}));
  EXPECT_EQ(instanceNames(snapshot, "C", "T", "m", "s1"), (Names{"1", "2"}));
  EXPECT_TRUE(instanceNames(snapshot, "C", "T", "m", "s2").empty());
  // Missing at each level, and names matched exactly.
  EXPECT_TRUE(typeNames(snapshot, "c").empty());
  EXPECT_TRUE(modelNames(snapshot, "C", "T ").empty());
  EXPECT_TRUE(solverNames(snapshot, "C", "T", "M").empty());
  EXPECT_TRUE(instanceNames(snapshot, "C", "T", "m", "s3").empty());
  EXPECT_TRUE(instanceNames(snapshot, "X", "T", "m", "s1").empty());
}

TEST(NameLists, LeafNamesEndEachBranchAtItsDeepestRecord) {
  CatalogueSnapshot snapshot = {
      {"Bare", {}},
      {"Reactors",
       {{"Batch", {}},
        {"CSTR", {model("plain"), model("solved", "", {{"fluent", {}}, {"cfx", {"1"}}})}}}},
  };
  EXPECT_EQ(modelLeafNames(snapshot),
            (Names{"Bare", "Reactors/Batch", "Reactors/CSTR/plain", "Reactors/CSTR/solved"}));
  // In the solver list, solved splits into both of its solvers whether or not they have instances;
  // plain has no solvers and stays at model level.
  EXPECT_EQ(solverLeafNames(snapshot), (Names{"Bare", "Reactors/Batch", "Reactors/CSTR/plain",
                                              "Reactors/CSTR/solved/fluent", "Reactors/CSTR/solved/cfx"}));
  // An empty snapshot gives no leaves.
  EXPECT_TRUE(modelLeafNames({}).empty());
}

}  // namespace
