// Conversions between the service's SOAP types and the stored property maps.
//
// fromSoapMap / fromSoapItems copy what a request carries into plain values;
// toSoapMap builds a map for a response, allocating every part in the given
// soap context so that it is released with the request's data. Stateless and
// thread-safe.
#ifndef VTX_SERVER_SOAPOBJECTCODEC_H
#define VTX_SERVER_SOAPOBJECTCODEC_H

#include <cstdint>
#include <vector>

#include "ObjectStore.h"
#include "VTX_120H.h"

namespace vtxserver {

std::vector<PropertyEntry> fromSoapMap(const VTX_120::ns2__SoapVariantMap* map);
std::vector<PropertyEntry> fromSoapItems(const std::vector<VTX_120::ns2__SoapVariantMapItem>& items);
// Size of property entries as the limits count it: their text plus
// kWireBytesPerValue for the markup around each key and item.
inline constexpr std::uint64_t kWireBytesPerValue = 32;
std::uint64_t wireTextBytes(const std::vector<PropertyEntry>& entries);

VTX_120::ns2__SoapVariantMap* toSoapMap(struct soap* soap, const std::vector<PropertyEntry>& entries);

}  // namespace vtxserver

#endif
