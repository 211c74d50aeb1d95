// The tables of the repository database.
//
// ensureSchema() creates them in a fresh database and checks the schema
// version of an existing one. Tables:
//   objects         the tree: one row per folder, file or user object, with
//                   its full path (unique: one indexed lookup finds any
//                   object); the root has no parent; children ordered by
//                   position
//   properties,     the two property maps of each object (values and user
//   property_items  property declarations) in the order they were sent
//   file_contents   each file's content: the name of its file in the data
//                   directory's content folder, and its size
//   users           accounts, each tied to its object below /System/Users
//   permissions     granted permissions (object, user, permission)
// Deleting an object cascades to everything that hangs off it.
#ifndef VTX_SERVER_REPOSITORYSCHEMA_H
#define VTX_SERVER_REPOSITORYSCHEMA_H

#include "Database.h"

namespace vtxserver {

// Creates the tables when the database is new; StorageError when the file
// holds a schema of another version.
void ensureSchema(Database& db);

}  // namespace vtxserver

#endif
