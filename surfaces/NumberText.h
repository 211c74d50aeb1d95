// Reading and printing the numbers of the surface report and PCA mode file texts.
//
// The printers produce exactly what the C library's printf gives for the
// formats the mode file uses ("%10d" and "%+20.15lg"), byte for byte, at a
// fraction of its cost; the readers turn such text back into the same doubles.
// Stateless free functions, safe to call from any thread. Nothing here reads
// past the end of the range it is given or allocates.
#ifndef VTX_SURFACES_NUMBERTEXT_H
#define VTX_SURFACES_NUMBERTEXT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace VTX_120 {

// Longest text appendSignedG15 can write ("-1.23456789012346e-308").
constexpr std::size_t kMaxSignedG15Length = 24;
// Longest text appendPaddedInt can write.
constexpr std::size_t kMaxPaddedIntLength = 20;

// Writes `value` as printf("%+20.15lg") does; returns the end of the text.
// `out` must have room for kMaxSignedG15Length characters.
char* appendSignedG15(char* out, double value);

// Writes `value` as printf("%10d") does; returns the end of the text.
// `out` must have room for kMaxPaddedIntLength characters.
char* appendPaddedInt(char* out, std::int64_t value);

// The whole of `token` read as a decimal floating-point number (an optional
// sign, digits with an optional point and exponent, or "inf"/"nan");
// nullopt when any character of it is not part of the number.
std::optional<double> parseDoubleToken(std::string_view token);

// The whole of `token` read as a decimal integer with an optional sign;
// nullopt when it is not one or does not fit.
std::optional<std::int64_t> parseIntegerToken(std::string_view token);

// The number at the start of `text` the way atof reads it: leading white
// space skipped, the longest decimal number taken, 0 when there is none.
double leadingDouble(std::string_view text);

// The integer at the start of `text` the way atol reads it: leading white
// space skipped, an optional sign, the digits that follow; 0 when there are
// none. Values beyond the range of int64 are clamped to it.
std::int64_t leadingInteger(std::string_view text);

}  // namespace VTX_120

#endif
