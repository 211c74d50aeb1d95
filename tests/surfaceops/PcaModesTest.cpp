// The PCA modes that signed surface reports build, and the host's queries
// on them: the mode file's bytes, counts, mode values, amplitudes,
// clearing, and what damaged reports and mode files give.
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "SurfaceServiceTest.h"

namespace {

using vtxtest::kModelPath;
using vtxtest::kSolverPath;
using vtxtest::parseModeFile;
using vtxtest::reportBytes;
using vtxtest::signedReport;
namespace result = VTX_120::result;

// Sums only over the shorter vector's length, so vectors of unequal length give the dot product of
// their common prefix.
double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += a[i] * b[i];
  return sum;
}

class PcaModes : public vtxtest::SurfaceServiceTest {};

// The first field {3,4} becomes one mode: its length 5 is stored as the norm and the mode is the
// field divided by it, {0.6,0.8}. Later fields add a mode only when the existing modes cannot
// reproduce them.
TEST_F(PcaModes, FirstFieldMakesOneModeAndOnlyPoorlyReproducedFieldsAddOne) {
  upload("wall", 1, signedReport({3, 4}));
  // The file as printf writes it: count, then length, norm and values.
  char expected[256];
  // The format is the count in a 10-wide field, then for each mode its length, the signed norm and
  // the signed values, each to 15 significant digits.
  std::snprintf(expected, sizeof expected, "%10d\n%10d\t%+20.15lg\t\t%+20.15lg\t%+20.15lg\n", 1, 2, 5.0, 0.6, 0.8);
  const std::string first = modeFile("wall");
  EXPECT_EQ(first, expected);
  EXPECT_EQ(modeCount("wall"), 1);
  int count = 0;
  EXPECT_EQ(modeValues("wall", 0, 2, &count), (std::vector<double>{0.6, 0.8}));
  EXPECT_EQ(count, 1);
  // Index 1 is past the only mode and -1 is negative; both give no values and set the count to 0.
  for (int outside : {1, -1}) {
    EXPECT_TRUE(modeValues("wall", outside, 2, &count).empty());
    EXPECT_EQ(count, 0);
  }

  // A multiple of the first field is reproduced exactly: nothing changes.
  upload("wall", 2, signedReport({6, 8}));
  // {6,8} is 2 times {3,4} and lies in the span of the one mode, so the file stays unchanged byte
  // for byte.
  EXPECT_EQ(modeFile("wall"), first);

  // An orthogonal field adds a second mode; the two span both fields.
  upload("wall", 3, signedReport({4, -3}));
  const vtxtest::ModeFileNumbers file = parseModeFile(modeFile("wall"));
  ASSERT_EQ(file.count, 2);
  EXPECT_EQ(file.lengths, (std::vector<int>{2, 2}));
  // Both fields have length 5, so each mode's norm is 5.
  for (double norm : file.norms) EXPECT_NEAR(norm, 5.0, 1e-12);
  std::vector<double> mode0 = modeValues("wall", 0, 2, &count);
  EXPECT_EQ(count, 2);
  std::vector<double> mode1 = modeValues("wall", 1, 2, &count);
  EXPECT_EQ(count, 2);
  // The modes are unit length and orthogonal to each other.
  EXPECT_NEAR(dot(mode0, mode0), 1.0, 1e-12);
  EXPECT_NEAR(dot(mode1, mode1), 1.0, 1e-12);
  EXPECT_NEAR(dot(mode0, mode1), 0.0, 1e-12);
}

// A zero length cannot be divided by, so an all-zero first field is stored with norm 1 and a mode
// of zeros.
TEST_F(PcaModes, AllZeroFirstFieldHasNormOne) {
  upload("wall", 1, signedReport({0, 0, 0}));
  const vtxtest::ModeFileNumbers file = parseModeFile(modeFile("wall"));
  ASSERT_EQ(file.count, 1);
  EXPECT_EQ(file.lengths, (std::vector<int>{3}));
  EXPECT_EQ(file.norms, (std::vector<double>{1.0}));
  EXPECT_EQ(file.modes[0], (std::vector<double>{0, 0, 0}));
}

// A signature field with extra text after the expected signature still adds a mode, but the value
// download gives nothing for that run.
TEST_F(PcaModes, SignatureWithExtraCharactersFeedsModesButGivesNoValues) {
  upload("wall", 1, reportBytes("QUELT_Report_2 v7", "2\n3\n4\n"));
  EXPECT_EQ(modeCount("wall"), 1);
  // Any non-null pointer will do here, so the check below proves the call itself set the pointer
  // to nullptr.
  double* values = reinterpret_cast<double*>(this);
  EXPECT_EQ(database_->downloadSurfaceValues(kModelPath.c_str(), "s1", "wall", 1, values), 0);
  EXPECT_EQ(values, nullptr);
  // Without values of its own the run has no amplitudes either.
  int count = -1;
  EXPECT_TRUE(amplitudes("wall", 1, &count).empty());
  EXPECT_EQ(count, 0);
}

// Each damaged or foreign report is stored as a run, but the mode file stays exactly as the first
// field left it.
TEST_F(PcaModes, DamagedOrForeignReportsAreStoredButLeaveTheModesAlone) {
  upload("wall", 1, signedReport({3, 4}));
  const std::string modes = modeFile("wall");
  struct Case {
    const char* label;
    std::string report;
  };
  const std::string signature = "QUELT_Report_2";
  const std::vector<Case> cases = {
      {"count 3 with two values", reportBytes(signature, "3\n1\n2\n")},
      {"negative count", reportBytes(signature, "-1\n1\n")},
      {"huge count", reportBytes(signature, "2147483647\n1\n2\n")},
      {"count beyond int", reportBytes(signature, "99999999999999999999\n1\n2\n")},
      {"garbage text", reportBytes(signature, "\xff\xfe garbage")},
      {"field of another length", signedReport({1, 2, 3})},
      {"count 0", reportBytes(signature, "0\n")},
      {"no signature", reportBytes("QUELT_Report_1", "2\n9\n-1\n")},
      {"shorter than the header", signature},
  };
  // The cases become instances 11 to 19, one new run each.
  int instance = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    upload("wall", ++instance, c.report);
    EXPECT_TRUE(database_->isSurfaceUploaded(kModelPath.c_str(), "s1", instance, "wall"));
    EXPECT_EQ(modeFile("wall"), modes);
  }
  // A stored run whose length differs from the modes' has no amplitudes.
  int count = -1;
  // Instance 16 is the sixth case, a three-value field, whose length differs from the two-value
  // modes.
  EXPECT_TRUE(amplitudes("wall", 16, &count).empty());
  EXPECT_EQ(count, 0);
}

// With one mode, the amplitude of the run that made it is that run's projection on field divided
// by length, which equals the field's length.
TEST_F(PcaModes, AmplitudeOfTheFirstRunIsItsLength) {
  const std::vector<double> field = {1.1, -2.25, 3.3e-3, 4.75e2, 0.5};
  upload("wall", 1, signedReport(field));
  const double length = std::sqrt(dot(field, field));
  int count = 0;
  const std::vector<double> a = amplitudes("wall", 1, &count);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(a.size(), 1u);
  // Equal to 15 significant digits.
  EXPECT_NEAR(a[0], length, length * 5e-15);
}

// Five twelve-value fields, each outside the span of the ones before it, so each upload adds a
// mode. Amplitudes times modes must then rebuild every run to within 1e-9.
TEST_F(PcaModes, EveryStoredRunIsRebuiltFromItsAmplitudes) {
  const size_t length = 12;
  std::vector<std::vector<double>> fields;
  for (int r = 0; r < 5; ++r) {
    std::vector<double> field(length);
    for (size_t j = 0; j < length; ++j) {
      const double x = static_cast<double>(j) / (length - 1);
      field[j] = std::sin((r + 1) * 3.0 * x) + r * x * x - 0.5 * r;
    }
    fields.push_back(field);
  }
  for (size_t r = 0; r < fields.size(); ++r) {
    upload("wall", static_cast<int>(r + 1), signedReport(fields[r]));
    EXPECT_EQ(modeCount("wall"), static_cast<int>(r + 1)) << "after run " << r + 1;
  }
  const int m = modeCount("wall");
  std::vector<std::vector<double>> modes;
  for (int k = 0; k < m; ++k) modes.push_back(modeValues("wall", k, length));
  for (size_t r = 0; r < fields.size(); ++r) {
    SCOPED_TRACE(r + 1);
    int count = 0;
    const std::vector<double> a = amplitudes("wall", static_cast<int>(r + 1), &count);
    ASSERT_EQ(count, m);
    std::vector<double> rebuilt(length, 0.0);
    for (int k = 0; k < m; ++k) {
      for (size_t j = 0; j < length; ++j) rebuilt[j] += a[static_cast<size_t>(k)] * modes[static_cast<size_t>(k)][j];
    }
    for (size_t j = 0; j < length; ++j) EXPECT_NEAR(rebuilt[j], fields[r][j], 1e-9);
  }
}

// clearPcaModes removes the mode files of every surface of solver "s1" and its PcaModes folder.
// The uploaded reports and the modes of other solvers remain.
TEST_F(PcaModes, ClearingRemovesTheModesOfEverySurfaceButNotTheReports) {
  upload("wall", 1, signedReport({3, 4}));
  upload("inlet", 1, signedReport({1, 2, 3}));
  // A second solver, "s2", whose modes must survive clearing "s1".
  upload("wall", 1, signedReport({1, 1}), "s2");
  ASSERT_EQ(modeCount("wall"), 1);
  ASSERT_EQ(modeCount("inlet"), 1);

  EXPECT_EQ(database_->clearPcaModes(kModelPath.c_str(), "s1"), result::kDone);
  EXPECT_EQ(modeCount("wall"), 0);
  EXPECT_EQ(modeCount("inlet"), 0);
  EXPECT_EQ(modeFile("wall"), "");
  EXPECT_FALSE(inspector_->exists(kSolverPath + "/Reports/PcaModes"));
  EXPECT_TRUE(database_->isSurfaceUploaded(kModelPath.c_str(), "s1", 1, "wall"));
  // Another solver keeps its modes.
  EXPECT_EQ(modeCount("wall", "s2"), 1);

  // The next field starts again from one mode, even one the old modes
  // would not have reproduced.
  upload("wall", 2, signedReport({4, -3}));
  EXPECT_EQ(modeCount("wall"), 1);
  // {4,-3} divided by 5 gives {0.8,-0.6}, so the new first mode comes from this field alone.
  EXPECT_EQ(modeValues("wall", 0, 2), (std::vector<double>{0.8, -0.6}));
}

// Each damaged mode file, written directly through the repository client, makes the queries answer
// no modes and no values. The next upload ignores that file and writes a fresh one-mode file.
TEST_F(PcaModes, DamagedModeFilesAnswerNothingAndAreReplacedByTheNextField) {
  const std::string modePath = kSolverPath + "/Reports/PcaModes/wall";
  struct Case {
    const char* label;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"count larger than the modes present", "3\n2\t5\t\t0.6\t0.8\n"},
      {"negative count", "-1\n2\t5\t\t0.6\t0.8\n"},
      {"huge count", "2147483647\n2\t5\t\t0.6\t0.8\n"},
      {"huge length", "1\n2147483647\t5\t\t0.6\t0.8\n"},
      {"negative length", "1\n-2\t5\t\t0.6\t0.8\n"},
      {"short mode line", "1\n3\t5\t\t0.6\t0.8\n"},
      {"second mode of another length", "2\n2\t5\t\t0.6\t0.8\n1\t1\t\t1\n"},
      {"garbage", "\x01 hello world \xff"},
      {"count 0", "0\n"},
      {"empty", ""},
  };
  // Run 1 gives the amplitude query a stored run of the modes' length.
  upload("wall", 1, signedReport({3, 4}));  // a run of two values
  const std::string runOfTwo = signedReport({3, 4});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Replaces the stored mode file's bytes without going through the database facade.
    inspector_->client().uploadFileData(modePath, c.file.data(), static_cast<long>(c.file.size()));
    EXPECT_EQ(modeCount("wall"), 0);
    int count = -1;
    EXPECT_TRUE(modeValues("wall", 0, 2, &count).empty());
    EXPECT_EQ(count, 0);
    count = -1;
    EXPECT_TRUE(amplitudes("wall", 1, &count).empty());
    EXPECT_EQ(count, 0);
    // The host can still read the bytes as stored.
    EXPECT_EQ(modeFile("wall"), c.file);

    // A new field treats the damaged file as none and starts again.
    upload("wall", 2, runOfTwo);
    // Each pass stores instance 2 again, and the fresh file holds the single mode {0.6,0.8} made
    // from {3,4}.
    EXPECT_EQ(modeCount("wall"), 1);
    EXPECT_EQ(modeValues("wall", 0, 2), (std::vector<double>{0.6, 0.8}));
  }
}

// Every download that hands out memory gives its own block. releaseMemory accepts each block once
// and refuses it the second time, and the empty value array counts as a block too.
TEST_F(PcaModes, EveryHandedOutBlockIsReleasedExactlyOnce) {
  upload("wall", 1, signedReport({3, 4}));
  // A count-0 report, stored as run 2 with no values.
  upload("wall", 2, reportBytes("QUELT_Report_2", "0\n"));
  ASSERT_FALSE(inspector_->client().uploadFileData(kSolverPath + "/Grid/NodePositions.txt", "1 2\n", 0).empty());
  const char* M = kModelPath.c_str();

  std::vector<void*> blocks;
  char* bytes = nullptr;
  long size = 0;
  ASSERT_GT(database_->downloadSurface(M, "s1", 1, "wall", bytes), 0);
  blocks.push_back(bytes);
  database_->downloadSurfaceNodePositions(M, "s1", bytes, size, nullptr);
  blocks.push_back(bytes);
  database_->downloadPcaModes(M, "s1", "wall", bytes, size);
  blocks.push_back(bytes);
  double* values = nullptr;
  ASSERT_EQ(database_->downloadSurfaceValues(M, "s1", "wall", 1, values), 2);
  blocks.push_back(values);
  // Even a run with zero values hands out a block that must be released.
  ASSERT_EQ(database_->downloadSurfaceValues(M, "s1", "wall", 2, values), 0);  // the empty array
  blocks.push_back(values);
  ASSERT_EQ(database_->downloadPcaModeValues(M, "s1", "wall", 0, values), 1);
  blocks.push_back(values);
  ASSERT_EQ(database_->getModalAmplitudes(M, "s1", "wall", 1, values), 1);
  blocks.push_back(values);

  // No two handed-out blocks share an address.
  EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
  for (void* block : blocks) {
    ASSERT_NE(block, nullptr);
    // The first release succeeds, and a second release of the same block is refused.
    EXPECT_TRUE(database_->releaseMemory(block));
    EXPECT_FALSE(database_->releaseMemory(block));
  }
}

}  // namespace
