// Fixture for the surface operations against the stand-in server: a
// database facade logged in as administrator, an inspector beside it, one
// model path, and the mode-file texts the tests read (report texts:
// SurfaceReportBytes.h).
#ifndef VTX_TESTS_SURFACEOPS_SURFACESERVICETEST_H
#define VTX_TESTS_SURFACEOPS_SURFACESERVICETEST_H

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <vtxdb/CVTXDatabase.h>

#include "FacadeServiceTest.h"
#include "RepositorySideClient.h"
#include "SurfaceReportBytes.h"

namespace vtxtest {

inline const std::string kModelPath = "/Repository/queltdb/Exchangers/Plate/hx-1";
inline const std::string kSolverPath = kModelPath + "/Solvers/s1";

// A mode file read back as numbers: count, then per mode its length, norm
// and values (as the file's own readers split it).
struct ModeFileNumbers {
  int count = 0;
  std::vector<int> lengths;
  std::vector<double> norms;
  std::vector<std::vector<double>> modes;
};

inline ModeFileNumbers parseModeFile(const std::string& text) {
  std::istringstream in(text);
  ModeFileNumbers file;
  in >> file.count;
  for (int k = 0; k < file.count && in; ++k) {
    int length = 0;
    double norm = 0;
    in >> length >> norm;
    std::vector<double> mode(length > 0 ? length : 0);
    for (double& v : mode) in >> v;
    file.lengths.push_back(length);
    file.norms.push_back(norm);
    file.modes.push_back(mode);
  }
  return file;
}

class SurfaceServiceTest : public FacadeServiceTest {
 protected:
  void SetUp() override {
    FacadeServiceTest::SetUp();
    database_ = databaseFacade();
    inspector_ = std::make_unique<RepositorySideClient>(server_->url());
    ASSERT_TRUE(inspector_->loginAsAdministrator());
  }

  void upload(const std::string& surface, int instance, const std::string& bytes, const char* solver = "s1") {
    ASSERT_EQ(database_->uploadSurface(kModelPath.c_str(), solver, surface.c_str(), instance, bytes.data(),
                                       static_cast<long>(bytes.size())),
              VTX_120::result::kDone);
  }

  // The surface's mode file as the facade hands it out ("" when none),
  // given back at once.
  std::string modeFile(const std::string& surface, const char* solver = "s1") {
    char* buffer = reinterpret_cast<char*>(this);  // must be overwritten
    long size = -1;
    EXPECT_EQ(database_->downloadPcaModes(kModelPath.c_str(), solver, surface.c_str(), buffer, size),
              VTX_120::result::kDone);
    if (buffer == nullptr) {
      EXPECT_EQ(size, 0);
      return std::string();
    }
    std::string text(buffer, static_cast<size_t>(size));
    EXPECT_TRUE(database_->releaseMemory(buffer));
    return text;
  }

  int modeCount(const std::string& surface, const char* solver = "s1") {
    return database_->getNrPcaModes(kModelPath.c_str(), solver, surface.c_str());
  }

  // Mode `index` of the surface (the host knows the field's length), given
  // back at once; empty when none.
  std::vector<double> modeValues(const std::string& surface, int index, size_t length, int* count = nullptr) {
    double* values = reinterpret_cast<double*>(this);  // must be overwritten
    const int m = database_->downloadPcaModeValues(kModelPath.c_str(), "s1", surface.c_str(), index, values);
    if (count != nullptr) *count = m;
    if (m == 0) {
      EXPECT_EQ(values, nullptr);
      return {};
    }
    std::vector<double> copy(values, values + length);
    EXPECT_TRUE(database_->releaseMemory(values));
    return copy;
  }

  // The amplitudes of run `instance`, given back at once; empty when none.
  std::vector<double> amplitudes(const std::string& surface, int instance, int* count = nullptr) {
    double* values = reinterpret_cast<double*>(this);  // must be overwritten
    const int m = database_->getModalAmplitudes(kModelPath.c_str(), "s1", surface.c_str(), instance, values);
    if (count != nullptr) *count = m;
    if (m == 0) {
      EXPECT_EQ(values, nullptr);
      return {};
    }
    std::vector<double> copy(values, values + m);
    EXPECT_TRUE(database_->releaseMemory(values));
    return copy;
  }

  std::unique_ptr<VTX_120::CVTXDatabase> database_;
  std::unique_ptr<RepositorySideClient> inspector_;
};

}  // namespace vtxtest

#endif
