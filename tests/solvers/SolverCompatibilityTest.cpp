// Whether importSolver lets a solver record in: the order of the checks, the
// matching of parameters and ports by name, type, options and direction,
// the component counts, the lines printed for a model parameter or port the
// solver lacks, and the completion of a record without components.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SolverFixture.h"

namespace {

using namespace vtxtest;
namespace result = VTX_120::result;

// The exact text printed when a model parameter or port has no counterpart of the same name in the
// solver. For example, what = "Parameter temperature".
std::string missingLines(const std::string& what) {
  return "The solver is incompatible with the model:\nModel " + what +
         " is not instantiated in the solver.\nSolver is not loaded\n";
}

// change edits a matching solver before import, and printed is the exact stdout expected. model
// defaults to kModel; "absent" names a model that is not stored.
struct CompatibilityCase {
  const char* label;
  std::function<void(SolverData&)> change;
  int expected;
  std::string printed = "";
  const char* model = kModel;
};

using SolverCompatibility = SolverTest;

TEST_F(SolverCompatibility, CodesInTheOrderOfTheChecks) {
  // The file-system case points the solver's localDir at these two files.
  InputFiles inputs({{"run.cfg", "steps=3"}, {"data/mesh.dat", "mesh"}});
  const std::vector<CompatibilityCase> cases = {
      {"a solver that fits", [](SolverData&) {}, result::kDone},
      {"more parameters and ports than the model",
       [](SolverData& s) {
         s.parameters.push_back({"relaxation", "CAPE_REAL", {}});
         s.ports.push_back({"purge", "material", "out"});
       },
       result::kDone},
      {"options in another order", [](SolverData& s) { s.parameter("scheme").options = {"b", "a"}; }, result::kDone},
      {"an extra option", [](SolverData& s) { s.parameter("scheme").options = {"a", "b", "c"}; },
       result::kParametersDoNotMatch},
      {"an option replaced", [](SolverData& s) { s.parameter("scheme").options = {"a", "c"}; },
       result::kParametersDoNotMatch},
      {"an option missing", [](SolverData& s) { s.parameter("scheme").options = {"a"}; },
       result::kParametersDoNotMatch},
      {"public-species: other options, same count",
       [](SolverData& s) { s.parameter("public-species").options = {"N2", "O2"}; }, result::kDone},
      {"public-species: another count", [](SolverData& s) { s.parameter("public-species").options = {"x"}; },
       result::kParametersDoNotMatch},
      {"file-system: any options",
       [&](SolverData& s) {
         s.parameter("file-system").options = {"run.cfg", "data/mesh.dat"};
         s.localDir = inputs.path();
       },
       result::kDone},
      {"file-system: not an option list", [](SolverData& s) { s.parameter("file-system").type = "CAPE_INT"; },
       result::kParametersDoNotMatch},
      {"parameter type differs in letter case", [](SolverData& s) { s.parameter("temperature").type = "cape_real"; },
       result::kParametersDoNotMatch},
      {"a model parameter under another name", [](SolverData& s) { s.parameter("temperature").name = "temp"; },
       result::kParametersDoNotMatch, missingLines("Parameter temperature")},
      {"fewer parameters than the model: the count decides, nothing printed",
       [](SolverData& s) { s.parameters.erase(s.parameters.begin()); }, result::kParametersDoNotMatch},
      {"a model port under another name", [](SolverData& s) { s.port("product").name = "outlet"; },
       result::kPortsDoNotMatch, missingLines("Port product")},
      {"fewer ports than the model", [](SolverData& s) { s.ports.pop_back(); }, result::kPortsDoNotMatch},
      {"port direction differs", [](SolverData& s) { s.port("product").direction = "in"; },
       result::kPortsDoNotMatch},
      {"port type differs", [](SolverData& s) { s.port("feed").type = "energy"; }, result::kPortsDoNotMatch},
      {"three components for a model of two", [](SolverData& s) { s.components.push_back("N2"); },
       result::kComponentsDoNotMatch},
      {"sorted components fewer than components", [](SolverData& s) { s.sorted.pop_back(); },
       result::kComponentsDoNotMatch},
      {"no components: counted against the model's two",
       [](SolverData& s) {
         // With no components, the three sorted entries are what meets the model's two. A later
         // test with two sorted entries and no components succeeds.
         s.components.clear();
         s.sorted = {"a", "b", "c"};
       },
       result::kComponentsDoNotMatch},
      // The counts come first, then the sorted components, then the
      // parameters by name, then the ports by name.
      {"fewer ports and a short sorted list",
       [](SolverData& s) {
         // Fails on ports, not components, so the port count is checked before the sorted list.
         s.sorted.pop_back();
         s.ports.pop_back();
       },
       result::kPortsDoNotMatch},
      {"a short sorted list and a parameter under another name",
       [](SolverData& s) {
         // Fails on components, so the sorted list is checked before parameter names.
         s.sorted.pop_back();
         s.parameter("scheme").name = "method";
       },
       result::kComponentsDoNotMatch},
      {"a parameter and a port missing by name",
       [](SolverData& s) {
         // Only the parameter is printed: the first name mismatch ends the checks before any port
         // is looked at.
         s.parameter("scheme").name = "method";
         s.port("feed").name = "inlet";
       },
       result::kParametersDoNotMatch, missingLines("Parameter scheme")},
      {"model missing", [](SolverData&) {}, result::kModelMissing, "", "absent"},
      {"no name, model missing too", [](SolverData& s) { s.name.clear(); }, result::kSolverMissing, "", "absent"},
  };
  int index = 0;
  for (const CompatibilityCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case imports under its own name ("s0", "s1", ...), so a solver stored by an earlier
    // passing case cannot make a later one answer kSolverExists.
    SolverData data = matchingSolver("s" + std::to_string(index++));
    c.change(data);
    ModelRecord solver = solverRecord(data);
    // Stdout is compared exactly; cases without printed lines expect nothing at all.
    testing::internal::CaptureStdout();
    const int code = database_->importSolver(kCategory, kType, c.model, solver.get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(code, c.expected);
    // A refused solver must not be stored. The check is skipped when the name is empty, since that
    // leaves no path to look at.
    if (c.expected != result::kDone && !data.name.empty()) {
      EXPECT_FALSE(inspector_->exists(solverPath(data.name))) << "a refused solver was stored";
    }
  }
}

// Once "cfd" is stored, both a changed record and an identical one get kSolverExists. The stored
// description stays the first import's.
TEST_F(SolverCompatibility, ASecondImportOfTheSameNameIsRefusedBeforeAnyOtherCheck) {
  ASSERT_EQ(import(matchingSolver("cfd")), result::kDone);
  // Even a record that would fail every other check gets the code for a
  // stored solver, and the stored one stays as it was.
  SolverData changed = matchingSolver("cfd");
  changed.parameters.clear();
  changed.ports.clear();
  changed.components = {"N2", "O2", "Ar"};
  ModelRecord solver = solverRecord(changed);
  solver->setDescription("changed");
  EXPECT_EQ(database_->importSolver(kCategory, kType, kModel, solver.get()), result::kSolverExists);
  EXPECT_EQ(database_->importSolver(kCategory, kType, kModel, solverRecord(matchingSolver("cfd")).get()),
            result::kSolverExists);
  EXPECT_EQ(inspector_->find(solverPath("cfd"))->getStringProperty("m_szDescription"), "solver cfd");
}

// The model's components fill an empty list in the model's order. The result is H2O then CO2, not
// the order of the sorted list given here. The record passed in is changed as well as the stored
// one.
TEST_F(SolverCompatibility, ARecordWithoutComponentsReceivesTheModelsInOrder) {
  SolverData data = matchingSolver("cfd");
  data.components.clear();
  data.sorted = {"CO2", "H2O"};
  ModelRecord solver = solverRecord(data);
  ASSERT_EQ(database_->importSolver(kCategory, kType, kModel, solver.get()), result::kDone);
  ASSERT_EQ(solver->getNrComponents(), 2);
  EXPECT_STREQ(solver->getComponent(0), "H2O");
  EXPECT_STREQ(solver->getComponent(1), "CO2");
  // What is stored is the completed list.
  EXPECT_EQ(inspector_->find(solverPath("cfd"))->getStringArrayProperty("m_aszComponents"), (Names{"H2O", "CO2"}));
}

// Components the record already has are kept and stored as given, even though their names differ
// from the model's.
TEST_F(SolverCompatibility, ARecordWithItsOwnComponentsKeepsThem) {
  SolverData data = matchingSolver("cfd");
  data.components = {"water", "carbon dioxide"};
  ModelRecord solver = solverRecord(data);
  ASSERT_EQ(database_->importSolver(kCategory, kType, kModel, solver.get()), result::kDone);
  EXPECT_STREQ(solver->getComponent(0), "water");
  EXPECT_EQ(inspector_->find(solverPath("cfd"))->getStringArrayProperty("m_aszComponents"),
            (Names{"water", "carbon dioxide"}));
}

}  // namespace
