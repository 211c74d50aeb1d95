/*
 * Wraps one SQLite connection with a cache of prepared statements, Query handles that borrow a
 * cached statement, and Transaction guards that roll back unless commit() succeeds. SQLite
 * failures become StorageError carrying the connection's message. A Query uses the cached
 * statement itself, so its destructor resets it and clears its bindings, leaving the next Query
 * for the same SQL a fresh start.
 */
#include "Database.h"

namespace vtxserver {

namespace {
// Writers wait this long for another connection's write to finish.
constexpr int kBusyTimeoutMs = 30000;
// BEGIN takes locks only on first access; BEGIN IMMEDIATE takes the write lock at once, so a
// writer waits (up to the busy timeout) at the start rather than failing midway.
constexpr char kBeginRead[] = "BEGIN";
constexpr char kBeginWrite[] = "BEGIN IMMEDIATE";
constexpr char kCommit[] = "COMMIT";
constexpr char kRollback[] = "ROLLBACK";
}  // namespace

Database::Database(const std::string& file) {
  // SQLite's memory statistics take a process-wide mutex on every
  // allocation, which the workers' connections would otherwise contend for.
  // Effective only before SQLite's first use in the process.
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
  // NOMUTEX turns off SQLite's own locking of this connection, so one Database must be used by
  // only one thread at a time.
  int rc = sqlite3_open_v2(file.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    // A failed open may still hand back a handle holding the message; it is closed all the same,
    // and sqlite3_close accepts null.
    std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StorageError("cannot open database " + file + ": " + why);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // File contents live in files beside the database, so rows are small and
  // small pages keep each commit's share of the log small.
  exec("PRAGMA journal_mode = WAL");
  exec("PRAGMA synchronous = FULL");
  exec("PRAGMA foreign_keys = ON");
  // 67108864 bytes is 64 MiB: the size the write-ahead log is cut back to after it has been reset.
  exec("PRAGMA journal_size_limit = 67108864");
}

Database::~Database() {
  // Cached statements are finalized first; SQLite will not close a connection that still has
  // unfinalized statements.
  statements_.clear();
  sqlite3_close(db_);
}

void Database::fail(const std::string& what) const {
  throw StorageError(what + ": " + sqlite3_errmsg(db_));
}

void Database::exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    throw StorageError(std::string("database statement failed (") + sql + "): " + why);
  }
}

sqlite3_stmt* Database::statement(const char* sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) return found->second.get();
  sqlite3_stmt* prepared = nullptr;
  // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused, which the cache
  // does.
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) != SQLITE_OK)
    fail(std::string("cannot prepare ") + sql);
  statements_.emplace(sql, std::unique_ptr<sqlite3_stmt, Finalizer>(prepared));
  return prepared;
}

void Database::run(const char* constantSql) {
  sqlite3_stmt* s = statement(constantSql);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
  }
  // Reset before rc is checked, so a failed statement is not left mid-execution in the cache.
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) fail(std::string("statement failed: ") + constantSql);
}

Query::Query(Database& db, const char* sql, int) : statement_(db.statement(sql)), db_(db) {}

Query::~Query() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

Query& Query::bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) db_.fail("bind failed");
  return *this;
}

Query& Query::bind(int index, const std::string& text) {
  if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    db_.fail("bind failed");
  return *this;
}

Query& Query::bindBlob(int index, const void* data, std::size_t size) {
  // A null pointer would bind SQL NULL, so an empty blob is bound through a non-null empty string.
  if (sqlite3_bind_blob64(statement_, index, size ? data : "", size, SQLITE_TRANSIENT) != SQLITE_OK)
    db_.fail("bind failed");
  return *this;
}

Query& Query::bindNull(int index) {
  if (sqlite3_bind_null(statement_, index) != SQLITE_OK) db_.fail("bind failed");
  return *this;
}

bool Query::step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.fail(std::string("statement failed: ") + sqlite3_sql(statement_));
}

void Query::run() {
  while (step()) {
  }
}

std::int64_t Query::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Query::text(int column) const {
  // Reading the column as a blob keeps the stored bytes, embedded NULs included; a NULL or empty
  // column yields a null pointer and so an empty string.
  const auto* data = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  int size = sqlite3_column_bytes(statement_, column);
  return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

bool Query::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

Transaction::Transaction(Database& db, Mode mode) : db_(db) {
  db_.run(mode == Mode::Write ? kBeginWrite : kBeginRead);
}

Transaction::~Transaction() {
  // open_ is cleared only by a successful commit(), so any other exit rolls back here.
  if (!open_) return;
  // A failed rollback leaves nothing to do here: SQLite has then rolled the
  // transaction back on its own.
  try {
    db_.run(kRollback);
  } catch (const StorageError&) {
  }
}

void Transaction::commit() {
  db_.run(kCommit);
  // Reached only when COMMIT did not throw; after a failed commit the destructor still rolls back.
  open_ = false;
}

}  // namespace vtxserver
