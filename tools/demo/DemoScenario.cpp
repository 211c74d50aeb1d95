// The scenario a host would run through the exported facade: find the
// service from MODELDATABASE_HOME, attach a logger that prints its lines,
// create the database, log in, store a model record, read it back, print it
// as a tree, compare it with what was stored, check its compatibility, log
// out.
#include "DemoScenario.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <vtxdb/CVTXDatabase.h>
#include <vtxdb/VTXObjects.h>

#include "BrowseDemo.h"
#include "BackupDemo.h"
#include "CliDemo.h"
#include "DemoLogger.h"
#include "DemoSupport.h"
#include "InstanceDemo.h"
#include "ModelTree.h"
#include "SolverDemo.h"
#include "SurfaceDemo.h"

namespace vtx {

namespace {

// Every model in this scenario is stored under Separators/Flash, and the later demo parts get
// these same names.
constexpr char kCategory[] = "Separators";
constexpr char kType[] = "Flash";

// Fills one input parameter. Only CAPE_REAL gets a dimensionality string; other types get an empty
// one. Options are set only when given, so a parameter without options has a count of 0.
void SetParameter(CVTXParameter& p, const char* name, const char* type, const char* description,
                  const char* defaultValue, const char* lower, const char* upper,
                  const std::vector<const char*>& options = {}) {
  p.setName(name);
  p.setType(type);
  p.setDescription(description);
  p.setMode("input");
  p.setDimensionality(std::string(type) == "CAPE_REAL" ? "0,0,0,1,0,0,0,0" : "");
  p.setDefaultValue(defaultValue);
  p.setLowerBound(lower);
  p.setUpperBound(upper);
  p.setNrOptions(static_cast<int>(options.size()));
  for (size_t i = 0; i < options.size(); ++i) p.setOption(static_cast<int>(i), options[i]);
}

ModelRecord SampleModel() {
  ModelRecord model(CVTXModel::newObject());
  model->setName("flash-drum");
  model->setDescription("Adiabatic two-phase flash drum");
  const char* const components[] = {"water", "methanol", "ethanol"};
  model->setNrComponents(3);
  for (int i = 0; i < 3; ++i) model->setComponent(i, components[i]);

  // The count passed to setParameters must match the 3 elements created and filled here.
  CVTXParameter* parameters = CVTXParameter::newArray(3);
  SetParameter(parameters[0], "temperature", "CAPE_REAL", "drum temperature in K", "350", "250", "900");
  SetParameter(parameters[1], "stages", "CAPE_INT", "equilibrium stages", "1", "1", "40");
  SetParameter(parameters[2], "scheme", "CAPE_OPTION", "flash algorithm", "inside-out", "", "",
               {"inside-out", "rachford-rice", "gibbs"});
  model->setParameters(3, parameters);

  CVTXPort* ports = CVTXPort::newArray(2);
  ports[0].setName("feed");
  ports[0].setDescription("liquid feed");
  ports[0].setType("material");
  ports[0].setDirection("in");
  ports[1].setName("vapour");
  ports[1].setDescription("top product");
  ports[1].setType("material");
  ports[1].setDirection("out");
  model->setPorts(2, ports);
  return model;
}

}  // namespace

int RunDemoScenario(const ServerLauncher& server) {
  // The facade finds the service the way a host configures it.
  setenv("MODELDATABASE_HOME", server.url().c_str(), 1);
  std::printf("MODELDATABASE_HOME=%s\n\n", server.url().c_str());

  DemoLogger logger;
  VTX_120::CVTXDatabase database;
  // Attached first because later steps print through the logger and deletion refuses without one.
  // A failure here is reported but does not stop the run.
  Step(database.setLoggingObject(logger.reference()) == VTX_120::result::kDone, "attach the logger");
  if (!Step(database.open(nullptr), "open the database from MODELDATABASE_HOME")) return 1;

  // Success needs both this result code and a logged-in facade; either one missing ends the
  // scenario with 1.
  const int created = database.createQueltDb();
  if (!Step(created == VTX_120::result::kDatabaseCreatedOrLoginFailed && database.isLoggedIn(),
            "create the database as administrator (result " + std::to_string(created) + ")")) {
    return 1;
  }
  // createQueltDb leaves the administrator logged in; the host logs in anew.
  Step(database.logout(), "log the administrator out");
  if (!Step(database.login("root", "tern509", "Default", 0), "log in as \"root\" in workspace \"Default\"")) {
    return 1;
  }

  ModelRecord model = SampleModel();
  const int uploaded = database.uploadModel(kCategory, kType, model.get());
  if (!Step(uploaded == VTX_120::result::kDone, std::string("upload model \"flash-drum\" into ") + kCategory + "/" + kType + " (result " +
                               std::to_string(uploaded) + ")")) {
    return 1;
  }
  Step(database.checkCategory(kCategory) && database.checkType(kType, kCategory),
       "category and type were created on the way");
  // Uploading the same record again must answer kModelExists. Any other answer is reported but
  // does not stop the run.
  const int again = database.uploadModel(kCategory, kType, model.get());
  Step(again == VTX_120::result::kModelExists, "a second upload is refused (result " + std::to_string(again) + ", model exists already)");

  ModelRecord downloaded(database.downloadModel(kCategory, kType, "flash-drum"));
  if (!Step(downloaded != nullptr, "download the model again")) return 1;
  PrintModelTree(*downloaded, stdout);

  // Compares model, the record built locally, with downloaded, the one read back. An empty list
  // means the stored copy lost none of the compared fields.
  const std::vector<std::string> differences = CompareModels(*model, *downloaded);
  for (const std::string& difference : differences) std::printf("      %s\n", difference.c_str());
  const bool same = Step(differences.empty(), "the downloaded record matches the uploaded one "
                                              "(name, description, components, parameters, ports)");

  // Compatibility asks whether everything the record names is stored. The
  // parameters and ports are; but a record that names no solver never counts
  // as compatible, and the sample model has none yet.
  const bool compatible = database.checkModelCompatibility(kCategory, kType, "flash-drum", downloaded.get());
  // The step expects the record to be not compatible, so an answer of compatible would make it
  // fail.
  Step(!compatible, std::string("check the downloaded record's compatibility: ") +
                        (compatible ? "compatible" : "not compatible (the record names no solver)"));
  // Only the downloaded copy is renamed. The stored model keeps its feed port, so this check
  // probes a port name the database does not hold.
  downloaded->getPorts()[0].setName("bottoms");
  Step(!database.checkModelCompatibility(kCategory, kType, "flash-drum", downloaded.get()),
       "a record naming a port that is not stored (\"bottoms\") is not compatible either");

  // The solver result is kept for the exit code, while the instance, surface, browse and backup
  // parts end the run at their first failure. Backup comes last among them because it deletes and
  // restores flash-drum.
  const bool solvers = RunSolverDemo(database, kCategory, kType, *model);
  if (RunInstanceDemo(database, kCategory, kType, "flash-drum", "flash-cfd") != 0) return 1;
  if (!RunSurfaceDemo(database, "/Repository/queltdb/Separators/Flash/flash-drum")) return 1;
  if (!RunBrowseDemo(database)) return 1;
  if (!RunBackupDemo(database, kCategory, kType, "flash-drum")) return 1;

  Step(database.logout(), "log out");
  if (!RunCliDemo(server)) return 1;
  // The facade stays open through the command-line part and is closed only afterwards.
  database.close();
  // The exit code is 0 only when the downloaded record matched and the solver part worked. Other
  // reported Step failures, such as the compatibility checks, do not change it.
  return same && solvers ? 0 : 1;
}

}  // namespace vtx
