// Snapshot, filters and name lists through the facade against the stand-in
// server, on a small catalogue written through the facade (models) and beside
// it (solver and instance folders).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "FacadeServiceTest.h"
#include "RecordingLogger.h"
#include "RepositorySideClient.h"
#include "SampleModel.h"

namespace {

using Names = std::vector<std::string>;
using VTX_120::CVTXDatabase;

// Database root under which the facade keeps categories, types and models; the side client builds
// its solver paths from it.
const std::string kRoot = "/Repository/queltdb";
// Text the facade puts in front of each logged message; the expected log texts are built by
// concatenating onto it.
const std::string kPrefix = "QUELTDBAPI 1.2.0 :\t";

// A criteria list as a host builds it: rows of four, ended by a null row.
class Criteria {
 public:
  // Copies the rows first and only then takes each row's data() pointer; rows_ is not changed
  // afterwards, so those pointers stay valid. The final null marks the end of the list.
  Criteria(std::initializer_list<std::vector<const char*>> rows) : rows_(rows) {
    for (auto& row : rows_) pointers_.push_back(row.data());
    pointers_.push_back(nullptr);
  }
  // Gives the null-ended row list in the form the snapshot and filter calls take; it is valid only
  // while this object lives.
  const char*** list() { return pointers_.data(); }

 private:
  // Each row holds four pointers: label, operator, value, and a fourth that must be null for the
  // row to be used.
  std::vector<std::vector<const char*>> rows_;
  std::vector<const char**> pointers_;
};

// If downloadCategoryNames returns false, the list stays empty.
Names categories(CVTXDatabase& db) {
  Names names;
  if (db.downloadCategoryNames())
    for (int i = 0; i < db.getNrDownloadedCategoryNames(); ++i) names.push_back(db.getDownloadedCategoryName(i));
  return names;
}

// Downloads model or solver leaf names and checks that the returned flag is true exactly when the
// list is non-empty.
Names leaves(CVTXDatabase& db, bool solverLeaves = false) {
  Names names;
  const bool any = solverLeaves ? db.downloadSolverLeafNames() : db.downloadModelLeafNames();
  for (int i = 0; i < db.getNrDownloadedLeafNames(); ++i) names.push_back(db.getDownloadedLeafName(i));
  EXPECT_EQ(any, !names.empty());
  return names;
}

// Reactors: CSTR with "cstr-basic" (two solvers, one with instances) and
// "cstr-jacketed" (other description, one species), Batch without models.
// Separators: Flash with "flash-drum" and "drum-cstr". Bare: no types.
class Browse : public vtxtest::FacadeServiceTest {
 protected:
  // Uploading to Separators/Flash without calling addCategory or addType first still gives that
  // category and type in the name lists checked below.
  std::unique_ptr<CVTXDatabase> catalogueFacade() {
    auto db = databaseFacade();
    EXPECT_EQ(db->addCategory("Reactors"), VTX_120::result::kDone);
    EXPECT_EQ(db->addType("CSTR", "Reactors"), VTX_120::result::kDone);
    EXPECT_EQ(db->addType("Batch", "Reactors"), VTX_120::result::kDone);
    upload(*db, "Reactors", "CSTR", "cstr-basic");
    auto jacketed = vtxtest::sampleModel("cstr-jacketed");
    jacketed->setDescription("Jacketed stirred tank");
    jacketed->setNrComponents(1);
    jacketed->setComponent(0, "methane");
    EXPECT_EQ(db->uploadModel("Reactors", "CSTR", jacketed.get()), VTX_120::result::kDone);
    upload(*db, "Separators", "Flash", "flash-drum");
    upload(*db, "Separators", "Flash", "drum-cstr");
    EXPECT_EQ(db->addCategory("Bare"), VTX_120::result::kDone);

    vtxtest::RepositorySideClient side(server_->url());
    EXPECT_TRUE(side.loginAsAdministrator());
    const std::string solvers = kRoot + "/Reactors/CSTR/cstr-basic/Solvers";
    // writeFolder returns the new folder's path, so nesting the calls builds
    // Solvers/fluent/Instances; cfx gets no Instances folder, which the walk test relies on.
    const std::string instances = side.writeFolder(side.writeFolder(solvers, "fluent"), "Instances");
    EXPECT_FALSE(side.writeFolder(instances, "run-1").empty());
    EXPECT_FALSE(side.writeFolder(instances, "run-2").empty());
    EXPECT_FALSE(side.writeFolder(solvers, "cfx").empty());
    return db;
  }

  void upload(CVTXDatabase& db, const char* category, const char* type, const char* name) {
    // Streaming name puts the model name into any failure message.
    EXPECT_EQ(db.uploadModel(category, type, vtxtest::sampleModel(name).get()), VTX_120::result::kDone) << name;
  }
};

TEST_F(Browse, NameListsTakeAShallowSnapshotOnceAndKeepIt) {
  auto db = catalogueFacade();
  vtxtest::ActiveLogger logger;
  db->setLoggingObject(logger.reference());
  logger.servant().clear();

  // The first name list takes the snapshot itself, which logs a start line and a done line, both
  // at the always type.
  EXPECT_EQ(categories(*db), (Names{"Reactors", "Separators", "Bare"}));
  ASSERT_EQ(logger.servant().lines().size(), 2u);
  EXPECT_EQ(logger.servant().texts(), (Names{kPrefix + "Taking Model Database snapshot...", kPrefix + "Done"}));
  for (const auto& line : logger.servant().lines()) EXPECT_EQ(line.type, QUELT::LOG_ALWAYS);

  // The snapshot stays as taken: a new category shows only after a new one.
  ASSERT_EQ(db->addCategory("Late"), VTX_120::result::kDone);
  // The category added later stays missing until takeVTXSnapshot(nullptr) replaces the snapshot;
  // every snapshot logs the same two lines, hence 2 and then 4.
  EXPECT_EQ(categories(*db), (Names{"Reactors", "Separators", "Bare"}));
  EXPECT_EQ(logger.servant().lines().size(), 2u);
  db->takeVTXSnapshot(nullptr);
  EXPECT_EQ(categories(*db), (Names{"Reactors", "Separators", "Bare", "Late"}));
  EXPECT_EQ(logger.servant().lines().size(), 4u);
}

TEST_F(Browse, NameListsWalkDownTheSnapshot) {
  auto db = catalogueFacade();
  // One level's result: the flag the download returned and the names then read.
  struct Level {
    const char* label;
    bool any;
    Names names;
  };
  // Reads count names through get; the label stays empty because only the expected cases carry
  // labels.
  auto collect = [](bool any, int count, auto get) {
    Names names;
    for (int i = 0; i < count; ++i) names.push_back(get(i));
    return Level{"", any, names};
  };
  auto types = [&](const char* c) {
    const bool any = db->downloadTypeNames(c);
    return collect(any, db->getNrDownloadedTypeNames(), [&](int i) { return db->getDownloadedTypeName(i); });
  };
  auto models = [&](const char* c, const char* t) {
    const bool any = db->downloadModelNames(c, t);
    return collect(any, db->getNrDownloadedModelNames(), [&](int i) { return db->getDownloadedModelName(i); });
  };
  auto solvers = [&](const char* c, const char* t, const char* m) {
    const bool any = db->downloadSolverNames(c, t, m);
    return collect(any, db->getNrDownloadedSolverNames(), [&](int i) { return db->getDownloadedSolverName(i); });
  };
  auto instances = [&](const char* c, const char* t, const char* m, const char* s) {
    const bool any = db->downloadInstanceNames(c, t, m, s);
    return collect(any, db->getNrDownloadedInstanceNames(), [&](int i) { return db->getDownloadedInstanceName(i); });
  };
  // Paired by index with seen below, so the order of the two arrays must match.
  const Level cases[] = {
      {"types", true, {"CSTR", "Batch"}},
      {"models", true, {"cstr-basic", "cstr-jacketed"}},
      {"solvers", true, {"fluent", "cfx"}},
      {"instances", true, {"run-1", "run-2"}},
      {"no instances folder", false, {}},
      {"type without models", false, {}},
      {"category not in the snapshot", false, {}},
      {"category in other case", false, {}},
      {"null category", false, {}},
  };
  // All lookups run in this order against the single snapshot taken by the first one. cfx has no
  // Instances folder, so it gives false and no names; category lookups are exact, so "reactors"
  // finds nothing, and a null category gives false.
  const Level seen[] = {
      types("Reactors"),
      models("Reactors", "CSTR"),
      solvers("Reactors", "CSTR", "cstr-basic"),
      instances("Reactors", "CSTR", "cstr-basic", "fluent"),
      instances("Reactors", "CSTR", "cstr-basic", "cfx"),
      models("Reactors", "Batch"),
      types("Unknown"),
      types("reactors"),
      types(nullptr),
  };
  // SCOPED_TRACE attaches the case label to any failure inside the loop.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].label);
    EXPECT_EQ(seen[i].any, cases[i].any);
    EXPECT_EQ(seen[i].names, cases[i].names);
  }
}

TEST_F(Browse, LeafNamesShowBareCategoriesAndEmptyTypes) {
  auto db = catalogueFacade();
  // Each branch ends at its deepest level: Batch has no models and Bare has no types. In the
  // solver list only cstr-basic splits into its solvers, while the other models stay at model
  // level.
  EXPECT_EQ(leaves(*db), (Names{"Reactors/CSTR/cstr-basic", "Reactors/CSTR/cstr-jacketed", "Reactors/Batch",
                                "Separators/Flash/flash-drum", "Separators/Flash/drum-cstr", "Bare"}));
  EXPECT_EQ(leaves(*db, true),
            (Names{"Reactors/CSTR/cstr-basic/fluent", "Reactors/CSTR/cstr-basic/cfx", "Reactors/CSTR/cstr-jacketed",
                   "Reactors/Batch", "Separators/Flash/flash-drum", "Separators/Flash/drum-cstr", "Bare"}));

  // After a model filter no empty branch is left to list.
  Criteria criteria{{"Model name", "contains", "-", nullptr}};
  // All four models contain "-", so they stay; Batch and Bare are pruned because they have no
  // models.
  db->filterVTXSnapshot(criteria.list());
  EXPECT_EQ(leaves(*db), (Names{"Reactors/CSTR/cstr-basic", "Reactors/CSTR/cstr-jacketed",
                                "Separators/Flash/flash-drum", "Separators/Flash/drum-cstr"}));
}

TEST_F(Browse, FiltersNarrowTheSnapshotInOrder) {
  auto db = catalogueFacade();
  struct Case {
    const char* label;
    Criteria criteria;
    Names leaves;
  };
  // Rows apply in order: "Sep" leaves only Separators, then "cstr" leaves only drum-cstr. A
  // matching type is kept even when it has no models, as Batch is here.
  Case cases[] = {
      {"category row then model row",
       {{"Category name", "contains", "Sep", nullptr}, {"Model name", "contains", "cstr", nullptr}},
       {"Separators/Flash/drum-cstr"}},
      {"model name is case-sensitive", {{"Model name", "contains", "CSTR", nullptr}}, {}},
      // "Bare" had no types to begin with and goes with "Separators".
      {"type name drops categories left empty", {{"Type name", "contains", "Bat", nullptr}}, {"Reactors/Batch"}},
      {"description", {{"Model description", "contains", "Jacketed", nullptr}}, {"Reactors/CSTR/cstr-jacketed"}},
      // A shallow snapshot holds no species: every model goes, and with them
      // every type and category.
      {"species on a shallow snapshot", {{"A model specie name", "contains", "water", nullptr}}, {}},
      {"unknown label is skipped",
       {{"Solver name", "contains", "x", nullptr}, {"Category name", "contains", "Bare", nullptr}},
       {"Bare"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh snapshot for each case, so that earlier filters do not carry over.
    db->takeVTXSnapshot(nullptr);
    db->filterVTXSnapshot(c.criteria.list());
    EXPECT_EQ(leaves(*db), c.leaves);
  }
}

TEST_F(Browse, RefusedRowsChangeNothing) {
  auto db = catalogueFacade();
  db->takeVTXSnapshot(nullptr);
  // Six leaves before any filter, used as the reference for every refused case.
  const Names all = leaves(*db);
  ASSERT_EQ(all.size(), 6u);
  struct Case {
    const char* label;
    Criteria criteria;
  };
  // Every row here is refused; "no rows" passes only the null terminator.
  Case cases[] = {
      {"empty value", {{"Model name", "contains", "", nullptr}}},
      {"null value", {{"Model name", "contains", nullptr, nullptr}}},
      {"null value, category row", {{"Category name", "contains", nullptr, nullptr}}},
      {"other operator", {{"Model name", "equals", "cstr", nullptr}}},
      {"fourth element not null", {{"Model name", "contains", "cstr", "more"}}},
      {"null label", {{nullptr, "contains", "cstr", nullptr}}},
      {"no rows", {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    db->filterVTXSnapshot(c.criteria.list());
    EXPECT_EQ(leaves(*db), all);
  }
  // A null list also changes nothing.
  db->filterVTXSnapshot(nullptr);
  EXPECT_EQ(leaves(*db), all);
}

TEST_F(Browse, DeepSnapshotWhenTheCriteriaAskForNames) {
  auto db = catalogueFacade();
  struct Case {
    const char* label;
    Criteria criteria;
    Names leaves;
  };
  Case cases[] = {
      {"species", {{"A model specie name", "contains", "water", nullptr}},
       {"Reactors/CSTR/cstr-basic", "Separators/Flash/flash-drum", "Separators/Flash/drum-cstr"}},
      {"species and category",
       {{"A model specie name", "contains", "meth", nullptr}, {"Category name", "contains", "React", nullptr}},
       {"Reactors/CSTR/cstr-basic", "Reactors/CSTR/cstr-jacketed"}},
      {"port", {{"A model port name", "contains", "vapour", nullptr}, {"Type name", "contains", "Flash", nullptr}},
       {"Separators/Flash/flash-drum", "Separators/Flash/drum-cstr"}},
      {"parameter", {{"A model parameter name", "contains", "pressure", nullptr}}, {}},
      {"parameter inside a name", {{"A model parameter name", "contains", "mpty-ch", nullptr},
                                   {"Model name", "contains", "flash", nullptr}},
       {"Separators/Flash/flash-drum"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The same list decides the snapshot's depth and then filters it.
    db->takeVTXSnapshot(c.criteria.list());
    db->filterVTXSnapshot(c.criteria.list());
    EXPECT_EQ(leaves(*db), c.leaves);
  }
}

TEST_F(Browse, FilterBeforeAnySnapshotChangesNothing) {
  auto db = catalogueFacade();
  Criteria criteria{{"Category name", "contains", "Bare", nullptr}};
  // No snapshot exists yet, so there is nothing to narrow.
  db->filterVTXSnapshot(criteria.list());
  // The first name list takes a fresh, unfiltered snapshot.
  EXPECT_EQ(categories(*db), (Names{"Reactors", "Separators", "Bare"}));
}

TEST_F(Browse, NothingIsReadOnAFacadeThatIsNotOpen) {
  CVTXDatabase db;
  vtxtest::ActiveLogger logger;
  db.setLoggingObject(logger.reference());
  logger.servant().clear();
  // On a facade that is not open, taking a snapshot logs nothing and each download returns false.
  db.takeVTXSnapshot(nullptr);
  EXPECT_FALSE(db.downloadCategoryNames());
  EXPECT_FALSE(db.downloadModelLeafNames());
  EXPECT_FALSE(db.downloadSolverLeafNames());
  EXPECT_TRUE(logger.servant().lines().empty());

  // A snapshot taken while open stays readable after close.
  auto open = catalogueFacade();
  ASSERT_TRUE(open->downloadCategoryNames());
  // Closing keeps the snapshot already taken, so type names are still read afterwards: CSTR and
  // Batch.
  open->close();
  EXPECT_TRUE(open->downloadTypeNames("Reactors"));
  EXPECT_EQ(open->getNrDownloadedTypeNames(), 2);
}

}  // namespace
