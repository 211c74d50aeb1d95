/*
 * Rebuilds a repository folder tree from a local backup. restoreTree checks the directory's
 * properties file against the depth of the target path and deletes an existing object at the top
 * target. It then creates the folder with the saved properties and passes the directory's other
 * entries to restoreEntries. restoreEntries uploads the files and recurses into subdirectories
 * through restoreTree. The first failing entry stops the walk and its code is returned, leaving
 * what was created until then in place.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

#include <vtxdb/VTXResultCodes.h>

#include "admin/BackupFormat.h"
#include "admin/FolderBackup.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

namespace {

namespace fs = std::filesystem;

struct LocalEntry {
  std::string name;
  bool directory;
};

// The directory's entries but the properties file, sorted by name, so that
// children are recreated in the same order on every machine.
std::vector<LocalEntry> localEntries(const std::string& directory) {
  std::vector<LocalEntry> entries;
  std::error_code error;
  // An error opening or stepping the directory ends the listing without a report, so an unreadable
  // directory is restored as a folder with no children.
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name == backup::kPropertiesFileName) continue;
    std::error_code kindError;
    // When the kind cannot be read, is_directory answers false, so the entry is uploaded as a
    // file.
    entries.push_back({name, it->is_directory(kindError)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const LocalEntry& a, const LocalEntry& b) { return a.name < b.name; });
  return entries;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching the end of the file sets eof, not bad, so only a real read error counts as failure.
  return !in.bad();
}

int restoreTree(RepositoryClient& client, LogSink& log, const std::string& repositoryPath,
                const std::string& localPath, bool targetMayExist);

int restoreEntries(RepositoryClient& client, LogSink& log, const std::string& folderPath,
                   const std::string& localPath) {
  for (const LocalEntry& entry : localEntries(localPath)) {
    const std::string entryLocal = localPath + "/" + entry.name;
    if (entry.directory) {
      // Below a folder made just now nothing can stand yet.
      const int code = restoreTree(client, log, folderPath + "/" + entry.name, entryLocal, false);
      if (code != result::kDone) {
        log.log(LogLevel::Always, "Error uploading Folder:\n" + entryLocal + "\n");
        return code;
      }
      continue;
    }
    log.log(LogLevel::Quelt, "Uploading File:\n" + entryLocal + "\n");
    bool uploaded = false;
    try {
      // folderPath was made just now (restoreTree), so it need not be looked up.
      uploaded = !client.uploadLocalFileInto(folderPath, entryLocal).empty();
    } catch (...) {
      log.log(LogLevel::Always, "Unknown exception while uploading File:\n" + entryLocal + "\n");
      return result::kRestoreFailed;
    }
    if (!uploaded) {
      log.log(LogLevel::Always, "Error uploading File:\n" + entryLocal + "\n");
      return result::kRestoreFailed;
    }
  }
  return result::kDone;
}

int restoreTree(RepositoryClient& client, LogSink& log, const std::string& repositoryPath,
                const std::string& localPath, bool targetMayExist) {
  log.log(LogLevel::Quelt, "Start Restoring " + repositoryPath + ".");
  // Child paths are built from local names, which may carry the suffix added for a refused
  // directory name; removing it gives the folder back its repository name.
  const std::string target = backup::withoutDirectorySuffix(repositoryPath);
  const size_t split = target.find_last_of("/\\");
  // A target with neither "/" nor "\\" has no parent to create the folder in.
  if (split == std::string::npos) return result::kRestoreFailed;

  // Everything that can be checked locally is checked before the target is
  // deleted: a directory that is no backup of a folder at this depth leaves
  // the repository as it was.
  const std::string propertiesPath = localPath + "/" + backup::kPropertiesFileName;
  std::string bytes;
  if (!readWholeFile(propertiesPath, bytes)) {
    log.log(LogLevel::Always, "Invalid folder format: missing file:\n" + propertiesPath);
    return result::kRestoreFailed;
  }
  const std::vector<std::string> strings = backup::splitStrings(bytes);
  // The depth is that of the unsuffixed target. For example, "/Root/A/B" needs depth 3 in the
  // file, so a backup taken at another level is refused.
  if (!backup::hasValidHeader(strings, backup::pathDepth(target))) {
    log.log(LogLevel::Always, "Invalid folder format. File:\n" + propertiesPath);
    return result::kRestoreFailed;
  }

  if (targetMayExist) {
    // Only the top call passes targetMayExist, so only the top target is deleted; the temporary
    // unique_ptr frees the looked-up object.
    if (std::unique_ptr<RepositoryObject> existing{client.findObject(target)}) client.deleteObject(target);
  }

  // The split gives the parent and the name: "/Root/A/B" becomes "/Root/A" and "B". The properties
  // are applied before create so that the new folder is made with them.
  std::unique_ptr<RepositoryObject> folder = client.newFolder(target.substr(0, split), target.substr(split + 1));
  backup::applyPropertyGroups(strings, *folder);
  const std::string created = folder->create();
  // An empty answer from create fails this folder without a log line.
  if (created.empty()) return result::kRestoreFailed;

  const int code = restoreEntries(client, log, target, localPath);
  if (code != result::kDone) return code;
  log.log(LogLevel::Quelt, "Successful restoring of " + repositoryPath + ".");
  return result::kDone;
}

}  // namespace

int restoreFolder(RepositoryClient& client, LogSink& log, const std::string& repositoryPath,
                  const std::string& localPath) {
  return restoreTree(client, log, repositoryPath, localPath, true);
}

}  // namespace VTX_120
