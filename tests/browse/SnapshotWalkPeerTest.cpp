// Taking a snapshot against a scripted peer: which folders are read, in
// which order and how many times, for a shallow and a deep snapshot, and
// what becomes of a model that is listed but gone when it is read.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptedPeer.h"
#include "browse/SnapshotTaking.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/LogSink.h"
#include "repository/RepositoryConnection.h"

namespace {

using vtxtest::PeerRequest;
using vtxtest::ScriptedPeer;
using Names = std::vector<std::string>;

// Records each log call as one text line, prefixed "always: " for LogLevel::Always and "other: "
// for any other level, so a test can compare the exact messages takeSnapshot writes and their
// order.
class LineSink : public VTX_120::LogSink {
 public:
  bool attached() const override { return true; }
  void log(VTX_120::LogLevel level, const std::string& text) override {
    lines.push_back((level == VTX_120::LogLevel::Always ? "always: " : "other: ") + text);
  }
  // Lines are kept in call order; the walk test expects exactly two Always lines, the start
  // message and "Done".
  Names lines;
};

// One folder of the scripted tree: its names become the childNames of the reply and its raw
// property items are spliced into it.
struct StoredFolder {
  Names children;
  std::string properties;  // the <item> entries of the properties map
};

// One properties entry with a single value (itemList false), e.g. the model's m_szDescription.
std::string textProperty(const std::string& key, const std::string& value) {
  return "<item><key>" + key + "</key><item><itemType>5</itemType><itemList>false</itemList><item>" + value +
         "</item></item></item>";
}

// Same shape with itemList true and one nested item per value: {"water", "ethanol"} gives two
// <item> elements in that order.
std::string listProperty(const std::string& key, const Names& values) {
  std::string items;
  for (const std::string& v : values) items += "<item>" + v + "</item>";
  return "<item><key>" + key + "</key><item><itemType>5</itemType><itemList>true</itemList>" + items +
         "</item></item>";
}

// Answers findByPath from a fixed tree; every other path is a fault.
struct TreePeer {
  std::map<std::string, StoredFolder> folders;
  // A stored path is answered with a folder read whose name is the text after the last slash, so
  // kRoot reads as "queltdb". Anything else gets a "not found" fault, which is how the test makes
  // a folder vanish.
  std::string operator()(const PeerRequest& r) const {
    const std::string path = r.field("ns1:FindByPathRequestElement");
    auto found = folders.find(path);
    // The operation and the path must both match; a stored path asked for with another operation
    // still faults.
    if (r.operation != "findByPath" || found == folders.end()) return ScriptedPeer::soapFault("not found");
    std::string body = "<ns2:ReadModelObjectElement><name>" + path.substr(path.rfind('/') + 1) + "</name><path>" +
                       path + "</path><typeName>Folder</typeName>";
    for (const std::string& child : found->second.children) body += "<childNames>" + child + "</childNames>";
    body += "<properties>" + found->second.properties + "</properties><folder>true</folder><file>false</file>";
    return ScriptedPeer::soapOk(body + "</ns2:ReadModelObjectElement>");
  }
};

// The first folder takeSnapshot reads; every expected path is built under it.
const char kRoot[] = "/Repository/queltdb";

// One category, one type with three models listed: "m1" with two solvers,
// "gone" (listed, but no longer there), "m2" without a "Solvers" folder.
TreePeer catalogue() {
  // "gone" has no entry although T lists it, and neither do m2/Parameters, m2/Ports, m2/Solvers or
  // s2/Instances, so each of those lookups faults.
  const std::string type = std::string(kRoot) + "/C/T";
  TreePeer peer;
  peer.folders[kRoot] = {{"C"}, ""};
  peer.folders[std::string(kRoot) + "/C"] = {{"T"}, ""};
  // The listing order m1, gone, m2 is the order the walk must follow and the order the models keep
  // in the snapshot.
  peer.folders[type] = {{"m1", "gone", "m2"}, ""};
  // Only m1 has properties: its description shows up in both kinds of snapshot, its components
  // list only in a deep one.
  peer.folders[type + "/m1"] = {{"Parameters", "Ports", "Solvers"},
                                textProperty("m_szDescription", "Stirred") +
                                    listProperty("m_aszComponents", {"water", "ethanol"})};
  peer.folders[type + "/m1/Parameters"] = {{"temperature", "stages"}, ""};
  peer.folders[type + "/m1/Ports"] = {{"feed"}, ""};
  peer.folders[type + "/m1/Solvers"] = {{"s1", "s2"}, ""};
  // s1 has an Instances folder; s2 has none, so its lookup faults and s2 must end with no
  // instances.
  peer.folders[type + "/m1/Solvers/s1/Instances"] = {{"1", "2"}, ""};
  // m2 lists no children, yet the walk still asks for its subfolders by name, which is why
  // m2/Solvers (and in deep mode m2/Parameters and m2/Ports) appear among the expected paths.
  peer.folders[type + "/m2"] = {{}, ""};
  return peer;
}

// Paths come back in the order the peer recorded the requests; any request that is not findByPath
// fails the check.
Names requestedPaths(const ScriptedPeer& peer) {
  Names paths;
  for (const PeerRequest& r : peer.requests()) {
    EXPECT_EQ(r.operation, "findByPath");
    paths.push_back(r.field("ns1:FindByPathRequestElement"));
  }
  return paths;
}

struct WalkCase {
  const char* label;
  bool deep;
  Names paths;  // below the type folder, after the root, category and type
};

TEST(SnapshotWalkPeer, OneLookupPerFolderInTreeOrder) {
  // Shallow reads each model, its Solvers folder and each listed solver's Instances folder (7
  // lookups below the type); deep also reads Parameters and Ports before Solvers (11). "gone" is
  // asked for once and nothing below it.
  const WalkCase cases[] = {
      {"shallow", false, {"m1", "m1/Solvers", "m1/Solvers/s1/Instances", "m1/Solvers/s2/Instances", "gone", "m2",
                          "m2/Solvers"}},
      {"deep", true, {"m1", "m1/Parameters", "m1/Ports", "m1/Solvers", "m1/Solvers/s1/Instances",
                      "m1/Solvers/s2/Instances", "gone", "m2", "m2/Parameters", "m2/Ports", "m2/Solvers"}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh tree and peer for each case, so the requests of the shallow case do not count
    // towards the deep one.
    const TreePeer tree = catalogue();
    ScriptedPeer peer([&](const PeerRequest& r) { return tree(r); });
    VTX_120::RepositoryConnection connection(peer.url());
    VTX_120::DatabaseContext context;
    // The context holds a pointer into the connection, so the connection must outlive the
    // takeSnapshot call.
    context.client = &connection.client();
    LineSink log;
    // Whatever an earlier snapshot held is replaced.
    VTX_120::CatalogueSnapshot snapshot = {{"stale", {}}};
    VTX_120::takeSnapshot(context, log, c.deep, snapshot);

    // Root, category and type are each read exactly once before any model.
    Names expected = {kRoot, std::string(kRoot) + "/C", std::string(kRoot) + "/C/T"};
    for (const std::string& p : c.paths) expected.push_back(std::string(kRoot) + "/C/T/" + p);
    EXPECT_EQ(requestedPaths(peer), expected);
    EXPECT_EQ(log.lines, (Names{"always: Taking Model Database snapshot...", "always: Done"}));

    ASSERT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(snapshot[0].name, "C");
    ASSERT_EQ(snapshot[0].types.size(), 1u);
    const auto& models = snapshot[0].types[0].models;
    // The vanished model is left out, not read as an empty one.
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].name, "m1");
    EXPECT_EQ(models[1].name, "m2");
    EXPECT_EQ(models[0].description, "Stirred");
    // The description is read in both modes, but species, parameter and port names only in deep
    // mode; a shallow snapshot leaves them empty.
    EXPECT_EQ(models[0].speciesNames, c.deep ? (Names{"water", "ethanol"}) : Names{});
    EXPECT_EQ(models[0].parameterNames, c.deep ? (Names{"temperature", "stages"}) : Names{});
    EXPECT_EQ(models[0].portNames, c.deep ? Names{"feed"} : Names{});
    ASSERT_EQ(models[0].solvers.size(), 2u);
    EXPECT_EQ(models[0].solvers[0].name, "s1");
    EXPECT_EQ(models[0].solvers[0].instanceNames, (Names{"1", "2"}));
    EXPECT_EQ(models[0].solvers[1].name, "s2");
    // s2 is kept with an empty instance list although its Instances lookup faulted, whereas the
    // vanished model is dropped altogether.
    EXPECT_TRUE(models[0].solvers[1].instanceNames.empty());
    // m2's faulting Solvers lookup leaves it with no solvers rather than removing the model.
    EXPECT_TRUE(models[1].solvers.empty());
  }
}

// With the root missing the walk stops after its first lookup; the stale entry is still cleared
// and both log lines are still written.
TEST(SnapshotWalkPeer, MissingRootGivesAnEmptySnapshot) {
  ScriptedPeer peer([](const PeerRequest&) { return ScriptedPeer::soapFault("not found"); });
  VTX_120::RepositoryConnection connection(peer.url());
  VTX_120::DatabaseContext context;
  context.client = &connection.client();
  LineSink log;
  VTX_120::CatalogueSnapshot snapshot = {{"stale", {}}};
  VTX_120::takeSnapshot(context, log, true, snapshot);
  EXPECT_TRUE(snapshot.empty());
  EXPECT_EQ(requestedPaths(peer), Names{kRoot});
  EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
