// Files: upload and download of binary contents as DIME attachments.
#include <gtest/gtest.h>

#include <random>

#include "ServerTestFixture.h"

namespace vtxtest {
namespace {

using VTX_120::ns2__SoapModelObject;

// Each byte is the low 8 bits of one draw from a generator seeded with seed, so the same seed
// always yields the same bytes and a failing case reproduces from run to run.
std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xff);
  return bytes;
}

// Every test here runs with the admin logged in, because SetUp calls loginAdmin after the base
// SetUp.
class FileTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    loginAdmin();
  }
  // Downloads one file; "<fault>" when the call fails, "<n attachments>"
  // when it does not carry exactly one.
  std::string downloadOne(const std::string& path) {
    // Items is requested so the server's echo of the requested path can be checked. A mismatch is
    // only reported, and the contents are still returned.
    std::vector<std::string> contents, items;
    if (client().download({path}, contents, &items) != SOAP_OK) return "<fault>";
    if (contents.size() != 1 || items.size() != 1)
      return "<" + std::to_string(contents.size()) + " attachments>";
    EXPECT_EQ(path, items[0]);
    return contents[0];
  }
};

TEST_F(FileTest, ContentsRoundTripExactly) {
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"text", "hello"},
      {"NUL bytes", std::string("a\0b\0\0c\xff\x00", 8)},
      {"empty", ""},
      {"binary 3 MiB (several chunks)", randomBytes(3 * 1024 * 1024 + 17, 1)},
  };
  // Counts the cases so that each upload gets its own name, file0 to file3. A shared name would
  // turn later cases into re-uploads that replace the file.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string name = "file" + std::to_string(n++);
    std::vector<std::string> items;
    // ASSERT ends the test here, because a download after a failed upload could only report noise.
    ASSERT_EQ(SOAP_OK, client().upload("/Repository", name, c.bytes, &items)) << client().fault();
    EXPECT_EQ((std::vector<std::string>{"/Repository/" + name}), items);
    std::string back = downloadOne("/Repository/" + name);
    // The lengths are compared on their own so a truncation shows as a number. The full compare
    // uses EXPECT_TRUE because EXPECT_EQ would print both multi-megabyte strings on failure.
    EXPECT_EQ(c.bytes.size(), back.size());
    EXPECT_TRUE(c.bytes == back);
  }
  // file0 is the "hello" case. The stored object must be a File, not a folder.
  ns2__SoapModelObject file;
  ASSERT_EQ(SOAP_OK, client().find("/Repository/file0", file));
  EXPECT_EQ("File", file.typeName);
  EXPECT_TRUE(file.file);
  EXPECT_FALSE(file.folder);
}

TEST_F(FileTest, HundredMegabyteFileRoundTrips) {
  // 100 * 1000 * 1000 = 100,000,000 bytes (decimal), from seed 7.
  std::string bytes = randomBytes(100 * 1000 * 1000, 7);
  ASSERT_EQ(SOAP_OK, client().upload("/Repository", "big.bin", bytes)) << client().fault();
  std::string back = downloadOne("/Repository/big.bin");
  // ASSERT, so the byte compare is skipped when the lengths already differ.
  ASSERT_EQ(bytes.size(), back.size());
  EXPECT_TRUE(bytes == back);
}

TEST_F(FileTest, ReuploadReplacesContentAndKeepsThePlace) {
  // The first content is longer than the replacement, so a replace that only overwrote bytes in
  // place would leave a tail behind. The replacement also ends in a NUL.
  ASSERT_EQ(SOAP_OK, client().upload("/Repository", "report", "first version, longer"));
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "after"));
  ASSERT_EQ(SOAP_OK, client().upload("/Repository", "report", std::string("v2\0", 3)));
  EXPECT_EQ(std::string("v2\0", 3), downloadOne("/Repository/report"));
  // "report" stays ahead of "after", so replacing a file keeps its place and does not append it
  // again.
  EXPECT_EQ((std::vector<std::string>{"report", "after"}), client().childNames("/Repository"));
}

TEST_F(FileTest, SeveralFilesInOneDownloadComeInRequestOrder) {
  ASSERT_EQ(SOAP_OK, client().upload("/Repository", "one", "1"));
  ASSERT_EQ(SOAP_OK, client().upload("/Repository", "two", "22"));
  std::vector<std::string> contents, items;
  // The paths are asked in the reverse of upload order. Items and contents must follow the
  // request, not creation order.
  ASSERT_EQ(SOAP_OK, client().download({"/Repository/two", "/Repository/one"}, contents, &items));
  EXPECT_EQ((std::vector<std::string>{"/Repository/two", "/Repository/one"}), items);
  EXPECT_EQ((std::vector<std::string>{"22", "1"}), contents);
}

TEST_F(FileTest, RefusedTransfersChangeNothing) {
  ASSERT_EQ(SOAP_OK, client().upload("/Repository", "kept", "original"));
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "folder"));
  struct Case {
    const char* label;
    std::string parent, name, bytes;
    long long declaredSize;
  };
  // The last case declares 3 bytes for the 7-byte "changed" over the existing file "kept".
  const Case uploads[] = {
      {"missing parent", "/Repository/none", "f", "x", -1},
      {"parent is a file", "/Repository/kept", "f", "x", -1},
      {"bad name", "/Repository", "a/b", "x", -1},
      {"over a folder", "/Repository", "folder", "x", -1},
      {"size does not match", "/Repository", "kept", "changed", 3},
  };
  for (const Case& c : uploads) {
    SCOPED_TRACE(c.label);
    EXPECT_NE(SOAP_OK, client().upload(c.parent, c.name, c.bytes, nullptr, c.declaredSize));
  }
  // None of the refused uploads touched "kept", and none added a child.
  EXPECT_EQ("original", downloadOne("/Repository/kept"));
  EXPECT_EQ((std::vector<std::string>{"kept", "folder"}), client().childNames("/Repository"));

  // Downloads of a missing path, a folder and a user object each fault.
  for (const char* path : {"/Repository/none", "/Repository/folder", "/System/Users/root"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ("<fault>", downloadOne(path));
  }
}

}  // namespace
}  // namespace vtxtest
