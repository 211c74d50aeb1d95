// Reading the catalogue below the database root into a snapshot.
//
// Each folder is listed with one findObject (a missing folder lists as
// empty). A shallow snapshot costs one call for the root, one per category,
// one per type, two per model (its folder, for the description, and its
// "Solvers" folder) and one per solver (its "Instances" folder); a deep one
// adds two per model (its "Parameters" and "Ports" folders; the species come
// with the model folder). A model listed by its type but gone by the time
// its folder is read is left out.
//
// Logs "Taking Model Database snapshot..." before and "Done" after, both
// always shown; exceptions from the log pass through, leaving the snapshot
// as far as it got. Stateless; not thread-safe (one client, one thread).
#ifndef VTX_BROWSE_SNAPSHOTTAKING_H
#define VTX_BROWSE_SNAPSHOTTAKING_H

#include "browse/CatalogueSnapshot.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/LogSink.h"

namespace VTX_120 {

// Replaces snapshot with the catalogue as the service lists it now.
// context.client must be set.
void takeSnapshot(DatabaseContext& context, LogSink& log, bool deep, CatalogueSnapshot& snapshot);

}  // namespace VTX_120

#endif
