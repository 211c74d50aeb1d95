#include "surfaces/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace VTX_120 {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kFieldWidth = 20;
constexpr std::uint64_t kLowestMantissa = 100000000000000ULL;    // 10^14
constexpr std::uint64_t kMantissaLimit = 1000000000000000ULL;    // 10^15

// Powers of ten that an 80-bit long double holds exactly (5^27 < 2^64).
constexpr int kMaxExactLongDoublePower = 27;
constexpr long double kLongDoublePowersOfTen[] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// Powers of ten that a double holds exactly.
constexpr int kMaxExactDoublePower = 22;
constexpr double kDoublePowersOfTen[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Pads a printed number on the left to the field width of "%+20.15lg".
char* padToField(char* out, const char* text, std::size_t length) {
  if (length < static_cast<std::size_t>(kFieldWidth)) {
    const std::size_t pad = kFieldWidth - length;
    std::memset(out, ' ', pad);
    out += pad;
  }
  std::memcpy(out, text, length);
  return out + length;
}

// The exact route: the standard library's correctly rounded conversion,
// which prints as printf("%.15g") does.
char* appendSignedG15Exact(char* out, double value) {
  char text[kMaxSignedG15Length + 8];
  char* begin = text + 1;
  auto result = std::to_chars(begin, text + sizeof text, value, std::chars_format::general,
                              kSignificantDigits);
  std::size_t length = static_cast<std::size_t>(result.ptr - begin);
  if (*begin != '-') {
    *--begin = '+';
    ++length;
  }
  return padToField(out, begin, length);
}

// The 15 significant digits of |value| and its decimal exponent X, rounded
// to nearest; false when |value| lies so close to the midpoint between two
// 15-digit numbers that the scaled product cannot tell which is nearer, or
// outside the range the exact powers cover.
bool roundToFifteenDigits(double magnitude, std::uint64_t& digits, int& exponent) {
  int binaryExponent = 0;
  std::frexp(magnitude, &binaryExponent);  // magnitude in [2^(e-1), 2^e)
  // floor((e - 1) * log10(2)) is X or X - 1.
  int estimate = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int scale = kSignificantDigits - 1 - estimate;
    if (scale > kMaxExactLongDoublePower || -scale > kMaxExactLongDoublePower) return false;
    // One rounding of a 64-bit mantissa: absolute error below 10^15 * 2^-64.
    const long double scaled = scale >= 0
                                   ? static_cast<long double>(magnitude) * kLongDoublePowersOfTen[scale]
                                   : static_cast<long double>(magnitude) / kLongDoublePowersOfTen[-scale];
    if (!(scaled < 1.0e16L)) return false;
    const std::uint64_t whole = static_cast<std::uint64_t>(scaled);
    const long double fraction = scaled - static_cast<long double>(whole);
    if (std::fabs(static_cast<double>(fraction) - 0.5) < 1e-3) return false;
    const std::uint64_t rounded = whole + (fraction > 0.5L ? 1 : 0);
    if (rounded >= kMantissaLimit) {
      ++estimate;
      continue;
    }
    if (rounded < kLowestMantissa) {
      --estimate;
      continue;
    }
    digits = rounded;
    exponent = estimate;
    return true;
  }
  return false;
}

}  // namespace

char* appendSignedG15(char* out, double value) {
  if (value == 0.0) {
    return padToField(out, std::signbit(value) ? "-0" : "+0", 2);
  }
  if (!std::isfinite(value)) return appendSignedG15Exact(out, value);
  std::uint64_t digitsValue = 0;
  int exponent = 0;
  if (!roundToFifteenDigits(std::fabs(value), digitsValue, exponent)) {
    return appendSignedG15Exact(out, value);
  }
  char digits[kSignificantDigits];
  for (int i = kSignificantDigits - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + digitsValue % 10);
    digitsValue /= 10;
  }
  int significant = kSignificantDigits;  // trailing zeros go, as %g drops them
  while (significant > 1 && digits[significant - 1] == '0') --significant;

  char text[kMaxSignedG15Length + 8];
  char* p = text;
  *p++ = std::signbit(value) ? '-' : '+';
  if (exponent < -4 || exponent >= kSignificantDigits) {
    *p++ = digits[0];
    if (significant > 1) {
      *p++ = '.';
      std::memcpy(p, digits + 1, significant - 1);
      p += significant - 1;
    }
    *p++ = 'e';
    *p++ = exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) {
      *p++ = static_cast<char>('0' + magnitude / 100);
      magnitude %= 100;
    }
    *p++ = static_cast<char>('0' + magnitude / 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
  } else if (exponent >= 0) {
    std::memcpy(p, digits, exponent + 1);
    p += exponent + 1;
    if (significant > exponent + 1) {
      *p++ = '.';
      std::memcpy(p, digits + exponent + 1, significant - exponent - 1);
      p += significant - exponent - 1;
    }
  } else {
    *p++ = '0';
    *p++ = '.';
    for (int i = -1; i > exponent; --i) *p++ = '0';
    std::memcpy(p, digits, significant);
    p += significant;
  }
  return padToField(out, text, static_cast<std::size_t>(p - text));
}

char* appendPaddedInt(char* out, std::int64_t value) {
  char text[kMaxPaddedIntLength + 4];
  auto result = std::to_chars(text, text + sizeof text, value);
  const std::size_t length = static_cast<std::size_t>(result.ptr - text);
  constexpr std::size_t kWidth = 10;
  if (length < kWidth) {
    std::memset(out, ' ', kWidth - length);
    out += kWidth - length;
  }
  std::memcpy(out, text, length);
  return out + length;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the number at the start of [begin, end) after its sign. Returns the
// end of what was read, or begin when there is no number there.
const char* readUnsignedNumber(const char* begin, const char* end, double& value) {
  // Short decimal texts (all the printers write) are exact with one IEEE
  // operation: a mantissa below 2^53 times or over an exact power of ten.
  const char* p = begin;
  std::uint64_t mantissa = 0;
  int mantissaDigits = 0;
  int exponent10 = 0;
  bool anyDigit = false;
  while (p < end && isDigit(*p)) {
    anyDigit = true;
    if (mantissa != 0 || *p != '0') {
      if (mantissaDigits < 19) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
      else ++exponent10;
      ++mantissaDigits;
    }
    ++p;
  }
  if (p < end && *p == '.') {
    ++p;
    while (p < end && isDigit(*p)) {
      anyDigit = true;
      if (mantissa != 0 || *p != '0') {
        if (mantissaDigits < 19) {
          mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
          --exponent10;
        }
        ++mantissaDigits;
      } else {
        --exponent10;
      }
      ++p;
    }
  }
  if (anyDigit) {
    if (p < end && (*p == 'e' || *p == 'E')) {
      const char* q = p + 1;
      bool negative = false;
      if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
      if (q < end && isDigit(*q)) {
        int exponent = 0;
        while (q < end && isDigit(*q)) {
          if (exponent < 100000) exponent = exponent * 10 + (*q - '0');
          ++q;
        }
        exponent10 += negative ? -exponent : exponent;
        p = q;
      }
    }
    if (mantissaDigits <= 19 && mantissa <= (1ULL << 53) && exponent10 >= -kMaxExactDoublePower &&
        exponent10 <= kMaxExactDoublePower) {
      const double m = static_cast<double>(mantissa);
      value = exponent10 >= 0 ? m * kDoublePowersOfTen[exponent10] : m / kDoublePowersOfTen[-exponent10];
      return p;
    }
  }
  // Everything else (long mantissas, extreme exponents, inf, nan) goes the
  // correctly rounded general route, which would also take a second sign.
  if (begin < end && (*begin == '-' || *begin == '+')) return begin;
  double parsed = 0;
  auto result = std::from_chars(begin, end, parsed, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone on overflow and underflow; strtod's
    // answers are the infinity or the zero of the right sign.
    if (anyDigit && mantissa == 0) parsed = 0.0;
    else parsed = exponent10 > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc()) {
    return begin;
  }
  value = parsed;
  return result.ptr;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::optional<double> parseDoubleToken(std::string_view token) {
  const char* p = token.data();
  const char* end = p + token.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  double value = 0;
  const char* stop = readUnsignedNumber(p, end, value);
  if (stop == p || stop != end) return std::nullopt;
  return negative ? -value : value;
}

std::optional<std::int64_t> parseIntegerToken(std::string_view token) {
  const char* p = token.data();
  const char* end = p + token.size();
  if (p < end && *p == '+') ++p;
  std::int64_t value = 0;
  auto result = std::from_chars(p, end, value);
  if (result.ec != std::errc() || result.ptr != end || p == end) return std::nullopt;
  return value;
}

double leadingDouble(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && isBlank(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  double value = 0;
  if (readUnsignedNumber(p, end, value) == p) return 0.0;
  return negative ? -value : value;
}

std::int64_t leadingInteger(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && isBlank(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::int64_t value = 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (; p < end && isDigit(*p); ++p) {
    const int digit = *p - '0';
    if (value > (kMax - digit) / 10) return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace VTX_120
