// Failed logins per key (the caller's address with the account asked for),
// and how long that key must wait before its next attempt.
//
// An address may fail `freeFailures` times without delay; every failure after
// that makes it wait, one second at first and twice as long after each
// further failure, up to a minute. A successful login clears the address.
// Attempts during the wait are refused at once (they do not hold a worker
// while waiting and cost no password hash). The table forgets addresses
// quiet for ten minutes and keeps at most kMaxAddresses.
//
// Thread-safe: every member takes the table's mutex.
#ifndef VTX_SERVER_LOGINTHROTTLE_H
#define VTX_SERVER_LOGINTHROTTLE_H

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vtxserver {

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t kMaxAddresses = 10000;

  explicit LoginThrottle(unsigned freeFailures) : freeFailures_(freeFailures) {}

  // How long the address must still wait; zero when it may try now.
  Clock::duration waitFor(const std::string& address);
  void failed(const std::string& address);
  void succeeded(const std::string& address);

 private:
  struct Record {
    unsigned failures = 0;
    Clock::time_point lastFailure;
    Clock::time_point notBefore;
  };
  void forgetQuietLocked(Clock::time_point now);

  std::mutex mutex_;
  unsigned freeFailures_;
  std::unordered_map<std::string, Record> byAddress_;
};

}  // namespace vtxserver

#endif
