// The repository tree in the database: objects, their order and their
// property maps.
//
// ObjectStore works on a Database that the caller owns and inside the
// caller's transaction; it holds no state of its own beyond the reference.
// Objects are addressed by path (stored with each object, so that finding one
// is one indexed lookup); an ObjectRecord is a snapshot of one row. Refusals (duplicate name, missing
// parent) throw RequestRefused, storage failures StorageError.
//
// Not thread-safe (one per Database, like the Database itself).
#ifndef VTX_SERVER_OBJECTSTORE_H
#define VTX_SERVER_OBJECTSTORE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"

namespace vtxserver {

enum class ObjectKind { Folder = 0, File = 1, User = 2 };

struct ObjectRecord {
  std::int64_t id = 0;
  std::int64_t parentId = 0;  // 0 for the root
  std::string name;
  std::string path;
  std::string typeName;
  ObjectKind kind = ObjectKind::Folder;

  bool isRoot() const { return parentId == 0; }
  bool isFolder() const { return kind == ObjectKind::Folder; }
};

// One property value as the client sent it.
struct PropertyValue {
  int itemType = 0;
  bool itemList = false;
  std::vector<std::string> items;
};

// One entry of a property map: a key and an optional value.
struct PropertyEntry {
  std::string key;
  std::optional<PropertyValue> value;
};

// The two maps an object carries: property values and the declarations of
// user-defined properties.
enum class PropertyMap { Values = 0, Declarations = 1 };

struct ObjectProperties {
  std::vector<PropertyEntry> values;
  std::vector<PropertyEntry> declarations;
};

class ObjectStore {
 public:
  explicit ObjectStore(Database& db) : db_(db) {}

  ObjectRecord root();
  std::optional<ObjectRecord> find(const std::string& path);
  // Direct children in creation order.
  std::vector<ObjectRecord> children(const ObjectRecord& parent);
  std::vector<std::string> childNames(const ObjectRecord& parent);
  bool hasChild(const ObjectRecord& parent, const std::string& name);

  // Appends a new object at the end of parent's children; refuses a name
  // that exists there already.
  ObjectRecord create(const ObjectRecord& parent, const std::string& name,
                      const std::string& typeName, ObjectKind kind);
  // Deletes the object with everything below it.
  void remove(const ObjectRecord& object);
  // Re-attaches the object under newParent as newName, at the end of the
  // new parent's children.
  ObjectRecord move(const ObjectRecord& object, const ObjectRecord& newParent,
                    const std::string& newName);

  // The paths strictly below path lie in [belowStart(path), belowEnd(path)).
  static std::string belowStart(const std::string& path);
  static std::string belowEnd(const std::string& path);

  // Levels below the object (0 for an object without children).
  std::size_t heightBelow(const ObjectRecord& object);

  std::vector<PropertyEntry> properties(std::int64_t objectId, PropertyMap map);
  // Both maps, read in one query.
  ObjectProperties allProperties(std::int64_t objectId);
  // Replaces the whole map, keeping the given order.
  void setProperties(std::int64_t objectId, PropertyMap map,
                     const std::vector<PropertyEntry>& entries);

 private:
  ObjectRecord readRow(Query& q);
  std::int64_t nextPosition(std::int64_t parentId);

  Database& db_;
};

}  // namespace vtxserver

#endif
