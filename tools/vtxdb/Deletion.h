// Deleting one repository folder with everything below it, after asking
// (Confirmation), for the delete commands of every noun.
#ifndef VTX_TOOLS_VTXDB_DELETION_H
#define VTX_TOOLS_VTXDB_DELETION_H

#include <string>

#include "Command.h"

namespace vtx::cli {

// what names the folder for the question ("model A/B/C"). Status 1 when
// the facade does not report the folder deleted.
void DeleteFolder(Invocation& call, const std::string& path, const std::string& what);

}  // namespace vtx::cli

#endif
