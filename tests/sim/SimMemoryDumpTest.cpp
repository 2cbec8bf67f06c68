// The whole memory written out as DT1 messages: every block once, with its own bytes, read
// back through the program's parser.
#include <algorithm>

#include "SimTestSupport.h"
#include "sim/SimMemory.h"

namespace patchora::test {
namespace {

class SimMemoryDumpTest : public SimFixture {};

// Comparing each message's data with PatternFor of the block its own address names ties the bytes
// to that block.
TEST_F(SimMemoryDumpTest, CarriesEveryBlockOnceWithItsOwnBytes) {
  SeedPatterns();
  const auto messages = SplitSysex(BuildMemoryDump(sim.Memory(), 0x11));
  const auto blocks = EveryBlock();
  ASSERT_EQ(messages.size(), blocks.size());
  std::vector<BlockRef> seen;
  for (const ByteString& m : messages) {
    const Dt1Message dt1 = ParseDt1(m);
    ASSERT_TRUE(dt1.ok());
    EXPECT_EQ(dt1.deviceId, 0x11);
    // Each block is sent whole from its first byte.
    EXPECT_EQ(dt1.location.offset, 0u);
    EXPECT_EQ(dt1.data, PatternFor(dt1.location.block));
    seen.push_back(dt1.location.block);
  }
  // A count of one per block, together with equal totals, means no block is missing or repeated.
  for (const BlockRef& block : blocks)
    EXPECT_EQ(std::count(seen.begin(), seen.end(), block), 1) << static_cast<int>(block.kind) << " " << block.index << " " << block.sub;
}

TEST_F(SimMemoryDumpTest, LeavesOutABlockThatIsNotWhole) {
  SeedPatterns();
  const BlockRef emptied{BlockKind::UserTone, 7, 0};
  // Clearing a block's data leaves it not whole, so the dump omits it and carries one message
  // fewer.
  BlockData(sim.EditMemory(), emptied)->clear();
  const auto messages = SplitSysex(BuildMemoryDump(sim.Memory(), kDefaultDeviceId));
  EXPECT_EQ(messages.size(), EveryBlock().size() - 1);
  for (const ByteString& m : messages) EXPECT_FALSE(ParseDt1(m).location.block == emptied);
}

}  // namespace
}  // namespace patchora::test
