// The whole story through vtxdb: a model from JSON, a solver with its input
// files, instances up and down, surface reports and their PCA modes, a
// backup, the deletion, the restore, and every answer compared with what
// went in.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LocalFiles.h"
#include "ToolFixture.h"

namespace vtxtest {
namespace {

using nlohmann::json;

class RoundTripTest : public ToolFixture {};

const std::vector<std::string> kInputFiles = {"run.cfg", "mesh/grid.msh"};

void expectSameFiles(const std::string& expectedDirectory, const std::string& actualDirectory) {
  for (const std::string& file : kInputFiles) {
    ASSERT_TRUE(fileExists(actualDirectory + "/" + file)) << actualDirectory << "/" << file;
    EXPECT_EQ(fileContent(actualDirectory + "/" + file), fileContent(expectedDirectory + "/" + file)) << file;
  }
}

// A signed surface report: the signature field, 20 uninterpreted bytes,
// then the count and the values.
std::string signedReport(const std::vector<std::string>& values) {
  std::string report("QUELT_Report_2", 14);
  report.append(6 + 20, '\0');
  report += std::to_string(values.size()) + "\n";
  for (const std::string& value : values) report += value + "\n";
  return report;
}

// A restore makes the child folders in the order the local directory lists
// them, so a record's parameters and ports may come back in another order:
// compare them by name.
json withNamedListsSorted(json record) {
  for (const char* list : {"parameters", "ports"}) {
    std::sort(record[list].begin(), record[list].end(),
              [](const json& a, const json& b) { return a["name"] < b["name"]; });
  }
  for (json& solver : record["solvers"]) solver = withNamedListsSorted(solver);
  return record;
}

TEST_F(RoundTripTest, WhatGoesInComesBackAfterBackupDeleteAndRestore) {
  createDatabaseWithModel();
  ok({"solver", "import", kSolverFile, kModel});

  // The solver as stored: what the record file says, with the model's
  // components given to it.
  const json solverRecord = json::parse(fileContent(kSolverFile));
  json exported = okJson({"solver", "export", kSolver});
  json expectedSolver = solverRecord;
  // The grid texts and the local directory stay behind as files.
  expectedSolver.erase("localDir");
  for (json& surface : expectedSolver["surfaces"]) surface = {{"name", surface["name"]}};
  expectSubset(expectedSolver, exported);
  EXPECT_EQ(exported["components"], json({"water", "methanol", "ethanol"}));

  const std::string solverCopy = scratch("solver-files");
  ok({"solver", "download", kSolver, solverCopy});
  expectSameFiles(kSolverInput, solverCopy);

  // Two instances, numbered from 1; the second from changed files.
  const std::string secondRun = scratch("run-2");
  ok({"solver", "download", kSolver, secondRun});
  writeFile(secondRun + "/run.cfg", "steps = 800\n");
  EXPECT_EQ(ok({"instance", "upload", kSolver, kSolverInput}).out, "1\n");
  EXPECT_EQ(ok({"instance", "upload", kSolver, secondRun}).out, "2\n");
  // Replacing instance 1 keeps its number.
  EXPECT_EQ(ok({"instance", "upload", kSolver, kSolverInput, "--number", "1"}).out, "1\n");
  const json instances = okJson({"instance", "list", kSolver, "--json"});
  ASSERT_EQ(instances.size(), 2u) << instances.dump();
  EXPECT_EQ(instances[0]["number"], 1);
  EXPECT_EQ(instances[1]["number"], 2);

  ok({"surface", "upload", [&] {
        const std::string file = scratch("wall-1");
        writeFile(file, signedReport({"1.5", "2.5", "-0.25"}));
        return file;
      }(), kSolver, "1", "wall"});
  EXPECT_EQ(okJson({"surface", "values", kSolver, "1", "wall", "--json"}), json({1.5, 2.5, -0.25}));
  EXPECT_EQ(ok({"surface", "values", kSolver, "1", "wall"}).out, "1.5\n2.5\n-0.25\n");
  const json modes = okJson({"pca", "modes", kSolver, "wall", "--json"});
  ASSERT_EQ(modes["count"], 1);
  ASSERT_EQ(modes["modes"][0].size(), 3u) << "a mode has one value per report value";
  // The first mode is the first field normalised; its amplitude is the
  // field's length.
  const json amplitudes = okJson({"pca", "amplitudes", kSolver, "1", "wall", "--json"});
  ASSERT_EQ(amplitudes.size(), 1u);
  EXPECT_NEAR(amplitudes[0].get<double>(), std::sqrt(1.5 * 1.5 + 2.5 * 2.5 + 0.25 * 0.25), 1e-12);
  ok({"results", "add", kSolver, kSolverInput + "/run.cfg"});

  const json modelBefore = okJson({"model", "show", kModel, "--json"});
  const std::string backup = scratch("backup");
  ok({"backup", kModel, backup});
  ok({"model", "delete", kModel, "--yes"});
  EXPECT_EQ(run({"model", "show", kModel}).status, 1);
  EXPECT_EQ(ok({"catalogue", "leaves"}).out, "Separators/Flash\n");

  ok({"restore", backup, kModel});
  EXPECT_EQ(withNamedListsSorted(okJson({"model", "show", kModel, "--json"})), withNamedListsSorted(modelBefore));
  const std::string firstBack = scratch("instance-1"), secondBack = scratch("instance-2");
  ok({"instance", "download", kSolver, "1", firstBack});
  ok({"instance", "download", kSolver, "2", secondBack});
  expectSameFiles(kSolverInput, firstBack);
  EXPECT_EQ(fileContent(secondBack + "/run.cfg"), "steps = 800\n");
  EXPECT_EQ(okJson({"surface", "values", kSolver, "1", "wall", "--json"}), json({1.5, 2.5, -0.25}));
  EXPECT_EQ(okJson({"pca", "modes", kSolver, "wall", "--json"}), modes);
  EXPECT_EQ(ok({"surface", "grid", kSolver, "wall"}).out, solverRecord["surfaces"][0]["gridConnectivity"]);

  // An instance that is not stored: the solver's files come instead, and
  // the command says so.
  const ToolResult missing = run({"instance", "download", kSolver, "9", scratch("instance-9")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("instance 9 of " + kSolver + " is not stored"), std::string::npos) << missing.err;

  ok({"instance", "delete", kSolver, "2", "--yes"});
  EXPECT_EQ(run({"instance", "check", kSolver, "2"}).status, 1);
  ok({"instance", "clear", kModel, "--yes"});
  EXPECT_EQ(run({"instance", "check", kSolver, "1"}).status, 1);
  EXPECT_EQ(run({"surface", "check", kSolver, "1", "wall"}).status, 1);
}

}  // namespace
}  // namespace vtxtest
