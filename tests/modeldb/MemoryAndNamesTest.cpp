// The blocks handed to the host and the name lists it reads by index.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeldb/DownloadedNames.h"
#include "facade/src/HostBufferRegistry.h"

namespace {

// Blocks from newBytes and newDoubles read as zero at their last element. adoptBytes records a
// caller's new[] block and passes null back without recording it, so there are two byte blocks,
// not three.
TEST(HostBufferRegistry, ReleasesEachRecordedBlockExactlyOnce) {
  VTX_120::HostBufferRegistry registry;
  char* bytes = registry.newBytes(6);
  double* values = registry.newDoubles(3);
  char* adopted = registry.adoptBytes(new char[4]);
  EXPECT_EQ(registry.adoptBytes(nullptr), nullptr);
  EXPECT_EQ(bytes[5], '\0');
  EXPECT_EQ(values[2], 0.0);
  EXPECT_EQ(registry.byteBlockCount(), 2u);
  EXPECT_EQ(registry.doubleBlockCount(), 1u);

  // Blocks of either kind, in any order; a second release is refused.
  EXPECT_TRUE(registry.release(values));
  EXPECT_FALSE(registry.release(values));
  EXPECT_TRUE(registry.release(adopted));
  char unknown[4];
  EXPECT_FALSE(registry.release(unknown));
  // Only the exact start of a recorded block is accepted; an interior pointer, a stack array or
  // null returns false.
  EXPECT_FALSE(registry.release(bytes + 1));
  EXPECT_FALSE(registry.release(nullptr));
  EXPECT_EQ(registry.byteBlockCount(), 1u);
  EXPECT_TRUE(registry.release(bytes));
  EXPECT_EQ(registry.byteBlockCount(), 0u);
  EXPECT_EQ(registry.doubleBlockCount(), 0u);
}

// at returns the name for an index in [0, count) and null otherwise, including after replace with
// an empty list.
TEST(NameList, AnswersNullOutsideTheList) {
  VTX_120::NameList list;
  list.replace({"alpha", "beta"});
  ASSERT_EQ(list.count(), 2);
  EXPECT_STREQ(list.at(0), "alpha");
  EXPECT_STREQ(list.at(1), "beta");
  for (int outside : {-1, 2, 1 << 30}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(list.at(outside), nullptr);
  }
  list.replace({});
  EXPECT_EQ(list.at(0), nullptr);
}

}  // namespace
