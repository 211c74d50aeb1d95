// RepositoryService: finding, creating, changing, deleting and moving objects.
#include "FileContentStore.h"
#include "ObjectQuery.h"
#include "RepositoryBootstrap.h"
#include "RepositoryPath.h"
#include "ServiceGuard.h"
#include "SoapObjectCodec.h"

namespace vtxserver {

using namespace VTX_120;

namespace {
// An empty typeName in createModelObject means this type.
constexpr const char kFolderType[] = "Folder";
constexpr const char kFileType[] = "File";
}  // namespace

int RepositoryService::findByPath(const std::string& path, ns2__SoapModelObject& response) {
  return guarded([&] {
    // A read transaction that is never committed; it is rolled back when the lambda returns.
    Transaction tx(db_, Transaction::Mode::Read);
    Caller caller = requireCaller();
    ObjectStore objects(db_);
    fillObject(response, objects, requireObject(objects, path), caller);
  });
}

int RepositoryService::findChildrenOfPath(const std::string& path,
                                          ns2__SoapModelObjectArray& response) {
  return guarded([&] {
    Transaction tx(db_, Transaction::Mode::Read);
    Caller caller = requireCaller();
    ObjectStore objects(db_);
    std::vector<ObjectRecord> children = objects.children(requireObject(objects, path));
    response.soap_default(soap);
    // Sized first, then each item is filled in place, in the order children returns.
    response.item.resize(children.size());
    for (std::size_t i = 0; i < children.size(); ++i)
      fillObject(response.item[i], objects, children[i], caller);
  });
}

int RepositoryService::findByQuery(const std::string& query, ns2__SoapModelObjectArray& response) {
  return guarded([&] {
    Transaction tx(db_, Transaction::Mode::Read);
    Caller caller = requireCaller();
    ObjectStore objects(db_);
    std::vector<ObjectRecord> found = findByPattern(objects, query);
    response.soap_default(soap);
    response.item.resize(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
      fillObject(response.item[i], objects, found[i], caller);
  });
}

int RepositoryService::createModelObject(ns2__SoapModelObject* request, std::string& response) {
  return guarded([&] {
    if (!request) throw RequestRefused("createModelObject needs the new object");
    Transaction tx(db_, Transaction::Mode::Write);
    Caller caller = requireCaller();
    // The name is checked inside the write transaction, before the type name.
    if (!isValidName(request->name))
      throw RequestRefused("invalid object name \"" + request->name + "\"");
    // Every type name other than File and the user type produces an object of kind Folder.
    std::string typeName = request->typeName.empty() ? kFolderType : request->typeName;
    if (typeName == kFileType)
      throw RequestRefused("files are created by uploadFiles, not by createModelObject");
    if (typeName == kUserTypeName)
      throw RequestRefused("users are created by createUser, not by createModelObject");
    ObjectStore objects(db_);
    ObjectRecord parent = requireTargetFolder(objects, request->parent);
    std::string path = childPath(parent.path, request->name);
    // A client may omit path; if given, it must equal the one built from parent and name.
    if (!request->path.empty() && request->path != path)
      throw RequestRefused("path \"" + request->path + "\" does not match parent and name");
    requireWrite(caller, parent, "creating an object");
    std::vector<PropertyEntry> values = fromSoapMap(request->properties);
    std::vector<PropertyEntry> declarations = fromSoapMap(request->dynProperties);
    // Checked before create, so a refusal leaves nothing behind once the transaction rolls back.
    requireStorable(values, declarations);
    ObjectRecord created = objects.create(parent, request->name, typeName, ObjectKind::Folder);
    objects.setProperties(created.id, PropertyMap::Values, values);
    objects.setProperties(created.id, PropertyMap::Declarations, declarations);
    tx.commit();
    response = created.path;
  });
}

int RepositoryService::deleteModelObject(const std::string& path, bool& response) {
  return guarded([&] {
    Transaction tx(db_, Transaction::Mode::Write);
    Caller caller = requireCaller();
    ObjectStore objects(db_);
    // A path that does not split is treated like a missing object: the answer is false, not a
    // refusal.
    std::optional<ObjectRecord> target = splitPath(path) ? objects.find(path) : std::nullopt;
    if (!target) {
      response = false;
      return;
    }
    // Protected paths are refused before write access is even checked.
    if (isProtectedPath(target->path, env_.adminName))
      throw RequestRefused(target->path + " belongs to the repository and cannot be deleted");
    requireWrite(caller, *target, "deleting");
    // The contents go once the deletion is committed; a crash before that
    // leaves orphans for the next start to sweep.
    std::vector<std::string> contents = FileContentStore(db_).namesAtOrBelow(target->path);
    objects.remove(*target);
    tx.commit();
    // Files are removed only after the commit succeeds; if it throws, they stay on disk.
    for (const std::string& name : contents) env_.contents.remove(name);
    // Deleting a user ends that user's sessions, and only once the deletion is committed.
    if (target->kind == ObjectKind::User) env_.sessions.endAllOf(target->id);
    response = true;
  });
}

int RepositoryService::updateModelObject(ns2__SoapModelObject* request,
                                         ns2__SoapModelObject& response) {
  return guarded([&] {
    if (!request) throw RequestRefused("updateModelObject needs the changed object");
    Transaction tx(db_, Transaction::Mode::Write);
    Caller caller = requireCaller();
    ObjectStore objects(db_);
    std::string path = request->path;
    // Without a path, the target is found from parent and name.
    if (path.empty()) {
      if (!isValidName(request->name)) throw RequestRefused("updateModelObject needs a path");
      path = childPath(request->parent, request->name);
    }
    ObjectRecord target = requireObject(objects, path);
    requireWrite(caller, target, "changing an object");
    // Only the property maps change; an absent map stays as it is.
    std::vector<PropertyEntry> values = request->properties
                                            ? fromSoapMap(request->properties)
                                            : objects.properties(target.id, PropertyMap::Values);
    std::vector<PropertyEntry> declarations =
        request->dynProperties ? fromSoapMap(request->dynProperties)
                               : objects.properties(target.id, PropertyMap::Declarations);
    requireStorable(values, declarations);
    if (request->properties) objects.setProperties(target.id, PropertyMap::Values, values);
    if (request->dynProperties)
      objects.setProperties(target.id, PropertyMap::Declarations, declarations);
    // Filled before the commit, inside the same transaction, so the response shows the new values.
    fillObject(response, objects, target, caller);
    tx.commit();
  });
}

int RepositoryService::move(_ns1__MoveRequestElement* request, std::string& response) {
  return guarded([&] {
    if (!request) throw RequestRefused("move needs a source and a destination");
    Transaction tx(db_, Transaction::Mode::Write);
    Caller caller = requireCaller();
    ObjectStore objects(db_);
    ObjectRecord source = requireObject(objects, request->source);
    auto destination = splitPath(request->destination);
    // An empty split (the root) cannot be a destination.
    if (!destination || destination->empty())
      throw RequestRefused("invalid destination \"" + request->destination + "\"");
    if (isProtectedPath(source.path, env_.adminName))
      throw RequestRefused(source.path + " belongs to the repository and cannot be moved");
    if (source.kind == ObjectKind::User)
      throw RequestRefused("user objects cannot be moved");
    const std::string& newName = destination->back();
    std::size_t slash = request->destination.rfind('/');
    // The parent is whatever precedes the last slash: "/a/b" gives "/a", and "/b" gives "/".
    std::string parentPath = slash == 0 ? "/" : request->destination.substr(0, slash);
    // Refuses moving into the source's own subtree, for example source /a with destination /a/b/c,
    // whose parent /a/b lies below /a.
    if (isAtOrBelow(parentPath, source.path))
      throw RequestRefused("cannot move " + source.path + " below itself");
    ObjectRecord newParent = requireTargetFolder(objects, parentPath);
    // New depth equals the parent's components, plus one for the moved object, plus the levels
    // below it. Example: parent /x/y with a subtree three levels deep gives 2 + 1 + 3 = 6, which
    // is compared with kMaxPathDepth.
    if (splitPath(newParent.path)->size() + 1 + objects.heightBelow(source) > kMaxPathDepth)
      throw RequestRefused("moving " + source.path + " there would nest objects too deeply");
    requireWrite(caller, source, "moving");
    // Moving needs write access to the source and to the folder it goes into.
    requireWrite(caller, newParent, "moving an object here");
    ObjectRecord moved = objects.move(source, newParent, newName);
    // The new path is answered only after the commit succeeds.
    tx.commit();
    response = moved.path;
  });
}

}  // namespace vtxserver
