// Where the facade looks for the service: MODELDATABASE_HOME holding the URL
// or naming a file whose first word is the URL.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "EnvironmentVariable.h"
#include "TempDir.h"

namespace {

using vtxtest::EnvironmentVariable;

// getURL is protected: a host reaches it through a class of its own.
struct AddressProbe : VTX_120::CVTXDatabase {
  using VTX_120::CVTXDatabase::getURL;
};

// The suffix getURL strips from the URL; the cases show it must match exactly, case included.
const std::string kServicePath = "/vtx/services/OstrellBinding";

struct UrlCase {
  const char* label;
  std::optional<std::string> value;   // the variable's value; nothing = unset
  std::optional<std::string> host;    // getURL's answer; nothing = null
};

TEST(ServiceAddress, FromTheVariable) {
  const std::string tooLong = "http://" + std::string(1000, 'h') + kServicePath;     // 1,035 characters
  const std::string longest = "http://" + std::string(988, 'h') + kServicePath;      // 1,023 characters
  const std::vector<UrlCase> cases = {
      {"unset", std::nullopt, std::nullopt},
      {"host and port", "http://127.0.0.1:8080" + kServicePath, "127.0.0.1:8080"},
      {"host with a path prefix", "http://db.example:81/quelt" + kServicePath, "db.example:81/quelt"},
      {"other service path", "http://127.0.0.1:8080/vtx/services/Other", std::nullopt},
      {"service path in other case", "http://h/vtx/services/ostrellbinding", std::nullopt},
      {"27 characters", "http://" + std::string(20, 'a'), std::nullopt},
      {"only the service path", kServicePath, std::nullopt},
      {"other scheme", "https://h" + kServicePath, std::nullopt},
      {"empty host", "http://" + kServicePath, ""},
      {"1,023 characters", longest, std::string(988, 'h')},
      {"1,024 characters and more", tooLong, std::nullopt},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The variable holds this case's value for this iteration's scope only; a nullopt value means
    // the variable is unset.
    EnvironmentVariable home("MODELDATABASE_HOME", c.value);
    // getURL is static and takes no arguments, so it can be reached through the probe class
    // without a facade.
    const char* host = AddressProbe::getURL();
    if (c.host) {
      ASSERT_NE(host, nullptr);
      EXPECT_EQ(std::string(host), *c.host);
    } else {
      EXPECT_EQ(host, nullptr);
    }
  }
}

// A file's content counts only if its first word, after leading blanks, is a full http URL ending
// in the service path; later words and lines are ignored, and an empty or missing file answers
// null.
TEST(ServiceAddress, FromAFileNamedByTheVariable) {
  vtxtest::TempDir dir("vtx-address");
  struct FileCase {
    const char* label;
    std::optional<std::string> content;  // nothing = no file there
    std::optional<std::string> host;
  };
  const std::vector<FileCase> cases = {
      {"URL and more words", "  http://10.0.0.7:9090" + kServicePath + " ignored words\nsecond line\n",
       "10.0.0.7:9090"},
      {"URL without http", "10.0.0.7:9090" + kServicePath + "\n", std::nullopt},
      {"empty file", "", std::nullopt},
      {"missing file", std::nullopt, std::nullopt},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case gets its own file named after its label, and the missing-file case writes none.
    const std::string path = dir.file(std::string(c.label) + ".txt");
    if (c.content) std::ofstream(path) << *c.content;
    EnvironmentVariable home("MODELDATABASE_HOME", path);
    const char* host = AddressProbe::getURL();
    if (c.host) {
      ASSERT_NE(host, nullptr);
      EXPECT_EQ(std::string(host), *c.host);
    } else {
      EXPECT_EQ(host, nullptr);
    }
  }
}

// An empty address fails at once, and a null one falls back to the variable: unset, or holding an
// empty host part, gives no address, so open fails and the facade stays closed.
TEST(ServiceAddress, OpenWithoutAnAddressFails) {
  VTX_120::CVTXDatabase database;
  EXPECT_FALSE(database.open(""));
  EXPECT_FALSE(database.isOpen());
  {
    EnvironmentVariable home("MODELDATABASE_HOME", std::nullopt);
    EXPECT_FALSE(database.open(nullptr));
  }
  {
    // A URL with an empty host part gives an empty address.
    EnvironmentVariable home("MODELDATABASE_HOME", "http://" + kServicePath);
    EXPECT_FALSE(database.open(nullptr));
  }
  EXPECT_FALSE(database.isOpen());
}

}  // namespace
