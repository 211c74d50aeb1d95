// A new repository object of type "Folder" with a name and a parent path,
// ready for properties and create(). Every folder of the model database is
// made this way.
#ifndef VTX_MODELDB_NEWFOLDER_H
#define VTX_MODELDB_NEWFOLDER_H

#include <memory>
#include <string>

#include "modeldb/DatabaseLayout.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

inline std::unique_ptr<RepositoryObject> newFolder(OstrellBinding* proxy, const std::string& parent,
                                                   const std::string& name) {
  auto folder = std::make_unique<RepositoryObject>(proxy);
  folder->setName(name);
  folder->setParent(parent);
  folder->setTypeName(layout::kFolderType);
  return folder;
}

// Creates an empty folder; answers its path, or empty when nothing was made.
inline std::string createEmptyFolder(OstrellBinding* proxy, const std::string& parent, const std::string& name) {
  return newFolder(proxy, parent, name)->create();
}

}  // namespace VTX_120

#endif
