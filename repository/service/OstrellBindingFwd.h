// Names of the generated SOAP layer that the client layer's headers mention,
// declared without the generated code, so that code above the client layer
// compiles without it.
#ifndef VTX_REPOSITORY_SERVICE_OSTRELLBINDINGFWD_H
#define VTX_REPOSITORY_SERVICE_OSTRELLBINDINGFWD_H

namespace VTX_120 {
class OstrellBindingProxy;
using OstrellBinding = OstrellBindingProxy;
class ns2__SoapModelObject;
}  // namespace VTX_120

#endif
