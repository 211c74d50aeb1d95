// The connection's transport guards against a stalled or hostile service:
// every call gives up after VTX_IO_TIMEOUT seconds of silence, and an answer
// cannot make the host allocate without bound.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "EnvironmentVariable.h"
#include "LocalFiles.h"
#include "ScriptedPeer.h"
#include "TempDir.h"
#include "repository/RepositoryConnection.h"
#include "repository/RepositoryObject.h"

namespace {

using VTX_120::RepositoryConnection;
using vtxtest::EnvironmentVariable;
using vtxtest::PeerRequest;
using vtxtest::ScriptedPeer;

TEST(TransportTimeout, EnvironmentSetsTheSilenceAllowed) {
  const struct {
    const char* label;
    std::optional<std::string> value;
    int seconds;
  } cases[] = {
      {"unset", std::nullopt, RepositoryConnection::kDefaultIoTimeoutSeconds},
      {"empty", std::string(""), RepositoryConnection::kDefaultIoTimeoutSeconds},
      {"seconds", std::string("5"), 5},
      {"zero waits forever", std::string("0"), 0},
      {"negative", std::string("-3"), RepositoryConnection::kDefaultIoTimeoutSeconds},
      {"not a number", std::string("soon"), RepositoryConnection::kDefaultIoTimeoutSeconds},
      {"trailing text", std::string("5s"), RepositoryConnection::kDefaultIoTimeoutSeconds},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EnvironmentVariable timeout("VTX_IO_TIMEOUT", c.value);
    EXPECT_EQ(RepositoryConnection::ioTimeoutSeconds(), c.seconds);
  }
}

std::string oneItem() {
  return "<ns2:DownloadFilesResponseElement><item>id-1</item></ns2:DownloadFilesResponseElement>";
}

// Each answer stops part-way and the peer then holds the connection open,
// silent, far longer than the client's allowance: the call must fail, and
// return while the peer is still holding.
TEST(TransportTimeout, StalledAnswersFailInsteadOfHanging) {
  const struct {
    const char* label;
    std::string sent;
  } cases[] = {
      {"nothing at all", ""},
      {"headers only", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 400\r\n\r\n"},
      {"body shorter than announced",
       "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 400\r\n\r\n<?xml version=\"1.0\"?>"},
      {"attachment claiming 4 GiB", ScriptedPeer::dimeTruncated(oneItem(), 0xFFFFFFF0u)},
  };
  EnvironmentVariable timeout("VTX_IO_TIMEOUT", std::string("1"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    {
      ScriptedPeer peer([&](const PeerRequest&) { return c.sent; }, 60);
      RepositoryConnection connection(peer.url());
      char* buffer = nullptr;
      long size = -1;
      EXPECT_EQ(connection.client().downloadFileToMemory("/Repository/f", buffer, size), "");
      EXPECT_EQ(buffer, nullptr);
      EXPECT_EQ(peer.holdsRunOut(), 0);
    }
    {
      // A local file that was there stays as it was, and no partial file is
      // left beside it.
      vtxtest::TempDir local;
      vtxtest::writeFile(local.file("f"), "before");
      ScriptedPeer peer([&](const PeerRequest&) { return c.sent; }, 60);
      RepositoryConnection connection(peer.url());
      EXPECT_EQ(connection.client().downloadFileToDisk("/Repository/f", local.file("f")), "");
      EXPECT_EQ(peer.holdsRunOut(), 0);
      EXPECT_EQ(vtxtest::fileContent(local.file("f")), "before");
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(local.path()),
                              std::filesystem::directory_iterator()),
                1);
    }
    {
      ScriptedPeer peer([&](const PeerRequest&) { return c.sent; }, 60);
      RepositoryConnection connection(peer.url());
      EXPECT_EQ(std::unique_ptr<VTX_120::RepositoryObject>(connection.client().findObject("/Repository")),
                nullptr);
      EXPECT_EQ(peer.holdsRunOut(), 0);
    }
  }
}

TEST(TransportTimeout, ConnectionTestOfASilentServiceReturns) {
  EnvironmentVariable timeout("VTX_IO_TIMEOUT", std::string("1"));
  ScriptedPeer peer([](const PeerRequest&) { return std::string(); }, 60);
  RepositoryConnection connection(peer.url());
  // Reachable over TCP, so the test answers true; what matters is that it
  // answers at all.
  EXPECT_TRUE(connection.session().probe());
  EXPECT_EQ(peer.holdsRunOut(), 0);
}

TEST(TransportLimits, OversizedTextInAnAnswerIsRefused) {
  const auto answerWithName = [](size_t length) {
    return ScriptedPeer::soapOk("<ns2:ReadModelObjectElement><name>" + std::string(length, 'n') +
                                "</name><typeName>Folder</typeName></ns2:ReadModelObjectElement>");
  };
  const size_t limit = static_cast<size_t>(RepositoryConnection::kMaxResponseText);
  const struct {
    const char* label;
    size_t length;
    bool found;
  } cases[] = {
      {"at the limit", limit, true},
      {"over the limit", limit + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string answer = answerWithName(c.length);
    ScriptedPeer peer([&](const PeerRequest&) { return answer; });
    RepositoryConnection connection(peer.url());
    std::unique_ptr<VTX_120::RepositoryObject> found(connection.client().findObject("/x"));
    EXPECT_EQ(found != nullptr, c.found);
    if (found) EXPECT_EQ(found->getName().size(), c.length);
  }
}

}  // namespace

namespace {

// One answer to findByPath whose element <ns2:ReadModelObjectElement> carries
// extra attributes and whose name is given as raw XML text.
std::string folderAnswer(const std::string& nameXml, int extraAttributes = 0, int extraDepth = 0) {
  std::string attributes;
  for (int i = 0; i < extraAttributes; ++i) attributes += " a" + std::to_string(i) + "=\"v\"";
  std::string open, close;
  for (int i = 0; i < extraDepth; ++i) {
    open += "<x>";
    close = "</x>" + close;
  }
  return ScriptedPeer::soapOk("<ns2:ReadModelObjectElement" + attributes + "><name>" + nameXml +
                              "</name><typeName>Folder</typeName>" + open + close +
                              "</ns2:ReadModelObjectElement>");
}

// Every answer is checked before it is parsed: a name cut short by a NUL, a
// character XML cannot carry, bytes that are not UTF-8, too many attributes
// or too deep a nesting fail the call instead of reaching the host.
TEST(ResponseGuard, AnswersTheParserCouldMisreadAreRefused) {
  // The envelope's own element declares three namespaces, the body element none.
  const int attributeRoom = static_cast<int>(RepositoryConnection::kMaxResponseAttributes);
  // Envelope, Body, the object element, then the extra levels.
  const int depthRoom = static_cast<int>(RepositoryConnection::kMaxResponseDepth) - 3;
  const struct {
    const char* label;
    std::string answer;
    const char* name;  // nullptr: refused
  } cases[] = {
      {"plain name", folderAnswer("secret"), "secret"},
      {"character reference", folderAnswer("b&#65;c"), "bAc"},
      {"NUL reference cutting the name short", folderAnswer("b&#0;/secret"), nullptr},
      {"control character reference", folderAnswer("a&#1;b"), nullptr},
      {"non-character reference", folderAnswer("a&#xFFFE;b"), nullptr},
      {"raw control character", folderAnswer(std::string("a\x01" "b")), nullptr},
      {"bytes that are not UTF-8", folderAnswer("a\xff" "b"), nullptr},
      {"attributes up to the limit", folderAnswer("n", attributeRoom), "n"},
      {"one attribute over the limit", folderAnswer("n", attributeRoom + 1), nullptr},
      {"nesting up to the limit", folderAnswer("n", 0, depthRoom), "n"},
      {"nesting one level too deep", folderAnswer("n", 0, depthRoom + 1), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScriptedPeer peer([&](const PeerRequest&) { return c.answer; });
    RepositoryConnection connection(peer.url());
    std::unique_ptr<VTX_120::RepositoryObject> found(connection.client().findObject("/x"));
    if (c.name == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->getName(), c.name);
    }
  }
}

// The guard reads the answer of each call afresh: a DIME answer after an XML
// one, and an XML answer after a DIME one, on the same connection.
TEST(ResponseGuard, EachCallIsCheckedOnItsOwn) {
  const std::string item = "<ns2:DownloadFilesResponseElement><item>id-1</item></ns2:DownloadFilesResponseElement>";
  int call = 0;
  ScriptedPeer peer([&](const PeerRequest&) {
    return call++ % 2 == 0 ? folderAnswer("first") : ScriptedPeer::dimeOk(item, {std::string("\x0c\x00\xff", 3)});
  });
  RepositoryConnection connection(peer.url());
  for (int round = 0; round < 2; ++round) {
    EXPECT_NE(std::unique_ptr<VTX_120::RepositoryObject>(connection.client().findObject("/x")), nullptr);
    char* buffer = nullptr;
    long size = 0;
    EXPECT_EQ(connection.client().downloadFileToMemory("/x/f", buffer, size), "id-1");
    std::unique_ptr<char[]> owned(buffer);
    EXPECT_EQ(size, 3);
  }
}

}  // namespace
