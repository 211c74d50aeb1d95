// Pre-computed results of a solver: opaque texts the host supplies, stored
// as numbered, time-stamped entries in the solver's "PreComputedResults
// v1.0" folder. An entry is a folder named by its number in nine digits, a
// "-" and the creation time in seconds since 1970 ("000000003-1700000000"),
// carrying the text in the property "m_szContent".
//
// Numbers fill gaps first: the next entry takes the smallest number from the
// lowest in use to the highest + 1 that is free, so two entries made within
// one second still get different names. Stateless; not thread-safe (uses
// the caller's client); nothing is logged.
#ifndef VTX_SURFACES_PRECOMPUTEDRESULTS_H
#define VTX_SURFACES_PRECOMPUTEDRESULTS_H

#include <cstdint>
#include <string>
#include <vector>

namespace VTX_120 {

class RepositoryClient;

// The number the next entry takes among the folder's children: 1 when none
// of them is an entry. A child whose name does not start with nine digits
// was not made here and is ignored.
int nextPreComputedEntryNumber(const std::vector<std::string>& childNames);

std::string preComputedEntryName(int number, std::int64_t secondsSince1970);

// Stores content as a new entry, making the folder when it is missing:
// kDone, or kPreComputedResultNotCreated when the folder or the entry could
// not be made (earlier entries stay as they are).
int storePreComputedResult(RepositoryClient& client, const std::string& modelPath, const std::string& solver,
                           const std::string& content);

}  // namespace VTX_120

#endif
