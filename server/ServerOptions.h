// Command-line settings of the repository server.
//
// parseServerOptions() turns argv (and, for the administrator account, the
// environment) into a ServerOptions value; it never exits the process. The
// value is plain data, copied freely and read by every thread after start.
#ifndef VTX_SERVER_SERVEROPTIONS_H
#define VTX_SERVER_SERVEROPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

namespace vtxserver {

struct ServerOptions {
  std::string dataDir;
  std::string bindAddress = "127.0.0.1";
  int port = 8080;
  std::string adminUser = "root";
  std::string adminPassword = "tern509";
  // Argon2id cost of stored password hashes: passes and memory in KiB.
  unsigned passwordOps = 3;
  unsigned passwordMemKiB = 16 * 1024;
  int workers = 8;
  int queueLimit = 256;
  std::uint64_t maxBodyBytes = std::uint64_t(1) << 30;
  std::uint64_t maxAnonymousBytes = 64 << 10;
  std::uint64_t maxEnvelopeBytes = std::uint64_t(32) << 20;
  long maxStringBytes = 16L << 20;
  unsigned maxXmlDepth = 64;
  unsigned maxAttributes = 64;
  std::size_t maxRepeat = 100000;
  std::uint64_t maxObjectBytes = std::uint64_t(4) << 20;
  std::uint64_t maxAnswerBytes = std::uint64_t(32) << 20;
  int maxWaitingConnections = 512;
  int headerTimeoutSeconds = 10;
  unsigned loginFailures = 5;
  int ioTimeoutSeconds = 30;
  int transferTimeoutSeconds = 3600;
  int sessionIdleSeconds = 8 * 3600;
};

struct ParsedOptions {
  enum class Outcome { Run, Help, Error };
  Outcome outcome = Outcome::Error;
  ServerOptions options;
  std::string message;  // help text or the reason of the error
};

// Reads the flags; the administrator account comes from the flags, else from
// VTX_ADMIN_USER / VTX_ADMIN_PASSWORD, else the built-in defaults.
ParsedOptions parseServerOptions(const std::vector<std::string>& args);

std::string serverUsage();

}  // namespace vtxserver

#endif
