// Copies of the facade's name lists, taken right after a download...Names
// call (the next call refills the facade's list).
#ifndef VTX_TOOLS_VTXDB_NAMELISTS_H
#define VTX_TOOLS_VTXDB_NAMELISTS_H

#include <string>
#include <vector>

#include <vtxdb/CVTXDatabase.h>

namespace vtx::cli {

using Names = std::vector<std::string>;

Names CategoryNames(VTX_120::CVTXDatabase& database);
Names TypeNames(VTX_120::CVTXDatabase& database, const std::string& category);
Names ModelNames(VTX_120::CVTXDatabase& database, const std::string& category, const std::string& type);
Names SolverNames(VTX_120::CVTXDatabase& database, const std::string& category, const std::string& type,
                  const std::string& model);
Names InstanceNames(VTX_120::CVTXDatabase& database, const std::string& category, const std::string& type,
                    const std::string& model, const std::string& solver);
// Model leaves, or solver leaves when solvers is true.
Names LeafNames(VTX_120::CVTXDatabase& database, bool solvers);

// The instance number at the start of an instance folder's name
// ("000000007-1700000000" gives 7); -1 when it does not start with digits.
int InstanceNumber(const std::string& folderName);

}  // namespace vtx::cli

#endif
