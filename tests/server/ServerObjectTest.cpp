// Objects: create, find, list, change, move and delete, with typed
// properties and user-property declarations.
#include <gtest/gtest.h>

#include "ServerTestFixture.h"

namespace vtxtest {
namespace {

using VTX_120::ns2__SoapModelObject;

class ObjectTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    loginAdmin();
  }
};

TEST_F(ObjectTest, FreshRepositoryHasTheBuiltInFolders) {
  // Children come back in creation order, so the built-in folders appear in this order.
  EXPECT_EQ((std::vector<std::string>{"Repository", "System"}), client().childNames("/"));
  EXPECT_EQ((std::vector<std::string>{"Users"}), client().childNames("/System"));
  EXPECT_EQ((std::vector<std::string>{kAdmin}), client().childNames("/System/Users"));
  ns2__SoapModelObject user;
  ASSERT_EQ(SOAP_OK, client().find("/System/Users/root", user));
  EXPECT_EQ("User", user.typeName);
  EXPECT_FALSE(user.folder);
  EXPECT_FALSE(user.file);
}

TEST_F(ObjectTest, CreatedObjectComesBackWithPropertiesAndDeclarationsInOrder) {
  // The list holds a duplicate key, an empty item, an empty list and item type 3. describe keeps
  // order, so the server must store every entry as given, duplicates included.
  std::vector<TestProperty> properties = {
      {"m_szName", 5, false, {"pump a+b 50%25"}},
      {"m_iNrPorts", 5, false, {"-7"}},
      {"m_aszComponents", 5, true, {"water", "", "ethanol"}},
      {"m_aszEmpty", 5, true, {}},
      {"typed", 3, false, {"1.5"}},
      {"m_szName", 5, false, {"second entry with the same key"}},
  };
  std::vector<TestProperty> declarations = {
      {"m_szName", 5, false, {"User Specified Properties"}},
      {"m_iNrPorts", 5, false, {"User Specified Properties"}},
  };
  std::string path;
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "model", &path, properties, declarations))
      << client().fault();
  EXPECT_EQ("/Repository/model", path);

  ns2__SoapModelObject object;
  ASSERT_EQ(SOAP_OK, client().find("/Repository/model", object));
  EXPECT_EQ("model", object.name);
  EXPECT_EQ("/Repository", object.parent);
  EXPECT_EQ("/Repository/model", object.path);
  EXPECT_EQ("Folder", object.typeName);
  EXPECT_TRUE(object.folder);
  EXPECT_FALSE(object.file);
  EXPECT_TRUE(object.childNames.empty());
  // Both sides are flattened to key|type|list|items strings, so the order of entries and of items
  // matters.
  EXPECT_EQ(describe(properties), describe(object.properties));
  EXPECT_EQ(describe(declarations), describe(object.dynProperties));
}

TEST_F(ObjectTest, ObjectWithoutPropertiesAnswersEmptyMaps) {
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "bare"));
  ns2__SoapModelObject object;
  ASSERT_EQ(SOAP_OK, client().find("/Repository/bare", object));
  // Maps for an object without properties are present but empty, not null.
  ASSERT_NE(nullptr, object.properties);
  ASSERT_NE(nullptr, object.dynProperties);
  EXPECT_TRUE(object.properties->item.empty());
  EXPECT_TRUE(object.dynProperties->item.empty());
}

TEST_F(ObjectTest, TextRoundTripsByteForByte) {
  // Markup characters, a UTF-8 sequence and spacing must come back unchanged.
  std::vector<TestProperty> properties = {{"text", 5, false, {"<a href=\"x\">&amp;</a> \xc3\xa9\xe2\x88\x91  two  spaces"}}};
  // The object's name holds a non-ASCII UTF-8 sequence too, and the find must use the same bytes.
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "f\xc3\xa9te", nullptr, properties));
  ns2__SoapModelObject object;
  ASSERT_EQ(SOAP_OK, client().find("/Repository/f\xc3\xa9te", object)) << client().fault();
  EXPECT_EQ(describe(properties), describe(object.properties));
}

TEST_F(ObjectTest, ChildrenAreListedInCreationOrder) {
  // The names are not in sorted order, so the listing must follow creation order.
  for (const char* name : {"zeta", "alpha", "Mid", "beta"})
    ASSERT_EQ(SOAP_OK, client().createObject("/Repository", name)) << name;
  EXPECT_EQ((std::vector<std::string>{"zeta", "alpha", "Mid", "beta"}),
            client().childNames("/Repository"));

  VTX_120::ns2__SoapModelObjectArray children;
  // Releases the previous call's data before using the proxy directly.
  client().proxy().destroy();
  ASSERT_EQ(SOAP_OK, client().proxy().findChildrenOfPath("/Repository", children));
  std::vector<std::string> paths;
  for (const auto& child : children.item) paths.push_back(child.path);
  EXPECT_EQ((std::vector<std::string>{"/Repository/zeta", "/Repository/alpha", "/Repository/Mid",
                                      "/Repository/beta"}),
            paths);
}

TEST_F(ObjectTest, CreationIsRefusedForBadNamesDuplicatesAndMissingParents) {
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "taken"));
  ASSERT_EQ(SOAP_OK, client().upload("/Repository", "file.bin", "x"));
  struct Case {
    const char* label;
    std::string parent;
    std::string name;
    std::string typeName;
  };
  // "type File" and "type User" show that createObject must refuse those types.
  const Case cases[] = {
      {"empty name", "/Repository", "", "Folder"},
      {"dot", "/Repository", ".", "Folder"},
      {"dot dot", "/Repository", "..", "Folder"},
      {"slash in name", "/Repository", "a/b", "Folder"},
      {"duplicate", "/Repository", "taken", "Folder"},
      {"missing parent", "/Repository/nowhere", "x", "Folder"},
      {"parent not a path", "Repository", "x", "Folder"},
      {"parent is a file", "/Repository/file.bin", "x", "Folder"},
      {"parent is a user", "/System/Users/root", "x", "Folder"},
      {"into the users folder", "/System/Users", "x", "Folder"},
      {"type File", "/Repository", "x", "File"},
      {"type User", "/Repository", "x", "User"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = "unchanged";
    EXPECT_NE(SOAP_OK, client().createObject(c.parent, c.name, &path, {}, {}, c.typeName));
    // Each refusal must carry a fault string, not just a status.
    EXPECT_FALSE(client().fault().empty());
  }
  // The refused cases created nothing. "file.bin" follows "taken" because it was made second.
  EXPECT_EQ((std::vector<std::string>{"taken", "file.bin"}), client().childNames("/Repository"));
}

TEST_F(ObjectTest, FindByPathOfMissingOrMalformedPathIsAFault) {
  // A missing object, an empty path, a relative path, a trailing slash, an empty segment and a
  // ".." segment each fault.
  for (const char* path : {"/Repository/missing", "", "Repository", "/Repository/", "//", "/a/../Repository"}) {
    SCOPED_TRACE(path);
    ns2__SoapModelObject object;
    EXPECT_NE(SOAP_OK, client().find(path, object));
  }
}

TEST_F(ObjectTest, DeleteRemovesTheWholeSubtreeAndAnswersFalseForMissingPaths) {
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "a"));
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository/a", "b"));
  ASSERT_EQ(SOAP_OK, client().upload("/Repository/a/b", "data", "bytes"));
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "keep"));

  bool answer = false;
  ASSERT_EQ(SOAP_OK, client().remove("/Repository/a", answer));
  EXPECT_TRUE(answer);
  EXPECT_FALSE(client().exists("/Repository/a"));
  EXPECT_FALSE(client().exists("/Repository/a/b/data"));
  EXPECT_EQ((std::vector<std::string>{"keep"}), client().childNames("/Repository"));

  // Removing a path that no longer exists is not a fault; it answers SOAP_OK with false.
  ASSERT_EQ(SOAP_OK, client().remove("/Repository/a", answer));
  EXPECT_FALSE(answer);
  // A malformed path also answers false here, whereas find faults on malformed paths.
  ASSERT_EQ(SOAP_OK, client().remove("no path", answer));
  EXPECT_FALSE(answer);

  // A name freed by deletion can be used again, and starts empty.
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "a"));
  EXPECT_TRUE(client().childNames("/Repository/a").empty());
}

TEST_F(ObjectTest, BuiltInObjectsCannotBeDeleted) {
  for (const char* path : {"/", "/Repository", "/System", "/System/Users", "/System/Users/root"}) {
    SCOPED_TRACE(path);
    // answer starts true, so the check rests on the fault status, not on answer.
    bool answer = true;
    EXPECT_NE(SOAP_OK, client().remove(path, answer));
    EXPECT_TRUE(client().exists(path));
  }
}

TEST_F(ObjectTest, UpdateReplacesPropertiesOnly) {
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "obj", nullptr, {{"old", 5, false, {"1"}}},
                                           {{"old", 5, false, {"User Specified Properties"}}}));
  // Builds the request by hand so that dynProperties stays absent, which the helper's update does
  // not allow to be controlled.
  client().proxy().destroy();
  ns2__SoapModelObject change;
  // soap_default resets every member, leaving dynProperties null.
  change.soap_default(client().proxy().soap);
  change.path = "/Repository/obj";
  change.name = "ignored";
  change.typeName = "Folder";
  // Allocated in the proxy's soap context, so the next destroy frees it.
  change.properties = VTX_120::soap_new_ns2__SoapVariantMap(client().proxy().soap);
  VTX_120::ns2__SoapVariantMapItem item;
  item.soap_default(client().proxy().soap);
  item.key = "new";
  item.item = VTX_120::soap_new_ns2__SoapVariant(client().proxy().soap);
  item.item->itemType = 5;
  item.item->item = {"2"};
  change.properties->item.push_back(item);
  ns2__SoapModelObject answer;
  ASSERT_EQ(SOAP_OK, client().proxy().updateModelObject(&change, answer)) << client().fault();
  // "0" is itemList false. The name "ignored" in the change must not rename the object.
  EXPECT_EQ((std::vector<std::string>{"new|5|0|2"}), describe(answer.properties));

  ns2__SoapModelObject stored;
  ASSERT_EQ(SOAP_OK, client().find("/Repository/obj", stored));
  EXPECT_EQ("obj", stored.name);
  EXPECT_EQ((std::vector<std::string>{"new|5|0|2"}), describe(stored.properties));
  // dynProperties was absent from the change, so it stays.
  EXPECT_EQ((std::vector<std::string>{"old|5|0|User Specified Properties"}),
            describe(stored.dynProperties));
}

TEST_F(ObjectTest, MoveCarriesTheSubtreeAndRefusesImpossibleDestinations) {
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "src"));
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository/src", "inner"));
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "dst"));
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository/dst", "first"));

  // Sends the move request directly. The destination is the full new path, including the new name.
  auto move = [&](const std::string& from, const std::string& to, std::string& answer) {
    client().proxy().destroy();
    VTX_120::_ns1__MoveRequestElement request;
    request.soap_default(client().proxy().soap);
    request.source = from;
    request.destination = to;
    return client().proxy().move(&request, answer);
  };
  std::string answer;
  ASSERT_EQ(SOAP_OK, move("/Repository/src", "/Repository/dst/renamed", answer)) << client().fault();
  EXPECT_EQ("/Repository/dst/renamed", answer);
  // "renamed" is listed after "first", so a moved object goes to the end of its new parent's
  // children.
  EXPECT_EQ((std::vector<std::string>{"first", "renamed"}), client().childNames("/Repository/dst"));
  EXPECT_TRUE(client().exists("/Repository/dst/renamed/inner"));
  EXPECT_FALSE(client().exists("/Repository/src"));

  struct Case {
    const char* label;
    std::string from, to;
  };
  // "below itself" would put dst inside its own subtree.
  const Case refused[] = {
      {"below itself", "/Repository/dst", "/Repository/dst/renamed/dst"},
      {"onto an existing name", "/Repository/dst/renamed", "/Repository/dst/first"},
      {"missing source", "/Repository/none", "/Repository/x"},
      {"missing destination parent", "/Repository/dst", "/Repository/none/x"},
      {"built-in folder", "/Repository", "/System/Repository"},
      {"user object", "/System/Users/root", "/Repository/root"},
      {"into the users folder", "/Repository/dst", "/System/Users/dst"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.label);
    EXPECT_NE(SOAP_OK, move(c.from, c.to, answer));
  }
  // None of the refused moves changed the tree.
  EXPECT_EQ((std::vector<std::string>{"dst"}), client().childNames("/Repository"));
}

// Each parent gets its own "Solvers" child, so patterns can be checked both at one level and
// across levels.
TEST_F(ObjectTest, QueryMatchesWildcardsWithinOneName) {
  for (const char* name : {"alpha", "beta", "alphabet"}) {
    ASSERT_EQ(SOAP_OK, client().createObject("/Repository", name));
    ASSERT_EQ(SOAP_OK, client().createObject(std::string("/Repository/") + name, "Solvers"));
  }
  // "<fault>" stands in for a failed call, so faults and results compare in one expected list.
  auto query = [&](const std::string& pattern) {
    client().proxy().destroy();
    VTX_120::ns2__SoapModelObjectArray found;
    if (client().proxy().findByQuery(pattern, found) != SOAP_OK) return std::vector<std::string>{"<fault>"};
    std::vector<std::string> paths;
    for (const auto& o : found.item) paths.push_back(o.path);
    return paths;
  };
  struct Case {
    std::string pattern;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"/Repository/alpha*", {"/Repository/alpha", "/Repository/alphabet"}},
      {"/Repository/*a", {"/Repository/alpha", "/Repository/beta"}},
      {"/Repository/*/Solvers",
       {"/Repository/alpha/Solvers", "/Repository/beta/Solvers", "/Repository/alphabet/Solvers"}},
      {"/Repository/beta", {"/Repository/beta"}},
      {"/Repository/gamma*", {}},
      {"/*/*/Solvers",
       {"/Repository/alpha/Solvers", "/Repository/beta/Solvers", "/Repository/alphabet/Solvers"}},
      {"Repository/*", {"<fault>"}},
      {"/Repository//x", {"<fault>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(c.expected, query(c.pattern));
  }
}

}  // namespace
}  // namespace vtxtest
