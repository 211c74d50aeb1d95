/*
 * Runs the solver part of the demo. It writes three input files into a scratch directory and
 * builds a solver record from the given model that points at them. It then takes the database
 * through an import, a refused repeat import, a refused import with one port direction flipped, a
 * read-back compatibility check and a download of the solver's files. Each outcome goes through
 * Step and is folded into one flag with &=, so a failure does not stop the later steps.
 */
#include "SolverDemo.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "TempDir.h"

namespace vtx {

namespace {

// One path uses a backslash and the others a forward slash; all three name files that WriteInputs
// creates in the root or under mesh.
const char* const kInputFiles[] = {"run.cfg", "mesh\\grid.msh", "mesh/boundary.dat"};

void WriteInputs(const std::string& root) {
  ::mkdir((root + "/mesh").c_str(), 0777);
  std::ofstream(root + "/run.cfg") << "steps = 400\nrelaxation = 0.7\n";
  std::ofstream(root + "/mesh/grid.msh") << "4 nodes, 1 cell\n";
  std::ofstream(root + "/mesh/boundary.dat") << "wall 1 2\noutlet 3 4\n";
}

// A solver that instantiates every parameter and port of the model, plus the
// file list; it names no components, so the check gives it the model's.
ModelRecord SolverFor(const CVTXModel& model, const char* name, const std::string& localDir) {
  ModelRecord solver(CVTXModel::newObject());
  solver->setName(name);
  solver->setDescription("finite-volume solver of the drum");
  solver->setCommand("flashcfd --case run.cfg");
  solver->setLocalDir(localDir.c_str());
  // Only the sorted list is filled, in reverse of the model's order; the component list is left
  // unset, which the component check after the import relies on.
  solver->setNrSortedModelComponents(model.getNrComponents());
  for (int i = 0; i < model.getNrComponents(); ++i) {
    solver->setSortedModelComponent(i, model.getComponent(model.getNrComponents() - 1 - i));
  }

  const int count = model.getNrParameters();
  CVTXParameter* parameters = CVTXParameter::newArray(count + 1);
  // Parameters and ports are copied by assignment; the extra last slot holds the three-entry file
  // list.
  for (int i = 0; i < count; ++i) parameters[i] = model.getParameters()[i];
  CVTXParameter& files = parameters[count];
  files.setName("file-system");
  files.setType("CAPE_OPTION");
  files.setDescription("input files of the solver");
  files.setNrOptions(3);
  for (int i = 0; i < 3; ++i) files.setOption(i, kInputFiles[i]);
  solver->setParameters(count + 1, parameters);

  CVTXPort* ports = CVTXPort::newArray(model.getNrPorts());
  for (int i = 0; i < model.getNrPorts(); ++i) ports[i] = model.getPorts()[i];
  solver->setPorts(model.getNrPorts(), ports);

  const char* const surfaces[] = {"wall", "outlet"};
  for (int i = 0; i < 2; ++i) {
    solver->addSurface(surfaces[i]);
    // Index i refers to the i-th surface added: 0 for wall, 1 for outlet.
    solver->setNodePositions(i, (std::string("node positions of ") + surfaces[i]).c_str());
    solver->setGridConnectivity(i, (std::string("connectivity of ") + surfaces[i]).c_str());
  }
  return solver;
}

}  // namespace

bool RunSolverDemo(VTX_120::CVTXDatabase& database, const char* category, const char* type, const CVTXModel& model) {
  const std::string modelName = model.getName();
  TempDir inputs("vtx-demo-inputs");
  WriteInputs(inputs.path());

  ModelRecord solver = SolverFor(model, "flash-cfd", inputs.path());
  const int imported = database.importSolver(category, type, modelName.c_str(), solver.get());
  bool ok = Step(imported == VTX_120::result::kDone,
                 "import solver \"flash-cfd\" with input files run.cfg, mesh\\grid.msh, mesh/boundary.dat and "
                 "surfaces wall, outlet (result " + std::to_string(imported) + ")");
  std::string components;
  for (int i = 0; i < solver->getNrComponents(); ++i) components += std::string(i ? ", " : "") + solver->getComponent(i);
  // The count is read after the import from the same record that was passed in, so it shows what
  // the import put into that record.
  ok &= Step(solver->getNrComponents() == model.getNrComponents(),
             "the solver named no components and received the model's: " + components);

  const int again = database.importSolver(category, type, modelName.c_str(), solver.get());
  ok &= Step(again == VTX_120::result::kSolverExists,
             "a second import is refused (result " + std::to_string(again) + ", solver exists already)");

  ModelRecord mismatched = SolverFor(model, "flash-cfd-2", inputs.path());
  // Only the first port's direction changes, to "out"; everything else matches the first solver.
  mismatched->getPorts()[0].setDirection("out");
  const int refused = database.importSolver(category, type, modelName.c_str(), mismatched.get());
  ok &= Step(refused == VTX_120::result::kPortsDoNotMatch,
             "a solver whose port \"feed\" points the other way is refused (result " + std::to_string(refused) +
                 ", ports do not match)");

  ModelRecord stored(database.downloadModel(category, type, modelName.c_str()));
  ok &= Step(stored != nullptr && stored->getNrSolvers() == 1 &&
                 database.checkModelCompatibility(category, type, modelName.c_str(), stored.get()),
             "the model read back now lists the solver and checks as compatible");

  TempDir target("vtx-demo-download");
  const std::string local = target.file("flash-cfd-inputs");
  const std::string solverPath =
      std::string("/Repository/queltdb/") + category + "/" + type + "/" + modelName + "/Solvers/flash-cfd";
  const int downloaded = database.downloadSolver(solverPath.c_str(), local.c_str());
  ok &= Step(downloaded == VTX_120::result::kDone,
             "download the solver's input files into a fresh directory (result " + std::to_string(downloaded) + ")");
  std::printf("      %s/\n", local.c_str());
  PrintLocalTree(local, "          ");
  return ok;
}

}  // namespace vtx
