// The SOAP proxy of the repository service.
//
// OstrellBinding is the client proxy that soapcpp2 generates from
// OstrellBinding.gsoap: one virtual method per service operation, in the
// order of the binding, each taking the request value and a reference to the
// response value and answering the runtime's status (SOAP_OK or an error).
// The proxy owns its soap context; everything deserialised into it lives
// until the proxy releases it (destroy()) or is destroyed.
//
// Not thread-safe: one proxy serves one thread at a time.
#ifndef VTX_REPOSITORY_SERVICE_OSTRELLBINDING_H
#define VTX_REPOSITORY_SERVICE_OSTRELLBINDING_H

#include "VTX_120OstrellBindingProxy.h"
#include "OstrellBindingFwd.h"
#include "ServicePath.h"

namespace VTX_120 {

// Namespace URIs of the service.
inline constexpr const char kTypesNamespace[] = "http://ostrell.example.com/core/ws/types";
inline constexpr const char kServiceNamespace[] = "http://ostrell.example.com/ostrell/";
}  // namespace VTX_120

#endif
