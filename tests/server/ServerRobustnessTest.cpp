// Limits, time-outs, concurrent clients and crash safety.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "LoopbackSocket.h"
#include "ServerTestFixture.h"

namespace vtxtest {
namespace {

const std::string kPath = "/vtx/services/OstrellBinding";

class LimitTest : public ServerTest {
 protected:
  std::vector<std::string> extraArgs() const override {
    return {"--max-body-bytes", "65536", "--max-xml-depth", "32", "--max-repeat", "20",
            "--max-string-bytes", "1024", "--max-attributes", "16", "--io-timeout", "1",
            "--header-timeout", "2"};
  }
  bool stillServes() {
    RepositoryTestClient probe(server().url());
    return probe.login(kAdmin, kAdminPassword) == SOAP_OK;
  }
};

TEST_F(LimitTest, OversizedBodyIsAnsweredWithAFaultAndTheServerKeepsServing) {
  loginAdmin();
  const std::string tooLarge = "larger than the server accepts (65536 bytes";
  std::string big(200000, 'x');
  EXPECT_NE(SOAP_OK, client().upload("/Repository", "big", big));
  EXPECT_NE(std::string::npos, client().fault().find(tooLarge)) << client().fault();
  EXPECT_FALSE(client().exists("/Repository/big"));

  // Short text values in a header block that gSOAP skips, so that only the
  // size of the whole is at fault.
  std::string manyValues;
  while (manyValues.size() < big.size()) manyValues += "<a>" + std::string(500, 'x') + "</a>";
  std::string body = soapEnvelope("<ns1:FindByPathRequestElement>/Repository</ns1:FindByPathRequestElement>");
  body.replace(body.find("<SOAP-ENV:Body>"), 0, "<SOAP-ENV:Header>" + manyValues + "</SOAP-ENV:Header>");
  std::string chunked;
  for (std::size_t at = 0; at < body.size(); at += 8192) {
    std::string piece = body.substr(at, 8192);
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    chunked += size + piece + "\r\n";
  }
  chunked += "0\r\n\r\n";
  const struct {
    const char* label;
    std::string request;
  } cases[] = {
      {"with Content-Length", httpPost(kPath, body)},
      {"chunked",
       "POST " + kPath + " HTTP/1.1\r\nHost: x\r\nContent-Type: text/xml\r\n"
       "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + chunked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(isClientFault(rawExchange(server().port(), c.request), tooLarge));
    EXPECT_TRUE(stillServes());
  }
  // Under the limit the same upload goes through.
  EXPECT_EQ(SOAP_OK, client().upload("/Repository", "small", std::string(30000, 'y'))) << client().fault();
}

TEST_F(LimitTest, EachLimitAnswersJustUnderItAndRefusesJustOverIt) {
  loginAdmin();
  ASSERT_EQ(SOAP_OK, client().upload("/Repository", "f", "content")) << client().fault();
  // Envelope and Header are two levels; the rest is an unknown header block
  // that gSOAP skips.
  auto nestedHeader = [](int depth) {
    std::string open, close;
    for (int i = 2; i < depth; ++i) {
      open += "<h>";
      close += "</h>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
           "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Header>" +
           open + close + "</SOAP-ENV:Header><SOAP-ENV:Body></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  };
  auto downloads = [](int times) {
    std::string paths;
    for (int i = 0; i < times; ++i) paths += "<ns1:PathElement>/Repository/f</ns1:PathElement>";
    return soapEnvelope("<ns1:DownloadFilesRequestElement>" + paths + "</ns1:DownloadFilesRequestElement>");
  };
  auto userNamed = [](std::size_t length) {
    return soapEnvelope("<ns1:IsLoggedInRequestElement><ns1:username>" + std::string(length, 'u') +
                        "</ns1:username><ns1:workspace>Default</ns1:workspace><ns1:sessionId/>"
                        "</ns1:IsLoggedInRequestElement>");
  };
  // The request element's attributes; the envelope declares three namespaces.
  auto attributes = [](int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += " a" + std::to_string(i) + "=\"v\"";
    return soapEnvelope("<ns1:IsLoggedInRequestElement" + list + "><ns1:username>u</ns1:username>"
                        "<ns1:workspace>Default</ns1:workspace><ns1:sessionId/>"
                        "</ns1:IsLoggedInRequestElement>");
  };
  const struct {
    const char* flag;
    std::string under, over;
    std::string answeredWith;
  } cases[] = {
      {"--max-xml-depth", nestedHeader(32), nestedHeader(33), "<ns1:workspaces>Default"},
      {"--max-repeat", downloads(20), downloads(21), "application/dime"},
      {"--max-string-bytes", userNamed(1024), userNamed(1025), "IsLoggedInResponseElement"},
      {"--max-attributes", attributes(16), attributes(17), "IsLoggedInResponseElement"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    std::string answer = rawExchange(server().port(), httpPost(kPath, c.under));
    EXPECT_NE(std::string::npos, answer.find("200 OK")) << answer.substr(0, 600);
    EXPECT_NE(std::string::npos, answer.find(c.answeredWith)) << answer.substr(0, 600);
    EXPECT_TRUE(isClientFault(rawExchange(server().port(), httpPost(kPath, c.over)), c.flag));
    EXPECT_TRUE(stillServes());
  }
}

TEST_F(LimitTest, ClientThatStopsSendingIsCutOff) {
  // Headers promise 1000 bytes; only a few follow.
  std::string partial = "POST " + kPath +
                        " HTTP/1.1\r\nHost: x\r\nContent-Type: text/xml\r\nContent-Length: 1000\r\n\r\n<SOAP";
  std::atomic<bool> done{false};
  std::string stalled;
  std::thread staller([&] {
    stalled = rawExchange(server().port(), partial, 15000);
    done = true;
  });
  // Others are served while the stalled request waits for its time-out.
  EXPECT_TRUE(stillServes());
  staller.join();
  EXPECT_EQ(std::string::npos, stalled.find("<timeout>")) << "the server never gave up on the peer";
  EXPECT_TRUE(stillServes());
}

TEST_F(ServerTest, SeveralClientsAtOnce) {
  loginAdmin();
  constexpr int kClients = 6;
  constexpr int kFilesEach = 10;
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < kClients; ++t) {
    threads.emplace_back([&, t] {
      RepositoryTestClient mine(server().url());
      std::string folder = "/Repository/client" + std::to_string(t);
      if (mine.createObject("/Repository", "client" + std::to_string(t)) != SOAP_OK) {
        ++failures;
        return;
      }
      for (int i = 0; i < kFilesEach; ++i) {
        std::string content(1000 + 37 * i + t, static_cast<char>('a' + t));
        std::vector<std::string> contents;
        if (mine.upload(folder, "f" + std::to_string(i), content) != SOAP_OK ||
            mine.download({folder + "/f" + std::to_string(i)}, contents) != SOAP_OK ||
            contents.size() != 1 || contents[0] != content)
          ++failures;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(0, failures.load());
  EXPECT_EQ(static_cast<std::size_t>(kClients), client().childNames("/Repository").size());
  for (int t = 0; t < kClients; ++t)
    EXPECT_EQ(static_cast<std::size_t>(kFilesEach),
              client().childNames("/Repository/client" + std::to_string(t)).size());
}

TEST_F(ServerTest, AcknowledgedWritesSurviveSigkill) {
  loginAdmin();
  ASSERT_EQ(SOAP_OK, client().upload("/Repository", "blob", std::string("\0\1\2 kept", 8)));
  // A writer keeps creating folders while the server is killed under it.
  std::atomic<bool> stop{false};
  std::vector<std::string> acknowledged;
  std::thread writer([&] {
    RepositoryTestClient mine(server().url());
    for (int i = 0; !stop; ++i) {
      std::string name = "n" + std::to_string(i);
      if (mine.createObject("/Repository", name) == SOAP_OK) acknowledged.push_back(name);
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  server().kill();
  stop = true;
  writer.join();
  ASSERT_FALSE(acknowledged.empty());

  ASSERT_TRUE(server().start()) << server().error();
  RepositoryTestClient after(server().url());
  ASSERT_EQ(SOAP_OK, after.login(kAdmin, kAdminPassword)) << after.fault();
  std::vector<std::string> children = after.childNames("/Repository");
  ASSERT_GE(children.size(), acknowledged.size() + 1);
  EXPECT_EQ("blob", children[0]);
  for (std::size_t i = 0; i < acknowledged.size(); ++i) EXPECT_EQ(acknowledged[i], children[i + 1]);
  std::vector<std::string> contents;
  ASSERT_EQ(SOAP_OK, after.download({"/Repository/blob"}, contents));
  ASSERT_EQ(1u, contents.size());
  EXPECT_EQ(std::string("\0\1\2 kept", 8), contents[0]);
}

// A connection that sends its request in pieces, so that a test can act
// while the server is in the middle of reading it.
class SlowSender {
 public:
  explicit SlowSender(int port) : fd_(vtx::connectToLoopback(port)) {}
  ~SlowSender() {
    if (fd_ >= 0) close(fd_);
  }
  bool connected() const { return fd_ >= 0; }
  bool send(const std::string& bytes) { return vtx::sendAll(fd_, bytes); }
  // Everything the server sends until it closes (or 10 s pass).
  std::string answer() {
    std::string all;
    char buf[4096];
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
      ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) break;
      all.append(buf, static_cast<std::size_t>(n));
    }
    return all;
  }

 private:
  int fd_;
};

TEST_F(ServerTest, RequestInFlightIsServedAfterSigterm) {
  loginAdmin();
  const std::string request = httpPost(
      kPath, soapEnvelope("<ns2:CreateModelObjectElement><name>inflight</name><parent>/Repository</parent>"
                          "<path/><typeName>Folder</typeName><folder>false</folder><file>false</file>"
                          "</ns2:CreateModelObjectElement>"));
  const std::size_t half = request.size() / 2;
  SlowSender sender(server().port());
  ASSERT_TRUE(sender.connected());
  ASSERT_TRUE(sender.send(request.substr(0, half)));
  // Let the server see the headers, then ask it to stop while the request
  // is only half there.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  server().terminate();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(sender.send(request.substr(half)));
  const std::string answer = sender.answer();
  EXPECT_NE(std::string::npos, answer.find("HTTP/1.1 200")) << answer.substr(0, 300);
  EXPECT_NE(std::string::npos, answer.find("/Repository/inflight")) << answer.substr(0, 300);
  EXPECT_EQ(0, server().stop());

  // What was answered is kept.
  ASSERT_TRUE(server().start()) << server().error();
  RepositoryTestClient after(server().url());
  ASSERT_EQ(SOAP_OK, after.login(kAdmin, kAdminPassword)) << after.fault();
  EXPECT_TRUE(after.exists("/Repository/inflight"));
}

}  // namespace
}  // namespace vtxtest
