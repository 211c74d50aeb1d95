// The PCA mode file of one surface: reading it into memory and printing it.
//
// A mode file is the count of modes on its first line, then one line per
// mode: the number of values L, the mode's norm (its weight) and its L
// values. Printing gives the same bytes as printf with the file's formats;
// reading accepts what the printer writes and anything split the same way at
// blanks, tabs and line ends. Stateless functions; a PcaModeSet owns its
// numbers and is used by one thread at a time.
#ifndef VTX_SURFACES_PCAMODEFILE_H
#define VTX_SURFACES_PCAMODEFILE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VTX_120 {

struct PcaModeSet {
  std::size_t length = 0;      // values per mode (L)
  std::vector<double> norms;   // one per mode, in file order
  std::vector<double> values;  // the modes one after another, `length` values each

  std::size_t count() const { return norms.size(); }
  const double* mode(std::size_t k) const { return values.data() + k * length; }
};

// Reads a mode file's text (the bytes up to its first NUL, if any). nullopt
// when the text is not a mode file: a count or length that is not a
// non-negative integer, a mode count of 0, a mode whose own length differs
// from the first mode's, a token that is not a number, or fewer numbers
// than the counts call for. Numbers after the last mode are ignored.
std::optional<PcaModeSet> parsePcaModeFile(std::string_view text);

// Prints `count` modes of `length` values each; mode k's values start at
// modes + k * stride. Lengths and counts beyond the range of int are the
// caller's to refuse.
std::string printPcaModeFile(std::size_t length, std::size_t count, const double* norms,
                             const double* modes, std::size_t stride);

}  // namespace VTX_120

#endif
