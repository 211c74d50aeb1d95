// What a worker's soap context points at through soap->user: the objects
// whose static callbacks gSOAP calls for that context, and the deadline of
// the request being served. Owned by the RepositoryService of the worker; one
// per soap context; not thread-safe.
#ifndef VTX_SERVER_CONTEXTHOOKS_H
#define VTX_SERVER_CONTEXTHOOKS_H

#include <chrono>

namespace vtxserver {

class RequestAttachments;
class BodyLengthGuard;
class XmlInputGuard;
class PrefetchedInput;
class RepositoryService;

struct ContextHooks {
  RequestAttachments* attachments = nullptr;
  BodyLengthGuard* bodyGuard = nullptr;
  XmlInputGuard* xmlGuard = nullptr;
  PrefetchedInput* prefetched = nullptr;
  RepositoryService* service = nullptr;
  // When the request must be done (unset: no deadline).
  std::chrono::steady_clock::time_point transferDeadline{};
};

}  // namespace vtxserver

#endif
