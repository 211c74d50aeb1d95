// RepositoryService::guarded: the one place where an operation's exceptions
// become SOAP faults. Included only by the service's own source files.
//
// RequestRefused -> client fault with the reason; StorageError and anything
// else -> server fault (the details go to the server's standard error, not to
// the caller); memory exhaustion -> server fault.
#ifndef VTX_SERVER_SERVICEGUARD_H
#define VTX_SERVER_SERVICEGUARD_H

#include <cstdio>
#include <cstring>
#include <new>

#include "Database.h"
#include "RepositoryService.h"
#include "RequestRefused.h"

namespace vtxserver {

template <class Body>
int RepositoryService::guarded(Body&& body) {
  try {
    body();
    return SOAP_OK;
  } catch (const RequestRefused& refused) {
    return soap_sender_fault(soap, refused.what(), nullptr);
  } catch (const StorageError& failure) {
    std::fprintf(stderr, "repository-server: storage failure: %s\n", failure.what());
    return soap_receiver_fault(soap, "the repository could not complete the request", nullptr);
  } catch (const std::bad_alloc&) {
    return soap_receiver_fault(soap, "the repository ran out of memory", nullptr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "repository-server: %s\n", failure.what());
    return soap_receiver_fault(soap, "the repository could not complete the request", nullptr);
  }
}

}  // namespace vtxserver

#endif
