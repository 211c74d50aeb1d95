// The catalogue of the model database: its root folder, the category folders
// below it and the type folders below each category, plus tests for and
// deletion of any object by path.
//
// Works through the client and proxy of the facade's context (not owned;
// the context must outlive the catalogue). Keeps no state of its own; not
// thread-safe.
#ifndef VTX_MODELDB_CATALOGUE_H
#define VTX_MODELDB_CATALOGUE_H

#include <string>

#include "modeldb/LogSink.h"

namespace VTX_120 {

struct DatabaseContext;
class RepositorySession;

class Catalogue {
 public:
  // Result codes of the writers.
  static constexpr int kCreated = 0;
  static constexpr int kCategoryNotCreated = 2;
  static constexpr int kTypeNotCreated = 3;
  // createDatabase: the root was created now, or the administrator login
  // failed (loggedIn then false) / the root was already there.
  static constexpr int kDatabaseCreatedOrLoginFailed = 0;
  static constexpr int kDatabaseNotCreated = 1;

  explicit Catalogue(DatabaseContext& context);

  bool exists(const std::string& path) const;
  bool isInstantiated() const;

  // Logs in as administrator (loggedIn = outcome, left logged in) and
  // creates the root when it is missing.
  int createDatabase(RepositorySession& session, bool& loggedIn);

  bool checkCategory(const std::string& category) const;
  int addCategory(const std::string& category);
  // Type first, category second, as the facade's interface has them.
  bool checkType(const std::string& type, const std::string& category) const;
  int addType(const std::string& type, const std::string& category);

  // Refuses (false) while no logger is attached; otherwise deletes and logs
  // "<path> has [not] been deleted." at LogLevel::Always.
  bool deleteItem(const std::string& path, LogSink& log);

 private:
  DatabaseContext& context_;
};

}  // namespace VTX_120

#endif
