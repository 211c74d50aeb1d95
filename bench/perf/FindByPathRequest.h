// The HTTP message of a findByPath call byte for byte as the repository
// client sends it (headers and SOAP envelope), for peers that must send the
// same request without the client layer.
#ifndef VTX_BENCH_PERF_FINDBYPATHREQUEST_H
#define VTX_BENCH_PERF_FINDBYPATHREQUEST_H

#include <string>

namespace vtxperf {

// path is put into the envelope as it is (no XML escaping).
std::string findByPathRequest(int port, const std::string& path);

}  // namespace vtxperf

#endif
