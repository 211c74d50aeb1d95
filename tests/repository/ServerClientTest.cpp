// RepositoryClient and RepositoryObject against the stand-in server: objects
// and properties that travel and come back, folder creation, file transfer
// round trips and bad input.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "LocalFiles.h"
#include "ServerTestFixture.h"

namespace {

using vtxtest::TempDir;
using VTX_120::RepositoryObject;

using vtxtest::fileContent;
using vtxtest::fileExists;
using vtxtest::writeFile;

// Each test starts logged in as the administrator through the fixture's SetUp, and these helpers
// wrap the client's raw-pointer calls so that the tests never free anything by hand.
class ClientServerTest : public vtxtest::ServerTest {
 protected:
  // The stored content of a repository file, or "<missing>".
  std::string download(const std::string& path) {
    char* buffer = nullptr;
    long size = -1;
    // An empty answer means the download failed. The tests below show that buffer and size are
    // then left as they were, so nothing is owned here.
    if (client().downloadFileToMemory(path, buffer, size).empty()) return "<missing>";
    // The block is allocated for the caller, who must release it with delete[]. Taking ownership
    // before the checks below keeps a failed EXPECT from leaking it.
    std::unique_ptr<char[]> owned(buffer);
    // The block is expected to carry one NUL just past its size bytes, so it can also be read as C
    // text.
    EXPECT_EQ(buffer[size], '\0');
    // The explicit length keeps embedded NULs and binary bytes; a plain char* constructor would
    // stop at the first NUL.
    return std::string(buffer, static_cast<size_t>(size));
  }
  // findObject hands over a new object, or nullptr for a path it cannot resolve; the unique_ptr
  // frees it at the end of the expression or the test.
  std::unique_ptr<RepositoryObject> find(const std::string& path) {
    return std::unique_ptr<RepositoryObject>(client().findObject(path));
  }
};

TEST_F(ClientServerTest, FindObjectTellsFoldersAndMissingPaths) {
  auto root = find("/Repository");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getName(), "Repository");
  EXPECT_EQ(root->getTypeName(), "Folder");
  EXPECT_EQ(find("/Repository/does/not/exist"), nullptr);
  // An empty path resolves to nothing, not to the root.
  EXPECT_EQ(find(""), nullptr);
}

// createFolder answers the full path of the new folder, or "" on failure. deleteObject answers
// whether something was removed.
TEST_F(ClientServerTest, CreatedFolderIsListedAndCanBeDeleted) {
  const std::string path = client().createFolder("/Repository", "cf_a");
  ASSERT_EQ(path, "/Repository/cf_a");
  const std::vector<std::string> children = find("/Repository")->getChildNames();
  EXPECT_NE(std::find(children.begin(), children.end(), "cf_a"), children.end());
  EXPECT_EQ(client().createFolder(path, "inner"), "/Repository/cf_a/inner");

  // The parent does not exist. Unlike uploadFileData, createFolder does not create the missing
  // folders above the new one, so nothing appears at either level.
  EXPECT_EQ(client().createFolder("/Repository/cf_missing", "x"), "");
  EXPECT_EQ(find("/Repository/cf_missing/x"), nullptr);

  EXPECT_TRUE(client().deleteObject("/Repository/cf_a/inner"));
  EXPECT_EQ(find("/Repository/cf_a/inner"), nullptr);
  // Deleting the same path a second time finds nothing and answers false.
  EXPECT_FALSE(client().deleteObject("/Repository/cf_a/inner"));
  EXPECT_FALSE(client().deleteObject(""));
}

// Properties must be declared before they are set. The values are decoded on the way back: "a+b"
// is read back as "a b" and "a%2Fb" as "a/b", both for plain strings and inside arrays.
TEST_F(ClientServerTest, PropertiesComeBackAsWritten) {
  ASSERT_EQ(client().createFolder("/Repository", "props"), "/Repository/props");
  auto model = client().newFolder("/Repository/props", "model");
  const std::vector<std::string> components = {"H2O", "a%2Fb", "CO2"};
  for (const char* name : {"m_szName", "m_iNrPorts", "m_aszComponents", "m_aszEmpty"})
    model->declareUserProperty(name);
  model->setStringProperty("m_szName", "a+b");
  model->setIntProperty("m_iNrPorts", -7);
  model->setStringArrayProperty("m_aszComponents", components);
  // An empty array must survive the round trip and come back empty, not missing or as one empty
  // element.
  model->setStringArrayProperty("m_aszEmpty", {});
  ASSERT_EQ(model->create(), "/Repository/props/model");

  auto found = find("/Repository/props/model");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->getStringProperty("m_szName"), "a b");
  EXPECT_EQ(found->getIntProperty("m_iNrPorts"), -7);
  EXPECT_EQ(found->getStringArrayProperty("m_aszComponents"),
            (std::vector<std::string>{"H2O", "a/b", "CO2"}));
  EXPECT_TRUE(found->getStringArrayProperty("m_aszEmpty").empty());
  const std::vector<std::string> names = found->getPropertyNames();
  // Only the three non-empty properties are required among the names; the empty array is not
  // looked for here.
  for (const char* name : {"m_szName", "m_iNrPorts", "m_aszComponents"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// The found object is read after twenty later create and find calls. Its answers must not depend
// on data the runtime frees between calls.
TEST_F(ClientServerTest, FoundObjectsStayValidAcrossLaterCalls) {
  ASSERT_EQ(client().createFolder("/Repository", "keep"), "/Repository/keep");
  auto withValue = client().newFolder("/Repository/keep", "v");
  withValue->declareUserProperty("m_szValue");
  withValue->setStringProperty("m_szValue", "kept");
  ASSERT_NE(withValue->create(), "");

  auto early = find("/Repository/keep/v");
  ASSERT_NE(early, nullptr);
  // Later calls release what the runtime read for earlier ones; the wrapper
  // has its own copy.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(client().createFolder("/Repository/keep", "f" + std::to_string(i)),
              "/Repository/keep/f" + std::to_string(i));
    EXPECT_NE(find("/Repository/keep/f" + std::to_string(i)), nullptr);
  }
  EXPECT_EQ(early->getStringProperty("m_szValue"), "kept");
  EXPECT_EQ(early->getPropertyNames(), (std::vector<std::string>{"m_szValue"}));
  EXPECT_EQ(early->getPath(), "/Repository/keep/v");
  // 21 children: "v" plus the twenty folders f0 through f19 created in the loop.
  EXPECT_EQ(find("/Repository/keep")->getChildNames().size(), 21u);
}

// findObjects answers a new[] array of count objects, each owned by the caller, or nullptr.
TEST_F(ClientServerTest, FindObjectsAnswersEveryMatch) {
  ASSERT_EQ(client().createFolder("/Repository", "q"), "/Repository/q");
  ASSERT_NE(client().createFolder("/Repository/q", "one"), "");
  ASSERT_NE(client().createFolder("/Repository/q", "two"), "");
  int count = -1;
  RepositoryObject** found = client().findObjects("/Repository/q/*", &count);
  ASSERT_NE(found, nullptr);
  // Ownership moves into unique_ptrs before the count is asserted, so an ASSERT that returns early
  // still frees every object. The array itself is freed separately with delete[].
  std::vector<std::unique_ptr<RepositoryObject>> owned(found, found + count);
  delete[] found;
  ASSERT_EQ(count, 2);
  EXPECT_EQ(owned[0]->getName(), "one");
  EXPECT_EQ(owned[1]->getName(), "two");
  // A null pattern answers nullptr.
  EXPECT_EQ(client().findObjects(nullptr, &count), nullptr);
}

// Uploading to a deep path creates every missing folder on the way, and the last part becomes a
// file rather than a folder. A size of 0 uploads the data as NUL-terminated text, so "text" stores
// four bytes.
TEST_F(ClientServerTest, UploadCreatesMissingFoldersTopDown) {
  ASSERT_EQ(client().createFolder("/Repository", "up"), "/Repository/up");
  EXPECT_NE(client().uploadFileData("/Repository/up/a/b/f.txt", "text", 0), "");
  EXPECT_EQ(find("/Repository/up/a")->getTypeName(), "Folder");
  EXPECT_EQ(find("/Repository/up/a/b")->getChildNames(), (std::vector<std::string>{"f.txt"}));
  EXPECT_NE(find("/Repository/up/a/b/f.txt")->getTypeName(), "Folder");
  EXPECT_EQ(download("/Repository/up/a/b/f.txt"), "text");

  // Runs of slashes count as one separator, so "//Repository//up///c//g.txt" is stored at
  // /Repository/up/c/g.txt.
  EXPECT_NE(client().uploadFileData("//Repository//up///c//g.txt", "more", 4), "");
  EXPECT_EQ(download("/Repository/up/c/g.txt"), "more");
}

// One upload case: data is the block handed over, size the length passed to uploadFileData, and
// stored what both downloads must return.
struct ContentCase {
  const char* label;
  std::string data;
  long size;  // passed to uploadFileData
  std::string stored;
};

// Each case uploads to its own path, /Repository/blocks/f0 through f4; the first upload creates
// the blocks folder. Every case is then read back both to memory and to a local file.
TEST_F(ClientServerTest, UploadedBlocksComeBackByteForByte) {
  // 1 << 20 = 1,048,576 bytes. The fixed seed 7 gives the same content on every run, so a failure
  // can be reproduced.
  std::string binary(1 << 20, '\0');
  std::mt19937 random(7);
  for (char& c : binary) c = static_cast<char>(random());
  // The explicit length 11 keeps the NUL inside the string: "hello", NUL, "world".
  const std::string withNul("hello\0world", 11);
  const ContentCase cases[] = {
      {"size 0 is a text up to its NUL", withNul, 0, "hello"},
      {"true size keeps embedded NULs", withNul, 11, withNul},
      {"five bytes", "12345", 5, "12345"},
      {"prefix of the block", "abcdef", 3, "abc"},
      {"one MiB of random bytes", binary, static_cast<long>(binary.size()), binary},
  };
  // The per-case counter makes the paths f0, f1, and so on, so no case overwrites another.
  int n = 0;
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = "/Repository/blocks/f" + std::to_string(n++);
    ASSERT_NE(client().uploadFileData(path, c.data.data(), c.size), "");
    EXPECT_EQ(download(path), c.stored);

    // Each case gets a fresh temporary directory for its local copy.
    TempDir dir("vtx-client");
    const std::string local = dir.file("copy");
    EXPECT_NE(client().downloadFileToDisk(path, local), "");
    EXPECT_EQ(fileContent(local), c.stored);
  }
}

// The memory download reports 5 as the size but ends the block with a sixth byte, a NUL, which the
// 6-byte memcmp checks.
TEST_F(ClientServerTest, DownloadToMemoryEndsTheBlockWithNul) {
  ASSERT_NE(client().uploadFileData("/Repository/five/f", "abcde", 5), "");
  char* buffer = nullptr;
  long size = 0;
  ASSERT_NE(client().downloadFileToMemory("/Repository/five/f", buffer, size), "");
  std::unique_ptr<char[]> owned(buffer);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(std::memcmp(buffer, "abcde\0", 6), 0);
}

// uploadLocalFile stores a local file under its own name in the given folder. A name written with
// backslashes, "C:\\dir\\f.dat", is stored as "f.dat", so backslashes also count as separators.
// Empty and NUL-containing files keep their exact bytes.
TEST_F(ClientServerTest, LocalFilesAreStoredUnderTheirOwnName) {
  TempDir dir("vtx-client");
  writeFile(dir.file("empty.dat"), "");
  writeFile(dir.file("C:\\dir\\f.dat"), "windows");
  writeFile(dir.file("plain.bin"), std::string("x\0y", 3));
  ASSERT_EQ(client().createFolder("/Repository", "x"), "/Repository/x");

  EXPECT_NE(client().uploadLocalFile("/Repository/x", dir.file("empty.dat")), "");
  EXPECT_EQ(download("/Repository/x/empty.dat"), "");
  EXPECT_NE(client().uploadLocalFile("/Repository/x", dir.file("C:\\dir\\f.dat")), "");
  EXPECT_EQ(download("/Repository/x/f.dat"), "windows");
  EXPECT_NE(client().uploadLocalFile("/Repository/x", dir.file("plain.bin")), "");
  EXPECT_EQ(download("/Repository/x/plain.bin"), std::string("x\0y", 3));
}

// A failed download to disk must not leave an empty or partial file behind. A failed memory
// download leaves buffer at nullptr and size at its caller's value, 3.
TEST_F(ClientServerTest, DownloadOfAMissingFileLeavesNoLocalFile) {
  TempDir dir("vtx-client");
  const std::string local = dir.file("never");
  EXPECT_EQ(client().downloadFileToDisk("/Repository/no/such/file", local), "");
  EXPECT_FALSE(fileExists(local));
  char* buffer = nullptr;
  long size = 3;
  EXPECT_EQ(client().downloadFileToMemory("/Repository/no/such/file", buffer, size), "");
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 3);
}

// Every call in the table must answer "". Afterwards no buffer may have been handed out, no local
// file created, and /Repository/bad must still hold only the file "f" uploaded first.
TEST_F(ClientServerTest, BadInputFailsWithoutLeavingAnything) {
  ASSERT_NE(client().uploadFileData("/Repository/bad/f", "content", 0), "");
  TempDir dir("vtx-client");
  const std::string nowhere = dir.file("no-dir/out");
  char* buffer = nullptr;
  long size = 0;
  // The lambdas capture dir, buffer and size by reference, so the checks after the loop see
  // anything a call may have written.
  const struct {
    const char* label;
    std::function<std::string()> call;
  } cases[] = {
      {"upload of NULL data", [&] { return client().uploadFileData("/Repository/bad/g", nullptr, 4); }},
      {"upload to an empty path", [&] { return client().uploadFileData("", "x", 1); }},
      {"upload to a path of slashes", [&] { return client().uploadFileData("///", "x", 1); }},
      {"upload of a negative size", [&] { return client().uploadFileData("/Repository/bad/h", "x", -1); }},
      {"upload of a missing local file",
       [&] { return client().uploadLocalFile("/Repository/bad", dir.file("missing")); }},
      {"upload of an empty local path", [&] { return client().uploadLocalFile("/Repository/bad", ""); }},
      {"upload of a directory", [&] { return client().uploadLocalFile("/Repository/bad", dir.path()); }},
      {"download to an uncreatable file",
       [&] { return client().downloadFileToDisk("/Repository/bad/f", nowhere); }},
      {"download to an empty local path",
       [&] { return client().downloadFileToDisk("/Repository/bad/f", ""); }},
      {"download of a folder", [&] { return client().downloadFileToMemory("/Repository/bad", buffer, size); }},
      {"download of an empty path", [&] { return client().downloadFileToMemory("", buffer, size); }},
      {"folder with an empty name", [&] { return client().createFolder("/Repository/bad", ""); }},
      {"folder under an empty path", [&] { return client().createFolder("", "x"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.call(), "");
  }
  EXPECT_EQ(buffer, nullptr);
  EXPECT_FALSE(fileExists(nowhere));
  // Only "f" may be left, so none of the refused uploads (g, h, or a local file) left an entry
  // behind.
  EXPECT_EQ(find("/Repository/bad")->getChildNames(), (std::vector<std::string>{"f"}));
}

}  // namespace
