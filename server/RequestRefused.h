// The exception by which the repository refuses a request.
//
// Thrown anywhere below a service operation when the caller asked for
// something the repository does not allow or that does not exist; the
// operation turns it into a SOAP fault (client side) carrying what(). Faults
// of the server's own (a storage failure) are StorageError instead.
#ifndef VTX_SERVER_REQUESTREFUSED_H
#define VTX_SERVER_REQUESTREFUSED_H

#include <stdexcept>

namespace vtxserver {

class RequestRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vtxserver

#endif
