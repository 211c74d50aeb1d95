// RepositoryService: permission requests.
#include "PermissionStore.h"
#include "RepositoryPath.h"
#include "ServiceGuard.h"

namespace vtxserver {

using namespace VTX_120;

namespace {

// Every account may read everything; "read" can be asked about but not
// granted or removed.
constexpr const char kRead[] = "read";

void requireGrantable(const std::string& permission) {
  if (permission == kRead)
    throw RequestRefused("every account may read everything; \"read\" is not granted or removed");
  if (permission != kFullControl)
    throw RequestRefused("unknown permission \"" + permission + "\" (known: fullControl, read)");
}

}  // namespace

int RepositoryService::hasPermission(ns2__PermissionRequest* request, bool& response) {
  return guarded([&] {
    if (!request) throw RequestRefused("hasPermission needs a path, a permission and a member");
    Transaction tx(db_, Transaction::Mode::Read);
    requireCaller();
    if (request->permission != kRead && request->permission != kFullControl)
      throw RequestRefused("unknown permission \"" + request->permission +
                           "\" (known: fullControl, read)");
    ObjectStore objects(db_);
    std::optional<ObjectRecord> target =
        splitPath(request->path) ? objects.find(request->path) : std::nullopt;
    std::optional<Account> member = AccountStore(db_).byName(request->member);
    if (!target || !member) {
      response = false;
    } else if (request->permission == kRead || member->isAdmin) {
      response = true;
    } else {
      response = PermissionStore(db_).holdsAtOrAbove(target->id, member->objectId, kFullControl);
    }
  });
}

int RepositoryService::addPermission(ns2__PermissionRequest* request, bool& response) {
  return guarded([&] {
    if (!request) throw RequestRefused("addPermission needs a path, a permission and a member");
    Transaction tx(db_, Transaction::Mode::Write);
    requireAdministrator(requireCaller());
    requireGrantable(request->permission);
    ObjectStore objects(db_);
    ObjectRecord target = requireObject(objects, request->path);
    std::optional<Account> member = AccountStore(db_).byName(request->member);
    if (!member) throw RequestRefused("no user \"" + request->member + "\"");
    PermissionStore(db_).grant(target.id, member->objectId, request->permission);
    tx.commit();
    response = true;
  });
}

int RepositoryService::removePermission(ns2__PermissionRequest* request, bool& response) {
  return guarded([&] {
    if (!request) throw RequestRefused("removePermission needs a path, a permission and a member");
    Transaction tx(db_, Transaction::Mode::Write);
    requireAdministrator(requireCaller());
    requireGrantable(request->permission);
    ObjectStore objects(db_);
    ObjectRecord target = requireObject(objects, request->path);
    std::optional<Account> member = AccountStore(db_).byName(request->member);
    if (!member) throw RequestRefused("no user \"" + request->member + "\"");
    response = PermissionStore(db_).revoke(target.id, member->objectId, request->permission);
    tx.commit();
  });
}

}  // namespace vtxserver
