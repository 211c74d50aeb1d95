// What goes over the wire: the service path, the operations the body names,
// malformed and unexpected messages, the command line and a clean stop.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "ServerTestFixture.h"

namespace vtxtest {
namespace {

// The only path the server answers; another path or this one with a suffix gets 404.
const std::string kPath = "/vtx/services/OstrellBinding";

using WireTest = ServerTest;

// Uses a fresh client each time and expects a successful workspace list with exactly one entry, so
// a request that crashed or wedged the server is caught.
bool stillServes(ServerProcess& server) {
  RepositoryTestClient probe(server.url());
  VTX_120::_ns1__GetWorkspacesResponseElement workspaces;
  return probe.proxy().getWorkspaces(workspaces) == SOAP_OK && workspaces.workspaces.size() == 1;
}

TEST_F(WireTest, RawRequestsGetTheRightKindOfAnswer) {
  const std::string login =
      "<ns1:LoginRequestElement><ns1:username>root</ns1:username><ns1:password>tern509</ns1:password>"
      "<ns1:domain>Default</ns1:domain></ns1:LoginRequestElement>";
  struct Case {
    const char* label;
    std::string request;
    std::string expectedStatus;
    std::string expectedText;
  };
  // Status is matched as a substring of the status line. An empty expectedText always matches,
  // because find("") returns 0. An empty body is answered with the workspaces, while an unknown
  // element gets a fault.
  const Case cases[] = {
      {"login", httpPost(kPath, soapEnvelope(login)), "200 OK", "LoginResponseElement"},
      {"empty body answers the workspaces", httpPost(kPath, soapEnvelope("")), "200 OK",
       "<ns1:workspaces>Default</ns1:workspaces>"},
      {"other path", httpPost("/vtx/services/Other", soapEnvelope(login)), "404", ""},
      {"path with a suffix", httpPost(kPath + "/x", soapEnvelope(login)), "404", ""},
      {"GET", "GET " + kPath + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "405", ""},
      {"unknown operation", httpPost(kPath, soapEnvelope("<ns1:DropEverythingRequestElement/>")),
       "500", "unknown operation"},
      {"operation in a foreign namespace",
       httpPost(kPath, soapEnvelope("<LoginRequestElement xmlns=\"urn:other\"/>")), "500",
       "unknown operation"},
      {"not XML", httpPost(kPath, "this is not xml"), "500", "Fault"},
      {"XML declaration only", httpPost(kPath, "<?xml version=\"1.0\"?>"), "500", "Fault"},
      {"XML without an envelope", httpPost(kPath, "<a><b/></a>"), "500", "unknown operation"},
      {"empty POST", httpPost(kPath, ""), "500", "Fault"},
      {"unclosed elements",
       httpPost(kPath, "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                       "<SOAP-ENV:Body><ns1:FindByPathRequestElement xmlns:ns1=\"http://ostrell.example.com/ostrell/\">/Sys"),
       "500", "ended before it was complete"},
      {"mismatched end tag",
       httpPost(kPath, soapEnvelope("<ns1:IsLoggedInRequestElement><ns1:username>a</ns1:workspace>"
                                    "</ns1:IsLoggedInRequestElement>")),
       "500", "Fault"},
      {"unexpected element in a request",
       httpPost(kPath, soapEnvelope("<ns1:IsLoggedInRequestElement><ns1:username>a</ns1:username>"
                                    "<ns1:bogus>1</ns1:bogus><ns1:workspace>Default</ns1:workspace>"
                                    "<ns1:sessionId></ns1:sessionId></ns1:IsLoggedInRequestElement>")),
       "500", "Fault"},
      {"required element missing",
       httpPost(kPath, soapEnvelope("<ns1:IsLoggedInRequestElement><ns1:username>a</ns1:username>"
                                    "</ns1:IsLoggedInRequestElement>")),
       "500", "Fault"},
      {"number that is not a number",
       httpPost(kPath, soapEnvelope("<ns1:LogoutRequestElement>zero</ns1:LogoutRequestElement>")),
       "500", "Fault"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string answer = rawExchange(server().port(), c.request);
    // The status line is everything before the first CRLF; with no CRLF, substr keeps the whole
    // answer.
    std::string statusLine = answer.substr(0, answer.find("\r\n"));
    EXPECT_NE(std::string::npos, statusLine.find(c.expectedStatus)) << statusLine;
    EXPECT_NE(std::string::npos, answer.find(c.expectedText)) << answer;
    // Checked after every case, so a crash from one malformed message shows up under that case's
    // trace.
    EXPECT_TRUE(stillServes(server()));
  }
}

TEST_F(WireTest, UnknownOperationIsNotAnsweredAsWorkspaces) {
  // Regression: the generated dispatcher answers getWorkspaces for any body
  // element it does not know.
  std::string answer =
      rawExchange(server().port(), httpPost(kPath, soapEnvelope("<ns1:NoSuchRequestElement/>")));
  // The reply to an unknown body element must not contain a workspace list, even though a fault is
  // still expected.
  EXPECT_EQ(std::string::npos, answer.find("GetWorkspacesResponseElement")) << answer;
}

TEST_F(WireTest, SigtermStopsTheServerCleanly) {
  // Regression: the workers' contexts outlived their services, and closing
  // them at exit called back into freed memory (a crash instead of exit 0).
  loginAdmin();
  // stop() must report exit status 0 after a session has been opened.
  EXPECT_EQ(0, server().stop());
}

// Runs the binary through the shell with stderr merged into stdout, so usage text on either stream
// is captured. It returns the exit code, or -1 when the process did not exit normally, for example
// when killed by a signal.
std::pair<int, std::string> runServerBinary(const std::string& args) {
  std::string command = std::string(ServerProcess::binary()) + " " + args + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0) output.append(buf, n);
  // release() hands the stream to this pclose so its status is kept and the deleter does not close
  // it a second time.
  int status = pclose(pipe.release());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(CommandLineTest, HelpExplainsEveryFlag) {
  auto [status, output] = runServerBinary("--help");
  EXPECT_EQ(0, status);
  // Every flag must appear somewhere in the --help output, and --help must exit with 0.
  for (const char* flag :
       {"--data", "--bind", "--port", "--admin-user", "--admin-password", "--password-ops",
        "--password-mem-kib", "--workers", "--queue-limit", "--max-body-bytes", "--max-string-bytes",
        "--max-xml-depth", "--max-repeat", "--io-timeout", "--transfer-timeout", "--session-idle"}) {
    SCOPED_TRACE(flag);
    EXPECT_NE(std::string::npos, output.find(flag));
  }
}

TEST(CommandLineTest, BadFlagsAreRefusedWithUsage) {
  // No flags, a missing value, a port above 65535, an unknown flag, zero workers and a negative
  // body size must each exit with 2 and print "usage:".
  for (const char* args : {"", "--data", "--data /tmp/x --port 70000", "--data /tmp/x --bogus 1",
                           "--data /tmp/x --workers 0", "--data /tmp/x --max-body-bytes -5"}) {
    SCOPED_TRACE(args);
    auto [status, output] = runServerBinary(args);
    EXPECT_EQ(2, status);
    EXPECT_NE(std::string::npos, output.find("usage:"));
  }
}

}  // namespace
}  // namespace vtxtest
