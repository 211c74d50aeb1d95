/*
 * Keeps the repository tree in the caller's Database as rows of objects, properties and
 * property_items. Each object row holds its full path, so find is one lookup by path, and children
 * keep their order through a position column that nextPosition extends. move rewrites the stored
 * paths of a whole subtree, selecting it by a byte range of paths built with belowStart and
 * belowEnd. Both property maps are stored as ordered entries with ordered items, replaced whole by
 * setProperties and regrouped from joined rows by collectProperties.
 */
#include "ObjectStore.h"

#include "RepositoryPath.h"
#include "RequestRefused.h"

namespace vtxserver {

namespace {
constexpr char kSelectByPath[] =
    "SELECT id, parent_id, name, type_name, kind, path FROM objects WHERE path = ?1";
}  // namespace

// Column order must match every SELECT that feeds it (id, parent_id, name, type_name, kind, path);
// a NULL parent_id becomes 0, which isRoot relies on.
ObjectRecord ObjectStore::readRow(Query& q) {
  ObjectRecord r;
  r.id = q.integer(0);
  r.parentId = q.isNull(1) ? 0 : q.integer(1);
  r.name = q.text(2);
  r.typeName = q.text(3);
  r.kind = static_cast<ObjectKind>(q.integer(4));
  r.path = q.text(5);
  return r;
}

// For "/a" the range is ["/a/", "/a0"); for the root it is ["/", "0"), which holds every other
// path.
std::string ObjectStore::belowStart(const std::string& path) { return path == "/" ? "/" : path + "/"; }

std::string ObjectStore::belowEnd(const std::string& path) {
  // '0' follows '/' in byte order: every path below lies in [path/, path0).
  return path == "/" ? "0" : path + "0";
}

// Throws StorageError until bootstrapRepository has inserted the "/" row.
ObjectRecord ObjectStore::root() {
  std::optional<ObjectRecord> found = find("/");
  if (!found) throw StorageError("the repository has no root folder");
  return *found;
}

std::optional<ObjectRecord> ObjectStore::find(const std::string& path) {
  // Stored paths are valid ones, so a malformed path simply finds nothing.
  Query q(db_, kSelectByPath);
  q.bind(1, path);
  if (!q.step()) return std::nullopt;
  return readRow(q);
}

std::vector<ObjectRecord> ObjectStore::children(const ObjectRecord& parent) {
  std::vector<ObjectRecord> result;
  Query q(db_,
          "SELECT id, parent_id, name, type_name, kind, path FROM objects WHERE parent_id = ?1 "
          "ORDER BY position");
  q.bind(1, parent.id);
  while (q.step()) result.push_back(readRow(q));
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
  Query q(db_, "SELECT 1 FROM objects WHERE parent_id = ?1 AND name = ?2");
  q.bind(1, parent.id).bind(2, name);
  return q.step();
}

// Positions are never compacted: with no children the next is 1, and after children at positions
// 1, 2 and 5 it is 6.
std::int64_t ObjectStore::nextPosition(std::int64_t parentId) {
  Query q(db_, "SELECT COALESCE(MAX(position), 0) + 1 FROM objects WHERE parent_id = ?1");
  q.bind(1, parentId);
  q.step();
  return q.integer(0);
}

ObjectRecord ObjectStore::create(const ObjectRecord& parent, const std::string& name,
                                 const std::string& typeName, ObjectKind kind) {
  // The name check runs before the insert, so a refusal leaves the table untouched.
  if (hasChild(parent, name))
    throw RequestRefused("an object named \"" + name + "\" exists already in " + parent.path);
  std::string path = childPath(parent.path, name);
  Query q(db_,
          "INSERT INTO objects(parent_id, name, path, type_name, kind, position) "
          "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  q.bind(1, parent.id).bind(2, name).bind(3, path).bind(4, typeName);
  q.bind(5, static_cast<std::int64_t>(kind)).bind(6, nextPosition(parent.id));
  q.run();
  ObjectRecord r;
  // The new id comes from the connection right after the INSERT, before any other statement runs.
  r.id = db_.lastInsertId();
  r.parentId = parent.id;
  r.name = name;
  r.path = std::move(path);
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
  // Taken before the update, so the object lands after the new parent's current last child.
  std::int64_t position = nextPosition(newParent.id);
  ObjectRecord moved = object;
  moved.parentId = newParent.id;
  moved.name = newName;
  moved.path = childPath(newParent.path, newName);
  {
    Query q(db_,
            "UPDATE objects SET parent_id = ?1, name = ?2, position = ?3, path = ?4 WHERE id = ?5");
    q.bind(1, newParent.id).bind(2, newName).bind(3, position).bind(4, moved.path).bind(5, object.id);
    q.run();
  }
  // Everything below keeps its place and takes the new path prefix. The new
  // prefix is free (its name was free in the new parent), so no path
  // collides on the way.
  std::vector<std::pair<std::int64_t, std::string>> below;
  {
    // Still selects by the old path: only the moved row itself has its new path, so its
    // descendants are found under the old prefix.
    Query q(db_, "SELECT id, path FROM objects WHERE path >= ?1 AND path < ?2");
    q.bind(1, belowStart(object.path)).bind(2, belowEnd(object.path));
    while (q.step()) below.emplace_back(q.integer(0), q.text(1));
  }
  for (auto& [id, path] : below) {
    Query q(db_, "UPDATE objects SET path = ?1 WHERE id = ?2");
    // The old prefix is cut off and the new one put in front: moving "/a" to "/b/c" turns "/a/x/y"
    // into "/b/c/x/y".
    q.bind(1, moved.path + path.substr(object.path.size())).bind(2, id);
    q.run();
  }
  return moved;
}

std::size_t ObjectStore::heightBelow(const ObjectRecord& object) {
  // Starts from the object at depth 0 and adds one per level of children; an object with a child
  // and a grandchild gives 2.
  Query q(db_,
          "WITH RECURSIVE below(id, depth) AS ("
          "  SELECT ?1, 0"
          "  UNION ALL SELECT o.id, below.depth + 1 FROM objects o JOIN below ON o.parent_id = below.id) "
          "SELECT MAX(depth) FROM below");
  q.bind(1, object.id);
  q.step();
  return static_cast<std::size_t>(q.integer(0));
}

namespace {

// Rows of properties joined with their items: map, position, key,
// has_value, item_type, item_list, item text (NULL for an entry without
// items), in map, position and item order.
void collectProperties(Query& q, ObjectProperties& out) {
  // Starting at -1 makes the first row always open a new entry.
  std::int64_t lastMap = -1, lastPosition = -1;
  while (q.step()) {
    std::int64_t map = q.integer(0);
    std::int64_t position = q.integer(1);
    std::vector<PropertyEntry>& entries =
        map == static_cast<std::int64_t>(PropertyMap::Values) ? out.values : out.declarations;
    // A new (map, position) pair opens a new entry; further rows with the same pair carry only
    // more items. An entry with items "x" and "y" arrives as two rows and becomes one entry with
    // two items.
    if (map != lastMap || position != lastPosition) {
      PropertyEntry e;
      e.key = q.text(2);
      if (q.integer(3)) {
        PropertyValue v;
        v.itemType = static_cast<int>(q.integer(4));
        v.itemList = q.integer(5) != 0;
        e.value = std::move(v);
      }
      entries.push_back(std::move(e));
      lastMap = map;
      lastPosition = position;
    }
    // The LEFT JOIN gives an entry without items one row with NULL text, and item text is ignored
    // when has_value was 0.
    if (!q.isNull(6) && entries.back().value) entries.back().value->items.push_back(q.text(6));
  }
}

}  // namespace

ObjectProperties ObjectStore::allProperties(std::int64_t objectId) {
  ObjectProperties out;
  Query q(db_,
          "SELECT p.map, p.position, p.key, p.has_value, p.item_type, p.item_list, i.text "
          "FROM properties p LEFT JOIN property_items i "
          "ON i.object_id = p.object_id AND i.map = p.map AND i.position = p.position "
          "WHERE p.object_id = ?1 ORDER BY p.map, p.position, i.item_index");
  q.bind(1, objectId);
  collectProperties(q, out);
  return out;
}

std::vector<PropertyEntry> ObjectStore::properties(std::int64_t objectId, PropertyMap map) {
  ObjectProperties out;
  Query q(db_,
          "SELECT p.map, p.position, p.key, p.has_value, p.item_type, p.item_list, i.text "
          "FROM properties p LEFT JOIN property_items i "
          "ON i.object_id = p.object_id AND i.map = p.map AND i.position = p.position "
          "WHERE p.object_id = ?1 AND p.map = ?2 ORDER BY p.position, i.item_index");
  q.bind(1, objectId).bind(2, static_cast<std::int64_t>(map));
  collectProperties(q, out);
  // The query filters on map, so the other vector stays empty.
  return map == PropertyMap::Values ? std::move(out.values) : std::move(out.declarations);
}

void ObjectStore::setProperties(std::int64_t objectId, PropertyMap map,
                                const std::vector<PropertyEntry>& entries) {
  const auto mapCode = static_cast<std::int64_t>(map);
  {
    // The whole map is deleted first, so an empty entries vector clears it.
    Query q(db_, "DELETE FROM properties WHERE object_id = ?1 AND map = ?2");
    q.bind(1, objectId).bind(2, mapCode);
    q.run();
  }
  // Positions are numbered from 1 in the given order, and items of each entry from 1 as well;
  // reads order by these numbers.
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
