// The seven filters that narrow a snapshot in place, one per criterion
// label. Each takes one row and first checks it (containsCriterionValue with
// its own label); a row that fails the check changes nothing. Otherwise:
// - by category name: categories whose name does not contain the value go;
// - by type name: types whose name does not contain the value go, then every
//   category left without types (also one that never had any);
// - by a model's name, description, or one of its parameter, species or
//   port names: models that do not pass go, then every type left without
//   models and every category left without types.
// Survivors keep their order. Applied one after the other, rows combine as a
// conjunction. Stateless; not thread-safe on one snapshot.
#ifndef VTX_BROWSE_SNAPSHOTFILTERS_H
#define VTX_BROWSE_SNAPSHOTFILTERS_H

#include "browse/CatalogueSnapshot.h"
#include "browse/SnapshotCriteria.h"

namespace VTX_120 {

void filterSnapshotByCategoryName(CatalogueSnapshot& snapshot, CriterionRow row);
void filterSnapshotByTypeName(CatalogueSnapshot& snapshot, CriterionRow row);
void filterSnapshotByModelName(CatalogueSnapshot& snapshot, CriterionRow row);
void filterSnapshotByModelDescription(CatalogueSnapshot& snapshot, CriterionRow row);
// The three below see names only in a deep snapshot: on a shallow one they
// remove every model.
void filterSnapshotByModelParameterName(CatalogueSnapshot& snapshot, CriterionRow row);
void filterSnapshotByModelSpecieName(CatalogueSnapshot& snapshot, CriterionRow row);
void filterSnapshotByModelPortName(CatalogueSnapshot& snapshot, CriterionRow row);

}  // namespace VTX_120

#endif
