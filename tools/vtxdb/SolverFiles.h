// The input files a solver names, and a check of a local copy of them.
// A solver's input file list is the option list of its first parameter named
// "file-system" when that is an option parameter; paths are relative to the
// solver's local directory, with "/" or "\" between names.
#ifndef VTX_TOOLS_VTXDB_SOLVERFILES_H
#define VTX_TOOLS_VTXDB_SOLVERFILES_H

#include <string>
#include <vector>

#include <vtxdb/VTXObjects.h>

namespace vtx::cli {

// The list with "/" between names; empty when the record names none.
std::vector<std::string> InputFiles(const CVTXModel& solver);
// The files of the list that are not regular files below directory.
std::vector<std::string> MissingFiles(const std::vector<std::string>& files, const std::string& directory);

}  // namespace vtx::cli

#endif
