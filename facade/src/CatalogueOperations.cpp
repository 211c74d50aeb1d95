// The catalogue operations of the facade: database root, categories, types,
// existence tests and deletion. Each needs an open facade.
#include <vtxdb/CVTXDatabase.h>

#include "HostLogLine.h"
#include "admin/AdministratorLogin.h"
#include "modeldb/Catalogue.h"
#include "modeldb/DatabaseContext.h"
#include "repository/RepositoryConnection.h"

namespace VTX_120 {

// A closed facade answers false, the same as a root that is not there.
bool CVTXDatabase::isQueltDatabaseInstantiated() {
  if (!openClient()) return false;
  return Catalogue(*m_pContext).isInstantiated();
}

// A closed facade answers kDatabaseCreatedOrLoginFailed too, the same value as a root created now,
// so callers must check isOpen and isLoggedIn to tell these cases apart.
int CVTXDatabase::createQueltDb() {
  if (!openClient()) return result::kDatabaseCreatedOrLoginFailed;
  // The administrator's session stays open afterwards.
  if (!loginAsAdministrator(m_pConnection->session(), m_bLoggedIn)) return result::kDatabaseCreatedOrLoginFailed;
  // Each call builds a short-lived Catalogue over the shared context, so every call works under
  // the root set in the constructor.
  return Catalogue(*m_pContext).createRoot();
}

bool CVTXDatabase::checkCategory(const char* category) {
  if (!openClient() || category == nullptr) return false;
  return Catalogue(*m_pContext).checkCategory(category);
}

int CVTXDatabase::addCategory(const char* category) {
  // Bad arguments answer the code of the item that could not be created, the same code a refusal
  // by the service would give.
  if (!openClient() || category == nullptr) return result::kCategoryNotCreated;
  return Catalogue(*m_pContext).addCategory(category);
}

bool CVTXDatabase::checkType(const char* type, const char* category) {
  if (!openClient() || type == nullptr || category == nullptr) return false;
  return Catalogue(*m_pContext).checkType(type, category);
}

int CVTXDatabase::addType(const char* type, const char* category) {
  if (!openClient() || type == nullptr || category == nullptr) return result::kTypeNotCreated;
  return Catalogue(*m_pContext).addType(type, category);
}

bool CVTXDatabase::checkModelObject(const char* path) {
  if (!openClient() || path == nullptr) return false;
  return Catalogue(*m_pContext).exists(path);
}

// Deleting reports its progress through the host's logger.
bool CVTXDatabase::deleteItem(const char* path) {
  if (!openClient() || path == nullptr) return false;
  HostLogSink log(m_pLogger.in());
  return Catalogue(*m_pContext).deleteItem(path, log);
}

}  // namespace VTX_120
