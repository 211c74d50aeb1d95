// Limits, time-outs, concurrent clients and crash safety.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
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

// Content for the i-th upload of a stream: its length and bytes differ from
// every other upload's, so a mixed-up or truncated content shows.
std::string uploadContent(int i) {
  std::string content(20000 + (i * 7919) % 150000, '\0');
  for (std::size_t k = 0; k < content.size(); ++k)
    content[k] = static_cast<char>((k * 31 + static_cast<std::size_t>(i) * 17) >> 3);
  return content + "#" + std::to_string(i);
}

std::size_t filesIn(const std::string& dir) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) count += entry.is_regular_file();
  return count;
}

TEST_F(ServerTest, UploadsAndReplacementsSurviveSigkillExactly) {
  // Uploads and replacements of a few names run while the server is killed
  // at a random moment, several times over. After each restart every name
  // holds the content of its last answered upload, or of the one upload
  // that was under way when the server died; every stored file can be read;
  // and the content folder holds exactly one file per stored file (no
  // orphan survives the start).
  loginAdmin();
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "up"));
  constexpr int kNames = 4;
  struct Expected {
    std::string answered;  // last answered content ("" when none yet)
    std::string inFlight;  // sent after it without an answer
  };
  std::vector<Expected> expected(kNames);
  const unsigned seed = static_cast<unsigned>(std::random_device{}());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int next = 0;
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    std::atomic<bool> stop{false};
    std::thread writer([&] {
      RepositoryTestClient mine(server().url());
      while (!stop) {
        int i = next++;
        Expected& e = expected[static_cast<std::size_t>(i % kNames)];
        std::string content = uploadContent(i);
        e.inFlight = content;
        // The first unanswered upload is the one the kill interrupted;
        // later attempts would never reach the server.
        if (mine.upload("/Repository/up", "f" + std::to_string(i % kNames), content) != SOAP_OK) break;
        e.answered = content;
        e.inFlight.clear();
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + random() % 400));
    server().kill();
    stop = true;
    writer.join();

    ASSERT_TRUE(server().start()) << server().error();
    RepositoryTestClient after(server().url());
    ASSERT_EQ(SOAP_OK, after.login(kAdmin, kAdminPassword)) << after.fault();
    std::size_t stored = 0;
    for (int n = 0; n < kNames; ++n) {
      Expected& e = expected[static_cast<std::size_t>(n)];
      const std::string path = "/Repository/up/f" + std::to_string(n);
      SCOPED_TRACE(path);
      if (!after.exists(path)) {
        EXPECT_TRUE(e.answered.empty()) << "an answered upload was lost";
        e.inFlight.clear();
        continue;
      }
      ++stored;
      std::vector<std::string> contents;
      ASSERT_EQ(SOAP_OK, after.download({path}, contents)) << after.fault();
      ASSERT_EQ(1u, contents.size());
      const bool isAnswered = !e.answered.empty() && contents[0] == e.answered;
      const bool isInFlight = !e.inFlight.empty() && contents[0] == e.inFlight;
      EXPECT_TRUE(isAnswered || isInFlight)
          << "holds " << contents[0].size() << " bytes ending "
          << contents[0].substr(contents[0].size() > 8 ? contents[0].size() - 8 : 0);
      // What is there now is what the next cycle must keep.
      e.answered = contents[0];
      e.inFlight.clear();
    }
    EXPECT_EQ(stored, after.childNames("/Repository/up").size());
    EXPECT_EQ(stored, filesIn(server().dataDir() + "/contents"));
    EXPECT_EQ(0u, filesIn(server().dataDir() + "/spool"));
  }
  EXPECT_GT(next, 3 * kNames) << "too few uploads were made to test anything";
}

// Replacing and deleting files leaves exactly the contents still in use.
TEST_F(ServerTest, ReplacedAndDeletedContentsAreRemoved) {
  loginAdmin();
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "d"));
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository/d", "sub"));
  const std::string contents = server().dataDir() + "/contents";
  const struct {
    const char* step;
    std::function<int()> action;
    std::size_t contentsAfter;
  } steps[] = {
      {"upload a", [&] { return client().upload("/Repository/d", "a", "first"); }, 1},
      {"replace a", [&] { return client().upload("/Repository/d", "a", "second"); }, 1},
      {"upload b and c below", [&] { return client().uploadAll("/Repository/d/sub", {{"b", "1"}, {"c", "2"}}); }, 3},
      {"refused upload", [&] { return client().upload("/Repository/d", "sub", "not a file") == SOAP_OK ? SOAP_OK : 0; }, 3},
      {"delete the folder", [&] { bool answer = false; int rc = client().remove("/Repository/d/sub", answer); return answer ? rc : -1; }, 1},
      {"delete a", [&] { bool answer = false; int rc = client().remove("/Repository/d/a", answer); return answer ? rc : -1; }, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    ASSERT_EQ(0, s.action()) << client().fault();
    EXPECT_EQ(s.contentsAfter, filesIn(contents));
  }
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
