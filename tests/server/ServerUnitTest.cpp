// The server's pure parts: paths, the query wildcard, the session table and
// the command line.
#include <gtest/gtest.h>

#include "ObjectQuery.h"
#include "RepositoryPath.h"
#include "ServerOptions.h"
#include "SessionTable.h"

namespace vtxserver {
namespace {

// Each case gives a path, whether splitPath accepts it, and how many names it yields when
// accepted. "/" is valid with zero names. Empty, relative, trailing-slash, doubled-slash, ".",
// ".." and tab-bearing paths are all refused.
TEST(RepositoryPathTest, SplitsValidPathsOnly) {
  const struct {
    std::string path;
    bool valid;
    std::size_t names;
  } cases[] = {
      {"/", true, 0},         {"/Repository", true, 1}, {"/a/b c/d", true, 3},
      {"", false, 0},         {"a/b", false, 0},        {"/a/", false, 0},
      {"//a", false, 0},      {"/a/./b", false, 0},     {"/a/../b", false, 0},
      {"/a\tb", false, 0},    {"/..", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto names = splitPath(c.path);
    EXPECT_EQ(c.valid, names.has_value());
    if (names) {
      EXPECT_EQ(c.names, names->size());
    }
  }
  // Builds kMaxPathDepth + 1 components of "/x", one more than the limit. With a limit of 3, for
  // example, this gives "/x/x/x/x", which must be refused.
  std::string deep;
  for (std::size_t i = 0; i <= kMaxPathDepth; ++i) deep += "/x";
  EXPECT_FALSE(splitPath(deep).has_value());
}

// The star matches any run, the empty run included ("a*c" against "ac"). "a*b*c" fails against
// "axxbyy" because no final c is ever found after the b.
TEST(ObjectQueryTest, WildcardStandsForAnyRunOfCharacters) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*", "", true},          {"*", "anything", true}, {"a*", "abc", true},
      {"a*", "bac", false},     {"*c", "abc", true},     {"a*c", "ac", true},
      {"a*b*c", "axxbyyc", true}, {"a*b*c", "axxbyy", false}, {"abc", "abc", true},
      {"abc", "abcd", false},   {"**", "x", true},       {"a*a", "aaa", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " vs " + c.name);
    EXPECT_EQ(c.matches, wildcardMatch(c.pattern, c.name));
  }
}

class SessionTableTest : public ::testing::Test {
 protected:
  // The table reads time through the lambda below, so a test moves the clock by adding to this
  // field; nothing else advances it.
  std::chrono::steady_clock::time_point now{};
  SessionTable table{std::chrono::seconds(10), [this] { return now; }};
};

// The fourth argument of open is what endAllOf matches. Ending all of 2 removes only "second" (a
// count of 1), so "A" falls back to its older live session. "B" and its user are untouched, and
// the workspace must match for isLoggedIn.
TEST_F(SessionTableTest, MostRecentLiveSessionOfAnAddressIsCurrent) {
  Session first = table.open("A", "pool1", 1, false, "Default");
  Session second = table.open("A", "admin", 2, false, "Default");
  table.open("B", "pool2", 3, false, "Default");
  EXPECT_EQ(second.id, table.current("A")->id);
  EXPECT_NE(first.id, second.id);

  EXPECT_EQ(1u, table.endAllOf(2));
  EXPECT_EQ(first.id, table.current("A")->id);
  EXPECT_TRUE(table.isLoggedIn("pool2", "Default"));
  EXPECT_FALSE(table.isLoggedIn("pool2", "Other"));
  EXPECT_FALSE(table.current("C").has_value());
}

// The clock starts at 0 and the idle limit is 10 s. current() at 8 s counts as use. At 16 s the
// session has been idle 8 s, so it is alive. At 19 s it has been idle 11 s, so it has ended. That
// last result also means isLoggedIn at 16 s did not count as use, since otherwise the idle time
// would be only 3 s.
TEST_F(SessionTableTest, IdleSessionsEndAndUseKeepsThemAlive) {
  table.open("A", "u", 1, false, "W");
  now += std::chrono::seconds(8);
  ASSERT_TRUE(table.current("A").has_value());  // marks it used
  now += std::chrono::seconds(8);
  EXPECT_TRUE(table.isLoggedIn("u", "W"));
  now += std::chrono::seconds(3);
  EXPECT_FALSE(table.isLoggedIn("u", "W"));
  EXPECT_FALSE(table.current("A").has_value());
}

// Opens kMaxPerAddress + 1 sessions on "A". The oldest is pushed out, and endAllOf(2) still finds
// every one of the later kMaxPerAddress sessions.
TEST_F(SessionTableTest, AnAddressKeepsABoundedNumberOfSessions) {
  Session oldest = table.open("A", "first", 1, false, "W");
  for (std::size_t i = 0; i < SessionTable::kMaxPerAddress; ++i) table.open("A", "u", 2, false, "W");
  EXPECT_FALSE(table.isLoggedIn("first", "W"));
  EXPECT_EQ(SessionTable::kMaxPerAddress, table.endAllOf(2));
}

TEST(ServerOptionsTest, ParsesFlagsAndRefusesBadOnes) {
  ParsedOptions ok = parseServerOptions({"--data", "/d", "--port", "0", "--max-body-bytes", "4096",
                                         "--session-idle", "60", "--admin-user", "boss"});
  ASSERT_EQ(ParsedOptions::Outcome::Run, ok.outcome) << ok.message;
  EXPECT_EQ(0, ok.options.port);
  EXPECT_EQ(4096u, ok.options.maxBodyBytes);
  EXPECT_EQ(60, ok.options.sessionIdleSeconds);
  EXPECT_EQ("boss", ok.options.adminUser);
  // Without --max-body-bytes the limit defaults to 2^30 bytes.
  EXPECT_EQ(std::uint64_t(1) << 30, parseServerOptions({"--data", "/d"}).options.maxBodyBytes);

  // Refused sets in order: no flags, a flag without its value, a port above 65535, a negative
  // port, a port with trailing letters, a zero I/O timeout, a too-small memory value, and an
  // unknown flag.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--data"},
      {"--data", "/d", "--port", "65536"},
      {"--data", "/d", "--port", "-1"},
      {"--data", "/d", "--port", "12x"},
      {"--data", "/d", "--io-timeout", "0"},
      {"--data", "/d", "--password-mem-kib", "4"},
      {"--data", "/d", "--whatever", "1"},
  };
  for (const auto& args : bad) {
    std::string label;
    // Joins the flags with spaces so a failing trace names the whole command line.
    for (const auto& a : args) label += a + " ";
    SCOPED_TRACE(label);
    EXPECT_EQ(ParsedOptions::Outcome::Error, parseServerOptions(args).outcome);
  }
}

}  // namespace
}  // namespace vtxserver
