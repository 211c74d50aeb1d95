/*
 * Answers each name-list query by walking the snapshot from the categories down, one exact-name
 * lookup per level through firstNamed, and copying the names found at the last level with namesOf.
 * A lookup that misses at any level yields an empty vector rather than a partial answer. The two
 * leaf lists share one traversal, leafNames, switched by whether solvers count as a level. Nothing
 * is cached: every call walks the vectors afresh.
 */
#include "browse/NameLists.h"

namespace VTX_120 {

namespace {

// Linear scan in listing order: with duplicate names the first record wins and later ones cannot
// be reached by name. The pointer aims into records and is valid only while that vector is
// unchanged.
template <typename Record>
const Record* firstNamed(const std::vector<Record>& records, const std::string& name) {
  for (const Record& record : records) {
    if (record.name == name) return &record;
  }
  return nullptr;
}

template <typename Record>
std::vector<std::string> namesOf(const std::vector<Record>& records) {
  std::vector<std::string> names;
  // Reserving the final size up front avoids regrowth; names come out in the records' order.
  names.reserve(records.size());
  for (const Record& record : records) names.push_back(record.name);
  return names;
}

const SnapshotType* findType(const CatalogueSnapshot& snapshot, const std::string& category,
                             const std::string& type) {
  const SnapshotCategory* c = firstNamed(snapshot, category);
  // A missing category short-circuits to null without looking at any type.
  return c ? firstNamed(c->types, type) : nullptr;
}

const SnapshotModel* findModel(const CatalogueSnapshot& snapshot, const std::string& category,
                               const std::string& type, const std::string& model) {
  const SnapshotType* t = findType(snapshot, category, type);
  return t ? firstNamed(t->models, model) : nullptr;
}

// Leaves down to models; withSolvers goes one level further where there is one.
std::vector<std::string> leafNames(const CatalogueSnapshot& snapshot, bool withSolvers) {
  // Paths are built by plain concatenation with "/", so a name that itself contains "/" yields a
  // path with extra levels.
  std::vector<std::string> leaves;
  for (const SnapshotCategory& category : snapshot) {
    // A category without types becomes its own leaf; the type loop below then adds nothing for it.
    if (category.types.empty()) leaves.push_back(category.name);
    for (const SnapshotType& type : category.types) {
      const std::string typePath = category.name + "/" + type.name;
      // Likewise a type without models is a leaf; otherwise only its models' paths appear.
      if (type.models.empty()) leaves.push_back(typePath);
      for (const SnapshotModel& model : type.models) {
        const std::string modelPath = typePath + "/" + model.name;
        // Example: model M under C/T with solvers S1 and S2 gives "C/T/M" alone without solvers,
        // but "C/T/M/S1" and "C/T/M/S2" (no "C/T/M") with them.
        if (!withSolvers || model.solvers.empty()) leaves.push_back(modelPath);
        if (!withSolvers) continue;
        for (const SnapshotSolver& solver : model.solvers) leaves.push_back(modelPath + "/" + solver.name);
      }
    }
  }
  return leaves;
}

}  // namespace

std::vector<std::string> categoryNames(const CatalogueSnapshot& snapshot) { return namesOf(snapshot); }

std::vector<std::string> typeNames(const CatalogueSnapshot& snapshot, const std::string& category) {
  const SnapshotCategory* c = firstNamed(snapshot, category);
  return c ? namesOf(c->types) : std::vector<std::string>();
}

std::vector<std::string> modelNames(const CatalogueSnapshot& snapshot, const std::string& category,
                                    const std::string& type) {
  const SnapshotType* t = findType(snapshot, category, type);
  return t ? namesOf(t->models) : std::vector<std::string>();
}

std::vector<std::string> solverNames(const CatalogueSnapshot& snapshot, const std::string& category,
                                     const std::string& type, const std::string& model) {
  const SnapshotModel* m = findModel(snapshot, category, type, model);
  return m ? namesOf(m->solvers) : std::vector<std::string>();
}

std::vector<std::string> instanceNames(const CatalogueSnapshot& snapshot, const std::string& category,
                                       const std::string& type, const std::string& model,
                                       const std::string& solver) {
  const SnapshotModel* m = findModel(snapshot, category, type, model);
  const SnapshotSolver* s = m ? firstNamed(m->solvers, solver) : nullptr;
  // Hands back a copy of the solver's instance list.
  return s ? s->instanceNames : std::vector<std::string>();
}

std::vector<std::string> modelLeafNames(const CatalogueSnapshot& snapshot) { return leafNames(snapshot, false); }

std::vector<std::string> solverLeafNames(const CatalogueSnapshot& snapshot) { return leafNames(snapshot, true); }

}  // namespace VTX_120
