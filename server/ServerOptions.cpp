/*
 * Turns the server's command-line words into ServerOptions, or into a help or error outcome
 * carrying its message. VTX_ADMIN_USER and VTX_ADMIN_PASSWORD are read first, so the matching
 * flags override them. Every word except --help is a flag followed by exactly one value. Each
 * number is checked against a fixed range, and the first bad word ends parsing with its reason. A
 * run outcome needs --data; if a flag is repeated, the last value wins.
 */
#include "ServerOptions.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace vtxserver {

namespace {

// Rejects a leading sign because strtoull would accept "-1" and wrap it to a huge value. ERANGE
// and trailing text (for example "10s") also fail, as does "65536" when max is 65535; out is
// written only on success.
bool parseUnsigned(const std::string& text, std::uint64_t max, std::uint64_t& out) {
  // The empty check matters: strtoull on "" returns 0 with end at the terminator, which would
  // otherwise pass as a valid 0.
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value > max) return false;
  out = value;
  return true;
}

// An empty variable counts as unset, so VTX_ADMIN_USER= set to nothing leaves the built-in default
// in place.
const char* envOrNull(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

// Returned as the message of the help outcome.
std::string serverUsage() {
  return
      "usage: repository-server --data DIR [options]\n"
      "\n"
      "Serves the repository web service (SOAP 1.1 over HTTP POST) at\n"
      "http://ADDR:PORT/vtx/services/OstrellBinding and keeps everything in one\n"
      "SQLite database inside DIR. Prints 'listening on URL' when ready;\n"
      "SIGINT or SIGTERM stop it after the requests in flight.\n"
      "\n"
      "  --data DIR               data directory (created when missing); required\n"
      "  --bind ADDR              address to listen on (default 127.0.0.1)\n"
      "  --port N                 TCP port; 0 picks a free one (default 8080)\n"
      "  --admin-user U           administrator created on first start\n"
      "                           (else $VTX_ADMIN_USER, else root)\n"
      "  --admin-password P       its password (else $VTX_ADMIN_PASSWORD, else tern509)\n"
      "  --password-ops N         Argon2id passes of new password hashes (default 3)\n"
      "  --password-mem-kib N     Argon2id memory of new password hashes in KiB\n"
      "                           (default 16384; at least 8)\n"
      "  --workers N              requests served at once (default 8)\n"
      "  --queue-limit N          accepted connections waiting for a worker; more are\n"
      "                           closed at once (default 256)\n"
      "  --max-body-bytes N       largest request accepted, attachments included\n"
      "                           (default 1073741824 = 1 GiB)\n"
      "  --max-anonymous-bytes N  largest request from an address without a session\n"
      "                           (default 65536)\n"
      "  --max-envelope-bytes N   largest XML part of a request (default 33554432)\n"
      "  --max-string-bytes N     longest text value in a request (default 16777216)\n"
      "  --max-xml-depth N        deepest XML nesting in a request (default 64)\n"
      "  --max-attributes N       most attributes and namespace declarations on one\n"
      "                           element (default 64)\n"
      "  --max-repeat N           most repetitions of one element (default 100000)\n"
      "  --max-object-bytes N     most property text one object may hold\n"
      "                           (default 4194304)\n"
      "  --max-answer-bytes N     most object text one answer may hold\n"
      "                           (default 33554432)\n"
      "  --max-waiting-connections N\n"
      "                           connections still sending their headers; beyond\n"
      "                           it the longest waiting one is closed (default 512)\n"
      "  --header-timeout S       seconds a new connection has to send its headers\n"
      "                           and the start of its body (default 10)\n"
      "  --login-failures N       failed logins for one account from one address\n"
      "                           before further attempts must wait (default 5)\n"
      "  --io-timeout S           seconds a peer may stall while sending or\n"
      "                           receiving (default 30)\n"
      "  --transfer-timeout S     seconds one whole request or response may take\n"
      "                           (default 3600)\n"
      "  --session-idle S         seconds after which an unused session ends\n"
      "                           (default 28800 = 8 hours)\n"
      "  --help                   this text\n";
}

ParsedOptions parseServerOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  ServerOptions& o = parsed.options;
  if (const char* user = envOrNull("VTX_ADMIN_USER")) o.adminUser = user;
  if (const char* password = envOrNull("VTX_ADMIN_PASSWORD")) o.adminPassword = password;

  // Returns a copy of parsed marked as an error with the reason; each caller returns it at once.
  auto fail = [&](const std::string& why) {
    parsed.outcome = ParsedOptions::Outcome::Error;
    parsed.message = why;
    return parsed;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // --help is recognized only where a flag is expected. In "--port --help" it is taken as the
    // port value and fails as a bad number. Errors in earlier words are reported before it.
    if (flag == "--help" || flag == "-h") {
      parsed.outcome = ParsedOptions::Outcome::Help;
      parsed.message = serverUsage();
      return parsed;
    }
    // The value is taken before the flag is recognized, so a lone trailing "--verbose" reports a
    // missing value rather than an unknown flag.
    if (i + 1 >= args.size()) return fail("missing value after " + flag);
    const std::string& value = args[++i];
    std::uint64_t n = 0;
    // n is filled by parseUnsigned even when it then falls below min; the call still answers false
    // in that case.
    auto number = [&](std::uint64_t min, std::uint64_t max) {
      return parseUnsigned(value, max, n) && n >= min;
    };
    // Used as the upper bound for the seconds options, which are stored as int, so any accepted
    // value keeps its value through the cast.
    const auto intMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (flag == "--data") {
      if (value.empty()) return fail("--data needs a directory");
      o.dataDir = value;
    } else if (flag == "--bind") {
      o.bindAddress = value;
    } else if (flag == "--port") {
      if (!number(0, 65535)) return fail("--port needs a number from 0 to 65535");
      // 0 is accepted here; the usage text documents it as picking a free port.
      o.port = static_cast<int>(n);
    } else if (flag == "--admin-user") {
      if (value.empty()) return fail("--admin-user needs a name");
      o.adminUser = value;
    } else if (flag == "--admin-password") {
      if (value.empty()) return fail("--admin-password needs a password");
      o.adminPassword = value;
    } else if (flag == "--password-ops") {
      if (!number(1, 1000)) return fail("--password-ops needs a number from 1 to 1000");
      o.passwordOps = static_cast<unsigned>(n);
    } else if (flag == "--password-mem-kib") {
      // 4u << 20 is 4194304 KiB, which is 4 GiB of hash memory.
      if (!number(8, 4u << 20)) return fail("--password-mem-kib needs a number from 8 to 4194304");
      o.passwordMemKiB = static_cast<unsigned>(n);
    } else if (flag == "--workers") {
      if (!number(1, 256)) return fail("--workers needs a number from 1 to 256");
      o.workers = static_cast<int>(n);
    } else if (flag == "--queue-limit") {
      if (!number(1, 100000)) return fail("--queue-limit needs a number from 1 to 100000");
      o.queueLimit = static_cast<int>(n);
    } else if (flag == "--max-body-bytes") {
      // 1 << 40 is 1099511627776 bytes; the same bound applies to the other byte limits below.
      if (!number(1024, std::uint64_t(1) << 40)) return fail("--max-body-bytes needs a number from 1024 to 2^40");
      o.maxBodyBytes = n;
    } else if (flag == "--max-string-bytes") {
      if (!number(1024, std::uint64_t(1) << 30)) return fail("--max-string-bytes needs a number from 1024 to 2^30");
      // 2^30 is 1073741824, which fits even a 32-bit long.
      o.maxStringBytes = static_cast<long>(n);
    } else if (flag == "--max-anonymous-bytes") {
      if (!number(1024, std::uint64_t(1) << 40)) return fail("--max-anonymous-bytes needs a number from 1024 to 2^40");
      o.maxAnonymousBytes = n;
    } else if (flag == "--max-envelope-bytes") {
      if (!number(1024, std::uint64_t(1) << 40)) return fail("--max-envelope-bytes needs a number from 1024 to 2^40");
      o.maxEnvelopeBytes = n;
    } else if (flag == "--max-attributes") {
      // The lower bound of 8 matches the usage text's counting of namespace declarations as
      // attributes.
      if (!number(8, 100000)) return fail("--max-attributes needs a number from 8 to 100000");
      o.maxAttributes = static_cast<unsigned>(n);
    } else if (flag == "--max-object-bytes") {
      if (!number(1024, std::uint64_t(1) << 40)) return fail("--max-object-bytes needs a number from 1024 to 2^40");
      o.maxObjectBytes = n;
    } else if (flag == "--max-answer-bytes") {
      if (!number(1024, std::uint64_t(1) << 40)) return fail("--max-answer-bytes needs a number from 1024 to 2^40");
      o.maxAnswerBytes = n;
    } else if (flag == "--max-waiting-connections") {
      if (!number(1, 100000)) return fail("--max-waiting-connections needs a number from 1 to 100000");
      o.maxWaitingConnections = static_cast<int>(n);
    } else if (flag == "--header-timeout") {
      if (!number(1, 3600)) return fail("--header-timeout needs a number of seconds from 1 to 3600");
      o.headerTimeoutSeconds = static_cast<int>(n);
    } else if (flag == "--login-failures") {
      if (!number(1, 1000000)) return fail("--login-failures needs a number from 1 to 1000000");
      o.loginFailures = static_cast<unsigned>(n);
    } else if (flag == "--max-xml-depth") {
      if (!number(8, 10000)) return fail("--max-xml-depth needs a number from 8 to 10000");
      o.maxXmlDepth = static_cast<unsigned>(n);
    } else if (flag == "--max-repeat") {
      // The minimum is 2, so a value of 1 is refused.
      if (!number(2, 10000000)) return fail("--max-repeat needs a number from 2 to 10000000");
      o.maxRepeat = static_cast<std::size_t>(n);
    } else if (flag == "--io-timeout") {
      if (!number(1, intMax)) return fail("--io-timeout needs a positive number of seconds");
      o.ioTimeoutSeconds = static_cast<int>(n);
    } else if (flag == "--transfer-timeout") {
      if (!number(1, intMax)) return fail("--transfer-timeout needs a positive number of seconds");
      o.transferTimeoutSeconds = static_cast<int>(n);
    } else if (flag == "--session-idle") {
      if (!number(1, intMax)) return fail("--session-idle needs a positive number of seconds");
      o.sessionIdleSeconds = static_cast<int>(n);
    } else {
      // Any word in flag position that matches none of the above ends parsing here.
      return fail("unknown flag " + flag);
    }
  }
  // The check comes after the loop, so --data may appear anywhere among the flags.
  if (o.dataDir.empty()) return fail("--data DIR is required");
  // Reached only when every word parsed and --data was given.
  parsed.outcome = ParsedOptions::Outcome::Run;
  return parsed;
}

}  // namespace vtxserver
