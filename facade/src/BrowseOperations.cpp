// The snapshot of the catalogue, its filters and the name lists read from
// it. Only taking a snapshot talks to the service (and needs an open
// facade); the rest works on the snapshot in memory.
#include <vtxdb/CVTXDatabase.h>

#include <cstring>

#include "HostLogLine.h"
#include "browse/NameLists.h"
#include "browse/SnapshotCriteria.h"
#include "browse/SnapshotFilters.h"
#include "browse/SnapshotTaking.h"
#include "modeldb/DatabaseContext.h"
#include "modeldb/DownloadedNames.h"

namespace VTX_120 {

// The snapshot is deep only when the criteria ask for it. The flag lets the name-list downloads
// reuse this snapshot instead of taking their own; on a closed facade nothing is taken and the
// flag stays as it was.
void CVTXDatabase::takeVTXSnapshot(const char*** criteria) {
  if (!openClient()) return;
  HostLogSink log(m_pLogger.in());
  takeSnapshot(*m_pContext, log, needsDeepSnapshot(criteria), m_pNames->snapshot);
  m_bSnapshotTaken = true;
}

void CVTXDatabase::filterVTXSnapshot(const char*** criteria) {
  if (criteria == nullptr) return;
  // Maps each criterion label to the member filter that handles it; the first label that matches
  // wins.
  static constexpr struct {
    const char* label;
    void (CVTXDatabase::*filter)(const char**);
  } kFilters[] = {
      {criterion::kCategoryName, &CVTXDatabase::filterVTXSnapshotByCategoryName},
      {criterion::kTypeName, &CVTXDatabase::filterVTXSnapshotByTypeName},
      {criterion::kModelName, &CVTXDatabase::filterVTXSnapshotByModelName},
      {criterion::kModelDescription, &CVTXDatabase::filterVTXSnapshotByModelDescription},
      {criterion::kModelParameterName, &CVTXDatabase::filterVTXSnapshotByModelParameterName},
      {criterion::kModelSpecieName, &CVTXDatabase::filterVTXSnapshotByModelSpecieName},
      {criterion::kModelPortName, &CVTXDatabase::filterVTXSnapshotByModelPortName},
  };
  // criteria is a null-terminated array of rows; element 0 of a row is its label, and the whole
  // row goes to the filter. Rows with a null or unknown label are skipped, and the filters run in
  // row order over the same held snapshot.
  for (const char*** row = criteria; *row != nullptr; ++row) {
    const char* label = (*row)[0];
    if (label == nullptr) continue;
    for (const auto& entry : kFilters) {
      if (std::strcmp(label, entry.label) == 0) {
        (this->*entry.filter)(*row);
        break;
      }
    }
  }
}

// Each filter method forwards its row, with the held snapshot, to the matching snapshot filter.
void CVTXDatabase::filterVTXSnapshotByCategoryName(const char** row) {
  filterSnapshotByCategoryName(m_pNames->snapshot, row);
}
void CVTXDatabase::filterVTXSnapshotByTypeName(const char** row) { filterSnapshotByTypeName(m_pNames->snapshot, row); }
void CVTXDatabase::filterVTXSnapshotByModelName(const char** row) {
  filterSnapshotByModelName(m_pNames->snapshot, row);
}
void CVTXDatabase::filterVTXSnapshotByModelDescription(const char** row) {
  filterSnapshotByModelDescription(m_pNames->snapshot, row);
}
void CVTXDatabase::filterVTXSnapshotByModelParameterName(const char** row) {
  filterSnapshotByModelParameterName(m_pNames->snapshot, row);
}
void CVTXDatabase::filterVTXSnapshotByModelSpecieName(const char** row) {
  filterSnapshotByModelSpecieName(m_pNames->snapshot, row);
}
void CVTXDatabase::filterVTXSnapshotByModelPortName(const char** row) {
  filterSnapshotByModelPortName(m_pNames->snapshot, row);
}

// A snapshot is taken without criteria only while none has been taken. After that, every name list
// reads the same snapshot, so changes in the service stay unseen until takeVTXSnapshot is called
// again. On a closed facade the flag stays false and the next request tries again.
void CVTXDatabase::takeSnapshotOnce() {
  if (!m_bSnapshotTaken) takeVTXSnapshot(nullptr);
}

// Unlike the narrower lists, categories are not cleared first; the replace that follows overwrites
// them.
bool CVTXDatabase::downloadCategoryNames() {
  takeSnapshotOnce();
  m_pNames->categories.replace(categoryNames(m_pNames->snapshot));
  return m_pNames->categories.count() > 0;
}

bool CVTXDatabase::downloadTypeNames(const char* category) {
  // The list is emptied before the arguments are checked, so a rejected call leaves a count of 0
  // rather than names from an earlier call.
  m_pNames->types.replace({});
  if (category == nullptr) return false;
  takeSnapshotOnce();
  m_pNames->types.replace(typeNames(m_pNames->snapshot, category));
  return m_pNames->types.count() > 0;
}

bool CVTXDatabase::downloadModelNames(const char* category, const char* type) {
  m_pNames->models.replace({});
  if (category == nullptr || type == nullptr) return false;
  takeSnapshotOnce();
  m_pNames->models.replace(modelNames(m_pNames->snapshot, category, type));
  return m_pNames->models.count() > 0;
}

bool CVTXDatabase::downloadSolverNames(const char* category, const char* type, const char* model) {
  m_pNames->solvers.replace({});
  if (category == nullptr || type == nullptr || model == nullptr) return false;
  takeSnapshotOnce();
  m_pNames->solvers.replace(solverNames(m_pNames->snapshot, category, type, model));
  return m_pNames->solvers.count() > 0;
}

bool CVTXDatabase::downloadInstanceNames(const char* category, const char* type, const char* model,
                                         const char* solver) {
  m_pNames->instances.replace({});
  if (category == nullptr || type == nullptr || model == nullptr || solver == nullptr) return false;
  takeSnapshotOnce();
  m_pNames->instances.replace(instanceNames(m_pNames->snapshot, category, type, model, solver));
  return m_pNames->instances.count() > 0;
}

// Model and solver leaf names share one list; whichever download ran last decides what
// getDownloadedLeafName answers.
bool CVTXDatabase::downloadModelLeafNames() {
  takeSnapshotOnce();
  m_pNames->leaves.replace(modelLeafNames(m_pNames->snapshot));
  return m_pNames->leaves.count() > 0;
}

bool CVTXDatabase::downloadSolverLeafNames() {
  takeSnapshotOnce();
  m_pNames->leaves.replace(solverLeafNames(m_pNames->snapshot));
  return m_pNames->leaves.count() > 0;
}

}  // namespace VTX_120
