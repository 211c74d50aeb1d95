// The snapshot of the catalogue that the host browses, and the name lists
// that the facade's download...Names operations fill from it and the host
// reads by index: categories, types, models, solvers, instances and leaves.
// Each refill replaces one list; names handed to the host stay valid until
// their list is next refilled or the facade dies.
//
// Not thread-safe; belongs to one facade.
#ifndef VTX_MODELDB_DOWNLOADEDNAMES_H
#define VTX_MODELDB_DOWNLOADEDNAMES_H

#include <string>
#include <vector>

#include "browse/CatalogueSnapshot.h"

namespace VTX_120 {

class NameList {
 public:
  int count() const { return static_cast<int>(names_.size()); }
  // Null for an index outside 0 .. count() - 1.
  const char* at(int index) const {
    return index >= 0 && index < count() ? names_[static_cast<size_t>(index)].c_str() : nullptr;
  }
  void replace(std::vector<std::string> names) { names_ = std::move(names); }

 private:
  std::vector<std::string> names_;
};

struct DownloadedNames {
  CatalogueSnapshot snapshot;
  NameList categories;
  NameList types;
  NameList models;
  NameList solvers;
  NameList instances;
  NameList leaves;
};

}  // namespace VTX_120

#endif
