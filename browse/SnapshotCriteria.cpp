/*
 * Compares criteria texts by content with strcmp, never by pointer, so host-owned copies of the
 * label and operator texts match the constants.
 */
#include "browse/SnapshotCriteria.h"

#include <cstring>

namespace VTX_120 {

namespace {

// A null on either side is never equal, not even to another null.
bool sameText(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

bool needsDeepSnapshot(CriteriaList criteria) {
  if (criteria == nullptr) return false;
  for (; *criteria != nullptr; ++criteria) {
    // Each non-null row must have a readable first entry; the walk stops at the first null row.
    const char* label = (*criteria)[0];
    if (sameText(label, criterion::kModelParameterName) || sameText(label, criterion::kModelSpecieName) ||
        sameText(label, criterion::kModelPortName)) {
      return true;
    }
  }
  return false;
}

const char* containsCriterionValue(CriterionRow row, const char* label) {
  // Entries are read left to right and only while the previous ones match, so a row with another
  // label or operator is never read past its second entry.
  if (row == nullptr || !sameText(row[0], label) || !sameText(row[1], criterion::kContains)) return nullptr;
  // A missing value is refused like an empty one rather than read.
  const char* value = row[2];
  if (value == nullptr || *value == '\0' || row[3] != nullptr) return nullptr;
  return value;
}

}  // namespace VTX_120
