// downloadSolver through the facade: the input files of an imported solver
// come back as a local tree of the same shape, and the codes for a path
// without a solver or a solver without input files.
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "SolverFixture.h"

namespace {

using namespace vtxtest;
namespace result = VTX_120::result;

using SolverDownload = SolverTest;

TEST_F(SolverDownload, InputFilesComeBackAsALocalTree) {
  InputFiles inputs({{"data/a.dat", std::string("a\0a\n", 4)}, {"b.dat", "b"}});
  SolverData data = matchingSolver("cfd");
  data.parameter("file-system").options = {"data/a.dat", "b.dat"};
  data.localDir = inputs.path();
  ASSERT_EQ(import(data), result::kDone);

  TempDir target("vtx-solver-download");
  const std::string local = target.file("cfd-inputs");
  ASSERT_FALSE(fileExists(local));
  EXPECT_EQ(database_->downloadSolver(solverPath("cfd").c_str(), local.c_str()), result::kDone);
  EXPECT_EQ(fileContent(local + "/data/a.dat"), std::string("a\0a\n", 4));
  EXPECT_EQ(fileContent(local + "/b.dat"), "b");
  struct stat info;
  ASSERT_EQ(stat((local + "/data").c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(SolverDownload, WithoutASolverOrItsInputFilesNothingIsMadeLocally) {
  // A solver folder written by someone else, without "FileSystem".
  ASSERT_FALSE(inspector_->writeFolder(kModelPath + "/Solvers", "bare").empty());
  struct Case {
    const char* label;
    std::string solverPath;
    int expected;
  };
  const Case cases[] = {
      {"no solver at the path", solverPath("absent"), result::kSolverMissing},
      {"a path outside the database", "/Repository/elsewhere", result::kSolverMissing},
      {"a solver without input files", solverPath("bare"), result::kDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir target("vtx-solver-download");
    const std::string local = target.file("inputs");
    EXPECT_EQ(database_->downloadSolver(c.solverPath.c_str(), local.c_str()), c.expected);
    EXPECT_FALSE(fileExists(local));
  }
}

}  // namespace
