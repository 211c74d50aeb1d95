// Arrays of doubles on standard output: one value a line with enough digits
// to read back the same double, or a JSON array.
#ifndef VTX_TOOLS_VTXDB_VALUEOUTPUT_H
#define VTX_TOOLS_VTXDB_VALUEOUTPUT_H

#include <vector>

#include "RecordJson.h"

namespace vtx::cli {

void PrintValues(const double* values, int count, bool json);
Json ValuesJson(const double* values, int count);
// A line of values separated by blanks.
void PrintValueLine(const double* values, int count);

}  // namespace vtx::cli

#endif
