#include "admin/FolderBackup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include <vtxdb/VTXResultCodes.h>

#include "admin/BackupFormat.h"
#include "modeldb/LocalNames.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Only an absent or empty directory can receive a backup: an empty one is
// removed and made again, anything else makes the creation fail. A name the
// file system refuses as it stands gets the suffix, and that directory is
// taken as it comes out. Answers false, with errno set, when the directory
// cannot be made.
bool prepareDirectory(std::string& directory) {
  ::rmdir(directory.c_str());
  if (::mkdir(directory.c_str(), 0777) == 0) return true;
  if (errno != EINVAL) return false;
  directory += backup::kDirectorySuffix;
  ::rmdir(directory.c_str());
  ::mkdir(directory.c_str(), 0777);
  return true;
}

// A short write or a failed close counts as a file that could not be made:
// a truncated properties file would only show at the restore.
bool writeWholeFile(const std::string& path, const std::string& bytes) {
  std::FILE* raw = std::fopen(path.c_str(), "wb");
  if (raw == nullptr) return false;
  File file(raw);
  if (std::fwrite(bytes.data(), 1, bytes.size(), raw) != bytes.size()) return false;
  return std::fclose(file.release()) == 0;
}

// folder: the object at repositoryPath when the caller has just looked it up
// (a child found by its parent), so that each folder is asked for once.
int backupTree(RepositoryClient& client, LogSink& log, const std::string& repositoryPath,
               const std::string& localPath, std::unique_ptr<RepositoryObject> folder) {
  log.log(LogLevel::Quelt, "Start downloading " + repositoryPath + ".\n");
  std::string directory = localPath;
  if (!prepareDirectory(directory)) {
    log.log(LogLevel::Always,
            "Error creating local folder:\n " + directory + ".\n" + "Please try to remove the folder manualy.\n");
    return result::kLocalDirectoryNotCreated;
  }
  log.log(LogLevel::Quelt, "Destination folder:\n " + directory + ".\n");

  if (!folder) folder.reset(client.findObject(repositoryPath));
  if (!folder) {
    log.log(LogLevel::Always, "Error accessing " + repositoryPath);
    return result::kRepositoryFolderNotFound;
  }

  const std::string propertiesPath = directory + "/" + backup::kPropertiesFileName;
  if (!writeWholeFile(propertiesPath, backup::propertiesFileBytes(*folder, backup::pathDepth(repositoryPath)))) {
    log.log(LogLevel::Always, "Error creating " + propertiesPath + ".\n");
    return result::kLocalDirectoryNotCreated;
  }

  const std::vector<std::string> children = folder->getChildNames();
  folder.reset();
  for (const std::string& name : children) {
    const std::string childPath = repositoryPath + "/" + name;
    const std::string childLocal = directory + "/" + name;
    std::unique_ptr<RepositoryObject> child(client.findObject(childPath));
    if (!child) {
      log.log(LogLevel::Always, "Error accessing " + childPath + ".\n");
      return result::kRepositoryFolderNotFound;
    }
    const bool isFolder = child->isFolder();
    int code = result::kDone;
    if (!isSafeLocalName(name)) {
      code = result::kFileNotDownloaded;
    } else if (isFolder) {
      code = backupTree(client, log, childPath, childLocal, std::move(child));
    } else if (client.downloadFileToDisk(childPath, childLocal).empty()) {
      code = result::kFileNotDownloaded;
    }
    if (code != result::kDone) {
      log.log(LogLevel::Always, std::string(isFolder ? "Error downloading folder " : "Error downloading file ") +
                                    childPath + " to " + childLocal + ".\n");
      return code;
    }
  }

  log.log(LogLevel::Quelt, "Succesful download of " + repositoryPath + ".\n");
  return result::kDone;
}

}  // namespace

int backupFolder(RepositoryClient& client, LogSink& log, const std::string& repositoryPath,
                 const std::string& localPath) {
  return backupTree(client, log, repositoryPath, localPath, nullptr);
}

}  // namespace VTX_120
