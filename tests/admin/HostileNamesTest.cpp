// A service that names a child "..", "../x", "." or "", or with a path
// separator in it, must not make a backup write outside the local directory
// it was given: the child fails like a download that failed, and nothing is
// asked for it. The stand-in server refuses such names, so a scripted peer
// plays the service.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/VTXResultCodes.h>

#include "AdminTestSupport.h"
#include "ScriptedPeer.h"
#include "TempDir.h"
#include "admin/FolderBackup.h"
#include "repository/RepositoryConnection.h"

namespace {

using Names = std::vector<std::string>;
using vtxtest::PeerRequest;
using vtxtest::ScriptedPeer;

// Builds the peer's answer to findByPath for one object. The folder and file flags are always
// opposite and follow from the type name.
std::string objectAnswer(const std::string& name, const std::string& type, const Names& children) {
  std::string body = "<ns2:ReadModelObjectElement><name>" + name + "</name><parent>/</parent><path>/" + name +
                     "</path><typeName>" + type + "</typeName>";
  for (const std::string& child : children) body += "<childNames>" + child + "</childNames>";
  const bool folder = type == "Folder";
  body += std::string("<folder>") + (folder ? "true" : "false") + "</folder><file>" + (folder ? "false" : "true") +
          "</file></ns2:ReadModelObjectElement>";
  return ScriptedPeer::soapOk(body);
}

TEST(HostileNames, ChildNamesThatAreNoPlainLocalNamesFailTheBackup) {
  // These names include the empty string and both path separators.
  const char* names[] = {"..", "../escaped", ".", "", "a/b", "a\\b"};
  const char* kinds[] = {"File", "Folder"};
  for (const char* name : names) {
    for (const char* kind : kinds) {
      SCOPED_TRACE(std::string(kind) + " named '" + name + "'");
      // A findByPath for /R returns a folder with one child called name. Any other findByPath
      // returns that child with the current kind. Any other request gets a download answer with
      // the content "intruder".
      ScriptedPeer peer([&](const PeerRequest& request) {
        if (request.operation == "findByPath") {
          if (request.field("ns1:FindByPathRequestElement") == "/R") return objectAnswer("R", "Folder", {name});
          return objectAnswer("child", kind, {});
        }
        return ScriptedPeer::dimeOk(
            "<ns2:DownloadFilesResponseElement><item>/R/x</item></ns2:DownloadFilesResponseElement>", {"intruder"});
      });
      VTX_120::RepositoryConnection connection(peer.url());
      vtxtest::TempDir base("vtx-hostile");
      const std::string directory = base.file("backup");
      vtxtest::RecordingSink log;

      // backupFolder is called directly with a RecordingSink, so its log lines are read without
      // going through the facade.
      EXPECT_EQ(VTX_120::backupFolder(connection.client(), log, "/R", directory), VTX_120::result::kFileNotDownloaded);
      const std::string what = std::string(kind) == "Folder" ? "folder" : "file";
      ASSERT_FALSE(log.lines.empty());
      EXPECT_EQ(log.lines.back().first, VTX_120::LogLevel::Always);
      // The message names the child by its raw name, joined with "/" to both the repository path
      // and the local directory.
      EXPECT_EQ(log.lines.back().second,
                "Error downloading " + what + " /R/" + name + " to " + directory + "/" + name + ".\n");
      // Exactly two lookups and no download request show that the child is rejected before
      // anything is fetched for it.
      EXPECT_EQ(peer.operations(), (Names{"findByPath", "findByPath"}));
      // Nothing appears beside the backup directory in base, and the backup directory holds only
      // /R's properties file.
      EXPECT_EQ(vtxtest::entryNames(base.path()), Names{"backup"});
      EXPECT_EQ(vtxtest::entryNames(directory), Names{vtxtest::kPropertiesFile});
    }
  }
}

// Leading dots followed by other characters make a plain name, which is written as a file inside
// the backup directory.
TEST(HostileNames, PlainNamesAreCopied) {
  ScriptedPeer peer([&](const PeerRequest& request) {
    if (request.operation == "findByPath") {
      if (request.field("ns1:FindByPathRequestElement") == "/R") return objectAnswer("R", "Folder", {"..data"});
      return objectAnswer("..data", "File", {});
    }
    return ScriptedPeer::dimeOk(
        "<ns2:DownloadFilesResponseElement><item>/R/..data</item></ns2:DownloadFilesResponseElement>", {"content"});
  });
  VTX_120::RepositoryConnection connection(peer.url());
  vtxtest::TempDir base("vtx-hostile");
  vtxtest::RecordingSink log;
  EXPECT_EQ(VTX_120::backupFolder(connection.client(), log, "/R", base.file("backup")), VTX_120::result::kDone);
  EXPECT_EQ(vtxtest::fileContent(base.file("backup/..data")), "content");
}

}  // namespace
