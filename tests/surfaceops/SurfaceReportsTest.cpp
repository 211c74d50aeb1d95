// Surface reports and grid files through the facade: where they are stored,
// what comes back as bytes and as values, and what a damaged or missing
// report gives.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "SurfaceServiceTest.h"

namespace {

using vtxtest::kModelPath;
using vtxtest::kSolverPath;
using vtxtest::reportBytes;
using vtxtest::signedReport;
namespace result = VTX_120::result;

// Uses the surface fixture and adds a helper that downloads a report and releases it at once.
class SurfaceReports : public vtxtest::SurfaceServiceTest {
 protected:
  // The report as downloadSurface hands it out, given back at once.
  std::optional<std::string> downloaded(int instance, const char* surface) {
    // The buffer starts out pointing at the fixture, not null. If the call leaves it untouched,
    // the null or content checks below catch it.
    char* buffer = reinterpret_cast<char*>(this);  // must be overwritten
    const long size = database_->downloadSurface(kModelPath.c_str(), "s1", instance, surface, buffer);
    // A size of 0 means there is no report, and the facade must then have set the buffer to null.
    if (size == 0) {
      EXPECT_EQ(buffer, nullptr);
      return std::nullopt;
    }
    // The facade writes one NUL past the returned size, so the bytes can also be read as C text.
    EXPECT_EQ(buffer[size], '\0');
    std::string bytes(buffer, static_cast<size_t>(size));
    // The buffer belongs to the facade and goes back through releaseMemory, which returns true on
    // this first release.
    EXPECT_TRUE(database_->releaseMemory(buffer));
    return bytes;
  }
};

TEST_F(SurfaceReports, StoredUnchangedAtTheRunsNumberedPath) {
  // Binary bytes with NULs inside and no signature.
  const std::string data("\x01\x00\xff report \x00 tail", 16);
  upload("wall", 7, data);

  // Reports are stored under Reports/<instance as nine digits>/<surface>, so instance 7 goes under
  // 000000007.
  EXPECT_TRUE(inspector_->exists(kSolverPath + "/Reports/000000007/wall"));
  // isSurfaceUploaded needs both the instance and the surface to match. Another instance or
  // another surface answers false.
  EXPECT_TRUE(database_->isSurfaceUploaded(kModelPath.c_str(), "s1", 7, "wall"));
  EXPECT_FALSE(database_->isSurfaceUploaded(kModelPath.c_str(), "s1", 8, "wall"));
  EXPECT_FALSE(database_->isSurfaceUploaded(kModelPath.c_str(), "s1", 7, "roof"));
  EXPECT_EQ(downloaded(7, "wall"), data);
  // Unsigned: stored, but no modes.
  EXPECT_FALSE(inspector_->exists(kSolverPath + "/Reports/PcaModes/wall"));
}

TEST_F(SurfaceReports, SizeZeroStoresTheTextUpToItsNul) {
  const char data[] = "plain text\0not stored";
  // A size of 0 makes the facade treat the data as NUL-terminated text. Only "plain text" is
  // stored, and the part after the embedded NUL is dropped.
  ASSERT_EQ(database_->uploadSurface(kModelPath.c_str(), "s1", "wall", 1, data, 0), result::kDone);
  EXPECT_EQ(downloaded(1, "wall"), std::string("plain text"));
}

TEST_F(SurfaceReports, NegativeSizeStoresNothing) {
  const char data[] = "some bytes";
  // The call still returns kDone even though nothing is stored.
  EXPECT_EQ(database_->uploadSurface(kModelPath.c_str(), "s1", "wall", 1, data, -5), result::kDone);
  EXPECT_FALSE(database_->isSurfaceUploaded(kModelPath.c_str(), "s1", 1, "wall"));
}

TEST_F(SurfaceReports, MissingReportGivesNothing) {
  EXPECT_EQ(downloaded(3, "wall"), std::nullopt);
  // The same non-null sentinel is used for the value pointer, so a missing report must set it to
  // null.
  double* values = reinterpret_cast<double*>(this);
  EXPECT_EQ(database_->downloadSurfaceValues(kModelPath.c_str(), "s1", "wall", 3, values), 0);
  EXPECT_EQ(values, nullptr);
}

TEST_F(SurfaceReports, ValuesOfStoredReports) {
  struct Case {
    const char* label;
    std::string report;
    // With nullopt, the download must return 0 and set the pointer to null.
    std::optional<std::vector<double>> values;  // nullopt: 0 and null
  };
  const std::string signature = "QUELT_Report_2";
  // The count at the start of the body decides how many values come back. Extra values are dropped
  // ("1\n7\n8" gives {7}). Too few values, a negative or impossibly large count, a missing count,
  // a wrong signature, or a report that is too short all give nothing.
  const std::vector<Case> cases = {
      {"one value per line", reportBytes(signature, "3\n1.5\n-2\n3e2\n"), std::vector<double>{1.5, -2, 300}},
      {"blanks, tabs and CRLF", reportBytes(signature, "3\r\n1.5 -2\t3e2\r\n"), std::vector<double>{1.5, -2, 300}},
      {"values after the count are ignored", reportBytes(signature, "1\n7\n8\n"), std::vector<double>{7}},
      {"count 0 gives an empty array", reportBytes(signature, "0\n"), std::vector<double>{}},
      {"count 3 with two values", reportBytes(signature, "3\n1\n2\n"), std::nullopt},
      {"negative count", reportBytes(signature, "-2\n1\n2\n"), std::nullopt},
      {"count beyond any text", reportBytes(signature, "9223372036854775807\n1\n"), std::nullopt},
      {"no count at all", reportBytes(signature, ""), std::nullopt},
      {"signature with extra characters", reportBytes(signature + "xyz", "1\n5\n"), std::nullopt},
      {"other signature", reportBytes("QUELT_Report_1", "1\n5\n"), std::nullopt},
      {"shorter than 40 bytes", signature + std::string(10, '\0'), std::nullopt},
  };
  // Each case is stored under its own instance (1, 2, 3 …), so no case overwrites an earlier one.
  int instance = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    upload("wall", ++instance, c.report);
    double* values = reinterpret_cast<double*>(this);  // must be overwritten
    const int n = database_->downloadSurfaceValues(kModelPath.c_str(), "s1", "wall", instance, values);
    if (!c.values) {
      EXPECT_EQ(n, 0);
      EXPECT_EQ(values, nullptr);
      continue;
    }
    EXPECT_EQ(n, static_cast<int>(c.values->size()));
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(std::vector<double>(values, values + n), *c.values);
    // Also the empty array is the host's, to give back once.
    EXPECT_TRUE(database_->releaseMemory(values));
    EXPECT_FALSE(database_->releaseMemory(values));
  }
}

TEST_F(SurfaceReports, GridFilesOfTheSolverAndOfEachSurface) {
  // The solver has one grid file without a suffix, and each surface has one named with _<surface>.
  const std::string grid = kSolverPath + "/Grid/";
  const std::vector<std::pair<std::string, std::string>> stored = {
      {"GridConnectivity.txt", "0 1 2\n1 2 3\n"},
      {"GridConnectivity_wall.txt", "wall cells"},
      {"NodePositions.txt", "0.0 0.0\n1.0 0.5\n"},
      {"NodePositions_wall.txt", "wall nodes"},
  };
  for (const auto& [name, content] : stored) {
    ASSERT_FALSE(inspector_->client().uploadFileData(grid + name, content.c_str(), 0).empty()) << name;
  }

  using Download = int (VTX_120::CVTXDatabase::*)(const char*, const char*, char*&, long&, const char*);
  struct Case {
    const char* label;
    Download download;
    const char* surface;
    std::optional<std::string> content;
  };
  const Download connectivity = &VTX_120::CVTXDatabase::downloadSurfaceGridConnectivity;
  const Download positions = &VTX_120::CVTXDatabase::downloadSurfaceNodePositions;
  const std::vector<Case> cases = {
      {"connectivity of the solver", connectivity, nullptr, stored[0].second},
      {"connectivity of wall", connectivity, "wall", stored[1].second},
      {"positions of the solver", positions, nullptr, stored[2].second},
      {"positions of wall", positions, "wall", stored[3].second},
      {"connectivity of a surface without one", connectivity, "roof", std::nullopt},
      {"positions of a surface without one", positions, "roof", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    char* buffer = reinterpret_cast<char*>(this);
    // The size starts at -1, so a call that never sets it is caught.
    long size = -1;
    // The call answers kDone even when the file is missing. A missing file shows only as a null
    // buffer and a size of 0.
    EXPECT_EQ((database_.get()->*c.download)(kModelPath.c_str(), "s1", buffer, size, c.surface), result::kDone);
    if (!c.content) {
      EXPECT_EQ(buffer, nullptr);
      EXPECT_EQ(size, 0);
      continue;
    }
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(size)), *c.content);
    EXPECT_EQ(buffer[size], '\0');
    EXPECT_TRUE(database_->releaseMemory(buffer));
  }
}

// This facade was never connected to a service. Uploads still answer kDone but store nothing,
// every read gives 0 and null, and only the pre-computed upload returns its failure code.
TEST(SurfaceOperationsWithoutService, AnswerTheirFailureResults) {
  VTX_120::CVTXDatabase database;
  const std::string report = signedReport({3, 4});
  EXPECT_EQ(database.uploadSurface("/M", "s1", "wall", 1, report.data(), static_cast<long>(report.size())),
            result::kDone);
  EXPECT_FALSE(database.isSurfaceUploaded("/M", "s1", 1, "wall"));
  char* buffer = reinterpret_cast<char*>(&database);
  EXPECT_EQ(database.downloadSurface("/M", "s1", 1, "wall", buffer), 0);
  EXPECT_EQ(buffer, nullptr);
  long size = -1;
  buffer = reinterpret_cast<char*>(&database);
  EXPECT_EQ(database.downloadPcaModes("/M", "s1", "wall", buffer, size), result::kDone);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(size, 0);
  double* values = reinterpret_cast<double*>(&database);
  EXPECT_EQ(database.getModalAmplitudes("/M", "s1", "wall", 1, values), 0);
  EXPECT_EQ(values, nullptr);
  EXPECT_EQ(database.getNrPcaModes("/M", "s1", "wall"), 0);
  EXPECT_EQ(database.uploadPreComputedResultsVersion1("/M", "s1", "x"), result::kPreComputedResultNotCreated);
}

}  // namespace
