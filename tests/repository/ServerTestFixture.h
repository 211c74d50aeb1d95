// A stand-in repository server shared by the tests of one suite, and an
// administrator connection to it per test.
#ifndef VTX_TESTS_REPOSITORY_SERVERTESTFIXTURE_H
#define VTX_TESTS_REPOSITORY_SERVERTESTFIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "repository/RepositoryConnection.h"
#include "AdminAccount.h"
#include "ServerProcess.h"

namespace vtxtest {

class ServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new ServerProcess(cheapPasswordArgs());
    if (!server_->start()) {
      startError_ = server_->error();
      delete server_;
      server_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(server_, nullptr) << startError_;
    admin_ = std::make_unique<VTX_120::RepositoryConnection>(server_->url());
    // Sessions belong to the caller's address, and all tests share one: the
    // administrator may still be logged in from an earlier test.
    ASSERT_TRUE(admin_->session().login(kAdminUser, kAdminPassword, kWorkspace, 0, 0, true));
  }
  void TearDown() override {
    if (admin_) admin_->session().logout();
  }

  std::unique_ptr<VTX_120::RepositoryConnection> connect() const {
    return std::make_unique<VTX_120::RepositoryConnection>(server_->url());
  }
  VTX_120::RepositoryClient& client() { return admin_->client(); }

  static ServerProcess* server_;
  static std::string startError_;
  std::unique_ptr<VTX_120::RepositoryConnection> admin_;
};

inline ServerProcess* ServerTest::server_ = nullptr;
inline std::string ServerTest::startError_;

}  // namespace vtxtest

#endif
