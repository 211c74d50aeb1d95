/*
 * Implements Session. connect first reads the credentials. It then calls open, which points the
 * environment at the service, checks the address with the facade's own parser, attaches a logger
 * that forwards lines to the console, and opens the facade. Last comes the login. A later connect
 * returns the same facade without logging in again. The destructor logs out while still logged in
 * and releases the facade before the logger.
 */
#include "Session.h"

#include <cstdlib>
#include <utility>

#include "Failure.h"
#include "PasswordInput.h"

namespace vtx::cli {

namespace {

// The facade's own reading of MODELDATABASE_HOME, so that the tool accepts
// exactly the addresses a host does.
class ServiceAddress : public VTX_120::CVTXDatabase {
 public:
  // The subclass exists only to call the facade's getURL without an instance. A null answer means
  // the address in MODELDATABASE_HOME is not accepted.
  static const char* hostPart() { return getURL(); }
};

}  // namespace

Session::Session(ConnectionOptions options, Console& console) : options_(std::move(options)), console_(console) {}

Session::~Session() {
  // logout is called only while a login is still active.
  if (database_ && database_->isLoggedIn()) database_->logout();
  // Resetting in this order releases the facade before the logger it was given.
  database_.reset();
  logger_.reset();
}

void Session::open() {
  if (!options_.server.empty()) {
    // --server overrides the environment for this process, because the address is read back from
    // MODELDATABASE_HOME below and by ServiceAddress.
    setenv("MODELDATABASE_HOME", options_.server.c_str(), 1);
  } else if (!std::getenv("MODELDATABASE_HOME")) {
    FailUsage("no service: give --server URL or set MODELDATABASE_HOME");
  }
  url_ = std::getenv("MODELDATABASE_HOME");
  if (!ServiceAddress::hostPart()) {
    FailUsage("not a service address: \"" + url_ +
              "\" (expected http://HOST[:PORT]/vtx/services/OstrellBinding, or a file holding it)");
  }
  Console& console = console_;
  logger_ = std::make_unique<LoggerServant>(
      [&console](QUELT::LogType type, const std::string& line) { console.logLine(type, line); });
  database_ = std::make_unique<VTX_120::CVTXDatabase>();
  database_->setLoggingObject(logger_->reference());
  // An unreachable service ends the run with kFalseAnswer, and url_ is quoted in the message.
  if (!database_->open(nullptr)) Fail(kFalseAnswer, "cannot reach the service at " + url_);
}

void Session::readCredentials() {
  user_ = options_.user;
  if (user_.empty()) {
    const char* fromEnvironment = std::getenv("VTX_USER");
    if (!fromEnvironment || !*fromEnvironment) FailUsage("no user: give --user NAME or set VTX_USER");
    user_ = fromEnvironment;
  }
  password_ = ReadPassword(user_, options_.passwordFromStandardInput);
}

VTX_120::CVTXDatabase& Session::connect(Access access) {
  // A connected session returns at once, whatever access is asked for, so the administrator
  // variables are set only when the first connect asks for Administrator.
  if (connected_) return *database_;
  // Credentials come before open, so a missing user or password ends the run before the service is
  // contacted.
  readCredentials();
  open();
  const bool loggedIn =
      database_->login(user_.c_str(), password_.c_str(), options_.workspace.c_str(), options_.pool ? 1 : 0);
  if (!loggedIn) {
    Fail(kFalseAnswer, "login as " + user_ + " in workspace " + options_.workspace +
                           " failed: wrong user name or password, no free pool account, or " + user_ +
                           " has a session open already");
  }
  if (access == Access::Administrator) {
    // The facade's administrative operations log in by themselves, with
    // these credentials.
    setenv("VTX_ADMIN_USER", user_.c_str(), 1);
    // Both variables stay set in this process's environment for the rest of the run.
    setenv("VTX_ADMIN_PASSWORD", password_.c_str(), 1);
  }
  // Reached only after a successful login, because every failure above goes through Fail or
  // FailUsage.
  connected_ = true;
  return *database_;
}

}  // namespace vtx::cli
