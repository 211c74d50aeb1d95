// Folder downloads and the order of the solver checks against a scripted
// peer that plays a repository: answers a well-behaved server never gives
// (child names that are not plain names, files that fail to download,
// children that vanish), and the exact requests sent.
#include <sys/stat.h>

#include <dirent.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/VTXObjects.h>
#include <vtxdb/VTXResultCodes.h>

#include "LocalFiles.h"
#include "ScriptedPeer.h"
#include "TempDir.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/FolderDownload.h"
#include "modeldb/LogSink.h"
#include "modeldb/SolverCompatibility.h"
#include "repository/RepositoryConnection.h"

namespace {

using vtxtest::PeerRequest;
using vtxtest::ScriptedPeer;
using vtxtest::TempDir;
using Names = std::vector<std::string>;
namespace result = VTX_120::result;

// Keeps every line in order and fails the test if any line is logged at a level other than Always.
class RecordingSink : public VTX_120::LogSink {
 public:
  bool attached() const override { return true; }
  void log(VTX_120::LogLevel level, const std::string& text) override {
    EXPECT_EQ(level, VTX_120::LogLevel::Always);
    lines.push_back(text);
  }
  Names lines;
};

// A repository tree by path: folders list children; files have content,
// unless their download is made to fail.
struct Node {
  Names children;  // for folders
  bool folder = true;
  std::string content;
  // Makes the scripted downloadFiles answer a fault even though the node exists.
  bool downloadFails = false;
};

// Acts as the peer's handler. findByPath returns the node's object description, or a fault for an
// unknown path. downloadFiles returns a DIME answer carrying the content, or a fault for unknown
// paths, folders and failing files. Any other operation is a fault.
class ScriptedTree {
 public:
  std::map<std::string, Node> nodes;

  std::string operator()(const PeerRequest& r) const {
    if (r.operation == "findByPath") {
      const auto found = nodes.find(r.field("ns1:FindByPathRequestElement"));
      if (found == nodes.end()) return ScriptedPeer::soapFault("not found");
      return ScriptedPeer::soapOk(objectXml(found->first, found->second));
    }
    if (r.operation == "downloadFiles") {
      const auto found = nodes.find(r.field("ns1:PathElement"));
      if (found == nodes.end() || found->second.folder || found->second.downloadFails)
        return ScriptedPeer::soapFault("cannot read");
      return ScriptedPeer::dimeOk(
          "<ns2:DownloadFilesResponseElement><item>id</item></ns2:DownloadFilesResponseElement>",
          {found->second.content});
    }
    return ScriptedPeer::soapFault("unexpected");
  }

 private:
  // The name is the text after the last slash and the parent the text before it: "/R/fs/a.dat"
  // gives "a.dat" and "/R/fs". Children are written as stored, with no escaping, so names that are
  // not plain names reach the client as they are.
  static std::string objectXml(const std::string& path, const Node& node) {
    const size_t cut = path.rfind('/');
    std::string xml = "<ns2:ReadModelObjectElement><name>" + path.substr(cut + 1) + "</name><parent>" +
                      path.substr(0, cut) + "</parent><path>" + path + "</path><typeName>" +
                      (node.folder ? "Folder" : "File") + "</typeName>";
    for (const std::string& child : node.children) xml += "<childNames>" + child + "</childNames>";
    xml += std::string("<folder>") + (node.folder ? "true" : "false") + "</folder><file>" +
           (node.folder ? "false" : "true") + "</file></ns2:ReadModelObjectElement>";
    return xml;
  }
};

Node folder(Names children) { return Node{std::move(children), true, "", false}; }
Node file(const std::string& content) { return Node{{}, false, content, false}; }
Node failingFile() { return Node{{}, false, "", true}; }

// Entry names of a local directory, sorted; empty when it cannot be read.
Names entries(const std::string& directory) {
  // A directory that cannot be opened gives an empty list, the same as an empty directory. Sorting
  // removes any dependence on readdir order.
  Names names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Turns each request, in the order received, into "operation path", so tests check both which
// paths were asked for and in what order.
Names requestedPaths(const ScriptedPeer& peer) {
  Names paths;
  for (const PeerRequest& r : peer.requests()) {
    paths.push_back(r.operation + " " + r.field(r.operation == "findByPath" ? "ns1:FindByPathRequestElement"
                                                                             : "ns1:PathElement"));
  }
  return paths;
}

TEST(FolderDownloadPeer, AChildWhoseNameIsNotAPlainNameIsAFailedDownloadThatTouchesNothing) {
  const char* const hostile[] = {"..", ".", "", "a/b", "a\\b", "../escaped.dat", "sub/../../escaped.dat"};
  for (const char* name : hostile) {
    SCOPED_TRACE(std::string("child \"") + name + "\"");
    const std::string hostilePath = std::string("/R/fs/") + name;
    ScriptedTree tree;
    tree.nodes = {
        {"/R/fs", folder({"good.dat", name, "after.dat"})},
        {"/R/fs/good.dat", file("good")},
        {"/R/fs/after.dat", file("after")},
        // Were the name followed, it would lead outside the local directory
        // and bring a file there.
        {hostilePath, folder({"escaped.dat"})},
        {hostilePath + "/escaped.dat", file("escaped")},
    };
    ScriptedPeer peer([&](const PeerRequest& r) { return tree(r); });
    VTX_120::RepositoryConnection connection(peer.url());
    TempDir outer("vtx-hostile");
    // The local target sits two levels below the temp root, and only "inside" is created here. A
    // name such as "sub/../../escaped.dat" would therefore land in a directory the checks below
    // inspect. downloadFolder must create "deeper" itself.
    const std::string local = outer.file("inside/deeper");
    ASSERT_EQ(::mkdir(outer.file("inside").c_str(), 0777), 0);
    RecordingSink log;

    EXPECT_EQ(VTX_120::downloadFolder(connection.client(), log, "/R/fs", local), result::kFileNotDownloaded);
    EXPECT_EQ(log.lines, (Names{"Error downloading " + hostilePath}));
    EXPECT_EQ(entries(local), (Names{"good.dat"}));
    EXPECT_EQ(entries(outer.file("inside")), (Names{"deeper"}));
    EXPECT_EQ(entries(outer.path()), (Names{"inside"}));
    // The name is refused as it is listed: it is not even looked up.
    EXPECT_EQ(requestedPaths(peer),
              (Names{"findByPath /R/fs", "findByPath /R/fs/good.dat", "downloadFiles /R/fs/good.dat"}));
  }
}

// localFiles lists entries at most two levels down, as paths relative to the local directory.
struct FailureCase {
  const char* label;
  std::map<std::string, Node> nodes;
  int expected;
  Names lines;
  Names localFiles;  // relative to the local directory, all that must be there
};

// In the sub-folder case, b.dat fails first, so "sub" exists but is empty, and neither d.dat nor
// c.dat is fetched. A listed child that is gone gives an "Error accessing" line and the
// folder-not-found code. Each failing case logs exactly one line.
TEST(FolderDownloadPeer, StopsAtTheFirstFailureAndOnlyTheFailingLevelLogs) {
  const std::vector<FailureCase> cases = {
      {"a tree copied whole",
       {{"/R/fs", folder({"a.dat", "sub", "empty"})},
        {"/R/fs/a.dat", file("a")},
        {"/R/fs/sub", folder({"b.dat"})},
        {"/R/fs/sub/b.dat", file("b")},
        {"/R/fs/empty", folder({})}},
       result::kDone,
       {},
       {"a.dat", "empty", "sub", "sub/b.dat"}},
      {"a file that fails in a sub-folder",
       {{"/R/fs", folder({"a.dat", "sub", "c.dat"})},
        {"/R/fs/a.dat", file("a")},
        {"/R/fs/sub", folder({"b.dat", "d.dat"})},
        {"/R/fs/sub/b.dat", failingFile()},
        {"/R/fs/sub/d.dat", file("d")},
        {"/R/fs/c.dat", file("c")}},
       result::kFileNotDownloaded,
       {"Error downloading /R/fs/sub/b.dat"},
       {"a.dat", "sub"}},
      {"a child listed but gone",
       {{"/R/fs", folder({"a.dat", "gone", "c.dat"})}, {"/R/fs/a.dat", file("a")}, {"/R/fs/c.dat", file("c")}},
       result::kRepositoryFolderNotFound,
       {"Error accessing /R/fs/gone"},
       {"a.dat"}},
      {"the folder itself missing: the local directory is made all the same",
       {},
       result::kRepositoryFolderNotFound,
       {"Error accessing /R/fs"},
       {}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.label);
    ScriptedTree tree;
    tree.nodes = c.nodes;
    ScriptedPeer peer([&](const PeerRequest& r) { return tree(r); });
    VTX_120::RepositoryConnection connection(peer.url());
    TempDir outer("vtx-download");
    const std::string local = outer.file("copy");
    RecordingSink log;
    EXPECT_EQ(VTX_120::downloadFolder(connection.client(), log, "/R/fs", local), c.expected);
    EXPECT_EQ(log.lines, c.lines);
    // The local directory must exist even when the repository folder itself is missing.
    ASSERT_TRUE(vtxtest::fileExists(local));
    Names found;
    // Collects names one and two levels down; none of the cases hold a deeper tree.
    for (const std::string& top : entries(local)) {
      found.push_back(top);
      for (const std::string& inner : entries(local + "/" + top)) found.push_back(top + "/" + inner);
    }
    EXPECT_EQ(found, c.localFiles);
    // Content is compared only for listed paths that are files in the tree; folders are skipped.
    for (const std::string& path : c.localFiles) {
      const auto node = c.nodes.find("/R/fs/" + path);
      if (node != c.nodes.end() && !node->second.folder) {
        EXPECT_EQ(vtxtest::fileContent(local + "/" + path), node->second.content);
      }
    }
  }
}

// A regular file stands at the target path, so the directory cannot be made. The result is
// kFileNotDownloaded, the log names the repository folder, and the file's content stays unchanged.
TEST(FolderDownloadPeer, ALocalDirectoryThatCannotBeMadeIsAFailedDownload) {
  ScriptedTree tree;
  tree.nodes = {{"/R/fs", folder({"a.dat"})}, {"/R/fs/a.dat", file("a")}};
  ScriptedPeer peer([&](const PeerRequest& r) { return tree(r); });
  VTX_120::RepositoryConnection connection(peer.url());
  TempDir outer("vtx-download");
  // A file stands where the directory should be.
  vtxtest::writeFile(outer.file("copy"), "not a directory");
  RecordingSink log;
  EXPECT_EQ(VTX_120::downloadFolder(connection.client(), log, "/R/fs", outer.file("copy")),
            result::kFileNotDownloaded);
  EXPECT_EQ(log.lines, (Names{"Error downloading /R/fs"}));
  EXPECT_EQ(vtxtest::fileContent(outer.file("copy")), "not a directory");
}

// The first checks of a solver answer without looking further.
TEST(SolverCompatibilityPeer, NameAndExistenceAreCheckedBeforeTheModel) {
  // Built from category C, type T, model M and solver name s, as passed below.
  const std::string solverPath = "/Repository/queltdb/C/T/M/Solvers/s";
  struct Case {
    const char* label;
    const char* solverName;
    int expected;
    Names requests;
  };
  const Case cases[] = {
      {"no name: no request at all", "", result::kSolverMissing, {}},
      {"a stored solver: one lookup, of the solver", "s", result::kSolverExists, {"findByPath " + solverPath}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every path exists, the model included.
    ScriptedPeer peer([](const PeerRequest& r) {
      ScriptedTree any;
      any.nodes[r.field("ns1:FindByPathRequestElement")] = folder({});
      return any(r);
    });
    VTX_120::RepositoryConnection connection(peer.url());
    VTX_120::DatabaseContext context;
    context.client = &connection.client();
    CVTXModel solver;
    solver.setName(c.solverName);
    std::ostringstream printed;
    // An empty name gives kSolverMissing with no request. Name "s" finds the stored solver and
    // returns kSolverExists after that single lookup. Neither case prints anything.
    EXPECT_EQ(VTX_120::checkSolverCompatibility(context, printed, "C", "T", "M", solver), c.expected);
    EXPECT_EQ(requestedPaths(peer), c.requests);
    EXPECT_EQ(printed.str(), "");
  }
}

}  // namespace
