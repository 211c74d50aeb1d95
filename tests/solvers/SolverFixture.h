// A stored model and solver records that fit it, for the solver tests
// against the stand-in server.
//
// The model "reactor" (Reactors/CSTR) has the components H2O and CO2, four
// parameters (an option list, a real, "public-species" and "file-system")
// and two ports. A SolverSpec describes a solver record as plain data, so a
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

struct ParameterSpec {
  std::string name, type;
  Names options;
};
struct PortSpec {
  std::string name, type, direction;
};
struct SurfaceSpec {
  std::string name, nodePositions, connectivity;
};

struct SolverSpec {
  std::string name;
  std::vector<ParameterSpec> parameters;
  std::vector<PortSpec> ports;
  Names components;
  Names sorted;
  std::vector<SurfaceSpec> surfaces;
  std::string localDir;

  // The parameter named name; the test fails when there is none.
  ParameterSpec& parameter(const std::string& name) {
    for (ParameterSpec& p : parameters)
      if (p.name == name) return p;
    ADD_FAILURE() << "no parameter " << name;
    return parameters.front();
  }
  PortSpec& port(const std::string& name) {
    for (PortSpec& p : ports)
      if (p.name == name) return p;
    ADD_FAILURE() << "no port " << name;
    return ports.front();
  }
};

inline std::vector<ParameterSpec> modelParameters() {
  return {{"scheme", "CAPE_OPTION", {"a", "b"}},
          {"temperature", "CAPE_REAL", {}},
          {"public-species", "CAPE_OPTION", {"x", "y"}},
          {"file-system", "CAPE_OPTION", {"input.cfg"}}};
}
inline std::vector<PortSpec> modelPorts() { return {{"feed", "material", "in"}, {"product", "material", "out"}}; }

// Fits the model; its file list is empty, so no input file is read.
inline SolverSpec matchingSolver(const std::string& name) {
  SolverSpec spec{name, modelParameters(), modelPorts(), {"H2O", "CO2"}, {"CO2", "H2O"}, {}, ""};
  spec.parameter("file-system").options.clear();
  return spec;
}

inline ModelRecord makeRecord(const std::string& name, const std::vector<ParameterSpec>& parameters,
                              const std::vector<PortSpec>& ports) {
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

inline ModelRecord solverRecord(const SolverSpec& spec) {
  ModelRecord solver = makeRecord(spec.name, spec.parameters, spec.ports);
  solver->setDescription(("solver " + spec.name).c_str());
  solver->setCommand("run.sh --steady");
  solver->setLocalDir(spec.localDir.c_str());
  solver->setNrComponents(static_cast<int>(spec.components.size()));
  for (size_t i = 0; i < spec.components.size(); ++i)
    solver->setComponent(static_cast<int>(i), spec.components[i].c_str());
  solver->setNrSortedModelComponents(static_cast<int>(spec.sorted.size()));
  for (size_t i = 0; i < spec.sorted.size(); ++i)
    solver->setSortedModelComponent(static_cast<int>(i), spec.sorted[i].c_str());
  solver->setNodePositions("nodes of the whole grid");
  solver->setGridConnectivity("cells of the whole grid");
  for (size_t i = 0; i < spec.surfaces.size(); ++i) {
    solver->addSurface(spec.surfaces[i].name.c_str());
    solver->setNodePositions(static_cast<int>(i), spec.surfaces[i].nodePositions.c_str());
    solver->setGridConnectivity(static_cast<int>(i), spec.surfaces[i].connectivity.c_str());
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

  int import(const SolverSpec& spec) {
    ModelRecord solver = solverRecord(spec);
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
