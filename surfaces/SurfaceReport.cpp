/*
 * Turns the text that follows a report's signature into an array of doubles, in one of two ways:
 * one value per line after a prefix test, or one value per blank-separated token after an exact
 * test of the signature field. Both ways read the count first and then exactly that many values
 * through a TextCursor. Both use countFits to refuse a count before the vector is allocated.
 */
#include "surfaces/SurfaceReport.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "surfaces/NumberText.h"
#include "surfaces/TextCursor.h"

namespace VTX_120 {
namespace {

constexpr char kSignature[] = "QUELT_Report_2";
// The terminating NUL is left out, so the memcmp below compares 14 bytes and ignores whatever
// follows them in the 20-byte field.
constexpr std::size_t kSignatureLength = sizeof kSignature - 1;
constexpr std::size_t kSignatureFieldLength = 20;

// A count no text of `textSize` bytes can satisfy (every value takes a
// character and a separator) is refused before anything is allocated.
bool countFits(std::int64_t count, std::size_t textSize) {
  // The +1 allows for the last value, which needs no separator: "1\n2\n3\n4\n5" is 9 bytes, 9 / 2
  // + 1 = 5, so a count of 5 passes and 6 is refused.
  return count >= 0 && static_cast<std::uint64_t>(count) <= textSize / 2 + 1;
}

}  // namespace

std::optional<std::vector<double>> reportFieldForModeUpdate(const char* data, std::size_t size) {
  // Checking the size first keeps the 14 bytes that memcmp compares inside the data, since size is
  // then at least 40.
  if (size < kReportTextOffset || std::memcmp(data, kSignature, kSignatureLength) != 0) {
    return std::nullopt;
  }
  const std::string_view text = textUpToNul(data + kReportTextOffset, size - kReportTextOffset);
  TextCursor lines(text);
  const std::string_view countLine = lines.nextLine();
  if (countLine.empty()) return std::nullopt;
  // atoi yields an int; a count beyond its range is not one a report meant.
  const std::int64_t count = leadingInteger(countLine);
  if (count > INT32_MAX || !countFits(count, lines.remaining())) return std::nullopt;
  std::vector<double> values(static_cast<std::size_t>(count));
  for (double& value : values) {
    const std::string_view line = lines.nextLine();
    // An empty view means the lines ran out before the count was reached; the partly filled vector
    // is discarded.
    if (line.empty()) return std::nullopt;
    value = leadingDouble(line);
  }
  return values;
}

std::optional<std::vector<double>> storedReportValues(const char* data, std::size_t size) {
  if (size < kReportTextOffset) return std::nullopt;
  // The field is cut at its first NUL within 20 bytes, so "QUELT_Report_2x" fails here although it
  // passes the prefix test of the mode update.
  const std::string_view field = textUpToNul(data, kSignatureFieldLength);
  if (field != std::string_view(kSignature, kSignatureLength)) return std::nullopt;
  const std::string_view text = textUpToNul(data + kReportTextOffset, size - kReportTextOffset);
  TextCursor tokens(text);
  const std::string_view countToken = tokens.nextToken();
  if (countToken.empty()) return std::nullopt;
  const std::int64_t count = leadingInteger(countToken);
  if (!countFits(count, tokens.remaining())) return std::nullopt;
  std::vector<double> values(static_cast<std::size_t>(count));
  for (double& value : values) {
    const std::string_view token = tokens.nextToken();
    if (token.empty()) return std::nullopt;
    value = leadingDouble(token);
  }
  return values;
}

}  // namespace VTX_120
