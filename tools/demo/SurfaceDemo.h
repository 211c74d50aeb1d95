// The surfaces step of the demo: signed surface reports of a series of runs
// feed the PCA modes of one surface; the step prints how the modes grow,
// their weights (the singular values) and each run's modal amplitudes, and
// draws the weights and the first modes as an SVG file beside the demo
// program. Answers true when every check of the step held.
#ifndef VTX_TOOLS_DEMO_SURFACEDEMO_H
#define VTX_TOOLS_DEMO_SURFACEDEMO_H

#include <string>

#include <vtxdb/CVTXDatabase.h>

namespace vtx {

bool RunSurfaceDemo(VTX_120::CVTXDatabase& database, const std::string& modelPath);

}

#endif
