// A stored solver as a record (exportSolver), and the solver folder's path,
// for the solver, instance, surface and PCA commands.
#ifndef VTX_TOOLS_VTXDB_STOREDSOLVER_H
#define VTX_TOOLS_VTXDB_STOREDSOLVER_H

#include <string>

#include <vtxdb/CVTXDatabase.h>

#include "CatalogueAddress.h"
#include "RecordJson.h"

namespace vtx::cli {

// address: CATEGORY/TYPE/MODEL/SOLVER. Status 1 when the solver is not stored.
ModelRecord StoredSolver(VTX_120::CVTXDatabase& database, const CatalogueAddress& address);
std::string SolverPath(const CatalogueAddress& address);

}  // namespace vtx::cli

#endif
