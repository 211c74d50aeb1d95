// A model or solver record as readable text for `show`: its texts, the
// components, parameters with type, default, bounds and options, ports,
// surfaces, and each solver indented below. Stateless.
#ifndef VTX_TOOLS_VTXDB_RECORDTEXT_H
#define VTX_TOOLS_VTXDB_RECORDTEXT_H

#include <ostream>

#include <vtxdb/VTXObjects.h>

namespace vtx::cli {

// kind: "model" or "solver", the word of the first line.
void PrintRecord(const CVTXModel& record, const char* kind, std::ostream& out, int indent = 0);

}  // namespace vtx::cli

#endif
