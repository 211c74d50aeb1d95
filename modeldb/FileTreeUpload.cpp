#include "modeldb/FileTreeUpload.h"

#include <algorithm>
#include <set>

#include <vtxdb/VTXResultCodes.h>

#include "modeldb/DatabaseLayout.h"
#include "modeldb/LocalNames.h"
#include "repository/RepositoryClient.h"

namespace VTX_120 {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The relative path's names in order; the last one is the file's.
std::vector<std::string> namesOf(const std::string& relativePath) {
  std::vector<std::string> names(1);
  for (char c : relativePath) {
    if (isSeparator(c)) {
      names.emplace_back();
    } else {
      names.back() += c;
    }
  }
  return names;
}

// kDone when every name of the path may be used; which code otherwise. A
// path without a separator is a plain file name, and an empty one names no
// file.
int checkNames(const std::vector<std::string>& names) {
  if (names.size() > 1 && std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); })) {
    return result::kFileSystemSubfolderNotCreated;
  }
  if (!std::all_of(names.begin(), names.end() - 1, isSafeLocalName)) return result::kFileSystemSubfolderNotCreated;
  if (!isSafeLocalName(names.back())) return result::kInputFileNotStored;
  return result::kDone;
}

// madeFolders: folders below targetFolder made by this upload, so that files
// sharing a folder make it once.
int uploadOne(RepositoryClient& client, const std::string& targetFolder, const std::string& relativePath,
              const std::string& localDirectory, std::set<std::string>& madeFolders) {
  const std::vector<std::string> names = namesOf(relativePath);
  const int checked = checkNames(names);
  if (checked != result::kDone) return checked;

  std::string folder = targetFolder;
  std::string localPath = localDirectory;
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    const std::string path = layout::child(folder, names[i]);
    if (madeFolders.count(path) == 0) {
      // The parent is targetFolder or was made one step before.
      if (client.createFolderWithoutLookup(folder, names[i]).empty()) return result::kFileSystemSubfolderNotCreated;
      madeFolders.insert(path);
    }
    folder = path;
    localPath = layout::child(localPath, names[i]);
  }
  if (client.uploadLocalFileInto(folder, layout::child(localPath, names.back())).empty()) {
    return result::kInputFileNotStored;
  }
  return result::kDone;
}

}  // namespace

int uploadFileTree(RepositoryClient& client, const std::string& targetFolder, const std::vector<std::string>& files,
                   const std::string& localDirectory) {
  std::set<std::string> madeFolders;
  for (const std::string& file : files) {
    const int code = uploadOne(client, targetFolder, file, localDirectory, madeFolders);
    if (code != result::kDone) return code;
  }
  return result::kDone;
}

}  // namespace VTX_120
