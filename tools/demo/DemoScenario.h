// The scenario that vtx-demo runs against a started repository server.
// Answers the process exit code (0 when every step worked).
#ifndef VTX_TOOLS_DEMO_DEMOSCENARIO_H
#define VTX_TOOLS_DEMO_DEMOSCENARIO_H

#include "ServerLauncher.h"

namespace vtx {
int RunDemoScenario(const ServerLauncher& server);
}

#endif
