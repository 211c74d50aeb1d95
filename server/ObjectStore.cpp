#include "ObjectStore.h"

#include "RepositoryPath.h"
#include "RequestRefused.h"

namespace vtxserver {

namespace {
constexpr const char kSelectChild[] =
    "SELECT id, parent_id, name, type_name, kind FROM objects WHERE parent_id = ?1 AND name = ?2";
}  // namespace

ObjectRecord ObjectStore::readRow(Query& q, const std::string& parentPath) {
  ObjectRecord r;
  r.id = q.integer(0);
  r.parentId = q.isNull(1) ? 0 : q.integer(1);
  r.name = q.text(2);
  r.typeName = q.text(3);
  r.kind = static_cast<ObjectKind>(q.integer(4));
  r.path = r.parentId == 0 ? "/" : childPath(parentPath, r.name);
  return r;
}

ObjectRecord ObjectStore::root() {
  Query q(db_, "SELECT id, parent_id, name, type_name, kind FROM objects WHERE parent_id IS NULL");
  if (!q.step()) throw StorageError("the repository has no root folder");
  return readRow(q, "");
}

std::optional<ObjectRecord> ObjectStore::find(const std::string& path) {
  auto names = splitPath(path);
  if (!names) return std::nullopt;
  ObjectRecord current = root();
  for (const std::string& name : *names) {
    Query q(db_, kSelectChild);
    q.bind(1, current.id).bind(2, name);
    if (!q.step()) return std::nullopt;
    current = readRow(q, current.path);
  }
  return current;
}

std::vector<ObjectRecord> ObjectStore::children(const ObjectRecord& parent) {
  std::vector<ObjectRecord> result;
  Query q(db_,
          "SELECT id, parent_id, name, type_name, kind FROM objects WHERE parent_id = ?1 "
          "ORDER BY position");
  q.bind(1, parent.id);
  while (q.step()) result.push_back(readRow(q, parent.path));
  return result;
}

std::vector<std::string> ObjectStore::childNames(const ObjectRecord& parent) {
  std::vector<std::string> names;
  Query q(db_, "SELECT name FROM objects WHERE parent_id = ?1 ORDER BY position");
  q.bind(1, parent.id);
  while (q.step()) names.push_back(q.text(0));
  return names;
}

bool ObjectStore::hasChild(const ObjectRecord& parent, const std::string& name) {
  Query q(db_, kSelectChild);
  q.bind(1, parent.id).bind(2, name);
  return q.step();
}

std::int64_t ObjectStore::nextPosition(std::int64_t parentId) {
  Query q(db_, "SELECT COALESCE(MAX(position), 0) + 1 FROM objects WHERE parent_id = ?1");
  q.bind(1, parentId);
  q.step();
  return q.integer(0);
}

ObjectRecord ObjectStore::create(const ObjectRecord& parent, const std::string& name,
                                 const std::string& typeName, ObjectKind kind) {
  if (hasChild(parent, name))
    throw RequestRefused("an object named \"" + name + "\" exists already in " + parent.path);
  Query q(db_,
          "INSERT INTO objects(parent_id, name, type_name, kind, position) "
          "VALUES(?1, ?2, ?3, ?4, ?5)");
  q.bind(1, parent.id).bind(2, name).bind(3, typeName).bind(4, static_cast<std::int64_t>(kind));
  q.bind(5, nextPosition(parent.id));
  q.run();
  ObjectRecord r;
  r.id = db_.lastInsertId();
  r.parentId = parent.id;
  r.name = name;
  r.path = childPath(parent.path, name);
  r.typeName = typeName;
  r.kind = kind;
  return r;
}

void ObjectStore::remove(const ObjectRecord& object) {
  Query q(db_, "DELETE FROM objects WHERE id = ?1");
  q.bind(1, object.id);
  q.run();
}

ObjectRecord ObjectStore::move(const ObjectRecord& object, const ObjectRecord& newParent,
                               const std::string& newName) {
  if (hasChild(newParent, newName))
    throw RequestRefused("an object named \"" + newName + "\" exists already in " +
                         newParent.path);
  std::int64_t position = nextPosition(newParent.id);
  Query q(db_, "UPDATE objects SET parent_id = ?1, name = ?2, position = ?3 WHERE id = ?4");
  q.bind(1, newParent.id).bind(2, newName).bind(3, position).bind(4, object.id);
  q.run();
  ObjectRecord moved = object;
  moved.parentId = newParent.id;
  moved.name = newName;
  moved.path = childPath(newParent.path, newName);
  return moved;
}

std::size_t ObjectStore::heightBelow(const ObjectRecord& object) {
  Query q(db_,
          "WITH RECURSIVE below(id, depth) AS ("
          "  SELECT ?1, 0"
          "  UNION ALL SELECT o.id, below.depth + 1 FROM objects o JOIN below ON o.parent_id = below.id) "
          "SELECT MAX(depth) FROM below");
  q.bind(1, object.id);
  q.step();
  return static_cast<std::size_t>(q.integer(0));
}

std::vector<PropertyEntry> ObjectStore::properties(std::int64_t objectId, PropertyMap map) {
  std::vector<PropertyEntry> entries;
  std::vector<std::int64_t> positions;
  {
    Query q(db_,
            "SELECT position, key, has_value, item_type, item_list FROM properties "
            "WHERE object_id = ?1 AND map = ?2 ORDER BY position");
    q.bind(1, objectId).bind(2, static_cast<std::int64_t>(map));
    while (q.step()) {
      PropertyEntry e;
      e.key = q.text(1);
      if (q.integer(2)) {
        PropertyValue v;
        v.itemType = static_cast<int>(q.integer(3));
        v.itemList = q.integer(4) != 0;
        e.value = std::move(v);
      }
      positions.push_back(q.integer(0));
      entries.push_back(std::move(e));
    }
  }
  Query items(db_,
              "SELECT position, text FROM property_items WHERE object_id = ?1 AND map = ?2 "
              "ORDER BY position, item_index");
  items.bind(1, objectId).bind(2, static_cast<std::int64_t>(map));
  std::size_t at = 0;
  while (items.step()) {
    std::int64_t position = items.integer(0);
    while (at < positions.size() && positions[at] < position) ++at;
    if (at < positions.size() && positions[at] == position && entries[at].value)
      entries[at].value->items.push_back(items.text(1));
  }
  return entries;
}

void ObjectStore::setProperties(std::int64_t objectId, PropertyMap map,
                                const std::vector<PropertyEntry>& entries) {
  const auto mapCode = static_cast<std::int64_t>(map);
  {
    Query q(db_, "DELETE FROM properties WHERE object_id = ?1 AND map = ?2");
    q.bind(1, objectId).bind(2, mapCode);
    q.run();
  }
  std::int64_t position = 0;
  for (const PropertyEntry& e : entries) {
    ++position;
    {
      Query q(db_,
              "INSERT INTO properties(object_id, map, position, key, has_value, item_type, "
              "item_list) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
      q.bind(1, objectId).bind(2, mapCode).bind(3, position).bind(4, e.key);
      q.bind(5, e.value ? 1 : 0);
      q.bind(6, e.value ? e.value->itemType : 0);
      q.bind(7, e.value && e.value->itemList ? 1 : 0);
      q.run();
    }
    if (!e.value) continue;
    std::int64_t index = 0;
    for (const std::string& item : e.value->items) {
      Query q(db_,
              "INSERT INTO property_items(object_id, map, position, item_index, text) "
              "VALUES(?1, ?2, ?3, ?4, ?5)");
      q.bind(1, objectId).bind(2, mapCode).bind(3, position).bind(4, ++index).bind(5, item);
      q.run();
    }
  }
}

}  // namespace vtxserver
