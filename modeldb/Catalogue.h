// The catalogue of the model database: its root folder, the category folders
// below it and the type folders below each category, plus tests for and
// deletion of any object by path.
//
// Works through the client of the facade's context (not owned; the context
// must outlive the catalogue). Codes are those of <vtxdb/VTXResultCodes.h>. Keeps no state of its own; not
// thread-safe.
#ifndef VTX_MODELDB_CATALOGUE_H
#define VTX_MODELDB_CATALOGUE_H

#include <string>

#include "modeldb/LogSink.h"

namespace VTX_120 {

struct DatabaseContext;

class Catalogue {
 public:
  explicit Catalogue(DatabaseContext& context);

  bool exists(const std::string& path) const;
  bool isInstantiated() const;

  // Creates the root when it is missing, which needs the administrator's
  // rights: result::kDatabaseCreatedOrLoginFailed when created now,
  // result::kDatabaseRootNotCreated when it was there already or the service
  // refused it.
  int createRoot();

  bool checkCategory(const std::string& category) const;
  int addCategory(const std::string& category);  // kDone or kCategoryNotCreated
  // Type first, category second, as the facade's interface has them.
  bool checkType(const std::string& type, const std::string& category) const;
  int addType(const std::string& type, const std::string& category);  // kDone or kTypeNotCreated

  // Refuses (false) while no logger is attached; otherwise deletes and logs
  // "<path> has [not] been deleted." at LogLevel::Always.
  bool deleteItem(const std::string& path, LogSink& log);

 private:
  DatabaseContext& context_;
};

}  // namespace VTX_120

#endif
