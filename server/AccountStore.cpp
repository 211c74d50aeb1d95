/*
 * Reads and writes rows of the users table through cached Query statements inside the caller's
 * transaction; every lookup selects the same four columns in the same order, so one() can turn the
 * first row into an Account.
 */
#include "AccountStore.h"

namespace vtxserver {

// Looks only at the first row: column indexes 0 to 3 must match the SELECT lists below, and an
// empty result gives nullopt.
std::optional<Account> AccountStore::one(Query& q) {
  if (!q.step()) return std::nullopt;
  Account a;
  a.objectId = q.integer(0);
  a.name = q.text(1);
  a.passwordHash = q.text(2);
  a.isAdmin = q.integer(3) != 0;
  return a;
}

std::optional<Account> AccountStore::byName(const std::string& name) {
  Query q(db_, "SELECT object_id, name, password_hash, is_admin FROM users WHERE name = ?1");
  q.bind(1, name);
  return one(q);
}

std::optional<Account> AccountStore::byId(std::int64_t objectId) {
  Query q(db_, "SELECT object_id, name, password_hash, is_admin FROM users WHERE object_id = ?1");
  q.bind(1, objectId);
  return one(q);
}

// With several administrators, the one with the lowest object_id is chosen.
std::optional<Account> AccountStore::administrator() {
  Query q(db_,
          "SELECT object_id, name, password_hash, is_admin FROM users WHERE is_admin = 1 "
          "ORDER BY object_id LIMIT 1");
  return one(q);
}

void AccountStore::add(const Account& account) {
  Query q(db_,
          "INSERT INTO users(object_id, name, password_hash, is_admin) VALUES(?1, ?2, ?3, ?4)");
  q.bind(1, account.objectId).bind(2, account.name).bind(3, account.passwordHash);
  q.bind(4, account.isAdmin ? 1 : 0);
  q.run();
}

}  // namespace vtxserver
