// The live login sessions, shared by all workers.
//
// The protocol carries no credentials after login and uses one connection per
// call, so a session is bound to the network address it logged in from. Each
// address keeps its sessions in login order; its most recent live one is the
// address's current session. A session ends when its user logs out (from any
// address), when its account is deleted, or after an idle time-out; ending
// one makes the address's previous live session current again.
//
// Sessions live in memory only: a restart ends them all. The table is bounded:
// an address keeps at most kMaxPerAddress sessions and the table at most
// kMaxSessions; beyond that the least recently used session ends.
//
// Thread-safe: every member takes the table's mutex; none does I/O.
#ifndef VTX_SERVER_SESSIONTABLE_H
#define VTX_SERVER_SESSIONTABLE_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vtxserver {

struct Session {
  std::string id;
  std::string userName;
  std::int64_t userId = 0;
  bool isAdmin = false;  // of the account, fixed for the account's life
  std::string workspace;
  std::string address;
  std::chrono::steady_clock::time_point lastUsed;
};

class SessionTable {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::size_t kMaxPerAddress = 64;
  static constexpr std::size_t kMaxSessions = 10000;

  explicit SessionTable(std::chrono::seconds idleTimeout, Clock clock = nullptr);

  // Starts a session and makes it the address's current one; answers it.
  Session open(const std::string& address, const std::string& userName, std::int64_t userId,
               bool isAdmin, const std::string& workspace);
  // The address's current session, marked as used now; nullopt when none.
  std::optional<Session> current(const std::string& address);
  // Whether the address has a live session, without marking it as used.
  bool hasLive(const std::string& address);
  // Whether the user has a live session in the workspace, from any address.
  bool isLoggedIn(const std::string& userName, const std::string& workspace);
  // Ends every session of the account; answers how many ended.
  std::size_t endAllOf(std::int64_t userId);

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  TimePoint now() const { return clock_ ? clock_() : std::chrono::steady_clock::now(); }
  bool live(const Session& s, TimePoint t) const { return t - s.lastUsed < idle_; }
  void pruneLocked(TimePoint t);
  void evictOldestLocked();

  std::mutex mutex_;
  std::chrono::seconds idle_;
  Clock clock_;
  // Per address, sessions in login order (the last live one is current).
  std::unordered_map<std::string, std::vector<Session>> byAddress_;
  std::size_t count_ = 0;
  TimePoint lastPrune_{};
};

}  // namespace vtxserver

#endif
