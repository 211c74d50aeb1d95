/*
 * Runs passive WAL checkpoints on a dedicated thread and connection. A condition variable wakes
 * the thread when a commit on a watched connection reports a large enough log.
 */
#include "WalCheckpointer.h"

#include <cstdio>

namespace vtxserver {

namespace {
int onCommit(void* checkpointer, sqlite3*, const char*, int pages) {
  static_cast<WalCheckpointer*>(checkpointer)->logGrew(pages);
  return SQLITE_OK;
}
}  // namespace

// thread_ is declared last, so the thread starts only after db_, the mutex and the flags exist.
WalCheckpointer::WalCheckpointer(const std::string& databaseFile)
    : db_(databaseFile), thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void WalCheckpointer::watch(Database& db) { sqlite3_wal_hook(db.handle(), &onCommit, this); }

void WalCheckpointer::logGrew(int pages) {
  // Smaller logs return without taking the lock, so most commits stay cheap.
  if (pages < kThresholdPages) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    due_ = true;
  }
  wake_.notify_one();
}

void WalCheckpointer::checkpoint() {
  int logPages = 0, copied = 0;
  int rc = sqlite3_wal_checkpoint_v2(db_.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    std::fprintf(stderr, "repository-server: checkpoint failed: %s\n", sqlite3_errmsg(db_.handle()));
}

void WalCheckpointer::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    // The predicate also catches a wake-up sent before the wait began. The checkpoint runs
    // unlocked, so logGrew never waits on it.
    wake_.wait(lock, [this] { return due_ || stopping_; });
    bool last = stopping_;
    due_ = false;
    lock.unlock();
    checkpoint();
    lock.lock();
    if (last) return;
  }
}

}  // namespace vtxserver
