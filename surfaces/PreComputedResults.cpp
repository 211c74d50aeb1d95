/*
 * Stores a host-supplied text as a new numbered entry under the solver's results folder.
 * storePreComputedResult makes sure the folder exists and lists its children. It picks the next
 * number from their nine-digit prefixes with nextPreComputedEntryNumber, names the entry with that
 * number and the current time, and creates it with the text as a property.
 */
#include "surfaces/PreComputedResults.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <memory>
#include <set>

#include <vtxdb/VTXResultCodes.h>

#include "modeldb/DatabaseLayout.h"
#include "modeldb/PropertyNames.h"
#include "repository/RepositoryClient.h"
#include "repository/RepositoryObject.h"
#include "surfaces/SurfacePaths.h"

namespace VTX_120 {
namespace {

constexpr std::size_t kEntryNumberDigits = 9;

// Only the first nine characters are read, so anything after them is ignored; nine digits stay
// below 10^9 and fit in int.
bool entryNumber(const std::string& name, int& number) {
  if (name.size() < kEntryNumberDigits) return false;
  number = 0;
  for (std::size_t i = 0; i < kEntryNumberDigits; ++i) {
    const char c = name[i];
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return true;
}

// The results folder's path, made first when it is missing; empty when it
// can be neither found nor made.
std::string resultsFolder(RepositoryClient& client, const std::string& modelPath, const std::string& solver) {
  const std::string path = surfacepath::preComputedResultsFolder(modelPath, solver);
  // The found object is freed at once, because only its presence matters.
  if (std::unique_ptr<RepositoryObject>(client.findObject(path))) return path;
  return client.createFolder(surfacepath::solverFolder(modelPath, solver), layout::kPreComputedResultsFolder);
}

}  // namespace

int nextPreComputedEntryNumber(const std::vector<std::string>& childNames) {
  std::set<int> used;
  for (const std::string& name : childNames) {
    int number = 0;
    if (entryNumber(name, number)) used.insert(number);
  }
  if (used.empty()) return 1;
  // The set is ordered: walk up from the lowest number until one is free.
  int candidate = *used.begin();
  // For used {2, 3, 5}, candidate starts at 2, passes 2 and 3, stops at 5 and returns 4. For {2,
  // 3} it also returns 4, not 1.
  for (int number : used) {
    if (number != candidate) break;
    ++candidate;
  }
  return candidate;
}

std::string preComputedEntryName(int number, std::int64_t secondsSince1970) {
  char name[48];
  // %09d pads the number to the nine digits that entryNumber reads back.
  std::snprintf(name, sizeof name, "%09d-%" PRId64, number, secondsSince1970);
  return name;
}

int storePreComputedResult(RepositoryClient& client, const std::string& modelPath, const std::string& solver,
                           const std::string& content) {
  const std::string folderPath = resultsFolder(client, modelPath, solver);
  if (folderPath.empty()) return result::kPreComputedResultNotCreated;
  std::unique_ptr<RepositoryObject> folder(client.findObject(folderPath));
  if (!folder) return result::kPreComputedResultNotCreated;

  const int number = nextPreComputedEntryNumber(folder->getChildNames());
  auto entry = client.newFolder(folderPath, preComputedEntryName(number, static_cast<std::int64_t>(std::time(nullptr))));
  entry->declareUserProperty(prop::kContent);
  entry->setStringProperty(prop::kContent, content);
  // An empty string from create() counts as failure.
  return entry->create().empty() ? result::kPreComputedResultNotCreated : result::kDone;
}

}  // namespace VTX_120
