// User accounts in the database.
//
// Every account is tied to its object "/System/Users/<name>": the account row
// lives as long as that object (deleting the object deletes the account and,
// by cascade, its permissions). AccountStore works on a Database that the
// caller owns, inside the caller's transaction. Not thread-safe.
#ifndef VTX_SERVER_ACCOUNTSTORE_H
#define VTX_SERVER_ACCOUNTSTORE_H

#include <cstdint>
#include <optional>
#include <string>

#include "Database.h"

namespace vtxserver {

inline constexpr const char kUsersFolder[] = "/System/Users";
inline constexpr const char kUserTypeName[] = "User";

struct Account {
  std::int64_t objectId = 0;
  std::string name;
  std::string passwordHash;
  bool isAdmin = false;
};

class AccountStore {
 public:
  explicit AccountStore(Database& db) : db_(db) {}
  std::optional<Account> byName(const std::string& name);
  std::optional<Account> byId(std::int64_t objectId);
  std::optional<Account> administrator();
  void add(const Account& account);

 private:
  std::optional<Account> one(Query& q);
  Database& db_;
};

}  // namespace vtxserver

#endif
