// The criteria a host passes to take and filter a snapshot.
//
// A criteria list is an array of rows ended by a null row; a null list holds
// no rows. A row is four texts: a label naming what is compared, the
// operator, the value and a null end marker. The only operator is
// "contains". Lists and rows belong to the host and are only read.
// Stateless; thread-safe.
#ifndef VTX_BROWSE_SNAPSHOTCRITERIA_H
#define VTX_BROWSE_SNAPSHOTCRITERIA_H

#include <string>

namespace VTX_120 {

using CriterionRow = const char* const*;
using CriteriaList = const CriterionRow*;

namespace criterion {
inline constexpr const char kCategoryName[] = "Category name";
inline constexpr const char kTypeName[] = "Type name";
inline constexpr const char kModelName[] = "Model name";
inline constexpr const char kModelDescription[] = "Model description";
inline constexpr const char kModelParameterName[] = "A model parameter name";
inline constexpr const char kModelSpecieName[] = "A model specie name";
inline constexpr const char kModelPortName[] = "A model port name";

inline constexpr const char kContains[] = "contains";
}  // namespace criterion

// True when some row is labelled for parameter, species or port names: only
// a deep snapshot holds those. Only the labels are looked at.
bool needsDeepSnapshot(CriteriaList criteria);

// The row's value when the row is a usable "contains" criterion with this
// label: label equal, operator exactly "contains", value present and not
// empty, end marker null. Null for any other row, a null row included.
const char* containsCriterionValue(CriterionRow row, const char* label);

// Whether value occurs in text as a contiguous run of bytes (case-sensitive).
inline bool containsText(const std::string& text, const char* value) { return text.find(value) != std::string::npos; }

}  // namespace VTX_120

#endif
