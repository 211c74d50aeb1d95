// Reading the values of a surface report.
//
// A report starts with a 20-byte signature field ("QUELT_Report_2" padded
// with NULs) and 20 bytes the library leaves alone; from byte 40 on it is a
// text: the value count, then the values. Two readers with different rules
// exist because stored reports and the mode update have always read them
// differently: the upload reads one value per line after a 14-character
// prefix test, the value download reads blank-separated tokens after an
// exact test of the field. Stateless functions, safe from any thread; they
// allocate no more than the text can hold.
#ifndef VTX_SURFACES_SURFACEREPORT_H
#define VTX_SURFACES_SURFACEREPORT_H

#include <cstddef>
#include <optional>
#include <vector>

namespace VTX_120 {

// Offset of the report's text.
constexpr std::size_t kReportTextOffset = 40;

// The field that a stored report hands to the mode update: nullopt when the
// report is shorter than 40 bytes or does not start with "QUELT_Report_2"
// (it is then stored only). The text (up to its first NUL) is split into
// non-empty lines; the first is the count n (read as atoi does), each
// following line gives one value (as atof does). A report without a count
// line, with a negative count, or with fewer value lines than its count
// also gives nullopt: such a field is not what its run produced, and
// feeding it would start or extend the modes with the wrong length.
std::optional<std::vector<double>> reportFieldForModeUpdate(const char* data, std::size_t size);

// The values that downloadSurfaceValues hands out: nullopt when the report
// is shorter than 40 bytes, its signature field (up to its first NUL) is not
// exactly "QUELT_Report_2", its text has no count, the count is negative,
// or the text holds fewer values than the count. The text is split into
// tokens at blanks, tabs and line ends; the first token is the count (read
// as atol does), each following token one value (as atof does). A count of
// 0 gives an empty array.
std::optional<std::vector<double>> storedReportValues(const char* data, std::size_t size);

}  // namespace VTX_120

#endif
