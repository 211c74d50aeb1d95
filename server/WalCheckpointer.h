// Copies the write-ahead log back into the database file on a thread of its
// own, so that no request waits for a checkpoint.
//
// SQLite would otherwise run the checkpoint inside the commit that makes the
// log cross its threshold. A worker's Database reports each commit's log size
// through watch(); once the log holds kThresholdPages pages the checkpointer
// runs a passive checkpoint (which never blocks readers or writers) on its
// own connection. Stopping (destruction) runs one last checkpoint.
//
// Thread-safe: logGrew() may be called by any worker.
#ifndef VTX_SERVER_WALCHECKPOINTER_H
#define VTX_SERVER_WALCHECKPOINTER_H

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "Database.h"

namespace vtxserver {

class WalCheckpointer {
 public:
  static constexpr int kThresholdPages = 1000;

  explicit WalCheckpointer(const std::string& databaseFile);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Turns db's own automatic checkpoints off and reports its commits here.
  void watch(Database& db);
  void logGrew(int pages);

 private:
  void run();
  void checkpoint();

  Database db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vtxserver

#endif
