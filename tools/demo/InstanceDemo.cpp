/*
 * Runs the instance part of the demo against an open database facade. If a probe download reports
 * the named solver missing, it first imports one built from the stored model. It then writes two
 * local run directories, uploads them as numbered instances, re-uploads one, downloads a stored
 * and an unstored instance, and deletes the other. Instance numbers live in int variables that the
 * upload and download calls rewrite in place. Only a failed model read, solver import, first or
 * second upload or first download returns 1; other failed steps are printed and 0 is still
 * returned.
 */
#include "InstanceDemo.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <vtxdb/VTXObjects.h>

#include "DemoSupport.h"
#include "TempDir.h"

namespace vtx {

namespace {

using VTX_120::result::kDone;
using VTX_120::result::kSolverMissing;

// The directory and its mesh sub-directory are made before any file is written, because an
// ofstream cannot create folders. On a second call for the same directory, mkdir fails harmlessly
// and the three files are truncated and rewritten with the new label.
void WriteRun(const std::string& directory, const std::string& label) {
  mkdir(directory.c_str(), 0700);
  mkdir((directory + "/mesh").c_str(), 0700);
  std::ofstream(directory + "/mesh/grid.msh") << "grid of " << label << "\n";
  std::ofstream(directory + "/mesh/boundary.dat") << "boundary of " << label << "\n";
  std::ofstream(directory + "/run.cfg") << "settings of " << label << "\n";
}

void CopyParameter(CVTXParameter& to, const CVTXParameter& from) {
  to.setName(from.getName());
  to.setDescription(from.getDescription());
  to.setType(from.getType());
  to.setMode(from.getMode());
  to.setDimensionality(from.getDimensionality());
  to.setDefaultValue(from.getDefaultValue());
  to.setLowerBound(from.getLowerBound());
  to.setUpperBound(from.getUpperBound());
  to.setNrOptions(from.getNrOptions());
  // The count is set first, then the loop fills options 0 to count-1 in order.
  for (int i = 0; i < from.getNrOptions(); ++i) to.setOption(i, from.getOption(i));
}

// A solver record that instantiates every parameter and port of the stored
// model, plus the "file-system" list of its input files in localDirectory.
ModelRecord SolverFor(const CVTXModel& model, const std::string& name, const std::string& localDirectory) {
  ModelRecord solver(CVTXModel::newObject());
  solver->setName(name.c_str());
  solver->setDescription("demo solver with two input files");
  solver->setCommand("solve run.cfg");
  solver->setLocalDir(localDirectory.c_str());
  // The model's components, in the solver's own order.
  solver->setNrComponents(model.getNrComponents());
  // The component list keeps the model's order and the sorted list holds it reversed: for
  // components a, b, c the solver stores a, b, c and c, b, a.
  solver->setNrSortedModelComponents(model.getNrComponents());
  for (int i = 0; i < model.getNrComponents(); ++i) {
    solver->setComponent(i, model.getComponent(i));
    solver->setSortedModelComponent(i, model.getComponent(model.getNrComponents() - 1 - i));
  }

  const int count = model.getNrParameters();
  // The array has one slot more than the model has parameters. The copies fill 0 to count-1, and
  // the extra slot at index count carries the file list.
  CVTXParameter* parameters = CVTXParameter::newArray(count + 1);
  for (int i = 0; i < count; ++i) CopyParameter(parameters[i], model.getParameters()[i]);
  CVTXParameter& files = parameters[count];
  files.setName("file-system");
  files.setType("CAPE_OPTION");
  files.setDescription("input files");
  files.setNrOptions(2);
  // These paths are relative to the local directory and match two of the three files WriteRun
  // writes there; boundary.dat is left out.
  files.setOption(0, "mesh/grid.msh");
  files.setOption(1, "run.cfg");
  solver->setParameters(count + 1, parameters);

  CVTXPort* ports = CVTXPort::newArray(model.getNrPorts());
  for (int i = 0; i < model.getNrPorts(); ++i) {
    const CVTXPort& port = model.getPorts()[i];
    ports[i].setName(port.getName());
    ports[i].setDescription(port.getDescription());
    ports[i].setType(port.getType());
    ports[i].setDirection(port.getDirection());
  }
  solver->setPorts(model.getNrPorts(), ports);
  return solver;
}

}  // namespace

int RunInstanceDemo(VTX_120::CVTXDatabase& database, const std::string& category, const std::string& type,
                    const std::string& model, const std::string& solverName) {
  TempDir scratch("vtx-instance-demo");
  const std::string modelPath = "/Repository/queltdb/" + category + "/" + type + "/" + model;
  const std::string solverPath = modelPath + "/Solvers/" + solverName;

  const std::string probe = scratch.path() + "/solver-files";
  // The download doubles as an existence test. Only kSolverMissing leads to the import; any other
  // result, a failed download included, goes straight on to the instances.
  if (database.downloadSolver(solverPath.c_str(), probe.c_str()) == kSolverMissing) {
    ModelRecord stored(database.downloadModel(category.c_str(), type.c_str(), model.c_str()));
    if (!Step(stored != nullptr, "read the model back to build a solver for it")) return 1;
    const std::string solverFiles = scratch.path() + "/solver";
    WriteRun(solverFiles, "the solver's defaults");
    ModelRecord solver = SolverFor(*stored, solverName, solverFiles);
    const int imported = database.importSolver(category.c_str(), type.c_str(), model.c_str(), solver.get());
    if (!Step(imported == kDone, "import solver \"" + solverName + "\" with input files mesh/grid.msh and run.cfg "
                                 "(result " + std::to_string(imported) + ")")) {
      return 1;
    }
  }

  const std::string runA = scratch.path() + "/run-a";
  const std::string runB = scratch.path() + "/run-b";
  WriteRun(runA, "run A");
  WriteRun(runB, "run B");
  // Both uploads ask for 5. uploadInstance takes the number by reference and writes back the
  // number it stored under, which the step text prints.
  int numberA = 5;
  int result = database.uploadInstance(modelPath.c_str(), solverName.c_str(), numberA, runA.c_str());
  if (!Step(result == kDone, "upload run A asking for number 5: stored as the first free number, " +
                                 std::to_string(numberA) + " (result " + std::to_string(result) + ")")) {
    return 1;
  }
  int numberB = 5;
  result = database.uploadInstance(modelPath.c_str(), solverName.c_str(), numberB, runB.c_str());
  // Run B must land under a number other than run A's, which shows that a taken number is not
  // handed out again.
  if (!Step(result == kDone && numberB != numberA,
            "upload run B asking for number 5: stored as " + std::to_string(numberB))) {
    return 1;
  }

  WriteRun(runA, "run A, second try");
  // asked keeps the number from before the call, since uploadInstance may overwrite numberA.
  const int asked = numberA;
  result = database.uploadInstance(modelPath.c_str(), solverName.c_str(), numberA, runA.c_str());
  Step(result == kDone && numberA == asked,
       "re-upload instance " + std::to_string(numberA) + " with changed files: the same number, the old folder replaced");
  Step(database.isInstanceUploaded(modelPath.c_str(), solverName.c_str(), numberA) &&
           database.isInstanceUploaded(modelPath.c_str(), solverName.c_str(), numberB),
       "both instances are stored");

  const std::string copy = scratch.path() + "/copy-of-" + std::to_string(numberA);
  int number = numberA;
  // A copy of numberA is passed so that the call's write-back cannot change numberA, which later
  // messages still use.
  result = database.downloadInstance(modelPath.c_str(), solverName.c_str(), number, copy.c_str());
  if (!Step(result == kDone && number == numberA,
            "download instance " + std::to_string(numberA) + " into a fresh directory:")) {
    return 1;
  }
  PrintLocalTree(copy, "      ");

  const std::string fallback = scratch.path() + "/copy-of-missing";
  // The step expects 99 to be unstored, the number rewritten to -1, and the solver's input files
  // delivered in its place.
  number = 99;
  result = database.downloadInstance(modelPath.c_str(), solverName.c_str(), number, fallback.c_str());
  Step(result == kDone && number == -1,
       "download instance 99, not stored: the number becomes -1 and the solver's input files come instead:");
  PrintLocalTree(fallback, "      ");

  // deleteInstance takes category, type and model separately, while the other instance calls take
  // the joined modelPath.
  const bool deleted = database.deleteInstance(category.c_str(), type.c_str(), model.c_str(), solverName.c_str(),
                                               numberB);
  Step(deleted && !database.isInstanceUploaded(modelPath.c_str(), solverName.c_str(), numberB),
       "delete instance " + std::to_string(numberB));
  return 0;
}

}  // namespace vtx
