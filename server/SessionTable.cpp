/*
 * Keeps login sessions per network address in a hash map of vectors, all under one mutex. open
 * prunes expired sessions across the table, then enforces the per-address and total bounds.
 * current, hasLive and isLoggedIn only skip expired sessions and do not remove them, so those stay
 * stored until the next open. count_ tracks the total across all vectors, and each path that
 * removes sessions adjusts it. Liveness is measured with the injected clock, or steady_clock when
 * none is given.
 */
#include "SessionTable.h"

#include <algorithm>

#include "RandomToken.h"

namespace vtxserver {

SessionTable::SessionTable(std::chrono::seconds idleTimeout, Clock clock)
    : idle_(idleTimeout), clock_(std::move(clock)) {}

// Drops every session idle for idle_ or longer and removes any address left with none. count_
// falls by exactly the number erased, so it stays equal to the sum of the vector sizes.
void SessionTable::pruneLocked(TimePoint t) {
  for (auto it = byAddress_.begin(); it != byAddress_.end();) {
    auto& list = it->second;
    std::size_t before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Session& s) { return !live(s, t); }),
               list.end());
    count_ -= before - list.size();
    it = list.empty() ? byAddress_.erase(it) : std::next(it);
  }
  lastPrune_ = t;
}

// Scans every stored session linearly for the smallest lastUsed; because the comparison is
// strictly less-than, the first one met wins a tie. open calls it with at most one session over
// kMaxSessions, so one removal restores the bound.
void SessionTable::evictOldestLocked() {
  std::vector<Session>* oldestList = nullptr;
  std::size_t oldestIndex = 0;
  for (auto& [address, list] : byAddress_)
    for (std::size_t i = 0; i < list.size(); ++i)
      if (!oldestList || list[i].lastUsed < (*oldestList)[oldestIndex].lastUsed) {
        oldestList = &list;
        oldestIndex = i;
      }
  if (!oldestList) return;
  // Copied before the erase, because the erase destroys the session that holds this key.
  std::string address = (*oldestList)[oldestIndex].address;
  oldestList->erase(oldestList->begin() + static_cast<std::ptrdiff_t>(oldestIndex));
  --count_;
  if (oldestList->empty()) byAddress_.erase(address);
}

Session SessionTable::open(const std::string& address, const std::string& userName,
                           std::int64_t userId, bool isAdmin, const std::string& workspace) {
  std::lock_guard<std::mutex> lock(mutex_);
  TimePoint t = now();
  pruneLocked(t);
  auto& list = byAddress_[address];
  // The address's earliest login goes, by login order: with 64 stored, the 65th login drops the
  // first.
  if (list.size() >= kMaxPerAddress) {
    list.erase(list.begin());
    --count_;
  }
  Session s{randomToken(), userName, userId, isAdmin, workspace, address, t};
  list.push_back(s);
  ++count_;
  if (count_ > kMaxSessions) evictOldestLocked();
  return s;
}

std::optional<Session> SessionTable::current(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  TimePoint t = now();
  auto found = byAddress_.find(address);
  if (found == byAddress_.end()) return std::nullopt;
  auto& list = found->second;
  // Walks from newest to oldest. Expired entries are skipped but not removed, and the answer is a
  // copy, so only lastUsed changes in the table.
  for (auto s = list.rbegin(); s != list.rend(); ++s) {
    if (!live(*s, t)) continue;
    s->lastUsed = t;
    return *s;
  }
  return std::nullopt;
}

bool SessionTable::hasLive(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  TimePoint t = now();
  auto found = byAddress_.find(address);
  if (found == byAddress_.end()) return false;
  for (const Session& s : found->second)
    if (live(s, t)) return true;
  return false;
}

bool SessionTable::isLoggedIn(const std::string& userName, const std::string& workspace) {
  std::lock_guard<std::mutex> lock(mutex_);
  TimePoint t = now();
  for (const auto& [address, list] : byAddress_)
    for (const Session& s : list)
      if (s.userName == userName && s.workspace == workspace && live(s, t)) return true;
  return false;
}

std::size_t SessionTable::endAllOf(std::int64_t userId) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::size_t ended = 0;
  for (auto it = byAddress_.begin(); it != byAddress_.end();) {
    auto& list = it->second;
    std::size_t before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Session& s) { return s.userId == userId; }),
               list.end());
    ended += before - list.size();
    it = list.empty() ? byAddress_.erase(it) : std::next(it);
  }
  count_ -= ended;
  return ended;
}

}  // namespace vtxserver
