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
