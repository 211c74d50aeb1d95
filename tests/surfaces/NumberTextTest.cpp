/*
 * Compares the number-text helpers with the C library. appendSignedG15 must print exactly what
 * "%+20.15lg" prints, and appendPaddedInt exactly what "%10lld" prints. parseDoubleToken must
 * accept a whole token or nothing, and must read printed text to the same bits as strtod.
 * leadingDouble must read a leading number as atof does, and leadingInteger is checked on fixed
 * cases. printedByUs and printedByPrintf produce the two texts of one value, so each test compares
 * them character for character.
 */
#include "surfaces/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace VTX_120 {
namespace {

std::string printedByUs(double value) {
  // appendSignedG15 returns the number of characters written. The string is built from that count,
  // so no terminator is needed.
  char text[kMaxSignedG15Length + 1];
  return std::string(text, appendSignedG15(text, value));
}

std::string printedByPrintf(double value) {
  char text[64];
  // Always prints a sign, pads with leading blanks to width 20, and keeps 15 significant digits in
  // %g style.
  std::snprintf(text, sizeof text, "%+20.15lg", value);
  return text;
}

// Bitwise comparison tells -0.0 from 0.0 and treats identical NaN patterns as equal, which ==
// cannot do.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SignedG15, MatchesPrintfOnSpecialValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The cases cover signed zeros, values on both sides of %g's switch between fixed and exponent
  // notation, rounding carries into a new digit, a tie, subnormals, the extremes, and infinities
  // and NaNs of both signs.
  const double cases[] = {0.0, -0.0, 1.0, -1.0, 0.6, 0.8, 5.0, 0.1, 1e-4, 9.99999999999999e-5,
                          1e-5, 1e14, 1e15, 999999999999999.0, 999999999999999.5,
                          1234567890123455.0,  // a tie at the 15th digit
                          0.30000000000000004, 123456.789, 1e100, -1e-100, 1e308, 1.7976931348623157e308,
                          2.2250738585072014e-308, 4.9406564584124654e-324, 1e-320, inf, -inf, nan, -nan,
                          0.000123456789012345, 12345678901234.5, 9.9999999999999995e14, 0.5, 2.5e-5};
  for (double value : cases) {
    SCOPED_TRACE(printedByPrintf(value));
    EXPECT_EQ(printedByUs(value), printedByPrintf(value));
  }
}

TEST(SignedG15, MatchesPrintfOnRandomValuesOfEveryMagnitude) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-330, 310);
  int mismatches = 0;
  // Stops after five mismatches to keep the failure output short.
  for (int i = 0; i < 300000 && mismatches < 5; ++i) {
    double value;
    // Three value sources take turns: raw 64-bit patterns, a mantissa in [1, 10) scaled across the
    // whole decimal range, and short decimals.
    if (i % 3 == 0) {
      std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);  // any pattern, NaNs included
    } else if (i % 3 == 1) {
      value = mantissa(random) * std::pow(10.0, exponent(random)) * (random() & 1 ? -1 : 1);
    } else {
      // Values with few digits: the rounding boundaries of short decimals.
      value = static_cast<double>(static_cast<std::int64_t>(random() % 2000000) - 1000000) /
              std::pow(10.0, static_cast<int>(random() % 12));
    }
    const std::string ours = printedByUs(value);
    const std::string theirs = printedByPrintf(value);
    if (ours != theirs) {
      ++mismatches;
      ADD_FAILURE() << "ours " << ours << " printf " << theirs;
    }
  }
}

TEST(SignedG15, ReadsBackAsStrtodReadsThePrintedText) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    double value;
    std::uint64_t bits = random();
    std::memcpy(&value, &bits, sizeof value);
    // On odd turns, the top 53 bits become a fraction below 1, which is then scaled down by up to
    // 39 more binary places. This yields long decimal expansions.
    if (i % 2) value = std::ldexp(static_cast<double>(bits >> 11), -53 - static_cast<int>(bits % 40));
    const std::string text = printedByUs(value);
    // The printed text begins with padding blanks that are not part of the token, so they are cut
    // off before parsing.
    const std::size_t first = text.find_first_not_of(' ');
    const auto parsed = parseDoubleToken(std::string_view(text).substr(first));
    ASSERT_TRUE(parsed.has_value()) << text;
    const double expected = std::strtod(text.c_str(), nullptr);
    // NaN payloads may differ. Only NaN-ness and sign have to agree.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(*parsed)) << text;
      EXPECT_EQ(std::signbit(*parsed), std::signbit(expected)) << text;
    } else {
      EXPECT_TRUE(sameBits(*parsed, expected)) << text << " read as " << *parsed;
    }
  }
}

TEST(PaddedInt, MatchesPrintf) {
  // 12345678901 has eleven digits. %10lld prints it without padding, and appendPaddedInt must not
  // cut it.
  for (std::int64_t value : {0LL, 1LL, -1LL, 42LL, 1234567890LL, 12345678901LL, -123456789LL, 2147483647LL}) {
    char ours[kMaxPaddedIntLength + 1];
    char theirs[32];
    std::snprintf(theirs, sizeof theirs, "%10lld", static_cast<long long>(value));
    EXPECT_EQ(std::string(ours, appendPaddedInt(ours, value)), theirs);
  }
}

TEST(DoubleToken, WholeTokenOrNothing) {
  struct Case {
    const char* token;
    std::optional<double> expected;
  };
  // A token counts only if all of it is a decimal number. Overflow gives HUGE_VAL, underflow a
  // zero with the token's sign, and hex, a bare sign or point, or trailing characters give
  // nothing.
  const Case cases[] = {
      {"+0.6", 0.6},          {"-0.8", -0.8},   {"5", 5.0},       {"1e400", HUGE_VAL},
      {"-1e-400", -0.0},      {".5", 0.5},      {"1.", 1.0},      {"1.25e+2", 125.0},
      {"123456789012345678901234567890", 1.2345678901234568e29},  {"", std::nullopt},
      {"+", std::nullopt},    {"1.5x", std::nullopt}, {"x1", std::nullopt}, {"1e", std::nullopt},
      {"--1", std::nullopt},  {"0x10", std::nullopt}, {".", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const auto parsed = parseDoubleToken(c.token);
    ASSERT_EQ(parsed.has_value(), c.expected.has_value());
    if (parsed) {
      EXPECT_TRUE(sameBits(*parsed, *c.expected)) << *parsed;
    }
  }
  // Signed nan and inf are accepted, and the sign of the NaN is kept.
  EXPECT_TRUE(std::isnan(*parseDoubleToken("-nan")));
  EXPECT_TRUE(std::signbit(*parseDoubleToken("-nan")));
  EXPECT_EQ(*parseDoubleToken("+inf"), HUGE_VAL);
}

TEST(LeadingNumbers, ReadLikeAtofAndAtol) {
  const char* texts[] = {"  1.5abc", "abc", "", "-2.5e3 x", "\t+7", "12 34", "1e", "-", "0.000001234",
                         "99999999999999999999", "3.14159265358979323846", "-0", "1e-5000"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The second clause lets a zero pass when it differs from atof's zero only in its sign bit.
    EXPECT_TRUE(sameBits(leadingDouble(text), std::atof(text)) ||
                (leadingDouble(text) == 0.0 && std::atof(text) == 0.0));
  }
  EXPECT_EQ(leadingInteger(" 42 values"), 42);
  EXPECT_EQ(leadingInteger("-3"), -3);
  EXPECT_EQ(leadingInteger("x3"), 0);
  // leadingInteger saturates at the int64 maximum when there are too many digits.
  EXPECT_EQ(leadingInteger("99999999999999999999999"), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace VTX_120
