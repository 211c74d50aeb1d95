// The pool operations against a scripted service, for what the stand-in
// server cannot show: the order in which permissions are granted (the server
// inherits them, so any order looks the same there) and an account the
// service refuses to create.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "AdminTestSupport.h"
#include "RecordingLogger.h"
#include "ScriptedPeer.h"
#include "admin/PermissionGrant.h"
#include "repository/RepositoryConnection.h"

namespace {

using Names = std::vector<std::string>;
using vtxtest::PeerRequest;
using vtxtest::ScriptedPeer;

// Wraps content in an ns1-prefixed element, the form the peer's answers use.
std::string element(const std::string& name, const std::string& content) {
  return "<ns1:" + name + ">" + content + "</ns1:" + name + ">";
}

// A repository of folders given by their children, with an administrator
// who is always logged in, and a list of user names it refuses to create.
class PoolService {
 public:
  std::map<std::string, Names> folders;
  Names refusedUsers;

  // The mutex orders each answer against the test's reads through grantedPaths.
  std::string operator()(const PeerRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string& op = request.operation;
    if (op == "login")
      return ScriptedPeer::soapOk(element("LoginResponseElement", element("activeUri", "/") +
                                                                      element("xferAction", "0") +
                                                                      element("svcHostPort", "0")));
    if (op == "getSessionId") return ScriptedPeer::soapOk(element("GetSessionIdResponseElement", "s-1"));
    if (op == "isLoggedIn") return ScriptedPeer::soapOk(element("IsLoggedInResponseElement", "true"));
    if (op == "logout") return ScriptedPeer::soapOk(element("LogoutResponseElement", "true"));
    if (op == "addPermission") {
      // The path is recorded before any lookup, in the order the requests arrive.
      granted.push_back(request.field("path"));
      return ScriptedPeer::soapOk(element("AddPermissionResponseElement", "true"));
    }
    if (op == "createModelObject") {
      const std::string path = request.field("parent") + "/" + request.field("name");
      // Inserts an empty child list, so a later findByPath of the new path succeeds.
      folders[path];
      return ScriptedPeer::soapOk(element("CreateModelObjectResponseElement", path));
    }
    if (op == "createUser") {
      // Matches the user name only as an element's whole content, so cfduser_001 refuses neither
      // cfduser_000 nor a longer name.
      for (const std::string& refused : refusedUsers)
        if (request.body.find(">" + refused + "<") != std::string::npos) return ScriptedPeer::soapFault("refused");
      return ScriptedPeer::soapOk(element("CreateUserResponseElement", "/System/Users/new"));
    }
    if (op == "findByPath") {
      const std::string path = request.field("ns1:FindByPathRequestElement");
      auto found = folders.find(path);
      // Unknown paths get a fault, which is how the missing-folder case below fails.
      if (found == folders.end()) return ScriptedPeer::soapFault("no such object");
      // The object's name is the text after the last "/" of its path.
      std::string body = "<ns2:ReadModelObjectElement><name>" + path.substr(path.rfind('/') + 1) +
                         "</name><parent>/</parent><path>" + path + "</path><typeName>Folder</typeName>";
      for (const std::string& child : found->second) body += "<childNames>" + child + "</childNames>";
      return ScriptedPeer::soapOk(body + "<folder>true</folder><file>false</file></ns2:ReadModelObjectElement>");
    }
    // Any other operation gets a fault, so a request the test did not plan for makes the call
    // fail.
    return ScriptedPeer::soapFault("unexpected " + op);
  }

  Names grantedPaths() {
    std::lock_guard<std::mutex> lock(mutex_);
    return granted;
  }

 private:
  std::mutex mutex_;
  Names granted;
};

// The expected order is depth first: each folder is granted before its children, and the children
// follow their listed order.
TEST(PoolPeer, PermissionsAreGrantedToParentsBeforeTheirChildren) {
  PoolService service;
  service.folders = {{"/Repository", {"a", "b"}},
                     {"/Repository/a", {"c", "d"}},
                     {"/Repository/a/c", {"e"}},
                     {"/Repository/a/c/e", {}},
                     {"/Repository/a/d", {}},
                     {"/Repository/b", {}}};
  ScriptedPeer peer([&](const PeerRequest& r) { return service(r); });
  VTX_120::RepositoryConnection connection(peer.url());

  EXPECT_TRUE(VTX_120::grantPermissionRecursively(connection.session(), connection.client(), "/Repository",
                                                  VTX_120::kFullControl, "cfduser_000"));
  EXPECT_EQ(service.grantedPaths(), (Names{"/Repository", "/Repository/a", "/Repository/a/c", "/Repository/a/c/e",
                                           "/Repository/a/d", "/Repository/b"}));
  for (const PeerRequest& r : peer.requests()) {
    if (r.operation == "addPermission") {
      // Every grant carries the same permission and member as the call.
      EXPECT_EQ(r.field("permission"), "fullControl");
      EXPECT_EQ(r.field("member"), "cfduser_000");
    }
  }

  // The call returns false for a folder that does not exist, yet the grant for /missing was still
  // sent before the lookup failed.
  EXPECT_FALSE(VTX_120::grantPermissionRecursively(connection.session(), connection.client(), "/missing",
                                                   VTX_120::kFullControl, "cfduser_000"));
  EXPECT_EQ(service.grantedPaths().back(), "/missing");
}

TEST(PoolPeer, ARefusedAccountEndsTheCreationAndClosesTheConnection) {
  PoolService service;
  service.folders = {{"/Repository", {}}, {"/System/Users", {}}};
  service.refusedUsers = {"cfduser_001"};
  ScriptedPeer peer([&](const PeerRequest& r) { return service(r); });
  const std::string url = peer.url();
  // Drops the first seven characters of the URL and everything from "/vtx/" on, leaving the host
  // part that open() takes.
  const std::string host = url.substr(7, url.find("/vtx/") - 7);
  VTX_120::CVTXDatabase database;
  vtxtest::ActiveLogger logger;
  database.setLoggingObject(logger.reference());
  ASSERT_TRUE(database.open(host.c_str()));

  // One account is counted: cfduser_000 is created, cfduser_001 is refused, and cfduser_002 is
  // never asked for.
  EXPECT_EQ(database.instantiateCFDUsers(3), 1);
  // The refusal leaves the facade closed and logged out.
  EXPECT_FALSE(database.isOpen());
  EXPECT_FALSE(database.isLoggedIn());
  const auto& lines = logger.servant().lines();
  ASSERT_GE(lines.size(), 2u);
  // The line before the error reports the one account that was created.
  EXPECT_EQ(lines[lines.size() - 2].text, vtxtest::kPrefix + std::string("\nUser cfduser_000 has been created\n"));
  EXPECT_EQ(lines.back().type, QUELT::LOG_ALWAYS);
  EXPECT_EQ(lines.back().text, vtxtest::kPrefix + std::string("\nError: Failure creating user cfduser_001\n"));

  // The administrator was logged out after the refusal, and nothing was
  // asked for the third account.
  const Names ops = peer.operations();
  size_t refusal = ops.size();
  // refusal ends up as the index of the last createUser. It stays at ops.size() only if no
  // createUser was sent.
  for (size_t i = 0; i < ops.size(); ++i)
    if (ops[i] == "createUser") refusal = i;
  ASSERT_LT(refusal, ops.size());
  // Two createUser requests mean the creation stopped at the refusal.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "createUser"), 2);
  // A logout sent after the refused request shows that the administrator session was ended.
  EXPECT_NE(std::find(ops.begin() + static_cast<long>(refusal), ops.end(), "logout"), ops.end());
}

}  // namespace
