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

// "read" gets its own refusal before the general check, and only fullControl passes.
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
    // Checked before any lookup, so an unknown permission is refused even for a missing path or
    // member.
    if (request->permission != kRead && request->permission != kFullControl)
      throw RequestRefused("unknown permission \"" + request->permission +
                           "\" (known: fullControl, read)");
    ObjectStore objects(db_);
    std::optional<ObjectRecord> target =
        splitPath(request->path) ? objects.find(request->path) : std::nullopt;
    std::optional<Account> member = AccountStore(db_).byName(request->member);
    // A missing object or member answers false and is not a refusal.
    if (!target || !member) {
      response = false;
    } else if (request->permission == kRead || member->isAdmin) {
      response = true;
    } else {
      // Counts grants on the object and on each ancestor.
      response = PermissionStore(db_).holdsAtOrAbove(target->id, member->objectId, kFullControl);
    }
  });
}

int RepositoryService::addPermission(ns2__PermissionRequest* request, bool& response) {
  return changePermission("addPermission", request, [&](PermissionStore& store, const Grant& grant) {
    // grant's result is dropped, so response is true even when the grant existed already.
    store.grant(grant.objectId, grant.memberId, request->permission);
    response = true;
  });
}

int RepositoryService::removePermission(ns2__PermissionRequest* request, bool& response) {
  return changePermission("removePermission", request, [&](PermissionStore& store, const Grant& grant) {
    // False when no grant sits on this very object, even if one on an ancestor still gives the
    // right.
    response = store.revoke(grant.objectId, grant.memberId, request->permission);
  });
}

int RepositoryService::changePermission(const char* operation, ns2__PermissionRequest* request,
                                        const std::function<void(PermissionStore&, const Grant&)>& change) {
  return guarded([&] {
    if (!request) throw RequestRefused(std::string(operation) + " needs a path, a permission and a member");
    Transaction tx(db_, Transaction::Mode::Write);
    // The administrator check comes first, so other callers are refused whatever they ask for.
    requireAdministrator(requireCaller());
    requireGrantable(request->permission);
    ObjectStore objects(db_);
    ObjectRecord target = requireObject(objects, request->path);
    std::optional<Account> member = AccountStore(db_).byName(request->member);
    if (!member) throw RequestRefused("no user \"" + request->member + "\"");
    PermissionStore store(db_);
    change(store, Grant{target.id, member->objectId});
    // Reached only when every check and the change succeeded.
    tx.commit();
  });
}

}  // namespace vtxserver
