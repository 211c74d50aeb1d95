#include "modeldb/FileTreeUpload.h"

#include <memory>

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

int uploadOne(RepositoryClient& client, const std::string& targetFolder, const std::string& relativePath,
              const std::string& localDirectory) {
  const std::vector<std::string> names = namesOf(relativePath);
  std::string folder = targetFolder;
  std::string localPath = localDirectory;
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    const std::string& name = names[i];
    if (!isSafeLocalName(name)) return result::kFileSystemSubfolderNotCreated;
    const std::string path = folder + "/" + name;
    if (!std::unique_ptr<RepositoryObject>(client.findObject(path)) &&
        client.createFolderWithoutLookup(folder, name).empty()) {
      return result::kFileSystemSubfolderNotCreated;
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
  for (const std::string& file : files) {
    const int code = uploadOne(client, targetFolder, file, localDirectory);
    if (code != result::kDone) return code;
  }
  return result::kDone;
}

}  // namespace VTX_120
