// A database with one model and a solver stored under it the way the solver
// import leaves it: a "file-system" parameter listing the input files
// "data/a.dat" and "b.dat", and those files in "FileSystem". A local
// directory holds the files of one run, ready to upload.
#ifndef VTX_TESTS_INSTANCES_INSTANCEFIXTURE_H
#define VTX_TESTS_INSTANCES_INSTANCEFIXTURE_H

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "FacadeServiceTest.h"
#include "LocalFiles.h"
#include "RepositorySideClient.h"
#include "TempDir.h"

namespace vtxtest {

inline constexpr char kModelPath[] = "/Repository/queltdb/Reactors/Tubular/pfr";
inline constexpr char kSolver[] = "fluent";

class InstanceTest : public FacadeServiceTest {
 protected:
  using Names = std::vector<std::string>;

  void SetUp() override {
    FacadeServiceTest::SetUp();
    database_ = databaseFacade();
    inspector_ = std::make_unique<RepositorySideClient>(server_->url());
    ASSERT_EQ(database_->addCategory("Reactors"), VTX_120::result::kDone);
    ASSERT_EQ(database_->addType("Tubular", "Reactors"), VTX_120::result::kDone);
    const std::string model = inspector_->writeFolder("/Repository/queltdb/Reactors/Tubular", "pfr");
    ASSERT_EQ(model, kModelPath);
    ASSERT_FALSE(inspector_->writeFolder(model, "Solvers").empty());
    writeSolver(kSolver, {{"m_szType", {"CAPE_OPTION"}}, {"m_aszOptions", {"data/a.dat", "b.dat"}, true}});
    const std::string fileSystem = solverPath() + "/FileSystem";
    ASSERT_FALSE(client().uploadFileData(fileSystem + "/data/a.dat", "stored a", 0).empty());
    ASSERT_FALSE(client().uploadFileData(fileSystem + "/b.dat", "stored b", 0).empty());
    writeRun("run 1");
  }

  // A solver folder with a "file-system" parameter carrying the given
  // properties; none at all when fileSystem is empty.
  void writeSolver(const std::string& name, const std::vector<StoredProperty>& fileSystem) {
    const std::string solver = inspector_->writeFolder(std::string(kModelPath) + "/Solvers", name);
    ASSERT_FALSE(solver.empty());
    const std::string parameters = inspector_->writeFolder(solver, "Parameters");
    ASSERT_FALSE(parameters.empty());
    if (!fileSystem.empty()) ASSERT_FALSE(inspector_->writeFolder(parameters, "file-system", fileSystem).empty());
  }

  // The local files of one run, each holding its name after the label.
  void writeRun(const std::string& label) {
    mkdir(run_.file("data").c_str(), 0700);
    writeFile(run_.file("data/a.dat"), label + " a");
    writeFile(run_.file("b.dat"), label + " b");
  }

  int upload(int& number, const std::string& solver = kSolver) {
    return database_->uploadInstance(kModelPath, solver.c_str(), number, run_.path().c_str());
  }

  static std::string solverPath(const std::string& solver = kSolver) {
    return std::string(kModelPath) + "/Solvers/" + solver;
  }
  static std::string instancesPath(const std::string& solver = kSolver) { return solverPath(solver) + "/Instances"; }

  // The child names of a folder; empty when it is missing.
  Names childrenOf(const std::string& path) {
    auto folder = inspector_->find(path);
    return folder ? folder->getChildNames() : Names{};
  }
  // The instance folders whose names begin with the number as "%09d-".
  Names foldersOfNumber(int number, const std::string& solver = kSolver) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%09d-", number);
    Names found;
    for (const std::string& name : childrenOf(instancesPath(solver))) {
      if (name.rfind(prefix, 0) == 0) found.push_back(name);
    }
    return found;
  }
  std::string storedContent(const std::string& path) {
    char* buffer = nullptr;
    long size = 0;
    if (client().downloadFileToMemory(path, buffer, size).empty()) return "<missing>";
    std::unique_ptr<char[]> owned(buffer);
    return std::string(buffer, size);
  }

  VTX_120::RepositoryClient& client() { return inspector_->client(); }

  std::unique_ptr<VTX_120::CVTXDatabase> database_;
  std::unique_ptr<RepositorySideClient> inspector_;
  TempDir run_{"vtx-run"};
};

}  // namespace vtxtest

#endif
