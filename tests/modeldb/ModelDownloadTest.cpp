// Reading model records back: the round trip of an uploaded model, stored
// data whose counts disagree with what is there, and the stored solvers.
#include <functional>
#include <map>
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
using vtxtest::ModelRecord;
using vtxtest::StoredProperty;

Names componentsOf(const CVTXModel& m) {
  Names names;
  for (int i = 0; i < m.getNrComponents(); ++i) names.push_back(m.getComponent(i));
  return names;
}
Names sortedComponentsOf(const CVTXModel& m) {
  Names names;
  for (int i = 0; i < m.getNrSortedModelComponents(); ++i) names.push_back(m.getSortedModelComponent(i));
  return names;
}
Names optionsOf(const CVTXParameter& p) {
  Names names;
  for (int i = 0; i < p.getNrOptions(); ++i) names.push_back(p.getOption(i));
  return names;
}
// Parameters and ports come back in the service's order: compare by name.
std::map<std::string, const CVTXParameter*> parametersByName(const CVTXModel& m) {
  std::map<std::string, const CVTXParameter*> byName;
  for (int i = 0; i < m.getNrParameters(); ++i) byName[m.getParameters()[i].getName()] = &m.getParameters()[i];
  return byName;
}

StoredProperty text(const std::string& name, const std::string& value) { return {name, {value}, false}; }
StoredProperty list(const std::string& name, const Names& values) { return {name, values, true}; }

class ModelDownload : public vtxtest::FacadeServiceTest {
 protected:
  void SetUp() override {
    FacadeServiceTest::SetUp();
    database_ = databaseFacade();
  }
  std::unique_ptr<VTX_120::CVTXDatabase> database_;
};

// The record goes up and comes back under the same category and type, and the name "flash-drum" is
// the one the sample model carries, so each field checked below travels the full round trip.
TEST_F(ModelDownload, GivesBackTheUploadedRecord) {
  auto uploaded = vtxtest::sampleModel();
  // ASSERT rather than EXPECT: if the upload failed there is nothing to download and every later
  // check would only add noise.
  ASSERT_EQ(database_->uploadModel("Separators", "Flash", uploaded.get()), VTX_120::result::kDone);
  // ModelRecord owns the downloaded record, so it is released when the test ends.
  ModelRecord downloaded(database_->downloadModel("Separators", "Flash", "flash-drum"));
  ASSERT_NE(downloaded, nullptr);

  EXPECT_STREQ(downloaded->getName(), uploaded->getName());
  EXPECT_STREQ(downloaded->getDescription(), uploaded->getDescription());
  EXPECT_EQ(componentsOf(*downloaded), componentsOf(*uploaded));
  // The upload keeps the sample's solver count as a property but writes no solver folders, so the
  // download reports zero solvers.
  EXPECT_EQ(downloaded->getNrSolvers(), 0);

  // Ports are compared by index, so this loop relies on both ports coming back in the order they
  // were sent.
  ASSERT_EQ(downloaded->getNrPorts(), 2);
  for (int i = 0; i < 2; ++i) {
    const CVTXPort& got = downloaded->getPorts()[i];
    const CVTXPort& sent = uploaded->getPorts()[i];
    // Each failure inside the loop is tagged with the name of the port that was being compared.
    SCOPED_TRACE(sent.getName());
    EXPECT_STREQ(got.getName(), sent.getName());
    EXPECT_STREQ(got.getDescription(), sent.getDescription());
    EXPECT_STREQ(got.getType(), sent.getType());
    EXPECT_STREQ(got.getDirection(), sent.getDirection());
  }

  // Checking the count first means the by-name loop below cannot pass while extra parameters came
  // back unchecked.
  ASSERT_EQ(downloaded->getNrParameters(), uploaded->getNrParameters());
  const auto got = parametersByName(*downloaded);
  for (const vtxtest::ParameterSample& sample : vtxtest::sampleParameters()) {
    SCOPED_TRACE(sample.name);
    // got.at would throw on a missing name, so the checks for this sample stop here instead.
    ASSERT_EQ(got.count(sample.name), 1u);
    const CVTXParameter& p = *got.at(sample.name);
    EXPECT_EQ(p.getType(), sample.type);
    // The expected description is "about " followed by the parameter name, for example "about
    // temperature".
    EXPECT_EQ(p.getDescription(), "about " + sample.name);
    EXPECT_STREQ(p.getMode(), "input");
    EXPECT_STREQ(p.getDimensionality(), "0,0,0,1");
    EXPECT_STREQ(p.getDefaultValue(), "42");
    // Bounds are kept for the two numeric types only, options for
    // CAPE_OPTION only.
    const bool numeric = sample.type == "CAPE_REAL" || sample.type == "CAPE_INT";
    EXPECT_EQ(p.getLowerBound(), numeric ? sample.lower : "");
    EXPECT_EQ(p.getUpperBound(), numeric ? sample.upper : "");
    EXPECT_EQ(optionsOf(p), sample.type == "CAPE_OPTION" ? sample.options : Names{});
  }
}

// A null category, type or model name gives null in the same way as a name that is not stored.
TEST_F(ModelDownload, AMissingModelGivesNull) {
  EXPECT_EQ(database_->downloadModel("Separators", "Flash", "nothing"), nullptr);
  EXPECT_EQ(database_->downloadModel(nullptr, "Flash", "nothing"), nullptr);
  EXPECT_EQ(database_->downloadModel("Separators", nullptr, "nothing"), nullptr);
  EXPECT_EQ(database_->downloadModel("Separators", "Flash", nullptr), nullptr);
}

// Data that another writer left behind: counts that disagree with what is
// stored, an upload that stopped part-way, properties that do not belong.
TEST_F(ModelDownload, StoredCountsNeverExceedWhatIsThere) {
  // The category and type go through the facade so that the raw writes below land under an
  // existing path.
  ASSERT_EQ(database_->addCategory("C"), VTX_120::result::kDone);
  ASSERT_EQ(database_->addType("T", "C"), VTX_120::result::kDone);
  // The inspector writes straight into the repository, bypassing the facade, to lay down data that
  // an upload would never produce.
  vtxtest::RepositorySideClient inspector(server_->url());
  // The model claims 3 ports and 5 parameters but gets no port folders and only two parameter
  // folders. The returned path is the parent for the writes below, and an empty path is treated as
  // a failed write.
  const std::string model = inspector.writeFolder(
      "/Repository/queltdb/C/T", "partial",
      {text("m_szName", "partial"), text("m_szDescription", "stopped part-way"), text("m_iNrPorts", "3"),
       text("m_iNrParameters", "5"), list("m_aszComponents", {"a", "b"})});
  ASSERT_FALSE(model.empty());
  // The Parameters folder itself carries no properties; only its child folders describe
  // parameters.
  const std::string parameters = inspector.writeFolder(model, "Parameters");
  // choice announces 3 options but stores only 2, and it carries a lower bound even though its
  // type is CAPE_OPTION.
  ASSERT_FALSE(inspector.writeFolder(parameters, "choice",
                                     {text("m_szName", "choice"), text("m_szType", "CAPE_OPTION"),
                                      text("m_iNrOptions", "3"), list("m_aszOptions", {"x", "y"}),
                                      text("m_szLowerBound", "stray")})
                   .empty());
  // count is numeric with both bounds and has no option properties at all.
  ASSERT_FALSE(inspector.writeFolder(parameters, "count",
                                     {text("m_szName", "count"), text("m_szType", "CAPE_INT"),
                                      text("m_szLowerBound", "1"), text("m_szUpperBound", "9")})
                   .empty());
  // Ports: the folder is there, its port folders never came.
  ASSERT_FALSE(inspector.writeFolder(model, "Ports").empty());

  // Worked example: 3 ports are announced and 0 port folders exist, so 0 ports come back; 5
  // parameters are announced and 2 folders exist, so 2 come back.
  ModelRecord downloaded(database_->downloadModel("C", "T", "partial"));
  ASSERT_NE(downloaded, nullptr);
  EXPECT_EQ(componentsOf(*downloaded), (Names{"a", "b"}));
  EXPECT_EQ(downloaded->getNrPorts(), 0);
  ASSERT_EQ(downloaded->getNrParameters(), 2);
  const auto got = parametersByName(*downloaded);
  ASSERT_EQ(got.count("choice"), 1u);
  // 3 options are announced and 2 are stored, so exactly x and y come back.
  EXPECT_EQ(optionsOf(*got.at("choice")), (Names{"x", "y"}));
  // The stray bound is dropped because the parameter's type is CAPE_OPTION.
  EXPECT_STREQ(got.at("choice")->getLowerBound(), "");
  ASSERT_EQ(got.count("count"), 1u);
  // For CAPE_INT both stored bounds are kept as written.
  EXPECT_STREQ(got.at("count")->getLowerBound(), "1");
  EXPECT_STREQ(got.at("count")->getUpperBound(), "9");
  // No "Solvers" folder: no solvers.
  EXPECT_EQ(downloaded->getNrSolvers(), 0);
}

// This is the reverse of the previous test: a stored count of 1 with two port folders present.
TEST_F(ModelDownload, AStoredCountBelowTheFoldersLimitsTheRecord) {
  ASSERT_EQ(database_->addCategory("C"), VTX_120::result::kDone);
  vtxtest::RepositorySideClient inspector(server_->url());
  ASSERT_EQ(database_->addType("T", "C"), VTX_120::result::kDone);
  const std::string model =
      inspector.writeFolder("/Repository/queltdb/C/T", "m", {text("m_szName", "m"), text("m_iNrPorts", "1")});
  const std::string ports = inspector.writeFolder(model, "Ports");
  ASSERT_FALSE(inspector.writeFolder(ports, "p1", {text("m_szName", "p1")}).empty());
  ASSERT_FALSE(inspector.writeFolder(ports, "p2", {text("m_szName", "p2")}).empty());

  ModelRecord downloaded(database_->downloadModel("C", "T", "m"));
  ASSERT_NE(downloaded, nullptr);
  // Only one port is read, and it is expected to be p1, the first folder written.
  ASSERT_EQ(downloaded->getNrPorts(), 1);
  EXPECT_STREQ(downloaded->getPorts()[0].getName(), "p1");
}

// The fixture adds two solvers next to the uploaded sample model: fluent, which has parameters, a
// port and surfaces, and ideal, which has only a sorted component list.
class SolverExport : public ModelDownload {
 protected:
  // The sample model with two solvers written beside it as the solver
  // import stores them.
  void SetUp() override {
    ModelDownload::SetUp();
    model_ = vtxtest::sampleModel();
    // The upload creates the model folder and its empty Solvers folder, and the solver folders are
    // then written into that folder directly.
    ASSERT_EQ(database_->uploadModel("Separators", "Flash", model_.get()), VTX_120::result::kDone);
    vtxtest::RepositorySideClient inspector(server_->url());
    const std::string solvers = "/Repository/queltdb/Separators/Flash/flash-drum/Solvers";
    // fluent announces 3 surfaces but stores 2 names, and it has no sorted component list.
    const std::string fluent = inspector.writeFolder(
        solvers, "fluent",
        {text("m_szName", "fluent"), text("m_szDescription", "CFD"), text("m_szCommand", "run.sh"),
         list("m_aszComponents", {"H2O", "MeOH"}), text("m_iNrPCASurfaces", "3"),
         list("m_aszPCASurfaceNames", {"inlet", "outlet"})});
    ASSERT_FALSE(fluent.empty());
    const std::string parameters = inspector.writeFolder(fluent, "Parameters");
    // relax also carries m_szRestrictedToList, which the export test expects to read back as "".
    ASSERT_FALSE(inspector.writeFolder(parameters, "relax",
                                       {text("m_szName", "relax"), text("m_szType", "CAPE_REAL"),
                                        text("m_szLowerBound", "0.1"), text("m_szUpperBound", "1"),
                                        text("m_szRestrictedToList", "not read")})
                     .empty());
    // The option values contain a slash and are expected back verbatim. The upper bound on this
    // option type is expected to be dropped.
    ASSERT_FALSE(inspector.writeFolder(parameters, "file-system",
                                       {text("m_szName", "file-system"), text("m_szType", "CAPE_OPTION"),
                                        list("m_aszOptions", {"data/a.dat", "b.dat"}),
                                        text("m_szUpperBound", "stray")})
                     .empty());
    const std::string ports = inspector.writeFolder(fluent, "Ports");
    ASSERT_FALSE(inspector.writeFolder(ports, "wall", {text("m_szName", "wall"), text("m_szDirection", "in")})
                     .empty());
    // ideal has no Parameters or Ports folders, so it should come back with zero of each.
    ASSERT_FALSE(inspector
                     .writeFolder(solvers, "ideal",
                                  {text("m_szName", "ideal"),
                                   list("m_aszSortedModelComponents", {"ethanol", "water", "methanol"})})
                     .empty());
  }
  // Keeps the uploaded sample alive for the lifetime of the fixture.
  ModelRecord model_;
};

TEST_F(SolverExport, ModelDownloadFillsOneRecordPerStoredSolver) {
  ModelRecord downloaded(database_->downloadModel("Separators", "Flash", "flash-drum"));
  ASSERT_NE(downloaded, nullptr);
  // The solvers come back as fluent then ideal, the order in which they were written.
  ASSERT_EQ(downloaded->getNrSolvers(), 2);
  const CVTXModel& fluent = downloaded->getSolvers()[0];
  const CVTXModel& ideal = downloaded->getSolvers()[1];

  EXPECT_STREQ(fluent.getName(), "fluent");
  EXPECT_STREQ(fluent.getCommand(), "run.sh");
  // fluent's own components, H2O and MeOH, differ from the model's, so the sorted list checked
  // next comes from the model rather than from the solver.
  EXPECT_EQ(componentsOf(fluent), (Names{"H2O", "MeOH"}));
  // No stored order: the model's components stand in.
  EXPECT_EQ(sortedComponentsOf(fluent), (Names{"water", "methanol", "ethanol"}));
  // Three surfaces announced, two names stored: two surfaces.
  ASSERT_EQ(fluent.getNrSurfaces(), 2);
  // Index 1 is the second stored name; the announced third surface does not exist.
  EXPECT_STREQ(fluent.getSurfaceName(1), "outlet");

  EXPECT_STREQ(ideal.getName(), "ideal");
  // ideal's stored order is kept even though it differs from the model's order, which starts with
  // water.
  EXPECT_EQ(sortedComponentsOf(ideal), (Names{"ethanol", "water", "methanol"}));
  EXPECT_EQ(ideal.getNrParameters(), 0);
  EXPECT_EQ(ideal.getNrSurfaces(), 0);
}

// exportSolver fills a record owned by the caller; its return value is not used here.
TEST_F(SolverExport, ExportFillsTheRecordPassedIn) {
  CVTXModel solver;
  database_->exportSolver(&solver, "Separators", "Flash", "flash-drum", "fluent");
  EXPECT_STREQ(solver.getDescription(), "CFD");
  ASSERT_EQ(solver.getNrParameters(), 2);
  const auto parameters = parametersByName(solver);
  const CVTXParameter& relax = *parameters.at("relax");
  EXPECT_STREQ(relax.getLowerBound(), "0.1");
  EXPECT_STREQ(relax.getUpperBound(), "1");
  // The stored text "not read" does not reach the record.
  EXPECT_STREQ(relax.getRestrictedToList(), "");
  const CVTXParameter& files = *parameters.at("file-system");
  EXPECT_EQ(optionsOf(files), (Names{"data/a.dat", "b.dat"}));
  // For a CAPE_OPTION parameter the stray upper bound reads back as "".
  EXPECT_STREQ(files.getUpperBound(), "");
  ASSERT_EQ(solver.getNrPorts(), 1);
  EXPECT_STREQ(solver.getPorts()[0].getDirection(), "in");
  // The export itself leaves the sorted list as stored (none).
  EXPECT_EQ(solver.getNrSortedModelComponents(), 0);

  // A solver that is not stored leaves the record as it was.
  CVTXModel untouched;
  untouched.setName("mine");
  // The three calls cover an unknown solver, a null model name and a null record. The null-record
  // call is only expected to return; the other two must leave the record as it was.
  database_->exportSolver(&untouched, "Separators", "Flash", "flash-drum", "missing");
  database_->exportSolver(&untouched, "Separators", "Flash", nullptr, "fluent");
  database_->exportSolver(nullptr, "Separators", "Flash", "flash-drum", "fluent");
  EXPECT_STREQ(untouched.getName(), "mine");
  EXPECT_EQ(untouched.getNrParameters(), 0);
}

// Compatibility of a record with what is stored, on the model and solvers
// written by the SolverExport fixture.
class ModelCompatibility : public SolverExport {};

// Each case starts from a freshly downloaded, compatible record, renames one object to a name that
// is not stored, and expects exactly one log line naming the kind of the first mismatch. Message
// texts are compared exactly, including letter case.
TEST_F(ModelCompatibility, TheFirstMissingObjectIsLoggedByItsKind) {
  struct Case {
    const char* label;
    const char* model;
    std::function<void(CVTXModel&)> change;
    bool compatible;
    const char* line;  // nullptr: nothing logged
  };
  const Case cases[] = {
      {"the downloaded record is compatible", "flash-drum", [](CVTXModel&) {}, true, nullptr},
      {"model missing", "no-such-model", [](CVTXModel&) {}, false, "Model does not exist in the database."},
      {"parameter missing", "flash-drum", [](CVTXModel& m) { m.getParameters()[1].setName("pressure"); }, false,
       "Model parameter does not exist in the database."},
      {"port missing", "flash-drum", [](CVTXModel& m) { m.getPorts()[0].setName("bottoms"); }, false,
       "Model port does not exist in the database."},
      {"solver missing", "flash-drum", [](CVTXModel& m) { m.getSolvers()[1].setName("aspen"); }, false,
       "Solver does not exist in the database."},
      {"solver parameter missing", "flash-drum",
       [](CVTXModel& m) { m.getSolvers()[0].getParameters()[0].setName("tolerance"); }, false,
       "Solver parameter does not exist in the database."},
      {"solver port missing", "flash-drum", [](CVTXModel& m) { m.getSolvers()[0].getPorts()[0].setName("outlet"); }, false,
       "solver port does not exist in the database."},
      {"a parameter is checked before a port", "flash-drum",
       [](CVTXModel& m) {
         // Both the port and a parameter are renamed, and only the parameter message is expected,
         // so parameters are checked before ports.
         m.getPorts()[0].setName("bottoms");
         m.getParameters()[0].setName("pressure");
       },
       false, "Model parameter does not exist in the database."},
      {"no solvers: never compatible, nothing logged", "flash-drum",
       [](CVTXModel& m) { m.setSolvers(0, nullptr); }, false, nullptr},
  };
  // The logger is attached once; each case clears it instead of creating a new one.
  vtxtest::ActiveLogger logger;
  database_->setLoggingObject(logger.reference());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh download for every case keeps one case's rename from reaching the next.
    ModelRecord record(database_->downloadModel("Separators", "Flash", "flash-drum"));
    ASSERT_NE(record, nullptr);
    // Guards the solver cases, which index solvers 0 and 1.
    ASSERT_EQ(record->getNrSolvers(), 2);
    c.change(*record);
    // Clearing after the download means only lines from the compatibility check are counted.
    logger.servant().clear();
    EXPECT_EQ(database_->checkModelCompatibility("Separators", "Flash", c.model, record.get()), c.compatible);
    if (c.line) {
      ASSERT_EQ(logger.servant().lines().size(), 1u);
      EXPECT_EQ(logger.servant().lines()[0].type, QUELT::LOG_ALWAYS);
      // Each line must have type LOG_ALWAYS and must be the message text preceded by the fixed
      // prefix shown.
      EXPECT_EQ(logger.servant().lines()[0].text, std::string("QUELTDBAPI 1.2.0 :\t") + c.line);
    } else {
      EXPECT_TRUE(logger.servant().lines().empty());
    }
  }
}

TEST_F(ModelCompatibility, BadArgumentsAreNotCompatible) {
  ModelRecord record(database_->downloadModel("Separators", "Flash", "flash-drum"));
  ASSERT_NE(record, nullptr);
  // A null record, a null category and a closed database each give false, even with arguments that
  // would otherwise match.
  EXPECT_FALSE(database_->checkModelCompatibility("Separators", "Flash", "flash-drum", nullptr));
  EXPECT_FALSE(database_->checkModelCompatibility(nullptr, "Flash", "flash-drum", record.get()));
  database_->close();
  EXPECT_FALSE(database_->checkModelCompatibility("Separators", "Flash", "flash-drum", record.get()));
}

}  // namespace
