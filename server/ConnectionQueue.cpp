/*
 * A bounded queue of pending connections under a mutex, paired with an eventfd whose counter holds
 * the wake-ups owed to workers. push() adds one count per connection and consumeWakeUp() takes one
 * off, and close() adds a huge count so every waiting worker wakes and checks finished().
 */
#include "ConnectionQueue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace vtxserver {

namespace {
// Failures are ignored; on a nonblocking eventfd a write that would overflow the counter fails
// instead of blocking.
void signal(int fd, std::uint64_t count) {
  ssize_t ignored = ::write(fd, &count, sizeof count);
  (void)ignored;
}
}  // namespace

ConnectionQueue::ConnectionQueue(std::size_t limit)
    : limit_(limit), readyFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE)) {
  if (readyFd_ < 0) throw std::runtime_error("cannot create an eventfd");
}

ConnectionQueue::~ConnectionQueue() {
  // Sockets still queued when the queue dies are closed here.
  for (PendingConnection& c : queue_) ::close(c.socket);
  ::close(readyFd_);
}

bool ConnectionQueue::push(PendingConnection connection) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // On false the connection stays with the caller, who must refuse it.
    if (closed_ || queue_.size() >= limit_) return false;
    queue_.push_back(std::move(connection));
  }
  // Signalled after the lock is released, so a woken worker does not wait on the mutex.
  signal(readyFd_, 1);
  return true;
}

std::optional<PendingConnection> ConnectionQueue::tryPop() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (queue_.empty()) return std::nullopt;
  PendingConnection next = std::move(queue_.front());
  queue_.pop_front();
  return next;
}

void ConnectionQueue::consumeWakeUp() {
  std::uint64_t count;
  ssize_t ignored = ::read(readyFd_, &count, sizeof count);
  (void)ignored;
}

void ConnectionQueue::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  // Enough counts to wake every worker for a long while; they stop once the
  // queue is empty.
  signal(readyFd_, std::uint64_t(1) << 40);
}

bool ConnectionQueue::finished() {
  std::lock_guard<std::mutex> lock(mutex_);
  return closed_ && queue_.empty();
}

}  // namespace vtxserver
