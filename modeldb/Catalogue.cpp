/*
 * These are the catalogue's queries and changes, each made through the repository client held by
 * the shared context. A test for existence is a findObject lookup whose object is freed at once.
 * New folders are made below the context's root or one of its categories, and an empty path from
 * the client counts as a refusal.
 */
#include "modeldb/Catalogue.h"

#include <memory>

#include <vtxdb/VTXResultCodes.h>

#include "modeldb/DatabaseContext.h"
#include "modeldb/DatabaseLayout.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"

namespace VTX_120 {

Catalogue::Catalogue(DatabaseContext& context) : context_(context) {}

bool Catalogue::exists(const std::string& path) const {
  // The found object is only tested for null; the unique_ptr frees it before returning.
  std::unique_ptr<RepositoryObject> found(context_.client->findObject(path));
  return found != nullptr;
}

bool Catalogue::isInstantiated() const { return exists(context_.root); }

int Catalogue::createRoot() {
  if (exists(context_.root)) return result::kDatabaseRootNotCreated;
  // The root is looked up at context_.root but created under the fixed layout names.
  const std::string created = context_.client->createFolder(layout::kRepositoryRoot, layout::kDatabaseRootName);
  return created.empty() ? result::kDatabaseRootNotCreated : result::kDatabaseCreatedOrLoginFailed;
}

bool Catalogue::checkCategory(const std::string& category) const {
  return exists(layout::categoryPath(context_.root, category));
}

int Catalogue::addCategory(const std::string& category) {
  return context_.client->createFolder(context_.root, category).empty() ? result::kCategoryNotCreated : result::kDone;
}

bool Catalogue::checkType(const std::string& type, const std::string& category) const {
  const std::string path = layout::typePath(context_.root, category, type);
  // A path over 1023 characters is reported as absent without asking the service.
  if (path.size() > layout::kMaxCatalogPath) return false;
  return exists(path);
}

int Catalogue::addType(const std::string& type, const std::string& category) {
  const std::string parent = layout::categoryPath(context_.root, category);
  // The length is checked on the path the new type would get, before anything is created. The
  // category folder itself is not looked up.
  if (layout::child(parent, type).size() > layout::kMaxCatalogPath) return result::kTypeNotCreated;
  return context_.client->createFolderWithoutLookup(parent, type).empty() ? result::kTypeNotCreated
                                                                           : result::kDone;
}

bool Catalogue::deleteItem(const std::string& path, LogSink& log) {
  // With no logger attached, no deletion is even attempted.
  if (!log.attached()) return false;
  const bool deleted = context_.client->deleteObject(path);
  log.log(LogLevel::Always, path + " has " + (deleted ? "" : "not") + " been deleted.");
  return deleted;
}

}  // namespace VTX_120
