// Test fixture for facade operations against the stand-in repository
// server: a fresh server (and so an empty repository) for every test, and
// helpers for facades opened on it.
//
// The server ties sessions to the caller's address, and every connection of
// a test comes from 127.0.0.1: whoever logged in last is the caller of the
// next request, whichever connection sends it.
#ifndef VTX_TESTS_FACADE_FACADESERVICETEST_H
#define VTX_TESTS_FACADE_FACADESERVICETEST_H

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "AdminAccount.h"
#include "ServerProcess.h"

namespace vtxtest {

class FacadeServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<ServerProcess>(cheapPasswordArgs());
    ASSERT_TRUE(server_->start()) << server_->error();
  }

  // A facade opened on the server, not logged in.
  std::unique_ptr<VTX_120::CVTXDatabase> openFacade() {
    auto database = std::make_unique<VTX_120::CVTXDatabase>();
    EXPECT_TRUE(database->open(server_->hostPort().c_str()));
    return database;
  }

  // A facade opened on the server with the database root created; it stays
  // logged in as administrator, as createQueltDb leaves it.
  std::unique_ptr<VTX_120::CVTXDatabase> databaseFacade() {
    auto database = openFacade();
    EXPECT_EQ(database->createQueltDb(), VTX_120::result::kDatabaseCreatedOrLoginFailed);
    EXPECT_TRUE(database->isLoggedIn());
    return database;
  }

  std::unique_ptr<ServerProcess> server_;
};

}  // namespace vtxtest

#endif
