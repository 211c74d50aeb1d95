// The sinks that downloads stream into: the announced size is only a hint,
// and a local file is replaced only once the whole content is there.
#include "repository/AttachmentSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LocalFiles.h"
#include "TempDir.h"

namespace {

using VTX_120::LocalFileSink;
using VTX_120::MemorySink;

TEST(MemorySink, HoldsWhatArrivedWhateverSizeWasAnnounced) {
  // Each case gives the size passed to begin and three pieces appended in order. Empty pieces
  // check that zero-length appends are accepted, and the last case announces the largest size_t
  // there is.
  const struct {
    const char* label;
    size_t announced;
    std::string pieces[3];
  } cases[] = {
      {"as announced", 6, {"ab", "cd", "ef"}},
      {"more than announced", 1, {"abc", "", "defgh"}},
      {"less than announced", 100, {"a", "", ""}},
      {"nothing", 0, {"", "", ""}},
      {"announced beyond the up-front limit", ~size_t(0), {"xy", "z", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MemorySink sink;
    ASSERT_TRUE(sink.begin(c.announced));
    std::string expected;
    for (const std::string& piece : c.pieces) {
      ASSERT_TRUE(sink.append(piece.data(), piece.size()));
      expected += piece;
    }
    long size = -1;
    // release hands over one block that the caller frees with delete[], and it reports the length
    // through size.
    std::unique_ptr<char[]> block(sink.release(size));
    ASSERT_EQ(size, static_cast<long>(expected.size()));
    EXPECT_EQ(std::string(block.get(), static_cast<size_t>(size)), expected);
    // The block carries a NUL one past the data, even when nothing arrived: with size 0 this reads
    // block[0].
    EXPECT_EQ(block[static_cast<size_t>(size)], '\0');
  }
}

TEST(LocalFileSink, ReplacesTheFileOnlyOnCommit) {
  vtxtest::TempDir dir;
  const std::string path = dir.file("f.dat");
  vtxtest::writeFile(path, "old");
  {
    // This sink is destroyed without commit, so the target file must still hold "old" afterwards.
    LocalFileSink abandoned(path);
    ASSERT_TRUE(abandoned.begin(3));
    ASSERT_TRUE(abandoned.append("new", 3));
  }
  EXPECT_EQ(vtxtest::fileContent(path), "old");

  LocalFileSink sink(path);
  ASSERT_TRUE(sink.begin(3));
  // The content has a NUL in the middle. Reading back all three bytes shows that the whole buffer
  // was written, not a C string.
  ASSERT_TRUE(sink.append(std::string("n\0w", 3).data(), 3));
  ASSERT_TRUE(sink.commit());
  EXPECT_EQ(vtxtest::fileContent(path), std::string("n\0w", 3));
}

TEST(LocalFileSink, FileThatCannotBeMadeFails) {
  vtxtest::TempDir dir;
  LocalFileSink sink(dir.file("missing/f.dat"));
  // Because the parent folder is missing, begin fails, and a commit after the failed begin also
  // reports failure.
  EXPECT_FALSE(sink.begin(1));
  EXPECT_FALSE(sink.commit());
}

}  // namespace
