// A fresh repository server per test (its own data directory and port) with
// one client already pointed at it.
//
// Servers run with a low password work factor so that logins cost well under
// a millisecond; the test of the default factor starts its own server.
#ifndef VTX_TESTS_SERVER_SERVERTESTFIXTURE_H
#define VTX_TESTS_SERVER_SERVERTESTFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FaultChecks.h"
#include "RepositoryTestClient.h"
#include "ServerProcess.h"

namespace vtxtest {

inline const char kAdmin[] = "root";
inline const char kAdminPassword[] = "tern509";

inline std::vector<std::string> fastServerArgs(std::vector<std::string> extra = {}) {
  std::vector<std::string> args = cheapPasswordArgs(
      {"--admin-user", kAdmin, "--admin-password", kAdminPassword, "--workers", "4"});
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

class ServerTest : public ::testing::Test {
 protected:
  // Extra command-line flags of the test's server.
  virtual std::vector<std::string> extraArgs() const { return {}; }

  void SetUp() override {
    server_ = std::make_unique<ServerProcess>(fastServerArgs(extraArgs()));
    ASSERT_TRUE(server_->start()) << server_->error();
    client_ = std::make_unique<RepositoryTestClient>(server_->url());
  }

  ServerProcess& server() { return *server_; }
  RepositoryTestClient& client() { return *client_; }
  void loginAdmin() { ASSERT_EQ(SOAP_OK, client().login(kAdmin, kAdminPassword)) << client().fault(); }

  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<RepositoryTestClient> client_;
};

}  // namespace vtxtest

#endif
