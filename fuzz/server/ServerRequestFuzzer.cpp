// Fuzz target: one HTTP request, bytes as they would come over a connection,
// served by the repository service against a fresh copy of a small
// repository, from an address where the administrator is logged in, without
// sockets (the request is read from memory and the answer discarded).
//
// Each input gets its own database copy, session table and failed-login
// table, so the outcome depends on the input alone.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AccountStore.h"
#include "ContentFolder.h"
#include "Database.h"
#include "LoginThrottle.h"
#include "PasswordHasher.h"
#include "RepositoryBootstrap.h"
#include "RepositorySchema.h"
#include "RepositoryServer.h"
#include "RepositoryService.h"
#include "SessionTable.h"
#include "stdsoap2.h"

namespace {

namespace fs = std::filesystem;
using namespace vtxserver;

constexpr const char kCaller[] = "127.0.0.1";

struct Fixture {
  Fixture() : hasher(1, 8 * 1024) {
    char pattern[] = "/tmp/vtx-fuzz-server-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    dir = pattern;
    fs::create_directories(dir / "spool");
    templateFile = dir / "template.db";
    workFile = dir / "work.db";
    options.dataDir = dir.string();
    options.maxBodyBytes = 1 << 20;
    options.maxEnvelopeBytes = 1 << 20;
    options.maxStringBytes = 64 << 10;
    options.maxRepeat = 1000;
    options.loginFailures = 1000000;
    Database db(templateFile.string());
    ensureSchema(db);
    bootstrapRepository(db, hasher, "root", "tern509");
    Transaction tx(db, Transaction::Mode::Read);
    adminId = AccountStore(db).administrator()->objectId;
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  fs::path dir, templateFile, workFile;
  ServerOptions options;
  PasswordHasher hasher;
  std::int64_t adminId = 0;
};

std::size_t endOfInput(struct soap*, char*, std::size_t) { return 0; }
int discard(struct soap*, const char*, std::size_t) { return SOAP_OK; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fixture.workFile.string() + suffix, ec);
  // Each input starts from the template database, without the contents of
  // earlier inputs.
  fs::remove_all(fixture.dir / "contents", ec);
  ContentFolder contents((fixture.dir / "contents").string());
  fs::copy_file(fixture.templateFile, fixture.workFile, ec);
  if (ec) std::abort();

  SessionTable sessions(std::chrono::seconds(3600));
  sessions.open(kCaller, "root", fixture.adminId, true, "Default");
  LoginThrottle throttle(fixture.options.loginFailures);
  ServiceEnvironment env{fixture.options, sessions, throttle, fixture.hasher, "root",
                         "http://127.0.0.1:1/vtx/services/OstrellBinding", 1,
                         (fixture.dir / "spool").string(), contents};
  Database db(fixture.workFile.string());

  struct soap* context = soap_new2(SOAP_XML_STRICT | SOAP_C_UTFSTRING, SOAP_C_UTFSTRING);
  RepositoryServer::applyLimits(context, fixture.options);
  context->socket = SOAP_INVALID_SOCKET;
  context->frecv = &endOfInput;
  context->fsend = &discard;
  std::snprintf(context->host, sizeof context->host, "%s", kCaller);
  {
    RepositoryService service(context, env, db);
    service.serveConnection(std::string(reinterpret_cast<const char*>(data), size));
  }
  soap_destroy(context);
  soap_end(context);
  soap_free(context);
  return 0;
}
