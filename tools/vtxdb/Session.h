// The connection of one vtxdb run: a facade with the tool's logger
// attached, opened on the service named by --server (or MODELDATABASE_HOME)
// on first use and logged in as the command needs. Logs out when it ends,
// so that the next run of the same user is not refused for a session left
// open.
//
// The user comes from --user or VTX_USER, the password from PasswordInput.
// For the administrative operations (which log in as administrator
// themselves) the credentials are checked with a login of their own and
// handed to the facade as VTX_ADMIN_USER and VTX_ADMIN_PASSWORD; the command
// logs out before it calls such an operation.
//
// One per run; not thread-safe.
#ifndef VTX_TOOLS_VTXDB_SESSION_H
#define VTX_TOOLS_VTXDB_SESSION_H

#include <memory>
#include <string>

#include <vtxdb/CVTXDatabase.h>

#include "Command.h"
#include "Console.h"
#include "LoggerServant.h"

namespace vtx::cli {

struct ConnectionOptions {
  std::string server;  // whole service URL; empty: MODELDATABASE_HOME
  std::string user;    // empty: VTX_USER
  std::string workspace = "Default";
  bool pool = false;  // a "cfduser..." name takes a free pool account
  bool passwordFromStandardInput = false;
};

class Session {
 public:
  Session(ConnectionOptions options, Console& console);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  VTX_120::CVTXDatabase& connect(Access access);
  // The service URL in use (after connect).
  const std::string& serviceUrl() const { return url_; }
  const std::string& userName() const { return user_; }

 private:
  void open();
  void readCredentials();

  ConnectionOptions options_;
  Console& console_;
  // Declared before the facade: the facade releases its reference to the
  // logger before the logger's ORB goes.
  std::unique_ptr<LoggerServant> logger_;
  std::unique_ptr<VTX_120::CVTXDatabase> database_;
  std::string url_;
  std::string user_;
  std::string password_;
  bool connected_ = false;
};

}  // namespace vtx::cli

#endif
