// A stored model and solver records that fit it, for the solver tests
// against the stand-in server.
//
// The model "reactor" (Reactors/CSTR) has the components H2O and CO2, four
// parameters (an option list, a real, "public-species" and "file-system")
// and two ports. A SolverData describes a solver record as plain data, so a
// test states only what it changes; matchingSolver() is one that fits.
#ifndef VTX_TESTS_SOLVERS_SOLVERFIXTURE_H
#define VTX_TESTS_SOLVERS_SOLVERFIXTURE_H

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "FacadeServiceTest.h"
#include "LocalFiles.h"
#include "RepositorySideClient.h"
#include "SampleModel.h"
#include "TempDir.h"

namespace vtxtest {

inline constexpr char kCategory[] = "Reactors";
inline constexpr char kType[] = "CSTR";
inline constexpr char kModel[] = "reactor";
inline const std::string kModelPath = "/Repository/queltdb/Reactors/CSTR/reactor";

using Names = std::vector<std::string>;

struct ParameterData {
  std::string name, type;
  Names options;
};
struct PortData {
  std::string name, type, direction;
};
struct SurfaceData {
  std::string name, nodePositions, connectivity;
};

struct SolverData {
  std::string name;
  std::vector<ParameterData> parameters;
  std::vector<PortData> ports;
  Names components;
  Names sorted;
  std::vector<SurfaceData> surfaces;
  std::string localDir;

  // The parameter named name; the test fails when there is none.
  ParameterData& parameter(const std::string& name) {
    for (ParameterData& p : parameters)
      if (p.name == name) return p;
    ADD_FAILURE() << "no parameter " << name;
    return parameters.front();
  }
  PortData& port(const std::string& name) {
    for (PortData& p : ports)
      if (p.name == name) return p;
    ADD_FAILURE() << "no port " << name;
    return ports.front();
  }
};

inline std::vector<ParameterData> modelParameters() {
  return {{"scheme", "CAPE_OPTION", {"a", "b"}},
          {"temperature", "CAPE_REAL", {}},
          {"public-species", "CAPE_OPTION", {"x", "y"}},
          {"file-system", "CAPE_OPTION", {"input.cfg"}}};
}
inline std::vector<PortData> modelPorts() { return {{"feed", "material", "in"}, {"product", "material", "out"}}; }

// Fits the model; its file list is empty, so no input file is read.
inline SolverData matchingSolver(const std::string& name) {
  SolverData data{name, modelParameters(), modelPorts(), {"H2O", "CO2"}, {"CO2", "H2O"}, {}, ""};
  data.parameter("file-system").options.clear();
  return data;
}

inline ModelRecord makeRecord(const std::string& name, const std::vector<ParameterData>& parameters,
                              const std::vector<PortData>& ports) {
  ModelRecord record(CVTXModel::newObject());
  record->setName(name.c_str());
  CVTXParameter* ps = parameters.empty() ? nullptr : CVTXParameter::newArray(static_cast<int>(parameters.size()));
  for (size_t i = 0; i < parameters.size(); ++i) {
    CVTXParameter& p = ps[i];
    p.setName(parameters[i].name.c_str());
    p.setType(parameters[i].type.c_str());
    p.setDescription(("about " + parameters[i].name).c_str());
    p.setMode("input");
    p.setDimensionality("0,0,0,1");
    p.setDefaultValue("7");
    p.setLowerBound("0");
    p.setUpperBound("100");
    p.setRestrictedToList("true");
    p.setNrOptions(static_cast<int>(parameters[i].options.size()));
    for (size_t k = 0; k < parameters[i].options.size(); ++k)
      p.setOption(static_cast<int>(k), parameters[i].options[k].c_str());
  }
  record->setParameters(static_cast<int>(parameters.size()), ps);
  CVTXPort* qs = ports.empty() ? nullptr : CVTXPort::newArray(static_cast<int>(ports.size()));
  for (size_t i = 0; i < ports.size(); ++i) {
    qs[i].setName(ports[i].name.c_str());
    qs[i].setDescription(("port " + ports[i].name).c_str());
    qs[i].setType(ports[i].type.c_str());
    qs[i].setDirection(ports[i].direction.c_str());
  }
  record->setPorts(static_cast<int>(ports.size()), qs);
  return record;
}

inline ModelRecord reactorModel() {
  ModelRecord model = makeRecord(kModel, modelParameters(), modelPorts());
  model->setDescription("stirred tank");
  model->setNrComponents(2);
  model->setComponent(0, "H2O");
  model->setComponent(1, "CO2");
  return model;
}

inline ModelRecord solverRecord(const SolverData& data) {
  ModelRecord solver = makeRecord(data.name, data.parameters, data.ports);
  solver->setDescription(("solver " + data.name).c_str());
  solver->setCommand("run.sh --steady");
  solver->setLocalDir(data.localDir.c_str());
  solver->setNrComponents(static_cast<int>(data.components.size()));
  for (size_t i = 0; i < data.components.size(); ++i)
    solver->setComponent(static_cast<int>(i), data.components[i].c_str());
  solver->setNrSortedModelComponents(static_cast<int>(data.sorted.size()));
  for (size_t i = 0; i < data.sorted.size(); ++i)
    solver->setSortedModelComponent(static_cast<int>(i), data.sorted[i].c_str());
  solver->setNodePositions("nodes of the whole grid");
  solver->setGridConnectivity("cells of the whole grid");
  for (size_t i = 0; i < data.surfaces.size(); ++i) {
    solver->addSurface(data.surfaces[i].name.c_str());
    solver->setNodePositions(static_cast<int>(i), data.surfaces[i].nodePositions.c_str());
    solver->setGridConnectivity(static_cast<int>(i), data.surfaces[i].connectivity.c_str());
  }
  return solver;
}

inline std::string solverPath(const std::string& name) { return kModelPath + "/Solvers/" + name; }

// A database with the model stored, logged in as administrator, and a
// repository inspector beside it.
class SolverTest : public FacadeServiceTest {
 protected:
  void SetUp() override {
    FacadeServiceTest::SetUp();
    database_ = databaseFacade();
    ASSERT_EQ(database_->uploadModel(kCategory, kType, reactorModel().get()), VTX_120::result::kDone);
    inspector_ = std::make_unique<RepositorySideClient>(server_->url());
  }

  int import(const SolverData& data) {
    ModelRecord solver = solverRecord(data);
    return database_->importSolver(kCategory, kType, kModel, solver.get());
  }

  // Children of the stored object at path; the test fails when it is missing.
  Names children(const std::string& path) {
    auto found = inspector_->find(path);
    EXPECT_NE(found, nullptr) << path;
    return found ? found->getChildNames() : Names();
  }

  // The stored file's content; empty when it cannot be read.
  std::string storedText(const std::string& path) {
    char* buffer = nullptr;
    long size = 0;
    if (inspector_->client().downloadFileToMemory(path, buffer, size).empty()) return std::string();
    std::unique_ptr<char[]> owned(buffer);
    return std::string(buffer, static_cast<size_t>(size));
  }

  std::unique_ptr<VTX_120::CVTXDatabase> database_;
  std::unique_ptr<RepositorySideClient> inspector_;
};

// A local directory of input files, written from (relative path, content)
// pairs; the directories on the way are made.
class InputFiles {
 public:
  explicit InputFiles(std::initializer_list<std::pair<std::string, std::string>> files) : dir_("vtx-solver-inputs") {
    for (const auto& [relative, content] : files) {
      std::string path = dir_.path();
      for (size_t at = 0, next; (next = relative.find('/', at)) != std::string::npos; at = next + 1) {
        path += "/" + relative.substr(at, next - at);
        ::mkdir(path.c_str(), 0777);
      }
      writeFile(dir_.file(relative), content);
    }
  }
  std::string path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

}  // namespace vtxtest

#endif
