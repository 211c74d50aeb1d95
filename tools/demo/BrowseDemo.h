// The browsing part of the demo: adds a few models to the catalogue, then
// lists the catalogue as a tree from a snapshot, unfiltered and filtered.
// Answers whether every step worked.
#ifndef VTX_TOOLS_DEMO_BROWSEDEMO_H
#define VTX_TOOLS_DEMO_BROWSEDEMO_H

#include <vtxdb/CVTXDatabase.h>

namespace vtx {
bool RunBrowseDemo(VTX_120::CVTXDatabase& database);
}

#endif
