// Folder backup and restore, the user pool and the server registry of the
// facade. Each needs an open facade.
#include <vtxdb/CVTXDatabase.h>

#include "HostLogLine.h"
#include "admin/FolderBackup.h"
#include "admin/SimulationServerRegistry.h"
#include "admin/UserPool.h"
#include "modeldb/DatabaseContext.h"
#include "repository/RepositoryConnection.h"

namespace VTX_120 {

// A closed facade or a null repository path answers kRepositoryFolderNotFound before localPath is
// looked at, so a closed facade reports that code even when localPath is null as well.
int CVTXDatabase::backupQUELTFolder(const char* repositoryPath, const char* localPath) {
  if (!openClient() || repositoryPath == nullptr) return result::kRepositoryFolderNotFound;
  if (localPath == nullptr) return result::kLocalDirectoryNotCreated;
  HostLogSink log(m_pLogger.in());
  return backupFolder(*m_pContext->client, log, repositoryPath, localPath);
}

int CVTXDatabase::restoreQUELTFolder(const char* repositoryPath, const char* localPath) {
  // Every failed precondition here (closed facade, null repository path, null local path) answers
  // the same kRestoreFailed.
  if (!openClient() || repositoryPath == nullptr || localPath == nullptr) return result::kRestoreFailed;
  HostLogSink log(m_pLogger.in());
  return restoreFolder(*m_pContext->client, log, repositoryPath, localPath);
}

// Creates the database root as administrator, then disconnects and deletes every existing pool
// account before making count new ones. The answer is the number created, or createQueltDb's code
// when that code is not kDatabaseCreatedOrLoginFailed. A failed administrator login also answers
// kDatabaseCreatedOrLoginFailed, so the steps go on after it.
int CVTXDatabase::instantiateCFDUsers(int count) {
  if (!openClient()) return 0;
  const int rootResult = createQueltDb();
  if (rootResult != result::kDatabaseCreatedOrLoginFailed) return rootResult;
  disconnectAllQueltUsers();
  deleteAllQueltUsers();
  HostLogSink log(m_pLogger.in());
  // While the facade is still open, open returns true at once. Otherwise it reconnects from
  // MODELDATABASE_HOME.
  if (!open(nullptr)) {
    log.log(LogLevel::Always, "Cannot open connection with database");
    return 0;
  }
  const PoolCreation creation =
      createPoolAccounts(m_pConnection->session(), m_pConnection->client(), log, m_bLoggedIn, count);
  // An incomplete pool closes the connection, so later calls need open() again; the count made so
  // far is still returned.
  if (!creation.complete) close();
  return creation.created;
}

void CVTXDatabase::deleteAllQueltUsers() {
  if (!openClient()) return;
  HostLogSink log(m_pLogger.in());
  deleteAllPoolAccounts(m_pConnection->session(), m_pConnection->client(), log, m_bLoggedIn);
}

void CVTXDatabase::disconnectAllQueltUsers() {
  if (!openClient()) return;
  HostLogSink log(m_pLogger.in());
  disconnectAllPoolAccounts(m_pConnection->session(), m_pConnection->client(), log, m_bLoggedIn);
}

bool CVTXDatabase::registerQUELTSimulationServer(const char* server, bool keep) {
  if (!openClient() || server == nullptr) return false;
  HostLogSink log(m_pLogger.in());
  return registerSimulationServer(*m_pContext, log, server, keep);
}

// Always false; no database server is registered.
bool CVTXDatabase::registerQUELTDatabaseServer(const char*, bool) { return false; }

int CVTXDatabase::downloadRegisteredSimulationServers() {
  // The answer is 0 in every case; the servers downloaded into the context are read through
  // getNrRegisteredSimulationServers and getRegisteredSimulationServer.
  if (openClient()) VTX_120::downloadRegisteredSimulationServers(*m_pContext);
  return 0;
}

// Counts what the last download left in the context; it makes no service call and does not check
// that the facade is open.
int CVTXDatabase::getNrRegisteredSimulationServers() const {
  return static_cast<int>(m_pContext->simulationServers.size());
}

const char* CVTXDatabase::getRegisteredSimulationServer(int index) const {
  const auto& servers = m_pContext->simulationServers;
  // An index outside 0..size-1 answers null; otherwise the pointer refers into the stored list.
  if (index < 0 || static_cast<size_t>(index) >= servers.size()) return nullptr;
  return servers[static_cast<size_t>(index)].c_str();
}

}  // namespace VTX_120
