// Backing up a repository folder, with everything below it, into a local
// directory, and restoring such a copy into the repository.
//
// Folders become directories, files become files of the same names, and each
// directory holds the folder's saved properties (admin/BackupFormat.h). Both
// operations recurse one folder per call, stop at the first failure and keep
// what was written until then. Progress goes to the log at LogLevel::Quelt,
// failures at LogLevel::Always; codes are those of <vtxdb/VTXResultCodes.h>.
//
// Names that come from the service become local names only when
// isSafeLocalName allows them. A restore reads and checks the backup
// properties file before it deletes what stands at the target path, so that a
// wrong or damaged directory destroys nothing.
//
// Stateless; not thread-safe (the client is not).
#ifndef VTX_ADMIN_FOLDERBACKUP_H
#define VTX_ADMIN_FOLDERBACKUP_H

#include <string>

#include "modeldb/LogSink.h"

namespace VTX_120 {

class RepositoryClient;

// kDone; kRepositoryFolderNotFound when the folder or a child is missing;
// kLocalDirectoryNotCreated when the directory or the properties file cannot
// be made; kFileNotDownloaded when a file cannot be copied (or its name
// cannot be a local name); a child folder's own failure code.
int backupFolder(RepositoryClient& client, LogSink& log, const std::string& repositoryPath,
                 const std::string& localPath);

// kDone; kRestoreFailed for every failure of this folder; a child folder's
// own failure code. What stood at the target path is replaced.
int restoreFolder(RepositoryClient& client, LogSink& log, const std::string& repositoryPath,
                  const std::string& localPath);

}  // namespace VTX_120

#endif
