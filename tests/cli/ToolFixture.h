// A stand-in server with the database created, and vtxdb run against it as
// the administrator root (credentials from the environment, as a script
// sets them). Each test gets a fresh server and a scratch directory.
#ifndef VTX_TESTS_CLI_TOOLFIXTURE_H
#define VTX_TESTS_CLI_TOOLFIXTURE_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ServerProcess.h"
#include "ToolProcess.h"

namespace vtxtest {

inline const std::string kExamples = VTXDB_EXAMPLES_DIR;
inline const std::string kModelFile = kExamples + "/flash-drum.json";
inline const std::string kSolverFile = kExamples + "/flash-cfd.json";
inline const std::string kSolverInput = kExamples + "/flash-cfd-input";
inline const std::string kModel = "Separators/Flash/flash-drum";
inline const std::string kSolver = kModel + "/flash-cfd";

class ToolFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<ServerProcess>(cheapPasswordArgs());
    ASSERT_TRUE(server_->start()) << server_->error();
    scratch_ = std::make_unique<TempDir>("vtxdb-cli");
  }

  std::map<std::string, std::string> environment() const {
    return {{"MODELDATABASE_HOME", server_->url()}, {"VTX_USER", "root"}, {"VTX_PASSWORD", "tern509"}};
  }

  ToolResult run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return runTool(arguments, environment(), input);
  }

  // Runs and expects status 0, naming the command and its messages otherwise.
  ToolResult ok(const std::vector<std::string>& arguments) {
    ToolResult result = run(arguments);
    EXPECT_EQ(result.status, 0) << commandText(arguments) << "\n" << result.err;
    return result;
  }

  nlohmann::json okJson(const std::vector<std::string>& arguments) {
    const ToolResult result = ok(arguments);
    return nlohmann::json::parse(result.out, nullptr, false);
  }

  void createDatabaseWithModel() {
    ok({"db", "create"});
    ok({"model", "upload", kModelFile, "Separators/Flash"});
  }

  std::string scratch(const std::string& name) const { return scratch_->file(name); }

  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<TempDir> scratch_;
};

// Every field of expected is in actual with the same value; arrays match
// element by element. Fields missing from expected are not looked at (the
// tool writes every field, a record file may leave empty ones out).
inline void expectSubset(const nlohmann::json& expected, const nlohmann::json& actual, const std::string& where = "") {
  if (expected.is_object()) {
    ASSERT_TRUE(actual.is_object()) << where;
    for (const auto& [key, value] : expected.items()) {
      ASSERT_TRUE(actual.contains(key)) << where << "." << key;
      expectSubset(value, actual[key], where + "." + key);
    }
  } else if (expected.is_array()) {
    ASSERT_TRUE(actual.is_array()) << where;
    ASSERT_EQ(expected.size(), actual.size()) << where;
    for (size_t i = 0; i < expected.size(); ++i) expectSubset(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
  } else {
    EXPECT_EQ(expected, actual) << where;
  }
}

}  // namespace vtxtest

#endif
