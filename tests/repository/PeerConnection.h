// A proxy pointed at a URL, with the session and client of the layer on it:
// the set-up every client test starts from.
#ifndef VTX_TESTS_REPOSITORY_PEERCONNECTION_H
#define VTX_TESTS_REPOSITORY_PEERCONNECTION_H

#include <string>

#include "repository/RepositoryClient.h"
#include "repository/RepositorySession.h"

namespace vtxtest {

template <typename Binding = VTX_120::OstrellBinding>
struct Connection {
  explicit Connection(std::string url) : endpoint(std::move(url)) {
    proxy.soap_endpoint = endpoint.c_str();
  }
  std::string endpoint;
  Binding proxy;
  VTX_120::RepositorySession session{&proxy};
  VTX_120::RepositoryClient client{&proxy};
};

}  // namespace vtxtest

#endif
