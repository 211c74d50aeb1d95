/*
 * Mirrors a repository folder tree onto local disk by depth-first recursion. downloadFolder makes
 * the local directory, lists the folder's children, and for each one either recurses with the
 * child's repository and local paths or hands it to downloadFile. Every child name must pass
 * isSafeLocalName before it is joined to a local path. The first failing child ends the whole
 * walk, and its code is passed up unchanged through every level.
 */
#include "modeldb/FolderDownload.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <memory>

#include <vtxdb/VTXResultCodes.h>

#include "modeldb/DatabaseLayout.h"
#include "modeldb/LocalNames.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

namespace {

// The mkdir result is ignored; the isLocalDirectory test after the lookup decides, so a directory
// that already exists counts as made.
void makeLocalDirectory(const std::string& path) { ::mkdir(path.c_str(), 0777); }

bool isLocalDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Logs the prefix followed by the path and hands back code, so a failure can be reported and
// returned in one statement.
int failed(LogSink& log, const char* what, const std::string& repositoryPath, int code) {
  log.log(LogLevel::Always, what + repositoryPath);
  return code;
}

}  // namespace

int downloadFile(RepositoryClient& client, const std::string& repositoryPath, const std::string& localPath) {
  // An empty path from the client means nothing was written.
  return client.downloadFileToDisk(repositoryPath, localPath).empty() ? result::kFileNotDownloaded : result::kDone;
}

int downloadFolder(RepositoryClient& client, LogSink& log, const std::string& repositoryPath,
                   const std::string& localDirectory) {
  makeLocalDirectory(localDirectory);
  const std::unique_ptr<RepositoryObject> folder(client.findObject(repositoryPath));
  if (!folder) return failed(log, "Error accessing ", repositoryPath, result::kRepositoryFolderNotFound);
  // Without the directory its children would land elsewhere, or nowhere.
  if (!isLocalDirectory(localDirectory)) {
    return failed(log, "Error downloading ", repositoryPath, result::kFileNotDownloaded);
  }

  for (const std::string& name : folder->getChildNames()) {
    const std::string childPath = layout::child(repositoryPath, name);
    if (!isSafeLocalName(name)) return failed(log, "Error downloading ", childPath, result::kFileNotDownloaded);
    const std::string localPath = layout::child(localDirectory, name);
    const std::unique_ptr<RepositoryObject> child(client.findObject(childPath));
    if (!child) return failed(log, "Error accessing ", childPath, result::kRepositoryFolderNotFound);
    if (child->isFolder()) {
      // A nested failure has already been logged at its own level, so it is returned without a
      // second line.
      const int code = downloadFolder(client, log, childPath, localPath);
      if (code != result::kDone) return code;
    } else {
      const int code = downloadFile(client, childPath, localPath);
      if (code != result::kDone) return failed(log, "Error downloading ", childPath, code);
    }
  }
  return result::kDone;
}

}  // namespace VTX_120
