// One repository object held in memory with its typed properties.
//
// A RepositoryObject either describes a new object to be created (built
// empty, filled with setters, then create()) or wraps an object fetched from
// the repository (RepositoryClient::findObject / findObjects). Properties are
// read and written by name as text, integers (decimal text) or lists of text;
// writes store text verbatim, reads undo the repository's text encoding.
//
// Ownership: the wrapper owns its own deep copy of the object, maps and
// values included; nothing it holds lives in the proxy's SOAP context, so it
// stays valid however long it is kept. The proxy is not owned; it must outlive
// the wrapper only for create(). The caller that got a wrapper deletes it.
//
// Not thread-safe: one thread at a time, like the proxy it calls.
#ifndef VTX_REPOSITORY_REPOSITORYOBJECT_H
#define VTX_REPOSITORY_REPOSITORYOBJECT_H

#include <memory>
#include <string>
#include <vector>

#include "repository/service/OstrellBindingFwd.h"

namespace VTX_120 {

// The type name of folders; every other object is a file.
inline constexpr const char kFolderTypeName[] = "Folder";

class RepositoryObject {
 public:
  // A new, empty object: no name, parent, path or type, no children, not a
  // folder or file, with empty children, properties and dynProperties maps.
  explicit RepositoryObject(OstrellBinding* proxy);
  // Wraps a deep copy of an object as the service sent it (its maps may be
  // absent); source may be released right after.
  RepositoryObject(OstrellBinding* proxy, const ns2__SoapModelObject& source);
  ~RepositoryObject();
  RepositoryObject(const RepositoryObject&) = delete;
  RepositoryObject& operator=(const RepositoryObject&) = delete;

  std::string getName() const;
  std::string getParent() const;
  std::string getPath() const;
  std::string getTypeName() const;
  bool isFolder() const { return getTypeName() == kFolderTypeName; }
  void setName(const std::string& name);
  void setParent(const std::string& parent);
  void setPath(const std::string& path);
  void setTypeName(const std::string& typeName);

  std::vector<std::string> getChildNames() const;
  void setChildNames(const std::vector<std::string>& childNames);

  // Sends createModelObject with this object and answers the path of the
  // created object, or an empty string when nothing was created. On failure
  // the SOAP runtime's fault report goes to standard error.
  std::string create();

  // Keys of the properties map in map order.
  std::vector<std::string> getPropertyNames() const;
  // First value item decoded as a single value; empty when absent.
  std::string getStringProperty(const std::string& name) const;
  // getStringProperty read as strtol reads base 10; 0 when nothing is read.
  long getIntProperty(const std::string& name) const;
  // Every value item decoded as a list item; empty when absent.
  std::vector<std::string> getStringArrayProperty(const std::string& name) const;

  // Setters replace the value of the first entry named name, or append a
  // new entry at the end of the map.
  void setStringProperty(const std::string& name, const std::string& value);
  void setIntProperty(const std::string& name, long value);
  void setStringArrayProperty(const std::string& name, const std::vector<std::string>& values);
  // Declares name as a user-defined property (an entry of dynProperties).
  void declareUserProperty(const std::string& name);

 private:
  struct SoapObjectDeleter {
    void operator()(ns2__SoapModelObject* object) const;
  };

  std::unique_ptr<ns2__SoapModelObject, SoapObjectDeleter> object_;
  OstrellBinding* proxy_;
};

}  // namespace VTX_120

#endif
