// Salted password hashes (libsodium's Argon2id, crypto_pwhash_str).
//
// The cost of new hashes is fixed at construction; a stored hash carries its
// own cost, so verify() works for hashes made with any setting. verifyNothing()
// spends the same time as a verification, for logins of unknown users, so that
// timing does not tell which names exist. Thread-safe (no mutable state).
#ifndef VTX_SERVER_PASSWORDHASHER_H
#define VTX_SERVER_PASSWORDHASHER_H

#include <string>

namespace vtxserver {

class PasswordHasher {
 public:
  PasswordHasher(unsigned long long opsLimit, std::size_t memLimitBytes);
  std::string hash(const std::string& password) const;
  bool verify(const std::string& storedHash, const std::string& password) const;
  void verifyNothing(const std::string& password) const;

 private:
  unsigned long long opsLimit_;
  std::size_t memLimitBytes_;
  std::string decoyHash_;
};

}  // namespace vtxserver

#endif
