#include "RepositoryServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "AccountStore.h"
#include "Database.h"
#include "OstrellBinding.h"
#include "RepositoryBootstrap.h"
#include "RepositorySchema.h"
#include "RepositoryService.h"
#include "RequestGate.h"
#include "stdsoap2.h"

namespace vtxserver {

namespace {

constexpr int kListenBacklog = 128;

std::string soapError(struct soap* soap) {
  char text[512];
  soap_sprint_fault(soap, text, sizeof text);
  return text;
}

}  // namespace

RepositoryServer::RepositoryServer(ServerOptions options)
    : options_(std::move(options)), queue_(static_cast<std::size_t>(options_.queueLimit)) {}

RepositoryServer::~RepositoryServer() {
  stop_.store(true);
  queue_.close();
  for (std::thread& worker : workers_)
    if (worker.joinable()) worker.join();
  if (master_) {
    soap_destroy(master_);
    soap_end(master_);
    soap_free(master_);
  }
}

void RepositoryServer::applyLimits(struct soap* soap, const ServerOptions& options) {
  soap->maxlength = options.maxStringBytes;
  // The request scanner refuses deep nesting with a fault that names the
  // limit; gSOAP's own depth check stays one level behind it as a backstop.
  soap->maxlevel = options.maxXmlDepth + 1;
  // gSOAP lets one element more through than maxoccurs says.
  soap->maxoccurs = options.maxRepeat - 1;
  soap->recv_timeout = options.ioTimeoutSeconds;
  soap->send_timeout = options.ioTimeoutSeconds;
  soap->transfer_timeout = options.transferTimeoutSeconds;
  // A peer that goes away while we write must not end the process.
  soap->socket_flags = MSG_NOSIGNAL;
}

void RepositoryServer::open() {
  namespace fs = std::filesystem;
  fs::path data(options_.dataDir);
  std::error_code ec;
  fs::create_directories(data, ec);
  if (ec) throw std::runtime_error("cannot create " + data.string() + ": " + ec.message());
  fs::path spool = data / "spool";
  fs::create_directories(spool, ec);
  if (ec) throw std::runtime_error("cannot create " + spool.string() + ": " + ec.message());
  // Spool files are unlinked as soon as they are made; anything left is from
  // a process that died in between.
  for (const auto& leftover : fs::directory_iterator(spool, ec)) fs::remove(leftover.path(), ec);
  databaseFile_ = (data / "repository.db").string();

  hasher_ = std::make_unique<PasswordHasher>(options_.passwordOps,
                                             std::size_t(options_.passwordMemKiB) * 1024);
  std::string adminName;
  {
    Database db(databaseFile_);
    ensureSchema(db);
    bootstrapRepository(db, *hasher_, options_.adminUser, options_.adminPassword);
    Transaction tx(db, Transaction::Mode::Read);
    std::optional<Account> admin = AccountStore(db).administrator();
    if (!admin) throw std::runtime_error("the repository database has no administrator");
    adminName = admin->name;
  }
  if (adminName != options_.adminUser)
    std::fprintf(stderr,
                 "repository-server: the administrator of this repository is \"%s\"; "
                 "the account given at start applies to a new repository only\n",
                 adminName.c_str());
  sessions_ = std::make_unique<SessionTable>(std::chrono::seconds(options_.sessionIdleSeconds));
  loginThrottle_ = std::make_unique<LoginThrottle>(options_.loginFailures);

  master_ = soap_new2(SOAP_XML_STRICT | SOAP_C_UTFSTRING, SOAP_C_UTFSTRING);
  if (!master_) throw std::bad_alloc();
  applyLimits(master_, options_);
  master_->bind_flags = SO_REUSEADDR;
  if (!soap_valid_socket(soap_bind(master_, options_.bindAddress.c_str(), options_.port,
                                   kListenBacklog)))
    throw std::runtime_error("cannot listen on " + options_.bindAddress + ":" +
                             std::to_string(options_.port) + ": " + soapError(master_));
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  if (getsockname(master_->master, reinterpret_cast<sockaddr*>(&bound), &length) != 0)
    throw std::runtime_error(std::string("getsockname failed: ") + std::strerror(errno));
  int port = bound.ss_family == AF_INET6
                 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                 : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  std::string host = options_.bindAddress.find(':') != std::string::npos
                         ? "[" + options_.bindAddress + "]"
                         : options_.bindAddress;
  env_.reset(new ServiceEnvironment{options_, *sessions_, *loginThrottle_, *hasher_, adminName,
                                    "http://" + host + ":" + std::to_string(port) +
                                        VTX_120::kServicePath,
                                    port, spool.string()});
}

void RepositoryServer::work(struct soap* context) {
  try {
    Database db(databaseFile_);
    {
      RepositoryService service(context, *env_, db);
      while (std::optional<PendingConnection> next = queue_.pop()) {
        context->socket = next->socket;
        std::snprintf(context->host, sizeof context->host, "%s", next->peerHost.c_str());
        context->ip = next->peerIp;
        context->port = next->peerPort;
        service.serveConnection(std::move(next->alreadyRead));
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repository-server: worker stopped: %s\n", e.what());
    stop_.store(true);
  }
  soap_destroy(context);
  soap_end(context);
  soap_free(context);
}

void RepositoryServer::run() {
  for (int i = 0; i < options_.workers; ++i) {
    // Contexts are copied here, before accepting starts, because accepting
    // writes into the master context.
    struct soap* context = soap_copy(master_);
    if (!context) throw std::bad_alloc();
    context->master = SOAP_INVALID_SOCKET;
    workers_.emplace_back([this, context] { work(context); });
  }
  RequestGate gate(master_->master, static_cast<std::size_t>(options_.maxWaitingConnections),
                   std::chrono::seconds(options_.headerTimeoutSeconds), queue_);
  gate.run(stop_);
  queue_.close();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

}  // namespace vtxserver
