// 128 random bits as 32 lowercase hex characters, from libsodium's
// generator: unguessable and unique without asking anyone (session ids,
// content file names). Thread-safe.
#ifndef VTX_SERVER_RANDOMTOKEN_H
#define VTX_SERVER_RANDOMTOKEN_H

#include <sodium.h>

#include <string>

namespace vtxserver {

inline std::string randomToken() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

}  // namespace vtxserver

#endif
