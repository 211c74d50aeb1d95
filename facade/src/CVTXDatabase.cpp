// Lifecycle, connection, session, logging, memory and name lists of the
// facade. The database operations live in the other files of this folder.
#include <vtxdb/CVTXDatabase.h>

#include <cstring>

#include "HostBufferRegistry.h"
#include "HostLogLine.h"
#include "ServiceAddress.h"
#include "admin/PoolAccounts.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/DatabaseLayout.h"
#include "modeldb/DownloadedNames.h"
#include "repository/RepositoryConnection.h"
#include "repository/RepositorySession.h"
#include "repository/service/ServicePath.h"

namespace VTX_120 {

namespace {

// Copies the text with its terminating NUL into an owned array; text must not be null.
std::unique_ptr<char[]> heapCopy(const char* text) {
  const size_t size = std::strlen(text) + 1;
  std::unique_ptr<char[]> copy(new char[size]);
  std::memcpy(copy.get(), text, size);
  return copy;
}

}  // namespace

// The logger starts nil, so nothing is logged until setLoggingObject. The context takes the
// database root below so that every catalogue operation works under it.
CVTXDatabase::CVTXDatabase()
    : m_bSnapshotTaken(false),
      m_pContext(std::make_unique<DatabaseContext>()),
      m_bOpen(false),
      m_bLoggedIn(false),
      m_szDatabaseRoot(layout::kDatabaseRoot),
      m_szRepositoryRoot(layout::kRepositoryRoot),
      m_pBuffers(std::make_unique<HostBufferRegistry>()),
      m_pLogger(QUELT::ILogger::_nil()),
      m_pNames(std::make_unique<DownloadedNames>()) {
  m_pContext->root = m_szDatabaseRoot;
}

CVTXDatabase::~CVTXDatabase() = default;

void CVTXDatabase::releaseConnection() {
  // The context's client pointer is cleared before the connection it points into is destroyed, so
  // the context never holds a pointer to a freed client.
  m_pContext->client = nullptr;
  m_pConnection.reset();
}

// Answers the client only while the facade is open; each operation uses this as its guard.
RepositoryClient* CVTXDatabase::openClient() const { return m_bOpen ? m_pContext->client : nullptr; }

const char* CVTXDatabase::getURL() { return serviceHostFromEnvironment(); }

// An open facade answers true without looking at address. A null address falls back to the
// environment, and a missing or empty one fails. Any earlier connection is dropped and the login
// flag is reset; the facade counts as open only if the new session's probe succeeds.
bool CVTXDatabase::open(const char* address) {
  if (m_bOpen) return true;
  if (address == nullptr) address = getURL();
  if (address == nullptr || *address == '\0') {
    m_bOpen = false;
    return false;
  }
  releaseConnection();
  m_pConnection = std::make_unique<RepositoryConnection>(serviceUrl(address));
  m_pContext->client = &m_pConnection->client();

  m_bLoggedIn = false;
  m_bOpen = m_pConnection->session().probe();
  return m_bOpen;
}

// Does not log out; m_bLoggedIn stays as it was until logout clears it.
void CVTXDatabase::close() {
  releaseConnection();
  m_bOpen = false;
}

bool CVTXDatabase::isOpen() const { return m_bOpen; }

bool CVTXDatabase::login(const char* user, const char* password, const char* domain, int usePool) {
  logMessage(QUELT::LOG_DEBUG, "Logging into VTX.");
  m_bLoggedIn = loginPrivate(user, password, domain, usePool);
  return m_bLoggedIn;
}

bool CVTXDatabase::loginPrivate(const char* user, const char* password, const char* domain, int usePool) {
  // An existing login is kept whatever credentials are passed now.
  if (m_bLoggedIn) return true;
  // Earlier credentials are dropped before any check, so a failed attempt leaves none stored.
  m_szUser.reset();
  m_szPassword.reset();
  m_szDomain.reset();
  m_bLoggedIn = false;
  if (!m_bOpen) return false;
  if (user == nullptr || password == nullptr || domain == nullptr) return false;
  m_szUser = heapCopy(user);
  m_szPassword = heapCopy(password);
  m_szDomain = heapCopy(domain);

  // Only the sign of usePool matters: positive opens the whole pool, anything
  // else leaves it empty.
  const int first = 0;
  // For example, usePool 1 with five pool accounts gives the range 0..4. usePool 0 gives 0..-1 and
  // usePool -3 gives 0..-4, both empty ranges.
  const int last = usePool > 0 ? getNrCFDUsers() - 1 : usePool - 1;
  m_bLoggedIn = m_pConnection->session().login(m_szUser.get(), m_szPassword.get(), m_szDomain.get(), first, last, false);
  return m_bLoggedIn;
}

bool CVTXDatabase::logout() {
  if (m_bLoggedIn) {
    // After close there is no session left to ask; only the flag goes.
    if (m_pConnection) m_pConnection->session().logout();
    m_bLoggedIn = false;
  }
  return true;
}

bool CVTXDatabase::isLoggedIn() const { return m_bLoggedIn; }

// The facade keeps its own duplicated reference to the logger; the answer is always 0.
int CVTXDatabase::setLoggingObject(QUELT::ILogger_ptr logger) {
  m_pLogger = QUELT::ILogger::_duplicate(logger);
  logMessage(QUELT::LOG_DEBUG, "Logging object attached");
  return 0;
}

void CVTXDatabase::logMessage(QUELT::LogType type, const char* text) {
  writeHostLogLine(m_pLogger.in(), type, text);
}

// Only blocks this facade handed out are freed; any other pointer answers false.
bool CVTXDatabase::releaseMemory(void* block) { return m_pBuffers->release(block); }

// These lists are filled by the download* browse methods; each count and name reflects the last
// download of its kind.
int CVTXDatabase::getNrDownloadedCategoryNames() const { return m_pNames->categories.count(); }
const char* CVTXDatabase::getDownloadedCategoryName(int index) const { return m_pNames->categories.at(index); }
int CVTXDatabase::getNrDownloadedTypeNames() const { return m_pNames->types.count(); }
const char* CVTXDatabase::getDownloadedTypeName(int index) const { return m_pNames->types.at(index); }
int CVTXDatabase::getNrDownloadedModelNames() const { return m_pNames->models.count(); }
const char* CVTXDatabase::getDownloadedModelName(int index) const { return m_pNames->models.at(index); }
int CVTXDatabase::getNrDownloadedSolverNames() const { return m_pNames->solvers.count(); }
const char* CVTXDatabase::getDownloadedSolverName(int index) const { return m_pNames->solvers.at(index); }
int CVTXDatabase::getNrDownloadedInstanceNames() const { return m_pNames->instances.count(); }
const char* CVTXDatabase::getDownloadedInstanceName(int index) const { return m_pNames->instances.at(index); }
int CVTXDatabase::getNrDownloadedLeafNames() const { return m_pNames->leaves.count(); }
const char* CVTXDatabase::getDownloadedLeafName(int index) const { return m_pNames->leaves.at(index); }

// 0 on a closed facade; otherwise the count comes from the pool accounts through the current
// session.
int CVTXDatabase::getNrCFDUsers() {
  if (!openClient()) return 0;
  return countPoolAccounts(m_pConnection->session(), m_pConnection->client(), m_bLoggedIn);
}

}  // namespace VTX_120
