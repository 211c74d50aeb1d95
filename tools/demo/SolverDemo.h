// The solver part of the demo scenario: import a solver with input files in
// a sub-folder and two surfaces below the stored model, check it against
// the model, download its input files into a fresh directory and show the
// local tree. Prints each step; answers whether every step worked.
#ifndef VTX_TOOLS_DEMO_SOLVERDEMO_H
#define VTX_TOOLS_DEMO_SOLVERDEMO_H

#include <vtxdb/CVTXDatabase.h>
#include <vtxdb/VTXObjects.h>

namespace vtx {

bool RunSolverDemo(VTX_120::CVTXDatabase& database, const char* category, const char* type, const CVTXModel& model);

}  // namespace vtx

#endif
