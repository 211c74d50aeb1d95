#include "ConnectionQueue.h"

namespace vtxserver {

bool ConnectionQueue::push(PendingConnection connection) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_ || queue_.size() >= limit_) return false;
    queue_.push_back(std::move(connection));
  }
  ready_.notify_one();
  return true;
}

std::optional<PendingConnection> ConnectionQueue::pop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (queue_.empty() && !closed_) ready_.wait(lock);
  if (queue_.empty()) return std::nullopt;
  PendingConnection next = std::move(queue_.front());
  queue_.pop_front();
  return next;
}

void ConnectionQueue::close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
  }
  ready_.notify_all();
}

}  // namespace vtxserver
