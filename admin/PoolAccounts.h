// The pool of numbered solver accounts ("cfduser_000", "cfduser_001", ...)
// among the repository's users: every user whose name begins with "cfduser".
//
// Counting needs the administrator's rights: it logs in as administrator and
// out again, which leaves the caller's logged-in flag false. Stateless; not
// thread-safe.
#ifndef VTX_ADMIN_POOLACCOUNTS_H
#define VTX_ADMIN_POOLACCOUNTS_H

#include <string>
#include <vector>

namespace VTX_120 {

class RepositoryClient;
class RepositorySession;

inline constexpr const char kUsersFolder[] = "/System/Users";
inline constexpr const char kPoolPrefix[] = "cfduser";

bool isPoolAccount(const std::string& userName);

// The names below the users folder, as listed; none when it is missing.
std::vector<std::string> repositoryUserNames(RepositoryClient& client);

// Number of pool accounts; 0 when the administrator login fails.
int countPoolAccounts(RepositorySession& session, RepositoryClient& client, bool& loggedIn);

}  // namespace VTX_120

#endif
