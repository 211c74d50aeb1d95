#include "RepositoryServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "AccountStore.h"
#include "Database.h"
#include "FileContentStore.h"
#include "OstrellBinding.h"
#include "RepositoryBootstrap.h"
#include "RepositorySchema.h"
#include "RepositoryService.h"
#include "RequestGate.h"
#include "SocketIo.h"
#include "stdsoap2.h"

namespace vtxserver {

namespace {

constexpr int kListenBacklog = 128;
// How long a worker waits for the rest of a request's start before it hands
// the connection to the RequestGate; a client sends its headers right after
// connecting.
constexpr int kStartGraceMilliseconds = 2;
// How often an idle worker looks at the stop flag.
constexpr int kIdleWakeMilliseconds = 100;

// Waits for one of a few descriptors; closes the epoll set when done.
class WakeSet {
 public:
  WakeSet() : fd_(epoll_create1(EPOLL_CLOEXEC)) {
    if (fd_ < 0) throw std::runtime_error(std::string("epoll_create1: ") + std::strerror(errno));
  }
  ~WakeSet() { close(fd_); }
  WakeSet(const WakeSet&) = delete;
  WakeSet& operator=(const WakeSet&) = delete;
  // Exclusive: of the workers waiting for the descriptor, one wakes.
  void add(int fd) {
    epoll_event e{};
    e.events = EPOLLIN | EPOLLEXCLUSIVE;
    e.data.fd = fd;
    if (epoll_ctl(fd_, EPOLL_CTL_ADD, fd, &e) != 0)
      throw std::runtime_error(std::string("epoll_ctl: ") + std::strerror(errno));
  }
  void remove(int fd) { epoll_ctl(fd_, EPOLL_CTL_DEL, fd, nullptr); }
  // The descriptors that are ready (at most 4); empty after the time-out.
  int wait(epoll_event* events) { return epoll_wait(fd_, events, 4, kIdleWakeMilliseconds); }

 private:
  int fd_;
};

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
  // Spool files live only as long as their request; anything left is from a
  // process that died during one.
  for (const auto& leftover : fs::directory_iterator(spool, ec)) fs::remove(leftover.path(), ec);
  contents_ = std::make_unique<ContentFolder>((data / "contents").string());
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
    // Contents that no committed row names: a crash between moving an upload
    // in and its commit, or between a commit and removing what it replaced.
    std::set<std::string> referenced = FileContentStore(db).allNames();
    tx.commit();
    contents_->sweep(referenced);
  }
  checkpointer_ = std::make_unique<WalCheckpointer>(databaseFile_);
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
  // Workers accept without blocking (see work()); accepted sockets inherit
  // the I/O time-outs.
  int flags = fcntl(master_->master, F_GETFL);
  if (flags < 0 || fcntl(master_->master, F_SETFL, flags | O_NONBLOCK) != 0 ||
      !setSocketTimeouts(master_->master, options_.ioTimeoutSeconds))
    throw std::runtime_error(std::string("cannot set up the listening socket: ") + std::strerror(errno));
  // A connection is handed to accept() only once its first bytes have
  // arrived, so a worker seldom meets one that has sent nothing; one that
  // stays silent is handed over after about a second and then waits in the
  // RequestGate like any slow one.
  int deferSeconds = 1;
  setsockopt(master_->master, IPPROTO_TCP, TCP_DEFER_ACCEPT, &deferSeconds, sizeof deferSeconds);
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
                                    port, spool.string(), *contents_});
}

void RepositoryServer::work(struct soap* context, RequestGate& gate) {
  try {
    Database db(databaseFile_);
    checkpointer_->watch(db);
    WakeSet wake;
    wake.add(master_->master);
    wake.add(queue_.readyFd());
    bool accepting = true;
    RepositoryService service(context, *env_, db);
    auto serve = [&](PendingConnection& next) {
      context->socket = next.socket;
      std::snprintf(context->host, sizeof context->host, "%s", next.peerHost.c_str());
      context->ip = next.peerIp;
      context->port = next.peerPort;
      service.serveConnection(std::move(next.alreadyRead));
    };
    while (true) {
      if (std::optional<PendingConnection> queued = queue_.tryPop()) {
        serve(*queued);
        continue;
      }
      if (accepting && stop_.load()) {
        // Connections not yet accepted are refused when the socket closes.
        accepting = false;
        wake.remove(master_->master);
      }
      if (!accepting && queue_.finished()) break;
      if (accepting) {
        if (std::optional<PendingConnection> fresh =
                acceptIncoming(master_->master, std::chrono::seconds(options_.headerTimeoutSeconds))) {
          bool ready = readRequestStart(*fresh);
          if (!ready && !fresh->closedByPeer) {
            pollfd p{fresh->socket, POLLIN, 0};
            if (poll(&p, 1, kStartGraceMilliseconds) > 0) ready = readRequestStart(*fresh);
          }
          if (ready) {
            serve(*fresh);
          } else if (fresh->closedByPeer) {
            close(fresh->socket);
          } else if (!gate.adopt(*fresh)) {
            // Stopping: only a request whose headers are in is still served.
            if (fresh->headersComplete)
              serve(*fresh);
            else
              close(fresh->socket);
          }
          continue;
        }
      }
      epoll_event events[4];
      int n = wake.wait(events);
      for (int i = 0; i < n; ++i)
        if (events[i].data.fd == queue_.readyFd()) queue_.consumeWakeUp();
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
  RequestGate gate(static_cast<std::size_t>(options_.maxWaitingConnections), queue_);
  for (int i = 0; i < options_.workers; ++i) {
    struct soap* context = soap_copy(master_);
    if (!context) throw std::bad_alloc();
    context->master = SOAP_INVALID_SOCKET;
    installSocketIo(context);
    workers_.emplace_back([this, context, &gate] { work(context, gate); });
  }
  gate.run(stop_);
  queue_.close();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

}  // namespace vtxserver
