// Reading numbers from instance folder names, choosing the free number and
// naming a new folder beside the existing ones.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeldb/InstanceNames.h"

namespace {

using Names = std::vector<std::string>;

// The cases show how instanceNumberOf reads a name: at most the first nine characters are parsed
// as a signed decimal, leading blanks and a sign are accepted, reading stops at the first
// non-digit, and a name with no leading digits ("Reports", "", "-") gives 0.
TEST(InstanceNames, NumberIsReadFromTheFirstNineCharacters) {
  struct Case {
    const char* name;
    int number;
  };
  const std::vector<Case> cases = {
      {"000000007-1700000000", 7},
      {"123456789-5", 123456789},
      // The tenth digit is past the number.
      {"1234567890-5", 123456789},
      {"  12-x", 12},
      {"+00000003-1", 3},
      {"-00000003-1", -3},
      {"Reports", 0},
      {"", 0},
      {"-", 0},
      {"00000001x", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VTX_120::instanceNumberOf(c.name), c.number);
  }
}

// Each case traces freeInstanceNumber: it starts from the smallest number among the children and
// returns the first number above it that no child has. For {4, 2, 2, 3} the smallest is 2, and 3
// and 4 are taken, so 5. "notes" reads as 0, so {notes, 1} gives 2, and an empty list gives 1.
TEST(InstanceNames, FreeNumberIsTheFirstGapAboveTheSmallest) {
  struct Case {
    const char* label;
    Names children;
    int number;
  };
  const std::vector<Case> cases = {
      {"empty folder", {}, 1},
      {"gap", {"000000001-1", "000000002-1", "000000004-1"}, 3},
      {"no gap from the smallest up", {"000000003-1", "000000004-1"}, 5},
      {"unordered with repeats", {"000000004-1", "000000002-1", "000000002-9", "000000003-1"}, 5},
      {"a foreign name counts as 0", {"notes", "000000001-1"}, 2},
      {"only a foreign name", {"notes"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(VTX_120::freeInstanceNumber(c.children), c.number);
  }
}

// Of the two folders of number 2, the one listed later with the higher suffix wins. "notes" is
// found under number 0, and a number without any folder gives an empty optional.
TEST(InstanceNames, LastFolderOfANumberWins) {
  const Names children = {"000000002-10", "000000001-10", "000000002-11", "notes"};
  EXPECT_EQ(VTX_120::lastFolderOf(children, 2), "000000002-11");
  EXPECT_EQ(VTX_120::lastFolderOf(children, 1), "000000001-10");
  EXPECT_EQ(VTX_120::lastFolderOf(children, 0), "notes");
  EXPECT_FALSE(VTX_120::lastFolderOf(children, 3).has_value());
}

// The name is the number text, a dash and the time value, so a negative time produces the double
// dash in "1234567890--5".
TEST(InstanceNames, NewFolderNameNeverRepeatsAChild) {
  EXPECT_EQ(VTX_120::newInstanceFolderName({}, 7, 1700000000), "000000007-1700000000");
  EXPECT_EQ(VTX_120::newInstanceFolderName({}, 1234567890, -5), "1234567890--5");
  // A re-upload within the second of the previous one, twice.
  EXPECT_EQ(VTX_120::newInstanceFolderName({"000000007-100"}, 7, 100), "000000007-101");
  // Number 7 already has 100 and 101, so the suffix is raised twice to 102. "000000008-102" does
  // not count, because only names of the same number clash.
  EXPECT_EQ(VTX_120::newInstanceFolderName({"000000007-100", "000000007-101", "000000008-102"}, 7, 100),
            "000000007-102");
  // Another number's folder of the same second is no clash.
  EXPECT_EQ(VTX_120::newInstanceFolderName({"000000008-100"}, 7, 100), "000000007-100");
}

// Numbers are zero-padded to nine characters, with a minus sign taking one of them; wider numbers
// are written in full.
TEST(InstanceNames, NumberTextIsNineDigitsOrMore) {
  EXPECT_EQ(VTX_120::instanceNumberText(7), "000000007");
  EXPECT_EQ(VTX_120::instanceNumberText(1234567890), "1234567890");
  EXPECT_EQ(VTX_120::instanceNumberText(-7), "-00000007");
}

}  // namespace
