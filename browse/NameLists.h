// The name lists read from a snapshot, one level of the tree each.
//
// The walk down to types, models, solvers and instances takes at each level
// the first record whose name equals the given one exactly; when a level has
// none the list is empty. Leaf names are "/"-joined paths below the database
// root down to the deepest record of each branch: a category without types
// by its bare name, a type without models as category/type, each model as
// category/type/model; the solver leaves replace a model that has solvers by
// one category/type/model/solver entry per solver. Stateless; thread-safe
// on a snapshot nobody changes.
#ifndef VTX_BROWSE_NAMELISTS_H
#define VTX_BROWSE_NAMELISTS_H

#include <string>
#include <vector>

#include "browse/CatalogueSnapshot.h"

namespace VTX_120 {

std::vector<std::string> categoryNames(const CatalogueSnapshot& snapshot);
std::vector<std::string> typeNames(const CatalogueSnapshot& snapshot, const std::string& category);
std::vector<std::string> modelNames(const CatalogueSnapshot& snapshot, const std::string& category,
                                    const std::string& type);
std::vector<std::string> solverNames(const CatalogueSnapshot& snapshot, const std::string& category,
                                     const std::string& type, const std::string& model);
std::vector<std::string> instanceNames(const CatalogueSnapshot& snapshot, const std::string& category,
                                       const std::string& type, const std::string& model,
                                       const std::string& solver);
std::vector<std::string> modelLeafNames(const CatalogueSnapshot& snapshot);
std::vector<std::string> solverLeafNames(const CatalogueSnapshot& snapshot);

}  // namespace VTX_120

#endif
