// Releases what the SOAP runtime deserialised for one call when the scope of
// that call ends.
//
// Every operation of the client layer copies what it keeps out of the proxy's
// context before this guard runs, so a connection that stays open for days
// holds no more memory than its largest single call needed. Internal to the
// client layer; not thread-safe (one proxy serves one thread).
#ifndef VTX_REPOSITORY_RELEASEAFTERCALL_H
#define VTX_REPOSITORY_RELEASEAFTERCALL_H

#include "repository/service/OstrellBinding.h"

namespace VTX_120 {

class ReleaseAfterCall {
 public:
  explicit ReleaseAfterCall(OstrellBinding* proxy) : proxy_(proxy) {}
  ~ReleaseAfterCall() { proxy_->destroy(); }
  ReleaseAfterCall(const ReleaseAfterCall&) = delete;
  ReleaseAfterCall& operator=(const ReleaseAfterCall&) = delete;

 private:
  OstrellBinding* proxy_;
};

}  // namespace VTX_120

#endif
