#include "RepositorySchema.h"

namespace vtxserver {

namespace {

// Must equal the user_version that kCreateTables writes; if the two differ, the next start refuses
// the database it has just created.
constexpr int kSchemaVersion = 2;

constexpr const char kCreateTables[] = R"sql(
CREATE TABLE objects(
  id INTEGER PRIMARY KEY,
  parent_id INTEGER REFERENCES objects(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  path TEXT NOT NULL UNIQUE,
  type_name TEXT NOT NULL,
  kind INTEGER NOT NULL,
  position INTEGER NOT NULL,
  UNIQUE(parent_id, name));
CREATE INDEX objects_by_position ON objects(parent_id, position);
CREATE TABLE properties(
  object_id INTEGER NOT NULL REFERENCES objects(id) ON DELETE CASCADE,
  map INTEGER NOT NULL,
  position INTEGER NOT NULL,
  key TEXT NOT NULL,
  has_value INTEGER NOT NULL,
  item_type INTEGER NOT NULL,
  item_list INTEGER NOT NULL,
  PRIMARY KEY(object_id, map, position));
CREATE TABLE property_items(
  object_id INTEGER NOT NULL,
  map INTEGER NOT NULL,
  position INTEGER NOT NULL,
  item_index INTEGER NOT NULL,
  text TEXT NOT NULL,
  PRIMARY KEY(object_id, map, position, item_index),
  FOREIGN KEY(object_id, map, position)
    REFERENCES properties(object_id, map, position) ON DELETE CASCADE);
CREATE TABLE file_contents(
  object_id INTEGER PRIMARY KEY REFERENCES objects(id) ON DELETE CASCADE,
  content TEXT NOT NULL UNIQUE,
  size INTEGER NOT NULL);
CREATE TABLE users(
  object_id INTEGER PRIMARY KEY REFERENCES objects(id) ON DELETE CASCADE,
  name TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  is_admin INTEGER NOT NULL);
CREATE TABLE permissions(
  object_id INTEGER NOT NULL REFERENCES objects(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(object_id) ON DELETE CASCADE,
  permission TEXT NOT NULL,
  PRIMARY KEY(object_id, user_id, permission));
CREATE INDEX permissions_by_user ON permissions(user_id);
PRAGMA user_version = 2;
)sql";

}  // namespace

void ensureSchema(Database& db) {
  Transaction tx(db, Transaction::Mode::Write);
  int version = 0;
  {
    Query q(db, "PRAGMA user_version");
    if (q.step()) version = static_cast<int>(q.integer(0));
  }
  // Version 0 is SQLite's value for a file that never set user_version, so it is taken as a new,
  // empty database.
  if (version == 0) {
    db.exec(kCreateTables);
  } else if (version != kSchemaVersion) {
    // An older or newer version is refused, not migrated; the message says which side is older.
    throw StorageError("the database has schema version " + std::to_string(version) +
                       (version < kSchemaVersion ? " (written by an older server)" : "") +
                       "; this server reads version " + std::to_string(kSchemaVersion));
  }
  tx.commit();
}

}  // namespace vtxserver
