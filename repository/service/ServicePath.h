// Where the repository service is served: "http://" + host part + the
// service path, the host part being host[:port][/prefix].
//
// Constants and one pure function; thread-safe.
#ifndef VTX_REPOSITORY_SERVICE_SERVICEPATH_H
#define VTX_REPOSITORY_SERVICE_SERVICEPATH_H

#include <string>

namespace VTX_120 {

inline constexpr const char kServiceScheme[] = "http://";
inline constexpr const char kServicePath[] = "/vtx/services/OstrellBinding";

inline std::string serviceUrl(const std::string& hostPart) { return kServiceScheme + hostPart + kServicePath; }

}  // namespace VTX_120

#endif
