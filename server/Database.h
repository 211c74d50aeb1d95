// One SQLite connection to the repository database, with its prepared
// statements.
//
// Database owns the connection and a cache of prepared statements keyed by
// the address of their SQL text (string constants: each statement, the
// transaction control included, is prepared once per connection); every
// query goes through a prepared statement with bound parameters. A Query
// borrows one cached statement for one execution and resets it when it goes
// out of scope. Failures throw StorageError.
//
// Not thread-safe: each worker thread owns its own Database (SQLite in WAL
// mode lets those connections read while one of them writes).
#ifndef VTX_SERVER_DATABASE_H
#define VTX_SERVER_DATABASE_H

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace vtxserver {

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Database;

// One execution of a cached prepared statement; parameters are 1-based.
class Query {
 public:
  // The SQL must be a constant: its address is the key of the cache.
  template <std::size_t N>
  Query(Database& db, const char (&sql)[N]) : Query(db, static_cast<const char*>(sql), 0) {}
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& bind(int index, std::int64_t value);
  Query& bind(int index, const std::string& text);
  Query& bindBlob(int index, const void* data, std::size_t size);
  Query& bindNull(int index);

  // Advances to the next row: true when there is one, false when done.
  bool step();
  // Runs a statement that answers no rows.
  void run();

  std::int64_t integer(int column) const;
  std::string text(int column) const;
  bool isNull(int column) const;

 private:
  Query(Database& db, const char* sql, int);
  sqlite3_stmt* statement_;
  Database& db_;
};

class Database {
 public:
  // Opens (creating when missing) the database file and sets the connection
  // up: WAL journal, full synchronisation, foreign keys, busy time-out.
  explicit Database(const std::string& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* handle() { return db_; }
  // Runs SQL without parameters (schema, pragmas), prepared anew each time.
  void exec(const char* sql);
  // Runs one cached statement without parameters (transaction control).
  void run(const char* constantSql);
  std::int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  int changes() const { return sqlite3_changes(db_); }

  [[noreturn]] void fail(const std::string& what) const;

 private:
  friend class Query;
  sqlite3_stmt* statement(const char* sql);

  sqlite3* db_ = nullptr;
  struct Finalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
  };
  std::unordered_map<const char*, std::unique_ptr<sqlite3_stmt, Finalizer>> statements_;
};

// A transaction over one request: BEGIN (IMMEDIATE for writers, so that two
// writers never deadlock on upgrading their locks); rolled back when the
// object dies without commit().
class Transaction {
 public:
  enum class Mode { Read, Write };
  Transaction(Database& db, Mode mode);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace vtxserver

#endif
