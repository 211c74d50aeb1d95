/*
 * Names and numbers instance folders. A number is printed as nine zero-padded digits and read back
 * from the first nine characters of a folder name. The lookup and free-number functions compare
 * children by that parsed number, while the new-name function compares exact names.
 */
#include "modeldb/InstanceNames.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

namespace VTX_120 {

namespace {

constexpr size_t kNumberWidth = 9;

}  // namespace

int instanceNumberOf(const std::string& folderName) {
  // Nine digits cannot leave the range of int; the sign makes ten characters
  // at most.
  const std::string head = folderName.substr(0, kNumberWidth);
  // strtol stops at the first non-digit, so "000000042-1700" gives 42 and "abc" gives 0.
  return static_cast<int>(std::strtol(head.c_str(), nullptr, 10));
}

std::string instanceNumberText(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%09d", number);
  return text;
}

std::optional<std::string> lastFolderOf(const std::vector<std::string>& children, int number) {
  std::optional<std::string> last;
  for (const std::string& name : children) {
    if (instanceNumberOf(name) == number) last = name;
  }
  return last;
}

int freeInstanceNumber(const std::vector<std::string>& children) {
  if (children.empty()) return 1;
  std::set<int> seen;
  for (const std::string& name : children) seen.insert(instanceNumberOf(name));
  // The set is ordered: walk up from the smallest to the first gap.
  int candidate = *seen.begin();
  for (int number : seen) {
    if (number != candidate) break;
    ++candidate;
  }
  return candidate;
}

std::string newInstanceFolderName(const std::vector<std::string>& children, int number, long seconds) {
  for (;; ++seconds) {
    char name[48];
    // Number 7 at second 100 gives "000000007-100"; if that is already a child, the next try is
    // "000000007-101".
    std::snprintf(name, sizeof name, "%09d-%ld", number, seconds);
    if (std::find(children.begin(), children.end(), name) == children.end()) return name;
  }
}

long instanceClockSeconds() {
  return static_cast<long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr))));
}

}  // namespace VTX_120
