/*
 * Feeds the same report bytes to two readers, reportFieldForModeUpdate and storedReportValues. It
 * records where their rules agree and where they part: the signature check, how values are split
 * into tokens, the count line and where the text ends.
 */
#include "surfaces/SurfaceReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VTX_120 {
namespace {

// A report: the 20-byte signature field, 20 bytes of the host's own, the text.
std::string report(const std::string& signatureField, const std::string& text) {
  // resize pads a short signature with NUL bytes and would cut a longer one at 20.
  std::string bytes = signatureField;
  bytes.resize(20, '\0');
  bytes += std::string(20, 'h');
  return bytes + text;
}

const std::string kSignature = "QUELT_Report_2";

using Values = std::optional<std::vector<double>>;

// A nullopt in either expectation means that reader must refuse the bytes.
struct ReportCase {
  const char* label;
  std::string bytes;
  Values onUpload;    // what the mode update is fed
  Values onDownload;  // what downloadSurfaceValues hands out
};

TEST(SurfaceReport, ReadersTellTheirOwnRulesApart) {
  // Both readers refuse a count larger than the values present, a negative count, a count past the
  // int range and text cut short by a NUL. Both read a garbage value as 0 and "7kg" as 7.
  const ReportCase cases[] = {
      {"plain", report(kSignature, "2\n3\n4\n"), Values{{3.0, 4.0}}, Values{{3.0, 4.0}}},
      {"crlf lines", report(kSignature, "2\r\n3.5\r\n-4e-1\r\n"), Values{{3.5, -0.4}}, Values{{3.5, -0.4}}},
      {"empty lines skipped", report(kSignature, "\n\n2\n\n1\n\n2\n"), Values{{1.0, 2.0}}, Values{{1.0, 2.0}}},
      {"extra values ignored", report(kSignature, "1\n5\n6\n"), Values{{5.0}}, Values{{5.0}}},
      // The upload test looks at 14 characters, the download at the whole field.
      {"signature with more characters", report(kSignature + "xyz", "1\n5\n"), Values{{5.0}}, std::nullopt},
      {"other signature", report("QUELT_Report_1", "1\n5\n"), std::nullopt, std::nullopt},
      {"shorter than 40 bytes", kSignature + std::string(6, '\0'), std::nullopt, std::nullopt},
      // Blank-separated values: one line per value on upload, tokens on download.
      {"values on one line", report(kSignature, "2\n3 4\n5\n"), Values{{3.0, 5.0}}, Values{{3.0, 4.0}}},
      {"values after the count on its line", report(kSignature, "2 3 4\n"), std::nullopt, Values{{3.0, 4.0}}},
      {"count 3 with two values", report(kSignature, "3\n1\n2\n"), std::nullopt, std::nullopt},
      {"count 0", report(kSignature, "0\n"), Values{std::vector<double>{}}, Values{std::vector<double>{}}},
      {"negative count", report(kSignature, "-2\n1\n2\n"), std::nullopt, std::nullopt},
      {"huge count", report(kSignature, "9223372036854775807\n1\n"), std::nullopt, std::nullopt},
      {"count beyond int", report(kSignature, "4294967298\n1\n2\n"), std::nullopt, std::nullopt},
      {"no count", report(kSignature, ""), std::nullopt, std::nullopt},
      {"garbage value reads as 0", report(kSignature, "2\nabc\n7kg\n"), Values{{0.0, 7.0}}, Values{{0.0, 7.0}}},
      {"text ends at a NUL", report(kSignature, std::string("2\n1\n\0" "2\n", 7)), std::nullopt, std::nullopt},
  };
  // SCOPED_TRACE labels any failure in this iteration, and both readers are checked against every
  // case.
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(reportFieldForModeUpdate(c.bytes.data(), c.bytes.size()), c.onUpload);
    EXPECT_EQ(storedReportValues(c.bytes.data(), c.bytes.size()), c.onDownload);
  }
}

}  // namespace
}  // namespace VTX_120
