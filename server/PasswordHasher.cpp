/*
 * Hashes and checks passwords with libsodium's crypto_pwhash_str functions at a cost fixed when
 * the object is built.
 */
#include "PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace vtxserver {

PasswordHasher::PasswordHasher(unsigned long long opsLimit, std::size_t memLimitBytes)
    : opsLimit_(opsLimit), memLimitBytes_(memLimitBytes) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
  // Requested costs below libsodium's minimum are raised to it instead of failing.
  if (opsLimit_ < crypto_pwhash_OPSLIMIT_MIN) opsLimit_ = crypto_pwhash_OPSLIMIT_MIN;
  if (memLimitBytes_ < crypto_pwhash_MEMLIMIT_MIN) memLimitBytes_ = crypto_pwhash_MEMLIMIT_MIN;
  // Hashed once with the same costs, so verifyNothing runs as long as a real check.
  decoyHash_ = hash("no account has this password");
}

std::string PasswordHasher::hash(const std::string& password) const {
  char out[crypto_pwhash_STRBYTES];
  // A nonzero result is reported as running out of memory; on success out holds a NUL-terminated
  // string.
  if (crypto_pwhash_str(out, password.data(), password.size(), opsLimit_, memLimitBytes_) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  return out;
}

bool PasswordHasher::verify(const std::string& storedHash, const std::string& password) const {
  return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

void PasswordHasher::verifyNothing(const std::string& password) const {
  (void)verify(decoyHash_, password);
}

}  // namespace vtxserver
