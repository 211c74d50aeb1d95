// What a hostile or careless peer sends: text that XML cannot carry, framing
// that lies, limits just under and just over, slow and idle connections,
// oversized anonymous requests and answers, password guessing.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

#include "LoopbackSocket.h"
#include "ServerTestFixture.h"

namespace vtxtest {
namespace {

using VTX_120::ns2__SoapModelObject;

// The endpoint path that every hand-built request below posts to.
const std::string kPath = "/vtx/services/OstrellBinding";

// The content is not escaped, so callers can place character references and raw bytes exactly as
// they want them sent.
std::string element(const std::string& name, const std::string& content) {
  return "<" + name + ">" + content + "</" + name + ">";
}

// Attributes go right after the element name, so a non-empty value must start with a space. Later
// tests show this request being served without a session.
std::string isLoggedInBody(const std::string& user, const std::string& attributes = "") {
  return "<ns1:IsLoggedInRequestElement" + attributes + ">" + element("ns1:username", user) +
         element("ns1:workspace", "Default") + element("ns1:sessionId", "") +
         "</ns1:IsLoggedInRequestElement>";
}

// httpPost supplies the HTTP headers around the SOAP envelope built from body.
std::string post(const std::string& body) { return httpPost(kPath, soapEnvelope(body)); }

using HostileInputTest = ServerTest;

TEST_F(HostileInputTest, TextThatXmlCannotCarryIsRefusedBeforeAnythingHappens) {
  loginAdmin();
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "b"));
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository/b", "secret"));
  const struct {
    const char* label;
    std::string body;
    std::string refusal;
  } cases[] = {
      {"NUL reference in a path", element("ns2:DeleteModelObjectElement", "/Repository/b&#0;/secret"),
       "U+0000"},
      {"hexadecimal NUL reference", element("ns2:DeleteModelObjectElement", "/Repository/b&#x00;/secret"),
       "U+0000"},
      {"NUL reference in a new name",
       "<ns2:CreateModelObjectElement><name>x&#0;</name><parent>/Repository</parent><path/>"
       "<typeName>Folder</typeName><folder>false</folder><file>false</file></ns2:CreateModelObjectElement>",
       "U+0000"},
      {"control character reference in a property value",
       "<ns2:UpdateModelObjectElement><name/><parent/><path>/Repository/b</path><typeName/>"
       "<properties><item><key>k</key><item><itemType>5</itemType><itemList>false</itemList>"
       "<item>a&#1;b</item></item></item></properties><folder>false</folder><file>false</file>"
       "</ns2:UpdateModelObjectElement>",
       "U+0001"},
      {"non-character reference in a property value",
       "<ns2:UpdateModelObjectElement><name/><parent/><path>/Repository/b</path><typeName/>"
       "<properties><item><key>k</key><item><itemType>5</itemType><itemList>false</itemList>"
       "<item>a&#xFFFE;b</item></item></item></properties><folder>false</folder><file>false</file>"
       "</ns2:UpdateModelObjectElement>",
       "U+FFFE"},
      {"raw control character", element("ns2:DeleteModelObjectElement", "/Repository/b\x01"), "U+0001"},
      {"invalid UTF-8 in an element name", "<ns1:\xff\xfeRequestElement/>", "not valid UTF-8"},
      {"overlong UTF-8", element("ns2:DeleteModelObjectElement", "/Repository/\xc0\xaf"), "not valid UTF-8"},
      {"UTF-8 surrogate", element("ns2:DeleteModelObjectElement", "/Repository/\xed\xa0\x80"),
       "not valid UTF-8"},
  };
  // Each case goes over a raw socket, because the proxy would not send such text as written.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string answer = rawExchange(server().port(), post(c.body));
    // The fault must name what was refused, e.g. "U+0000" for both the decimal and the hexadecimal
    // NUL references. The fault must also pass isCleanXmlText.
    EXPECT_TRUE(isClientFault(answer, c.refusal));
    EXPECT_TRUE(isCleanXmlText(answer));
  }
  // Nothing was deleted, created or changed.
  EXPECT_EQ((std::vector<std::string>{"secret"}), client().childNames("/Repository/b"));
  EXPECT_EQ((std::vector<std::string>{"b"}), client().childNames("/Repository"));
  ns2__SoapModelObject b;
  ASSERT_EQ(SOAP_OK, client().find("/Repository/b", b)) << client().fault();
  // The update cases tried to give b a property "k", so b must still have none.
  EXPECT_TRUE(describe(b.properties).empty());

  // A password cut short by a NUL does not log in.
  RepositoryTestClient stranger(server().url(), "127.0.0.3");
  // The password is the admin's real one followed by a NUL reference and more text, so a server
  // that cut the value at the NUL would accept it.
  std::string login = "<ns1:LoginRequestElement><ns1:username>root</ns1:username>"
                      "<ns1:password>" + std::string(kAdminPassword) + "&#0;anything</ns1:password>"
                      "<ns1:domain>Default</ns1:domain></ns1:LoginRequestElement>";
  EXPECT_TRUE(isClientFault(rawExchange(server().port(), post(login)), "U+0000"));
  EXPECT_EQ("", stranger.sessionId());
}

TEST_F(HostileInputTest, FaultsNamingTheRequestElementAreCleanXml) {
  // One name holds an escaped ampersand and one a non-ASCII UTF-8 sequence. The fault names the
  // element, and must still be clean XML.
  for (const std::string body : {"<ns1:a&amp;b/>", "<ns1:Odd\xc3\xa9RequestElement/>"}) {
    SCOPED_TRACE(body);
    std::string answer = rawExchange(server().port(), post(body));
    EXPECT_TRUE(isClientFault(answer, "unknown operation"));
    EXPECT_TRUE(isCleanXmlText(answer));
  }
}

TEST_F(HostileInputTest, InputEndsAtTheAnnouncedLengthHoweverItArrives) {
  loginAdmin();
  std::string body = soapEnvelope(element("ns1:FindByPathRequestElement", "/Repository"));
  // Announces 10 bytes while the whole envelope follows in the same segment.
  std::string headers = "POST " + kPath + " HTTP/1.1\r\nHost: x\r\nContent-Type: text/xml\r\n"
                        "Content-Length: 10\r\nConnection: close\r\n\r\n";
  // One segment: the whole envelope behind headers that announce 10 bytes.
  std::string answer = rawExchange(server().port(), headers + body);
  EXPECT_TRUE(isClientFault(answer, "ended before it was complete"));
  // A 200 OK anywhere in the answer would mean that some of the bytes after the tenth were served.
  EXPECT_EQ(std::string::npos, answer.find("200 OK"));
}

TEST_F(HostileInputTest, PeerThatHalfClosesStillGetsItsFault) {
  std::string request = post(element("ns1:FindByPathRequestElement", "/Repository"));
  // Drops the last 20 bytes, so the body ends short of its Content-Length.
  request.resize(request.size() - 20);
  int fd = vtx::connectToLoopback(server().port());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(vtx::sendAll(fd, request));
  // Closes only the sending side: the server sees end of input, while the reply can still be read.
  shutdown(fd, SHUT_WR);
  std::string answer;
  char buffer[4096];
  ssize_t n;
  while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  EXPECT_TRUE(isClientFault(answer, "ended before it was complete"));
}

TEST_F(HostileInputTest, MimeAttachmentsAreRefusedFromTheHeaders) {
  loginAdmin();
  const std::string boundary = "b0und";
  // A valid SOAP part followed by a 200000-byte binary part. Only the multipart Content-Type
  // header should be needed for the refusal.
  std::string body = "--" + boundary + "\r\nContent-Type: text/xml\r\n\r\n" +
                     soapEnvelope(element("ns1:FindByPathRequestElement", "/Repository")) + "\r\n--" +
                     boundary + "\r\nContent-Type: application/octet-stream\r\nContent-ID: <a>\r\n\r\n" +
                     std::string(200000, 'm') + "\r\n--" + boundary + "--\r\n";
  std::string request = "POST " + kPath + " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/related; "
                        "type=\"text/xml\"; boundary=\"" + boundary + "\"\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  EXPECT_TRUE(isClientFault(rawExchange(server().port(), request), "MIME attachments are not accepted"));
}

class AnonymousLimitTest : public ServerTest {
 protected:
  // Requests from callers without a session are limited to 4096 bytes.
  std::vector<std::string> extraArgs() const override { return {"--max-anonymous-bytes", "4096"}; }
};

TEST_F(AnonymousLimitTest, CallersWithoutASessionMaySendOnlySmallRequests) {
  // A 5000-character username alone puts the envelope over the 4096-byte limit.
  const std::string padded = isLoggedInBody(std::string(5000, 'u'));
  std::string chunked = "POST " + kPath + " HTTP/1.1\r\nHost: x\r\nContent-Type: text/xml\r\n"
                        "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
  std::string envelope = soapEnvelope(padded);
  // Chunked framing has no Content-Length to check up front, so the limit must hold while reading.
  // A 1000-byte piece is framed as "3e8\r\n" + piece + "\r\n"; the last piece may be shorter.
  for (std::size_t at = 0; at < envelope.size(); at += 1000) {
    std::string piece = envelope.substr(at, 1000);
    char size[16];
    // %zx prints the size_t length in hex, as chunked framing requires. 16 bytes easily hold it
    // and the CRLF.
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    chunked += size + piece + "\r\n";
  }
  // The zero-length chunk ends the body.
  chunked += "0\r\n\r\n";
  for (const std::string& request : {post(padded), chunked}) {
    EXPECT_TRUE(isClientFault(rawExchange(server().port(), request), "without a session"));
  }
  // The proxy's 100000-byte upload is refused the same way.
  EXPECT_TRUE(refusedWith(client(), client().upload("/Repository", "f", std::string(100000, 'd')),
                          "without a session"));
  // With a session the same requests are served.
  loginAdmin();
  // The raw requests are the very same bytes as before. Only the earlier login from this client
  // has changed.
  for (const std::string& request : {post(padded), chunked}) {
    std::string answer = rawExchange(server().port(), request);
    EXPECT_NE(std::string::npos, answer.find("200 OK")) << answer.substr(0, 400);
  }
  EXPECT_EQ(SOAP_OK, client().upload("/Repository", "f", std::string(100000, 'd'))) << client().fault();
}

class StoredSizeLimitTest : public ServerTest {
 protected:
  std::vector<std::string> extraArgs() const override {
    // Caps one stored object at 4096 counted bytes and one answer at 20000.
    return {"--max-object-bytes", "4096", "--max-answer-bytes", "20000"};
  }
};

TEST_F(StoredSizeLimitTest, ObjectsAndAnswersAreBounded) {
  loginAdmin();
  // 32 bytes of markup per key and item are counted with the text.
  auto propertiesOf = [](std::size_t itemBytes) {
    return std::vector<TestProperty>{{"k", 5, true, {std::string(itemBytes, 'p')}}};
  };
  // The key "k" is 1 byte, and one key plus one item costs 2 * 32 of markup: 1 + 4031 + 64 = 4096
  // is exactly at the limit. fits + 1 counts 4097 and must be refused.
  const std::size_t fits = 4096 - 1 - 2 * 32;
  EXPECT_EQ(SOAP_OK, client().createObject("/Repository", "fits", nullptr, propertiesOf(fits))) << client().fault();
  EXPECT_TRUE(refusedWith(client(), client().createObject("/Repository", "big", nullptr, propertiesOf(fits + 1)),
                          "--max-object-bytes"));
  // Growing an existing object past the limit by update is refused too.
  EXPECT_TRUE(refusedWith(client(), client().update("/Repository/fits", propertiesOf(fits + 1)),
                          "--max-object-bytes"));
  // The refused create left nothing behind.
  EXPECT_FALSE(client().exists("/Repository/big"));

  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "many"));
  // Each child alone is small enough to be stored and found, as the find of c0 shows. Listing all
  // six in one answer is what must hit --max-answer-bytes.
  for (int i = 0; i < 6; ++i)
    ASSERT_EQ(SOAP_OK, client().createObject("/Repository/many", "c" + std::to_string(i), nullptr,
                                             propertiesOf(3000)))
        << client().fault();
  ns2__SoapModelObject one;
  EXPECT_EQ(SOAP_OK, client().find("/Repository/many/c0", one)) << client().fault();
  // Releases the previous call's data before calling the proxy directly, as the helpers do for
  // themselves.
  client().proxy().destroy();
  VTX_120::ns2__SoapModelObjectArray children;
  int status = client().proxy().findChildrenOfPath("/Repository/many", children);
  EXPECT_TRUE(refusedWith(client(), status, "--max-answer-bytes"));
}

class LoginBackoffTest : public ServerTest {
 protected:
  // Two failed logins for one account from one address trigger the wait.
  std::vector<std::string> extraArgs() const override { return {"--login-failures", "2"}; }
};

TEST_F(LoginBackoffTest, RepeatedFailuresForAnAccountFromOneAddressMustWait) {
  // Connection tests log in with a placeholder account that does not exist;
  // they must not lock the address's real accounts out.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(refusedWith(client(), client().login("username", "clbykuwv"), "login"));
  // Together with the next line, root fails twice and reaches the limit of 2.
  EXPECT_TRUE(refusedWith(client(), client().login(kAdmin, "wrong"), "login failed"));
  EXPECT_TRUE(refusedWith(client(), client().login(kAdmin, "wrong"), "login failed"));
  // Now even the right password waits, for this account from this address only.
  EXPECT_TRUE(refusedWith(client(), client().login(kAdmin, kAdminPassword), "too many failed logins"));
  RepositoryTestClient elsewhere(server().url(), "127.0.0.2");
  EXPECT_EQ(SOAP_OK, elsewhere.login(kAdmin, kAdminPassword)) << elsewhere.fault();
  // The wait imposed here ends within 1100 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(SOAP_OK, client().login(kAdmin, kAdminPassword)) << client().fault();
}

TEST_F(HostileInputTest, RefusedUploadStoresNoneOfItsFiles) {
  loginAdmin();
  ASSERT_EQ(SOAP_OK, client().createObject("/Repository", "folder"));
  // The second file names an existing folder.
  EXPECT_TRUE(refusedWith(client(), client().uploadAll("/Repository", {{"first", "1111"}, {"folder", "2222"}}),
                          "is not a file"));
  EXPECT_EQ((std::vector<std::string>{"folder"}), client().childNames("/Repository"));
}

class SlowPeerTest : public ServerTest {
 protected:
  std::vector<std::string> extraArgs() const override {
    // Two workers, so one stalled connection per worker could block everything if idle peers held
    // workers.
    return {"--workers", "2", "--queue-limit", "4", "--max-waiting-connections", "64",
            "--header-timeout", "30"};
  }
};

TEST_F(SlowPeerTest, IdleAndSlowConnectionsDoNotHoldUpValidRequests) {
  std::vector<int> idle;
  // 100 idle connections, more than the 64 allowed to wait and far more than the workers.
  for (int i = 0; i < 100; ++i) {
    int fd = vtx::connectToLoopback(server().port());
    ASSERT_GE(fd, 0);
    idle.push_back(fd);
  }
  // Slow senders: a few bytes of headers each, then nothing.
  for (std::size_t i = 0; i < 8; ++i) vtx::sendAll(idle[i], "POST " + kPath + " HT");
  // A request without a session, with a 5000 ms limit on waiting for the answer.
  std::string answer = rawExchange(server().port(), post(isLoggedInBody("root")), 5000);
  EXPECT_NE(std::string::npos, answer.find("200 OK")) << answer.substr(0, 300);

  // Stopping does not wait for them.
  auto start = std::chrono::steady_clock::now();
  // The idle sockets are still open, yet stop must return 0 in under 5 seconds. They are closed
  // only afterwards.
  EXPECT_EQ(0, server().stop());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  for (int fd : idle) close(fd);
}

}  // namespace
}  // namespace vtxtest
