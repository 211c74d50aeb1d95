// Uploading a list of input files, given by paths relative to a local
// directory, into a repository folder, with the sub-folders their paths name.
// Serves the solver import (into its new "FileSystem" folder) and the
// instance upload (into its new instance folder).
//
// A path such as "data\mesh\grid.msh" (slashes or backslashes) is read from
// localDirectory/data/mesh/grid.msh and stored in targetFolder/data/mesh,
// after the folders data and data/mesh were made. targetFolder must be a
// folder the caller has just made, so empty: every folder below it is made
// by this upload, without looking it up first, and a file goes straight
// into the folder found or made for it.
//
// Each name of a path must be a plain name (isSafeLocalName): the list may
// come from the repository, and an empty, "." or ".." name would read
// outside the local directory or make no sense as a folder. A path is
// checked whole before anything is made for it.
//
// Stops at the first failure; what was stored before stays. Stateless; not
// thread-safe (one client, one thread).
#ifndef VTX_MODELDB_FILETREEUPLOAD_H
#define VTX_MODELDB_FILETREEUPLOAD_H

#include <string>
#include <vector>

namespace VTX_120 {

class RepositoryClient;

// kDone; kFileSystemSubfolderNotCreated when a folder was not made, or a path
// of more than one name holds an empty one (two separators in a row, a
// leading or trailing separator) or a directory name that is not a plain
// name; kInputFileNotStored when a file was not uploaded (a missing local
// file, say) or its name is not a plain name.
int uploadFileTree(RepositoryClient& client, const std::string& targetFolder, const std::vector<std::string>& files,
                   const std::string& localDirectory);

}  // namespace VTX_120

#endif
