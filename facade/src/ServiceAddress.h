// Finding the repository service from the environment: MODELDATABASE_HOME
// holds the service URL "http://HOST/vtx/services/OstrellBinding", or names a
// text file whose first whitespace-delimited word is that URL.
//
// The answer points just past "http://" into one process-wide buffer of
// 1,024 bytes that the next call overwrites; not thread-safe.
#ifndef VTX_FACADE_SERVICEADDRESS_H
#define VTX_FACADE_SERVICEADDRESS_H

namespace VTX_120 {

// The host part (host[:port][/prefix]), or null when the variable is unset,
// the file cannot be read, or the URL is too long, lacks the service path or
// does not begin with "http://".
const char* serviceHostFromEnvironment();

}  // namespace VTX_120

#endif
