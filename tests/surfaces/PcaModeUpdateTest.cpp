/*
 * Checks how a stored mode file grows as fields arrive. updatedPcaModeFile returns the next file
 * text, or nothing when the field adds no new direction or cannot be used. parsePcaModeFile reads
 * the text back into a PcaModeSet, and modalAmplitudes gives the coefficients that rebuild a field
 * from the stored modes. StoredModes carries the text from one call to the next, so each test
 * feeds fields in order and then checks the text, the parsed norms and the rebuilt fields.
 */
#include "surfaces/PcaModeUpdate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "surfaces/ModalAmplitudes.h"
#include "surfaces/PcaModeFile.h"

namespace VTX_120 {
namespace {

using Field = std::vector<double>;

// Formats one value with a printf format; snprintf cuts anything past 63 characters, and the
// %+20.15lg output used here stays well under that.
std::string printfField(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// One surface's mode file as the repository would keep it between runs.
class StoredModes {
 public:
  // Returns whether the field changed the stored file.
  bool store(const Field& field) {
    // The first call has no file, so the update starts from nothing; later calls pass the current
    // text so the new field is tested against the modes already kept.
    auto next = updatedPcaModeFile(file_ ? std::optional<std::string_view>(*file_) : std::nullopt, field.data(),
                                   field.size());
    // No value means the field was refused or added nothing, and the previous text stays as it
    // was.
    if (!next) return false;
    file_ = std::move(next);
    return true;
  }
  // Both accessors need at least one successful store, since they dereference file_ and the parse
  // result without checking.
  const std::string& text() const { return *file_; }
  PcaModeSet modes() const { return *parsePcaModeFile(*file_); }

 private:
  std::optional<std::string> file_;
};

TEST(PcaModeUpdate, FirstFieldMakesOneModeAndParallelFieldsAddNothing) {
  StoredModes stored;
  ASSERT_TRUE(stored.store({3.0, 4.0}));
  // The expected text is a line with the mode count, then a line with the length, the mode's norm
  // and its unit vector, tab-separated: {3, 4} has norm 5 and unit vector 0.6, 0.8.
  EXPECT_EQ(stored.text(), "         1\n         2\t" + printfField("%+20.15lg", 5.0) + "\t\t" +
                               printfField("%+20.15lg", 0.6) + "\t" + printfField("%+20.15lg", 0.8) + "\n");
  // {6, 8} is twice {3, 4}, so it lies on the existing mode and leaves the file alone.
  EXPECT_FALSE(stored.store({6.0, 8.0}));
  // {4, -3} is orthogonal to {3, 4} and becomes the second mode.
  ASSERT_TRUE(stored.store({4.0, -3.0}));
  const PcaModeSet modes = stored.modes();
  ASSERT_EQ(modes.count(), 2u);
  EXPECT_EQ(modes.length, 2u);
  // [3 4; 4 -3] has both singular values 5.
  EXPECT_NEAR(modes.norms[0], 5.0, 1e-13);
  EXPECT_NEAR(modes.norms[1], 5.0, 1e-13);
  // The same field again is already in the span and adds nothing.
  EXPECT_FALSE(stored.store({4.0, -3.0}));
}

TEST(PcaModeUpdate, AllZeroFirstFieldGetsNormOne) {
  StoredModes stored;
  ASSERT_TRUE(stored.store({0.0, 0.0, 0.0}));
  const PcaModeSet modes = stored.modes();
  // A zero field has no direction to normalise, so its mode is kept as all zeros with norm 1
  // rather than 0.
  EXPECT_EQ(modes.norms, (std::vector<double>{1.0}));
  EXPECT_EQ(modes.values, (std::vector<double>{0.0, 0.0, 0.0}));
  EXPECT_NE(stored.text().find(printfField("%+20.15lg", 1.0)), std::string::npos);
  // A zero field is reproduced by anything: nothing more is added.
  EXPECT_FALSE(stored.store({0.0, 0.0, 0.0}));
  // Any non-zero field is new against a zero mode.
  EXPECT_TRUE(stored.store({1.0, 0.0, 0.0}));
}

TEST(PcaModeUpdate, EveryStoredFieldIsRebuiltFromItsAmplitudes) {
  // A fixed seed makes the fields repeat on every run; scaling by run + 1 spreads their sizes from
  // 1 to 8 times.
  std::mt19937_64 random(11);
  std::normal_distribution<double> normal;
  const std::size_t length = 40;
  StoredModes stored;
  std::vector<Field> fields;
  for (int run = 0; run < 8; ++run) {
    Field field(length);
    for (double& value : field) value = normal(random) * (run + 1);
    fields.push_back(field);
    // Eight random fields of length 40 are independent, so each must be accepted and the mode
    // count must equal the number stored.
    ASSERT_TRUE(stored.store(field)) << run;
    const PcaModeSet modes = stored.modes();
    ASSERT_EQ(modes.count(), fields.size());
    for (const Field& earlier : fields) {
      const auto amplitudes = modalAmplitudes(stored.text(), earlier.data(), earlier.size());
      ASSERT_TRUE(amplitudes.has_value());
      double error = 0.0, size = 0.0;
      for (std::size_t j = 0; j < length; ++j) {
        double rebuilt = 0.0;
        // A field is rebuilt as the sum over modes of its amplitude times the mode's entries; the
        // rebuild's relative error must stay below 1e-12.
        for (std::size_t k = 0; k < modes.count(); ++k) rebuilt += (*amplitudes)[k] * modes.mode(k)[j];
        error += (rebuilt - earlier[j]) * (rebuilt - earlier[j]);
        size += earlier[j] * earlier[j];
      }
      EXPECT_LT(std::sqrt(error / size), 1e-12) << "run " << run;
    }
    // A combination of the stored fields adds nothing.
    Field combination(length);
    // fields[0] minus half the newest field lies in the span of the stored modes, so it must be
    // refused.
    for (std::size_t j = 0; j < length; ++j) combination[j] = fields[0][j] - 0.5 * field[j];
    EXPECT_FALSE(stored.store(combination));
  }
}

TEST(PcaModeUpdate, AmplitudeOfTheFirstFieldIsItsLength) {
  const Field field = {1.5, -2.25, 3.125, 1e-3, 7.0};
  const std::string file = *updatedPcaModeFile(std::nullopt, field.data(), field.size());
  const auto amplitudes = modalAmplitudes(file, field.data(), field.size());
  ASSERT_TRUE(amplitudes.has_value());
  ASSERT_EQ(amplitudes->size(), 1u);
  double length = 0.0;
  for (double value : field) length += value * value;
  length = std::sqrt(length);
  // The sum of squares is 2.25 + 5.0625 + 9.765625 + 0.000001 + 49 = 66.078126, so the single
  // amplitude must equal its square root to 15 significant digits.
  EXPECT_EQ(printfField("%.15g", (*amplitudes)[0]), printfField("%.15g", length));
}

TEST(PcaModeUpdate, FieldsThatCannotJoinTheModesLeaveThemAlone) {
  const Field first = {3.0, 4.0};
  const std::string file = *updatedPcaModeFile(std::nullopt, first.data(), first.size());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* label;
    Field field;
  };
  // Fields whose length differs from the stored two, an empty field and a field holding NaN are
  // each refused.
  const Case cases[] = {
      {"shorter field", {1.0}},
      {"longer field", {4.0, -3.0, 1.0}},
      {"empty field", {}},
      {"error is not a number", {nan, 1.0}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(updatedPcaModeFile(file, c.field.data(), c.field.size()).has_value()) << c.label;
  }
  const Field shorter = {1.0};
  EXPECT_FALSE(modalAmplitudes(file, shorter.data(), shorter.size()).has_value());
  const Field longer = {1.0, 2.0, 3.0};
  EXPECT_FALSE(modalAmplitudes(file, longer.data(), longer.size()).has_value());
  // A null field with length 0 gets no amplitudes either.
  EXPECT_FALSE(modalAmplitudes(file, nullptr, 0).has_value());
}

TEST(PcaModeUpdate, UnreadableStoredFileIsStartedAfresh) {
  const Field field = {3.0, 4.0};
  const std::string fresh = firstPcaModeFile(field.data(), field.size());
  // Empty text, text without the expected layout, a mode line with one value where two are due,
  // and a non-numeric value are each read as no file. The update then returns what
  // firstPcaModeFile gives for the field alone.
  for (const char* stored : {"", "garbage", "1\n2 5 0.6\n", "1\n2 5 0.6 zero\n"}) {
    const auto next = updatedPcaModeFile(std::string_view(stored), field.data(), field.size());
    ASSERT_TRUE(next.has_value()) << stored;
    EXPECT_EQ(*next, fresh) << stored;
  }
  // Amplitudes do not fall back the way the update does: unreadable text gives none.
  EXPECT_FALSE(modalAmplitudes("garbage", field.data(), field.size()).has_value());
}

}  // namespace
}  // namespace VTX_120
