// Copying repository content to the local file system: one file, or a whole
// folder tree mirrored into a local directory (each repository folder
// becomes a local directory of the same name, each file a local file of the
// same name, children in the service's order).
//
// Child names come from the service and become local names only when
// isSafeLocalName allows it: a child named "", "." or "..", or holding "/" or
// "\", is a failed download, so that nothing is ever written outside the
// local directory given. The same holds for a local directory that cannot be
// made (which also bounds how deep a hostile service can lead the copy).
//
// downloadFolder stops at the first failure; what was written before stays.
// Only the failing level logs, at LogLevel::Always: "Error downloading " or
// "Error accessing " followed by the repository path. Stateless; not
// thread-safe.
#ifndef VTX_MODELDB_FOLDERDOWNLOAD_H
#define VTX_MODELDB_FOLDERDOWNLOAD_H

#include <string>

#include "modeldb/LogSink.h"

namespace VTX_120 {

class RepositoryClient;

// kDone, or kFileNotDownloaded when the file was not read or not written.
// Logs nothing.
int downloadFile(RepositoryClient& client, const std::string& repositoryPath, const std::string& localPath);

// Makes localDirectory (one level; one that exists already is fine) and
// copies the folder's tree into it. kDone (also for an empty folder);
// kRepositoryFolderNotFound when the folder, or a child listed in it, is not
// found ("Error accessing "); kFileNotDownloaded when a file was not copied,
// a child's name is not a safe local name, or a local directory could not be
// made ("Error downloading ").
int downloadFolder(RepositoryClient& client, LogSink& log, const std::string& repositoryPath,
                   const std::string& localDirectory);

}  // namespace VTX_120

#endif
