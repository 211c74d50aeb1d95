// RepositoryClient against a scripted peer: outcome rules of the transfers
// for answers a well-behaved server never gives, the requests an upload and a
// folder creation send, and the fault report of object creation.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LocalFiles.h"
#include "repository/RepositoryConnection.h"
#include "ScriptedPeer.h"
#include "TempDir.h"

namespace {

using VTX_120::RepositoryConnection;
using vtxtest::PeerRequest;
using vtxtest::ScriptedPeer;
using vtxtest::TempDir;
using Ops = std::vector<std::string>;
using VTX_120::RepositoryObject;

// Builds an ns2 element with one item per value. For example, items("X", {"a"}) gives
// "<ns2:X><item>a</item></ns2:X>", and an empty list gives the bare open and close tags.
std::string items(const std::string& element, const std::vector<std::string>& values) {
  std::string body = "<ns2:" + element + ">";
  for (const std::string& v : values) body += "<item>" + v + "</item>";
  return body + "</ns2:" + element + ">";
}

// A findByPath answer for a folder directly under "/", whose name is the given text.
std::string folderAnswer(const std::string& name) {
  return ScriptedPeer::soapOk("<ns2:ReadModelObjectElement><name>" + name +
                              "</name><parent>/</parent><path>/" + name +
                              "</path><typeName>Folder</typeName><folder>true</folder>"
                              "<file>false</file></ns2:ReadModelObjectElement>");
}

using vtxtest::fileContent;
using vtxtest::fileExists;

// One download scenario, run against both downloadFileToMemory and downloadFileToDisk with the
// same scripted response.
struct DownloadCase {
  const char* label;
  std::string response;
  const char* toMemory;  // expected answer; "" for failure
  const char* toDisk;
  // diskContent is also null for binary data, because a const char* would stop at the embedded
  // NUL; only the size is compared then.
  const char* diskContent;  // nullptr: no local file
  long size;
};

// Together the cases say that a download succeeds only with exactly one item and an attachment.
// Two items, no item, a plain SOAP answer, a fault or an HTTP error all fail.
TEST(ClientDownloadPeer, OneItemRuleAndAttachments) {
  const std::string two = items("DownloadFilesResponseElement", {"id-1", "id-2"});
  const std::string one = items("DownloadFilesResponseElement", {"id-1"});
  const DownloadCase cases[] = {
      {"one item, five bytes", ScriptedPeer::dimeOk(one, {"hello"}), "id-1", "id-1", "hello", 5},
      {"one item, empty attachment", ScriptedPeer::dimeOk(one, {""}), "id-1", "id-1", "", 0},
      {"binary content", ScriptedPeer::dimeOk(one, {std::string("a\0b\xff", 4)}), "id-1", "id-1",
       nullptr, 4},
      {"two items", ScriptedPeer::dimeOk(two, {"hello", "world"}), "", "", nullptr, 0},
      {"no item", ScriptedPeer::dimeOk(items("DownloadFilesResponseElement", {}), {"x"}), "", "",
       nullptr, 0},
      {"one item without attachment", ScriptedPeer::soapOk(one), "", "", nullptr, 0},
      {"fault", ScriptedPeer::soapFault("no such file"), "", "", nullptr, 0},
      {"HTTP 500", ScriptedPeer::http(500, "text/plain", "down"), "", "", nullptr, 0},
  };
  for (const DownloadCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The peer gives this case's response to every request, so both calls below see the same
    // answer.
    ScriptedPeer peer([&](const PeerRequest&) { return c.response; });
    VTX_120::RepositoryConnection connection(peer.url());

    // These sentinels catch a failed call that writes to buffer or size anyway.
    char untouched = 'u';
    char* buffer = &untouched;
    long size = -1;
    const std::string answer = connection.client().downloadFileToMemory("/R/f", buffer, size);
    EXPECT_EQ(answer, c.toMemory);
    if (answer.empty()) {
      EXPECT_EQ(buffer, &untouched);
      EXPECT_EQ(size, -1);
    } else {
      // On success the caller owns the buffer and frees it with delete[]. The unique_ptr takes it
      // before any assertion can leave the loop.
      std::unique_ptr<char[]> owned(buffer);
      ASSERT_EQ(size, c.size);
      // Even an empty attachment yields a NUL-terminated buffer, with buffer[0] being the
      // terminator when size is 0.
      EXPECT_EQ(buffer[size], '\0');
      if (c.diskContent) {
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(size)), c.diskContent);
      }
    }

    // Each case gets a fresh folder, so fileExists reflects only this call.
    TempDir dir("vtx-client");
    const std::string local = dir.file("f.dat");
    EXPECT_EQ(connection.client().downloadFileToDisk("/R/f", local), c.toDisk);
    // An empty expected answer means failure, and a failed disk download must leave no file
    // behind.
    if (*c.toDisk) {
      ASSERT_TRUE(fileExists(local));
      EXPECT_EQ(fileContent(local).size(), static_cast<size_t>(c.size));
      if (c.diskContent) {
        EXPECT_EQ(fileContent(local), c.diskContent);
      }
    } else {
      EXPECT_FALSE(fileExists(local));
    }
    // Every request, whether from the memory download or the disk download, is one downloadFiles
    // call carrying exactly the one path asked for.
    for (const PeerRequest& r : peer.requests()) {
      EXPECT_EQ(r.operation, "downloadFiles");
      EXPECT_EQ(r.fields("ns1:PathElement"), (std::vector<std::string>{"/R/f"}));
    }
  }
}

TEST(ClientDownloadPeer, AttachmentOfAnEarlierCallIsNotTakenForThisOne) {
  const std::string one = items("DownloadFilesResponseElement", {"id-1"});
  int calls = 0;
  // The first answer carries an attachment and the second names one item but has none. The second
  // call must fail, so an attachment left from the first call is not reused.
  ScriptedPeer peer([&](const PeerRequest&) {
    return calls++ == 0 ? ScriptedPeer::dimeOk(one, {"first"}) : ScriptedPeer::soapOk(one);
  });
  VTX_120::RepositoryConnection connection(peer.url());
  char* buffer = nullptr;
  long size = 0;
  ASSERT_EQ(connection.client().downloadFileToMemory("/R/f", buffer, size), "id-1");
  std::unique_ptr<char[]> first(buffer);
  buffer = nullptr;
  EXPECT_EQ(connection.client().downloadFileToMemory("/R/f", buffer, size), "");
  EXPECT_EQ(buffer, nullptr);
}

TEST(ClientDownloadPeer, UncreatableLocalFileFailsAndLeavesNothing) {
  const std::string one = items("DownloadFilesResponseElement", {"id-1"});
  ScriptedPeer peer([&](const PeerRequest&) { return ScriptedPeer::dimeOk(one, {"data"}); });
  VTX_120::RepositoryConnection connection(peer.url());
  TempDir dir("vtx-client");
  // The parent folder of the target does not exist, so the file cannot be created even though the
  // download itself would succeed.
  const std::string local = dir.file("missing-dir/f.dat");
  EXPECT_EQ(connection.client().downloadFileToDisk("/R/f", local), "");
  EXPECT_FALSE(fileExists(local));
}

// Answers findByPath from a set of existing paths, creates whatever it is
// asked to, and accepts uploads.
struct TreeScript {
  // Full paths that findByPath reports as existing folders. A path matches only when the text is
  // exactly equal.
  std::vector<std::string> existing;
  // Answers findByPath with a folder named after the last path segment, or a fault if the path is
  // unknown. createModelObject echoes parent/name back as the created path, and uploadFiles always
  // answers "file-id".
  std::string operator()(const PeerRequest& r) const {
    if (r.operation == "findByPath") {
      const std::string path = r.field("ns1:FindByPathRequestElement");
      for (const std::string& e : existing)
        if (e == path) return folderAnswer(path.substr(path.rfind('/') + 1));
      return ScriptedPeer::soapFault("not found");
    }
    // The name and parent fields are read back from the creation request itself, so the answer
    // follows whatever the client sent.
    if (r.operation == "createModelObject")
      return ScriptedPeer::soapOk("<ns1:CreateModelObjectResponseElement>" + r.field("parent") +
                                  "/" + r.field("name") + "</ns1:CreateModelObjectResponseElement>");
    if (r.operation == "uploadFiles")
      return ScriptedPeer::soapOk(items("UploadFilesResponseElement", {"file-id"}));
    return ScriptedPeer::soapFault("unexpected");
  }
};

struct UploadPathCase {
  const char* label;
  const char* path;
};

// Only /Repository and /Repository/queltdb exist. The client looks each prefix up from the top
// down, creates each missing folder under the one before it, and only then uploads.
TEST(ClientUploadPeer, MissingFoldersAreCreatedTopDownThenOneDimeUpload) {
  // All three spellings must lead to the same requests, so repeated, leading and trailing slashes
  // are normalised before any lookup.
  const UploadPathCase cases[] = {
      {"plain path", "/Repository/queltdb/a/b/f.txt"},
      {"repeated and trailing slashes", "//Repository//queltdb///a/b/f.txt/"},
      {"no leading slash", "Repository/queltdb/a/b/f.txt"},
  };
  for (const UploadPathCase& c : cases) {
    SCOPED_TRACE(c.label);
    TreeScript tree{{"/Repository", "/Repository/queltdb"}};
    ScriptedPeer peer([&](const PeerRequest& r) { return tree(r); });
    VTX_120::RepositoryConnection connection(peer.url());
    // Size 0 asks the client to measure the text. "content" has 7 bytes, which the upload's size
    // field checks below.
    EXPECT_EQ(connection.client().uploadFileData(c.path, "content", 0), "file-id");
    const std::vector<PeerRequest> sent = peer.requests();
    // The sequence is: two lookups that succeed, a lookup of a that fails followed by its
    // creation, a lookup of b that fails followed by its creation, and then the upload.
    ASSERT_EQ(peer.operations(),
              (Ops{"findByPath", "findByPath", "findByPath", "createModelObject", "findByPath",
                   "createModelObject", "uploadFiles"}));
    EXPECT_EQ(sent[0].field("ns1:FindByPathRequestElement"), "/Repository");
    EXPECT_EQ(sent[2].field("ns1:FindByPathRequestElement"), "/Repository/queltdb/a");
    EXPECT_EQ(sent[3].field("name"), "a");
    EXPECT_EQ(sent[3].field("parent"), "/Repository/queltdb");
    EXPECT_EQ(sent[3].field("typeName"), "Folder");
    EXPECT_EQ(sent[4].field("ns1:FindByPathRequestElement"), "/Repository/queltdb/a/b");
    EXPECT_EQ(sent[5].field("name"), "b");
    EXPECT_EQ(sent[5].field("parent"), "/Repository/queltdb/a");
    const PeerRequest& upload = sent[6];
    EXPECT_EQ(upload.contentType, "application/dime");
    EXPECT_EQ(upload.field("parent"), "/Repository/queltdb/a/b");
    EXPECT_EQ(upload.field("name"), "f.txt");
    EXPECT_EQ(upload.field("size"), "7");
    EXPECT_EQ(upload.field("typeName"), "File");
    // The upload is sent as DIME, with the file bytes as an octet-stream attachment inside the
    // body.
    EXPECT_NE(upload.body.find("application/octet-stream"), std::string::npos);
    EXPECT_NE(upload.body.find("content"), std::string::npos);
  }
}

// The Into variants take the folder as given. Each case must produce exactly one uploadFiles
// request with the expected name, size and content.
TEST(ClientUploadPeer, UploadIntoAKnownFolderIsOneRequestWithNoLookup) {
  TempDir dir;
  // Writes 8 bytes that include a NUL, so the size field must count the bytes of the file rather
  // than stop at the NUL.
  std::ofstream(dir.file("run.cfg"), std::ios::binary) << std::string("steps\0=3", 8);
  const struct {
    const char* label;
    std::function<std::string(VTX_120::RepositoryClient&)> upload;
    const char* name;
    const char* size;
    std::string content;
  } cases[] = {
      {"bytes", [](VTX_120::RepositoryClient& c) { return c.uploadFileDataInto("/Repository/a/b", "f.txt", "abc", 3); },
       "f.txt", "3", "abc"},
      {"text measured", [](VTX_120::RepositoryClient& c) { return c.uploadFileDataInto("/Repository/a/b", "t", "xy", 0); },
       "t", "2", "xy"},
      {"local file",
       [&](VTX_120::RepositoryClient& c) { return c.uploadLocalFileInto("/Repository/a/b", dir.file("run.cfg")); },
       "run.cfg", "8", std::string("steps\0=3", 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The peer knows no folder at all: a lookup would fail the upload.
    TreeScript tree{{}};
    ScriptedPeer peer([&](const PeerRequest& r) { return tree(r); });
    VTX_120::RepositoryConnection connection(peer.url());
    // The "text measured" case passes size 0 for "xy" and expects "2". The local-file case takes
    // its name from the file's last path part.
    EXPECT_EQ(c.upload(connection.client()), "file-id");
    ASSERT_EQ(peer.operations(), (Ops{"uploadFiles"}));
    const PeerRequest upload = peer.requests().front();
    EXPECT_EQ(upload.contentType, "application/dime");
    EXPECT_EQ(upload.field("parent"), "/Repository/a/b");
    EXPECT_EQ(upload.field("name"), c.name);
    EXPECT_EQ(upload.field("size"), c.size);
    EXPECT_NE(upload.body.find(c.content), std::string::npos);
  }
}

// Each argument is refused before any network traffic: null data, a negative size, an empty folder
// or file name, a missing local file, or a directory.
TEST(ClientUploadPeer, UploadIntoRefusesBadArgumentsWithoutARequest) {
  TempDir dir;
  const struct {
    const char* label;
    std::function<std::string(VTX_120::RepositoryClient&)> upload;
  } cases[] = {
      {"NULL data", [](VTX_120::RepositoryClient& c) { return c.uploadFileDataInto("/x", "f", nullptr, 3); }},
      {"negative size", [](VTX_120::RepositoryClient& c) { return c.uploadFileDataInto("/x", "f", "abc", -1); }},
      {"empty folder", [](VTX_120::RepositoryClient& c) { return c.uploadFileDataInto("", "f", "abc", 3); }},
      {"empty file name", [](VTX_120::RepositoryClient& c) { return c.uploadFileDataInto("/x", "", "abc", 3); }},
      {"missing local file",
       [&](VTX_120::RepositoryClient& c) { return c.uploadLocalFileInto("/x", dir.file("missing")); }},
      {"local directory", [&](VTX_120::RepositoryClient& c) { return c.uploadLocalFileInto("/x", dir.path()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // /x exists, so a lookup would succeed. Because no operation is recorded at all, the refusal
    // must come before any request.
    TreeScript tree{{"/x"}};
    ScriptedPeer peer([&](const PeerRequest& r) { return tree(r); });
    VTX_120::RepositoryConnection connection(peer.url());
    EXPECT_EQ(c.upload(connection.client()), "");
    EXPECT_TRUE(peer.operations().empty());
  }
}

// After a DIME upload, the next call on the same connection must go back to a plain text/xml
// request without the old attachment.
TEST(ClientUploadPeer, DimeOutputEndsWithTheUpload) {
  TreeScript tree{{"/x"}};
  ScriptedPeer peer([&](const PeerRequest& r) { return tree(r); });
  VTX_120::RepositoryConnection connection(peer.url());
  ASSERT_EQ(connection.client().uploadFileData("/x/f", "abc", 3), "file-id");
  EXPECT_EQ(std::unique_ptr<RepositoryObject>(connection.client().findObject("/x"))->getName(), "x");
  const std::vector<PeerRequest> sent = peer.requests();
  // The three requests are the lookup of /x, the upload, and findObject's lookup.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].contentType, "application/dime");
  EXPECT_EQ(sent[2].operation, "findByPath");
  // find(...) == 0 means the content type begins with text/xml; a charset may follow.
  EXPECT_EQ(sent[2].contentType.find("text/xml"), 0u);
  // The attachment of the upload does not travel again.
  EXPECT_EQ(sent[2].body.find("abc"), std::string::npos);
}

// Lookups succeed, so only the upload answer decides. Anything other than a single item counts as
// failure.
TEST(ClientUploadPeer, UploadOutcomeNeedsExactlyOneItem) {
  const struct {
    const char* label;
    std::string response;
  } cases[] = {
      {"two items", ScriptedPeer::soapOk(items("UploadFilesResponseElement", {"a", "b"}))},
      {"no item", ScriptedPeer::soapOk(items("UploadFilesResponseElement", {}))},
      {"fault", ScriptedPeer::soapFault("full")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScriptedPeer peer([&](const PeerRequest& r) {
      return r.operation == "findByPath" ? folderAnswer("x") : c.response;
    });
    VTX_120::RepositoryConnection connection(peer.url());
    EXPECT_EQ(connection.client().uploadFileData("/x/f", "abc", 3), "");
  }
}

// The parent is not found, so no createModelObject is sent after the single lookup.
TEST(ClientObjectsPeer, CreateFolderUnderMissingParentSendsNoCreation) {
  TreeScript tree{{}};
  ScriptedPeer peer([&](const PeerRequest& r) { return tree(r); });
  VTX_120::RepositoryConnection connection(peer.url());
  EXPECT_EQ(connection.client().createFolder("/Repository/none", "child"), "");
  EXPECT_EQ(peer.operations(), (Ops{"findByPath"}));
}

TEST(ClientObjectsPeer, FoundObjectWithEmptyNameIsNotFound) {
  ScriptedPeer peer([](const PeerRequest&) { return folderAnswer(""); });
  VTX_120::RepositoryConnection connection(peer.url());
  // An answer whose object has an empty name is treated the same as not found, giving nullptr.
  EXPECT_EQ(connection.client().findObject("/x"), nullptr);
}

// The peer answers only the creation call. Declaring and setting properties locally must not send
// requests, so exactly one request goes out.
TEST(ClientObjectsPeer, CreateSendsDeclarationsAndValuesAsText) {
  std::string answer = ScriptedPeer::soapOk(
      "<ns1:CreateModelObjectResponseElement>/R/m</ns1:CreateModelObjectResponseElement>");
  ScriptedPeer peer([&](const PeerRequest&) { return answer; });
  VTX_120::RepositoryConnection connection(peer.url());
  auto object = connection.client().newFolder("/R", "m");
  object->declareUserProperty("m_iNrPorts");
  object->setIntProperty("m_iNrPorts", -7);
  object->declareUserProperty("m_aszComponents");
  object->setStringArrayProperty("m_aszComponents", {});
  EXPECT_EQ(object->create(), "/R/m");
  ASSERT_EQ(peer.requests().size(), 1u);
  const std::string body = peer.requests().front().body;
  // Rewrites each empty long-form element to <x/>. The find loop repeats until no long form is
  // left, so every occurrence is replaced.
  auto compact = [](std::string xml) {
    // Whatever form the runtime chooses for an empty element, <x/> or <x></x>.
    for (const char* tag : {"children", "properties", "dynProperties"}) {
      const std::string longForm = std::string("<") + tag + "></" + tag + ">";
      for (size_t at; (at = xml.find(longForm)) != std::string::npos;)
        xml.replace(at, longForm.size(), std::string("<") + tag + "/>");
    }
    return xml;
  };
  EXPECT_NE(compact(body).find("<children/>"), std::string::npos) << body;
  // A declared user property appears in dynProperties with the text "User Specified Properties",
  // separate from its value.
  EXPECT_NE(body.find("<dynProperties><item><key>m_iNrPorts</key><item><itemType>5</itemType>"
                      "<itemList>false</itemList><item>User Specified Properties</item></item>"),
            std::string::npos)
      << body;
  // The integer value -7 travels as decimal text in a single, non-list entry.
  EXPECT_NE(body.find("<key>m_iNrPorts</key><item><itemType>5</itemType><itemList>false</itemList>"
                      "<item>-7</item></item>"),
            std::string::npos)
      << body;
  // An empty string array is still sent as a list entry, but with no item.
  EXPECT_NE(body.find("<key>m_aszComponents</key><item><itemType>5</itemType>"
                      "<itemList>true</itemList></item>"),
            std::string::npos)
      << body;
  // The request must contain no archiveId element.
  EXPECT_EQ(body.find("archiveId"), std::string::npos);
}

// On a fault, create answers "" and writes the fault text to standard error. A successful create
// writes nothing there.
TEST(ClientObjectsPeer, CreateReportsFaultsOnStandardErrorOnly) {
  const struct {
    const char* label;
    std::string response;
    const char* answer;
    bool report;
  } cases[] = {
      {"created", ScriptedPeer::soapOk("<ns1:CreateModelObjectResponseElement>/R/n"
                                       "</ns1:CreateModelObjectResponseElement>"),
       "/R/n", false},
      {"fault", ScriptedPeer::soapFault("parent locked"), "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScriptedPeer peer([&](const PeerRequest&) { return c.response; });
    VTX_120::RepositoryConnection connection(peer.url());
    auto object = connection.client().newFolder("/R", "n");
    // Only create runs while stderr is captured, so the report belongs to that call alone.
    testing::internal::CaptureStderr();
    const std::string answer = object->create();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, c.answer);
    if (c.report) {
      EXPECT_NE(report.find("parent locked"), std::string::npos) << report;
    } else {
      EXPECT_EQ(report, "");
    }
  }
}

// Each object in the answer becomes one RepositoryObject, in the order received, with its
// properties read by the value rule.
TEST(ClientObjectsPeer, FindObjectsWrapsEveryObjectInOrder) {
  const std::string two =
      "<ns2:ReadModelObjectsElement>"
      "<item><name>a</name><parent>/R</parent><path>/R/a</path><typeName>Folder</typeName>"
      "<properties><item><key>m_szX</key><item><itemType>5</itemType><itemList>false</itemList>"
      "<item>x+y</item></item></item></properties><folder>true</folder><file>false</file></item>"
      "<item><name>b</name><parent>/R</parent><path>/R/b</path><typeName>File</typeName>"
      "<folder>false</folder><file>true</file></item></ns2:ReadModelObjectsElement>";
  const struct {
    const char* label;
    std::string response;
    // Field comment, on failure count stays -1 as set by the caller; "none" is a success with zero
    // objects and a non-null array.
    int count;  // -1: failure
  } cases[] = {
      {"two objects", ScriptedPeer::soapOk(two), 2},
      {"none", ScriptedPeer::soapOk("<ns2:ReadModelObjectsElement/>"), 0},
      {"fault", ScriptedPeer::soapFault("bad query"), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScriptedPeer peer([&](const PeerRequest&) { return c.response; });
    VTX_120::RepositoryConnection connection(peer.url());
    // -1 marks the value before the call, and a failed query must leave count reading -1.
    int count = -1;
    RepositoryObject** found = connection.client().findObjects("type=Folder", &count);
    // findObjects returns null exactly when the query failed. An empty result is still a non-null
    // array.
    ASSERT_EQ(found == nullptr, c.count < 0);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(peer.requests().front().field("ns1:FindByQueryRequestElement"), "type=Folder");
    if (!found) continue;
    // The caller owns both the array, freed with delete[], and each object in it; the unique_ptrs
    // take the objects first.
    std::vector<std::unique_ptr<RepositoryObject>> owned(found, found + count);
    delete[] found;
    if (c.count == 2) {
      EXPECT_EQ(owned[0]->getName(), "a");
      // The stored "x+y" comes back as "x y", because a plus reads as a space by the value rule.
      EXPECT_EQ(owned[0]->getStringProperty("m_szX"), "x y");
      EXPECT_EQ(owned[1]->getTypeName(), "File");
      // Object b was sent without a properties element, so it has no property names.
      EXPECT_TRUE(owned[1]->getPropertyNames().empty());
    }
  }
}

}  // namespace
