/*
 * Runs a single thread that polls an eventfd and the sockets of connections still sending their
 * request start, with a 50 ms timeout per pass. adopt() may run on any thread: it appends to
 * intake_ under the mutex and writes to the eventfd to wake the poll. The gate thread then moves
 * intake_ into waiting_, which only that thread touches. On each pass it reads from every socket
 * that is ready, hands finished connections to the ConnectionQueue, and answers 408 to those past
 * their deadline. Stopping closes intake_, so any later adopt() answers false.
 */
#include "RequestGate.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>

namespace vtxserver {

namespace {
// This also bounds how late a deadline or the stop flag is noticed: about one poll timeout after
// it happens.
constexpr int kPollMilliseconds = 50;
}  // namespace

RequestGate::RequestGate(std::size_t maxWaiting, ConnectionQueue& ready)
    : maxWaiting_(maxWaiting), ready_(ready), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wakeFd_ < 0) throw std::runtime_error("cannot create an eventfd");
}

// After run() has returned, waiting_ is empty, so this closes only connections that run() never
// finished with.
RequestGate::~RequestGate() {
  for (PendingConnection& c : intake_) ::close(c.socket);
  for (PendingConnection& c : waiting_) ::close(c.socket);
  ::close(wakeFd_);
}

// The connection is moved only when true is answered; on false it is untouched and the caller
// still owns its socket.
bool RequestGate::adopt(PendingConnection& connection) {
  {
    std::lock_guard<std::mutex> lock(intakeMutex_);
    if (intakeClosed_) return false;
    intake_.push_back(std::move(connection));
  }
  // Each write adds 1 to the eventfd counter, and one read resets it. Several adopts before the
  // gate wakes therefore cause a single wake, which is enough because takeAdopted() takes the
  // whole intake.
  std::uint64_t one = 1;
  ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
  (void)ignored;
  return true;
}

// The swap keeps the lock short; refusing and moving connections happen outside it.
void RequestGate::takeAdopted() {
  std::vector<PendingConnection> adopted;
  {
    std::lock_guard<std::mutex> lock(intakeMutex_);
    adopted.swap(intake_);
  }
  for (PendingConnection& c : adopted) {
    // With maxWaiting 512 and 512 connections waiting, a new arrival makes the front (oldest)
    // connection get 408 and be erased, and the new one is appended.
    if (waiting_.size() >= maxWaiting_) {
      // The longest waiting connection makes room: a flood of idle
      // connections cannot keep a new request out.
      refuseConnection(waiting_.front().socket, "408 Request Timeout");
      waiting_.erase(waiting_.begin());
    }
    waiting_.push_back(std::move(c));
  }
}

// The socket number is copied first because push() consumes the connection; a full queue answers
// 503 instead.
void RequestGate::handOver(PendingConnection& waiting) {
  int socket = waiting.socket;
  if (!ready_.push(std::move(waiting))) refuseConnection(socket, "503 Service Unavailable");
}

// A connection whose request start is complete is handed over, and one the peer closed is closed
// here; any other keeps waiting.
bool RequestGate::readFrom(PendingConnection& waiting) {
  if (readRequestStart(waiting)) {
    handOver(waiting);
    return true;
  }
  if (waiting.closedByPeer) {
    ::close(waiting.socket);
    return true;
  }
  return false;
}

void RequestGate::run(const std::atomic<bool>& stop) {
  std::vector<pollfd> fds;
  while (!stop.load()) {
    fds.clear();
    // fds[0] is the eventfd and fds[i + 1] belongs to waiting_[i]. This pairing holds because
    // waiting_ does not change between building fds and the loop below.
    fds.push_back(pollfd{wakeFd_, POLLIN, 0});
    for (const PendingConnection& w : waiting_) fds.push_back(pollfd{w.socket, POLLIN, 0});
    // On a poll error other than EINTR the short sleep prevents a busy loop. Deadlines are still
    // checked in that pass, but no socket is read.
    int ready = poll(fds.data(), fds.size(), kPollMilliseconds);
    if (ready < 0 && errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto now = std::chrono::steady_clock::now();
    std::vector<PendingConnection> still;
    still.reserve(waiting_.size());
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
      PendingConnection& w = waiting_[i];
      bool finished = false;
      // readFrom runs before the deadline check, so a connection that became ready in the same
      // pass as its deadline is served, not refused.
      if (ready > 0 && fds[i + 1].revents != 0) finished = readFrom(w);
      if (!finished && now >= w.deadline) {
        refuseConnection(w.socket, "408 Request Timeout");
        finished = true;
      }
      // still keeps arrival order, so the front of waiting_ stays the longest waiting connection
      // for eviction.
      if (!finished) still.push_back(std::move(w));
    }
    waiting_.swap(still);
    // Adopted connections join after this pass, so they are first polled in the next one.
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      std::uint64_t count;
      ssize_t ignored = ::read(wakeFd_, &count, sizeof count);
      (void)ignored;
      takeAdopted();
    }
  }
  // Stopping: a request under way is still served; a connection that has
  // not even sent its headers is closed now.
  {
    // Once intakeClosed_ is set under the mutex, every later adopt() answers false. Every adopt()
    // before it has its connection in intake_, which the final takeAdopted() collects.
    std::lock_guard<std::mutex> lock(intakeMutex_);
    intakeClosed_ = true;
  }
  takeAdopted();
  for (PendingConnection& w : waiting_) {
    // A connection with complete headers is still served; one without them is closed without an
    // answer.
    if (w.headersComplete)
      handOver(w);
    else
      ::close(w.socket);
  }
  waiting_.clear();
}

}  // namespace vtxserver
