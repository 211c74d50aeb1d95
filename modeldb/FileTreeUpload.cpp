#include "modeldb/FileTreeUpload.h"

#include <memory>
#include <set>

#include <vtxdb/VTXResultCodes.h>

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

// knownFolders: folders below targetFolder found or made by this upload, so
// that files sharing a folder look it up once.
int uploadOne(RepositoryClient& client, const std::string& targetFolder, const std::string& relativePath,
              const std::string& localDirectory, std::set<std::string>& knownFolders) {
  const std::vector<std::string> names = namesOf(relativePath);
  std::string folder = targetFolder;
  std::string localPath = localDirectory;
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    const std::string& name = names[i];
    if (!isSafeLocalName(name)) return result::kFileSystemSubfolderNotCreated;
    const std::string path = folder + "/" + name;
    if (knownFolders.count(path) == 0) {
      if (!std::unique_ptr<RepositoryObject>(client.findObject(path)) &&
          client.createFolderWithoutLookup(folder, name).empty()) {
        return result::kFileSystemSubfolderNotCreated;
      }
      knownFolders.insert(path);
    }
    folder = path;
    localPath += "/" + name;
  }
  if (!isSafeLocalName(names.back())) return result::kInputFileNotStored;
  localPath += "/" + names.back();
  if (client.uploadLocalFile(folder, localPath).empty()) return result::kInputFileNotStored;
  return result::kDone;
}

}  // namespace

int uploadFileTree(RepositoryClient& client, const std::string& targetFolder, const std::vector<std::string>& files,
                   const std::string& localDirectory) {
  std::set<std::string> knownFolders;
  for (const std::string& file : files) {
    const int code = uploadOne(client, targetFolder, file, localDirectory, knownFolders);
    if (code != result::kDone) return code;
  }
  return result::kDone;
}

}  // namespace VTX_120
