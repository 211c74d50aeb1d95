// Printing a model record as a readable tree (components, parameters with
// their types, bounds and options, ports, solvers), and comparing two
// records field by field. Stateless.
#ifndef VTX_TOOLS_DEMO_MODELTREE_H
#define VTX_TOOLS_DEMO_MODELTREE_H

#include <cstdio>
#include <string>
#include <vector>

#include <vtxdb/VTXObjects.h>

namespace vtx {

void PrintModelTree(const CVTXModel& model, std::FILE* out);

// One line per difference between the two records; none when they agree.
// Parameters and ports are matched by name, as the database may list them
// in another order.
std::vector<std::string> CompareModels(const CVTXModel& expected, const CVTXModel& actual);

}  // namespace vtx

#endif
