// Properties of a RepositoryObject held in memory: verbatim writes, the two
// decoding rules of reads, replacement of existing entries, integer reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repository/RepositoryObject.h"

namespace {

using VTX_120::RepositoryObject;

// One stored text, together with what each of the two reading rules is expected to make of it.
struct DecodingCase {
  const char* label;
  const char* stored;
  const char* asValue;     // read with getStringProperty
  const char* asListItem;  // read as an item of getStringArrayProperty
};

// Stored texts and what each reading rule makes of them.
const DecodingCase kDecodingCases[] = {
    {"plain text", "hello world", "hello world", "hello world"},
    {"plus is a space", "a+b", "a b", "a b"},
    {"escaped percent", "50%25", "50%", "50"},
    {"code outside the decoded set", "x%41y", "xy", "x1y"},
    {"lower-case equals", "%3d", "=", "="},
    {"upper-case equals", "%3D", "=", "="},
    {"slash", "a%2Fb", "a/b", "a/b"},
    {"lower-case slash", "a%2fb", "a/b", "ab"},
    {"double quote", "%22q%22", "\"q\"", "\"q\""},
    {"hash", "%23x", "#x", "x"},
    {"digit codes are dropped", "1%302", "12", "12"},
    {"colon and question mark", "%3A%3f", ":?", ""},
    {"control characters", "a%09b%0Ac%0dd", "a\tb\nc\rd", "a9bAcdd"},
    {"space and comma", "a%20b%2Cc", "a b,c", "abc"},
    {"non-hex escape", "a%zzb", "ab", "azb"},
    {"kept character is not decoded again", "%4+x", "x", "+x"},
    {"percent with one follower ends the text", "ab%4", "ab", "ab"},
    {"percent at the end", "ab%", "ab", "ab"},
    {"empty", "", "", ""},
};

// Each stored text is written once as a single value and once as the first item of a two-item
// list. The "tail" item checks that the list keeps two entries and that its second item is
// unaffected.
TEST(RepositoryObjectDecoding, ValueAndListRules) {
  for (const DecodingCase& c : kDecodingCases) {
    SCOPED_TRACE(c.label);
    // Every write here is verbatim, and the decoding happens only when a value is read back.
    RepositoryObject object(nullptr);
    object.setStringProperty("m_szValue", c.stored);
    object.setStringArrayProperty("m_aszList", {c.stored, "tail"});
    EXPECT_EQ(object.getStringProperty("m_szValue"), c.asValue);
    const std::vector<std::string> list = object.getStringArrayProperty("m_aszList");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], c.asListItem);
    EXPECT_EQ(list[1], "tail");
  }
}

// A single value read as a list yields one item, decoded by the list rule's counterpart shown in
// this case: "a%2Fb+c" becomes "a/b c".
TEST(RepositoryObjectDecoding, SingleValueReadAsListGivesItsOneItem) {
  RepositoryObject object(nullptr);
  object.setStringProperty("m_szName", "a%2Fb+c");
  EXPECT_EQ(object.getStringArrayProperty("m_szName"), (std::vector<std::string>{"a/b c"}));
}

// A list read as a single value gives its first item decoded by the value rule, so "50%25" becomes
// "50%", while the list rule would give "50".
TEST(RepositoryObjectDecoding, ListReadAsValueGivesItsFirstItemByTheValueRule) {
  RepositoryObject object(nullptr);
  object.setStringArrayProperty("m_aszComponents", {"50%25", "b"});
  EXPECT_EQ(object.getStringProperty("m_aszComponents"), "50%");
}

struct IntCase {
  const char* label;
  const char* stored;  // nullptr: property absent
  long expected;
};

// Integers are read from the value text after decoding, in the manner of strtol. Leading blanks
// are skipped, parsing stops at the first non-digit, and no digits or an absent property give 0.
TEST(RepositoryObjectProperties, IntegersAreReadLikeStrtol) {
  const IntCase cases[] = {
      {"absent", nullptr, 0},         {"trailing letters", "12abc", 12},
      {"leading blank", " -3", -3},   {"no digits", "abc", 0},
      {"plus sign is a space", "+5", 5}, {"empty", "", 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.label);
    RepositoryObject object(nullptr);
    if (c.stored) object.setStringProperty("m_iValue", c.stored);
    EXPECT_EQ(object.getIntProperty("m_iValue"), c.expected);
  }
}

// Integers are stored as decimal text, which getStringProperty returns unchanged. 2147483647
// checks that the largest 32-bit value survives the round trip.
TEST(RepositoryObjectProperties, IntegersAreWrittenInDecimal) {
  RepositoryObject object(nullptr);
  object.setIntProperty("m_iNrPorts", -7);
  object.setIntProperty("m_iBig", 2147483647L);
  EXPECT_EQ(object.getStringProperty("m_iNrPorts"), "-7");
  EXPECT_EQ(object.getIntProperty("m_iNrPorts"), -7);
  EXPECT_EQ(object.getIntProperty("m_iBig"), 2147483647L);
}

// Writing a name again replaces its entry in place. The names keep the order of their first write,
// whatever the kind of the new value.
TEST(RepositoryObjectProperties, SettingAgainReplacesTheEntryInPlace) {
  RepositoryObject object(nullptr);
  object.setStringProperty("m_szA", "first");
  object.setIntProperty("m_iB", 1);
  object.setStringArrayProperty("m_aszC", {"x", "y"});
  object.setStringProperty("m_szA", "second");
  object.setIntProperty("m_iB", 2);
  object.setStringArrayProperty("m_aszC", {"z"});
  // m_szA, m_iB and m_aszC stay in their first-write order, with no duplicates after the second
  // round of writes.
  EXPECT_EQ(object.getPropertyNames(), (std::vector<std::string>{"m_szA", "m_iB", "m_aszC"}));
  EXPECT_EQ(object.getStringProperty("m_szA"), "second");
  EXPECT_EQ(object.getIntProperty("m_iB"), 2);
  EXPECT_EQ(object.getStringArrayProperty("m_aszC"), (std::vector<std::string>{"z"}));
}

// The kind of a value is whatever the last write made it: a single value written over a list reads
// as a one-item list.
TEST(RepositoryObjectProperties, KindOfValueFollowsTheLastWrite) {
  RepositoryObject object(nullptr);
  object.setStringArrayProperty("m_x", {"a", "b"});
  object.setStringProperty("m_x", "single");
  EXPECT_EQ(object.getStringArrayProperty("m_x"), (std::vector<std::string>{"single"}));
  // An empty list reads as no items and as the single value "".
  object.setStringArrayProperty("m_x", {});
  EXPECT_TRUE(object.getStringArrayProperty("m_x").empty());
  EXPECT_EQ(object.getStringProperty("m_x"), "");
}

TEST(RepositoryObjectProperties, AbsentPropertiesReadEmpty) {
  RepositoryObject object(nullptr);
  EXPECT_EQ(object.getStringProperty("m_szNone"), "");
  EXPECT_TRUE(object.getStringArrayProperty("m_aszNone").empty());
  EXPECT_TRUE(object.getPropertyNames().empty());
}

// declareUserProperty only records a declaration: it adds no property name and no value.
TEST(RepositoryObjectProperties, DeclarationsAreNotProperties) {
  RepositoryObject object(nullptr);
  object.declareUserProperty("m_szName");
  EXPECT_TRUE(object.getPropertyNames().empty());
  EXPECT_EQ(object.getStringProperty("m_szName"), "");
}

TEST(RepositoryObjectFields, NewObjectIsEmptyAndSettersRoundTrip) {
  RepositoryObject object(nullptr);
  EXPECT_EQ(object.getName(), "");
  EXPECT_EQ(object.getTypeName(), "");
  EXPECT_TRUE(object.getChildNames().empty());
  object.setName("n");
  object.setParent("/p");
  object.setPath("/p/n");
  object.setTypeName("Folder");
  // Child names are kept in the order given, not sorted, as c2 before c1 shows.
  object.setChildNames({"c2", "c1"});
  EXPECT_EQ(object.getName(), "n");
  EXPECT_EQ(object.getParent(), "/p");
  EXPECT_EQ(object.getPath(), "/p/n");
  EXPECT_EQ(object.getTypeName(), "Folder");
  EXPECT_EQ(object.getChildNames(), (std::vector<std::string>{"c2", "c1"}));
}

}  // namespace
