// A connection of the tests' own to the stand-in server, beside the facade,
// through the client layer: it looks at what the facade stored and writes
// folders the facade would not write (damaged or foreign data).
#ifndef VTX_TESTS_FACADE_REPOSITORYSIDECLIENT_H
#define VTX_TESTS_FACADE_REPOSITORYSIDECLIENT_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AdminAccount.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryConnection.h"
#include "repository/RepositoryObject.h"
#include "repository/RepositorySession.h"

namespace vtxtest {

// One stored property as the inspector writes it.
struct StoredProperty {
  std::string name;
  std::vector<std::string> values;  // one item for texts and integers
  bool list = false;
};

class RepositorySideClient {
 public:
  explicit RepositorySideClient(const std::string& url) : connection_(url) {}

  // The server ends every session of a user at logout, the facade's
  // included; tests that share the administrator with a facade therefore
  // log the inspector in and leave it so.
  bool loginAsAdministrator() { return connection_.session().login(kAdminUser, kAdminPassword, kWorkspace, 0, 0, true); }
  bool logout() { return connection_.session().logout(); }

  std::unique_ptr<VTX_120::RepositoryObject> find(const std::string& path) {
    return std::unique_ptr<VTX_120::RepositoryObject>(client().findObject(path));
  }
  bool exists(const std::string& path) { return find(path) != nullptr; }

  // Creates a folder carrying the given properties; answers its path.
  std::string writeFolder(const std::string& parent, const std::string& name,
                          const std::vector<StoredProperty>& properties = {}) {
    auto folder = client().newFolder(parent, name);
    for (const StoredProperty& p : properties) {
      folder->declareUserProperty(p.name);
      if (p.list) {
        folder->setStringArrayProperty(p.name, p.values);
      } else {
        folder->setStringProperty(p.name, p.values.empty() ? std::string() : p.values.front());
      }
    }
    return folder->create();
  }

  std::string createUser(const std::string& name, const std::string& password) {
    std::unique_ptr<char[]> answer(client().createUser(name.c_str(), password.c_str()));
    return answer.get();
  }

  VTX_120::RepositoryClient& client() { return connection_.client(); }

 private:
  VTX_120::RepositoryConnection connection_;
};

}  // namespace vtxtest

#endif
