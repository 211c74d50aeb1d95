// The instance step of vtx-demo: numbered runs of a solver stored below the
// demo's model, uploaded from local directories, re-uploaded, and downloaded
// back into a fresh directory whose tree is printed. The facade must be open
// and logged in; answers 0 when every step worked.
#ifndef VTX_TOOLS_DEMO_INSTANCEDEMO_H
#define VTX_TOOLS_DEMO_INSTANCEDEMO_H

#include <string>

#include <vtxdb/CVTXDatabase.h>

namespace vtx {

// Stores the solver first (its input files "mesh/grid.msh" and "run.cfg")
// when the model has no solver of that name yet.
int RunInstanceDemo(VTX_120::CVTXDatabase& database, const std::string& category, const std::string& type,
                    const std::string& model, const std::string& solverName);

}  // namespace vtx

#endif
