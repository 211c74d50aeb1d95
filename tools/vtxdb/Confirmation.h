// Asking before a destructive command: --yes answers for the user; else the
// question goes to standard error and the answer comes from standard input
// when both are terminals. Without a terminal and without --yes the command
// is refused as a bad command line; an answer other than yes ends it with
// status 1.
#ifndef VTX_TOOLS_VTXDB_CONFIRMATION_H
#define VTX_TOOLS_VTXDB_CONFIRMATION_H

#include <string>

namespace vtx::cli {

// action reads as the rest of "refusing to ..." and "... ?", for example
// "delete /Repository/queltdb/A and everything below it".
void Confirm(const std::string& action, bool yes);

}  // namespace vtx::cli

#endif
