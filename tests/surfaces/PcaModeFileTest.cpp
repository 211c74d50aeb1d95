/*
 * Tests the mode-file printer and parser. Printed text must equal, byte for byte, a reference
 * built with printf: a %10d count line, then for each mode its length, its norm and its values.
 * Parsing must read the printed text back to the values strtod would give for 15-digit text, must
 * accept any whitespace, must stop at a NUL, and must refuse malformed or oversized counts and
 * lengths.
 */
#include "surfaces/PcaModeFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace VTX_120 {
namespace {

// The mode file as printf writes it, line by line.
std::string printfModeFile(std::size_t length, const std::vector<double>& norms, const std::vector<double>& values) {
  // Each mode line is the length and a tab, the norm and a tab, then a tab before every value.
  // This leaves two tabs between the norm and the first value.
  std::string text;
  char field[64];
  std::snprintf(field, sizeof field, "%10d\n", static_cast<int>(norms.size()));
  text += field;
  for (std::size_t k = 0; k < norms.size(); ++k) {
    std::snprintf(field, sizeof field, "%10d\t", static_cast<int>(length));
    text += field;
    std::snprintf(field, sizeof field, "%+20.15lg\t", norms[k]);
    text += field;
    for (std::size_t j = 0; j < length; ++j) {
      std::snprintf(field, sizeof field, "\t%+20.15lg", values[k * length + j]);
      text += field;
    }
    text += "\n";
  }
  return text;
}

TEST(PcaModeFile, PrintsWhatPrintfPrintsAndReadsItBackExactly) {
  std::mt19937_64 random(3);
  std::normal_distribution<double> normal;
  const std::size_t length = 257;
  // A tiny norm and a negative zero exercise the formatter's extremes inside a whole file.
  const std::vector<double> norms = {123.456, 1e-300, -0.0};
  std::vector<double> values(norms.size() * length);
  for (double& value : values) value = normal(random) * 1e-3;
  values[5] = 0.0;
  values[6] = -1e200;

  // The last argument is the leading dimension. Here it equals the length, so the modes sit back
  // to back in values.
  const std::string text = printPcaModeFile(length, norms.size(), norms.data(), values.data(), length);
  EXPECT_EQ(text, printfModeFile(length, norms, values));

  const auto parsed = parsePcaModeFile(text);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->length, length);
  ASSERT_EQ(parsed->count(), norms.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.15lg", values[i]);
    // Fifteen digits lose precision, so each value is compared with what strtod reads from its own
    // %.15lg text, not with the original.
    ASSERT_EQ(parsed->values[i], std::strtod(printed, nullptr)) << i;
  }
  EXPECT_EQ(parsed->norms[0], 123.456);
}

TEST(PcaModeFile, PrintsModesFromAStridedMatrix) {
  // Column-major storage with a leading dimension larger than the length.
  const double storage[] = {0.6, 0.8, 99.0, -0.8, 0.6, 99.0};
  const double norms[] = {5.0, 2.0};
  const std::string text = printPcaModeFile(2, 2, norms, storage, 3);
  EXPECT_EQ(text, printfModeFile(2, {5.0, 2.0}, {0.6, 0.8, -0.8, 0.6}));
}

TEST(PcaModeFile, AcceptsAnySeparatorsAndIgnoresWhatFollowsTheLastMode) {
  // Count 2, then modes of length 2 with norms +1 and 3. CRLF, blanks and tabs all separate
  // fields, and the words after the second mode are not read.
  const auto parsed = parsePcaModeFile("2\r\n2 +1 0.5 0.25\n 2\t3\t1e-1 -2\n trailing words");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->norms, (std::vector<double>{1.0, 3.0}));
  EXPECT_EQ(parsed->values, (std::vector<double>{0.5, 0.25, 0.1, -2.0}));
}

TEST(PcaModeFile, StopsAtTheFirstNul) {
  // The explicit length keeps the NUL inside the text. Reading stops there, leaving the mode one
  // value short of its length 2, so parsing fails.
  const std::string text("1\n2 1 0.5\0 0.25", 15);
  EXPECT_FALSE(parsePcaModeFile(text).has_value());
}

TEST(PcaModeFile, RefusesTextsThatAreNotModeFiles) {
  struct Case {
    const char* label;
    std::string text;
  };
  // Each case must be refused: a missing, zero or negative count or length, lines or modes fewer
  // than declared, non-numeric or suffixed tokens, modes of different lengths, and counts or
  // lengths beyond int or far beyond what the text holds.
  const Case cases[] = {
      {"empty", ""},
      {"words", "modes follow"},
      {"no modes", "         0\n"},
      {"negative count", "-1\n2 1 0.5 0.5\n"},
      {"negative length", "1\n-2 1 0.5 0.5\n"},
      {"length missing", "1\n"},
      {"line shorter than its length", "1\n3 1 0.5 0.5\n"},
      {"fewer lines than the count", "3\n2 1 0.5 0.5\n2 1 0.5 0.5\n"},
      {"garbage value", "1\n2 1 0.5 zero\n"},
      {"garbage norm", "1\n2 one 0.5 0.5\n"},
      {"value with trailing garbage", "1\n2 1 0.5 0.5kg\n"},
      {"second mode of another length", "2\n2 1 0.5 0.5\n3 1 0.5 0.5 0.5\n"},
      {"count beyond int", "99999999999999999999\n2 1 0.5 0.5\n"},
      {"huge count", "2000000000\n2 1 0.5 0.5\n"},
      {"huge length", "1\n2000000000 1 0.5 0.5\n"},
      {"huge both", "2000000000\n2000000000 1 0.5\n"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(parsePcaModeFile(c.text).has_value()) << c.label;
  }
}

}  // namespace
}  // namespace VTX_120
