/*
 * Tracks failed logins per address and turns repeated failures into a wait that doubles from one
 * second up to sixty. Every member locks the mutex for its whole body. failed adds a failure and,
 * once the free ones are used up, moves notBefore forward. waitFor reports the time left until
 * notBefore. succeeded erases the record. When the table is full, room is made before a new
 * address goes in.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace vtxserver {

namespace {
constexpr auto kFirstDelay = std::chrono::seconds(1);
constexpr auto kLongestDelay = std::chrono::seconds(60);
constexpr auto kForgetAfter = std::chrono::minutes(10);
}  // namespace

LoginThrottle::Clock::duration LoginThrottle::waitFor(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = byAddress_.find(address);
  if (found == byAddress_.end()) return Clock::duration::zero();
  Clock::time_point now = Clock::now();
  // A record still within its free failures keeps a default notBefore, which answers zero.
  return found->second.notBefore > now ? found->second.notBefore - now : Clock::duration::zero();
}

void LoginThrottle::failed(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  Clock::time_point now = Clock::now();
  // Only a new address in a full table triggers cleanup, so the size never goes above
  // kMaxAddresses.
  if (byAddress_.size() >= kMaxAddresses && !byAddress_.count(address)) forgetQuietLocked(now);
  Record& record = byAddress_[address];
  ++record.failures;
  record.lastFailure = now;
  if (record.failures < freeFailures_) return;
  // Example with freeFailures 3: failures 3, 4 and 5 wait 1, 2 and 4 seconds; failure 9 gives 64
  // seconds, which the cap cuts to 60. The cap of 6 on doublings also keeps the shift small.
  unsigned doublings = std::min(record.failures - freeFailures_, 6u);
  record.notBefore = now + std::min<Clock::duration>(kFirstDelay * (1u << doublings), kLongestDelay);
}

void LoginThrottle::succeeded(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  byAddress_.erase(address);
}

void LoginThrottle::forgetQuietLocked(Clock::time_point now) {
  for (auto it = byAddress_.begin(); it != byAddress_.end();)
    it = now - it->second.lastFailure > kForgetAfter ? byAddress_.erase(it) : std::next(it);
  if (byAddress_.size() < kMaxAddresses) return;
  auto oldest = std::min_element(byAddress_.begin(), byAddress_.end(), [](const auto& a, const auto& b) {
    return a.second.lastFailure < b.second.lastFailure;
  });
  // If nothing was quiet enough, the single address with the oldest failure makes room.
  byAddress_.erase(oldest);
}

}  // namespace vtxserver
