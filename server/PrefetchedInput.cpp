/*
 * Serves prefetched bytes of a request through the soap context's receive callback, falling back
 * to the socket reader saved at install.
 */
#include "PrefetchedInput.h"

#include <algorithm>
#include <cstring>

#include "ContextHooks.h"
#include "stdsoap2.h"

namespace vtxserver {

void PrefetchedInput::install(struct soap* soap) {
  receiveRaw_ = soap->frecv;
  soap->frecv = &PrefetchedInput::receive;
}

void PrefetchedInput::uninstall(struct soap* soap) { soap->frecv = receiveRaw_; }

std::size_t PrefetchedInput::receive(struct soap* soap, char* buf, std::size_t len) {
  // The instance is found through the context's user hooks, since the callback gets only the soap
  // context.
  PrefetchedInput& self = *static_cast<ContextHooks*>(soap->user)->prefetched;
  if (self.offset_ < self.bytes_.size()) {
    std::size_t n = std::min(len, self.bytes_.size() - self.offset_);
    std::memcpy(buf, self.bytes_.data() + self.offset_, n);
    self.offset_ += n;
    // The call that drains the buffer returns only those bytes; the socket is read from the next
    // call on. With 10 bytes and reads of 4, the calls return 4, 4 and 2.
    if (self.offset_ == self.bytes_.size()) {
      self.bytes_.clear();
      self.offset_ = 0;
    }
    return n;
  }
  return self.receiveRaw_(soap, buf, len);
}

}  // namespace vtxserver
