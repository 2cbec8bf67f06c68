// Sending the edit buffer's performance as the image holds it: one DT1 message per whole
// block, common before the parts in part order, and blocks not held whole left out.
#include <gtest/gtest.h>

#include "core/InitialRecords.h"
#include "core/SysexCodec.h"
#include "model/BufferMessages.h"

namespace patchora {
namespace {

ByteString Dt1(const Instrument& inst, const BlockRef& block) {
  return BuildDt1(inst.DeviceId, AddressOf(block), *BlockData(inst, block));
}

TEST(BufferMessages, WholeBlocksGoOutInOrderAndOthersAreLeftOut) {
  Instrument inst;
  inst.DeviceId = 0x11;
  EnsurePerformanceCommon(inst.Buffer);
  // Parts 2, 5 and 16 held whole, each different, so a swapped order shows.
  const int held[] = {1, 4, 15};
  for (int p : held) {
    EnsurePart(inst.Buffer, p);
    (*BlockData(inst, {BlockKind::Part, p}))[20] = static_cast<std::uint8_t>(p);
  }
  std::vector<ByteString> parts;
  for (int p : held) parts.push_back(Dt1(inst, {BlockKind::Part, p}));
  EXPECT_EQ(PartBufferMessages(inst), parts);

  std::vector<ByteString> performance{Dt1(inst, {BlockKind::PerformanceCommon})};
  performance.insert(performance.end(), parts.begin(), parts.end());
  EXPECT_EQ(PerformanceBufferMessages(inst), performance);

  // Without a common only the parts go.
  BlockData(inst, {BlockKind::PerformanceCommon})->clear();
  EXPECT_EQ(PerformanceBufferMessages(inst), parts);
  // An empty buffer sends nothing.
  EXPECT_TRUE(PartBufferMessages(Instrument{}).empty());
  EXPECT_TRUE(PerformanceBufferMessages(Instrument{}).empty());
}

}  // namespace
}  // namespace patchora
