// The last step of vtx-demo: the same story told through the vtxdb tool, run
// as a child process against the demo's server (a model from JSON, a
// solver with its input files, an instance up and down, a backup, the
// deletion, the restore), printing each command line before its output.
// The facade of the demo must be logged out: vtxdb logs in as the same user.
#ifndef VTX_TOOLS_DEMO_CLIDEMO_H
#define VTX_TOOLS_DEMO_CLIDEMO_H

#include "ServerLauncher.h"

namespace vtx {

// True when every command ended as expected.
bool RunCliDemo(const ServerLauncher& server);

}  // namespace vtx

#endif
