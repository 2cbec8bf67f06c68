// Data requests: every kind of block the program asks for, a whole drum kit, partial and
// refused requests.
#include <string>

#include "SimTestSupport.h"
#include "core/InitialRecords.h"

namespace patchora::test {
namespace {

// A labelled block, so SCOPED_TRACE can name the case that fails.
struct RequestCase {
  std::string name;
  BlockRef block;
};

class SimRequestTest : public SimFixture {};

TEST_F(SimRequestTest, AnswersEveryBlockKindWithItsOwnBytes) {
  // Seeding first gives each block its own pattern, so a reply drawn from the wrong block or
  // offset fails the comparison.
  SeedPatterns();
  // The cases sample the first and last index of each kind, such as parts 0 and 15 and user slots
  // 0 and 127, plus several drum-kit sub-blocks.
  const std::vector<RequestCase> cases{
      {"system", {BlockKind::System, 0, 0}},
      {"temporary common", {BlockKind::PerformanceCommon, 0, 0}},
      {"temporary part 0", {BlockKind::Part, 0, 0}},
      {"temporary part 15", {BlockKind::Part, 15, 0}},
      {"temporary tone 0", {BlockKind::PartTone, 0, 0}},
      {"temporary tone 15", {BlockKind::PartTone, 15, 0}},
      {"temporary kit 0 block 0", {BlockKind::TempDrumBlock, 0, 0}},
      {"temporary kit 1 block 0", {BlockKind::TempDrumBlock, 1, 0}},
      {"temporary kit 0 block 3", {BlockKind::TempDrumBlock, 0, 3}},
      {"temporary kit 1 block 4", {BlockKind::TempDrumBlock, 1, 4}},
      {"user performance 0 common", {BlockKind::UserPerformanceCommon, 0, 0}},
      {"user performance 127 common", {BlockKind::UserPerformanceCommon, 127, 0}},
      {"user performance 5 part 3", {BlockKind::UserPart, 5, 3}},
      {"user performance 127 part 15", {BlockKind::UserPart, 127, 15}},
      {"user tone 0", {BlockKind::UserTone, 0, 0}},
      {"user tone 127", {BlockKind::UserTone, 127, 0}},
      {"user kit 1 block 0", {BlockKind::UserDrumBlock, 1, 0}},
      {"user kit 0 block 2", {BlockKind::UserDrumBlock, 0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replies.clear();
    Request(c.block);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], BuildDt1(kDefaultDeviceId, AddressOf(c.block), PatternFor(c.block)));
    // Comparing with the stored bytes as well confirms that the seeding reached memory, not only
    // that the reply equals the pattern.
    EXPECT_EQ(replies[0], BuildDt1(kDefaultDeviceId, AddressOf(c.block), Stored(c.block)));
  }
  // Each case counts as exactly one answered request.
  EXPECT_EQ(sim.Counters().requestsAnswered, cases.size());
}

TEST_F(SimRequestTest, WholeKitAnswersItsFiveBlocksInOrder) {
  SeedPatterns();
  // User kit 1 as the program asks for it; temporary kit 0 has the same layout.
  for (const BlockRef kit : {BlockRef{BlockKind::UserDrumBlock, 1, 0}, BlockRef{BlockKind::TempDrumBlock, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(kit.kind));
    replies.clear();
    // A request of kWholeDrumKitRequestSize starting at block 0 is answered with five separate DT1
    // messages, one per block, in block order.
    Send(BuildRq1(kDefaultDeviceId, AddressOf(kit), kWholeDrumKitRequestSize));
    ASSERT_EQ(replies.size(), 5u);
    for (int b = 0; b < kDrumBlocksPerKit; ++b) {
      const BlockRef block{kit.kind, kit.index, b};
      EXPECT_EQ(replies[static_cast<std::size_t>(b)], BuildDt1(kDefaultDeviceId, AddressOf(block), PatternFor(block)))
          << "block " << b;
    }
    // The first reply's 49 bytes are 37 data bytes plus the 12 framing bytes; the last block's 140
    // bytes hold 128 data bytes.
    EXPECT_EQ(replies[0].size(), 49u);
    EXPECT_EQ(replies[4].size(), 140u);
  }
}

TEST_F(SimRequestTest, InitialMemoryIsAnsweredAsStarted) {
  // Without seeding: the user kits carry their names, the key blocks stay below 80h.
  Send(BuildRq1(kDefaultDeviceId, {0x06, 0x00, 0x00, 0x00}, kWholeDrumKitRequestSize));
  Send(BuildRq1(kDefaultDeviceId, {0x06, 0x01, 0x00, 0x00}, kWholeDrumKitRequestSize));
  ASSERT_EQ(replies.size(), 10u);
  for (const auto& reply : replies) EXPECT_TRUE(ParseDt1(reply).ok());
  EXPECT_EQ(ParseDt1(replies[0]).data.size(), kDrumBlock0Size);
  EXPECT_EQ(sim.Memory().DrumKits[0].Name(), "RS Pop Kit 1");
  EXPECT_EQ(sim.Memory().DrumKits[1].Name(), "RS Pop Kit 2");
  // Reply 5 is kit 1's first block. Data begins at byte 10, after the header and address, so bytes
  // 12 to 23 are the 12-character name at data offset 2.
  const ByteString kitName(replies[5].begin() + 12, replies[5].begin() + 24);
  EXPECT_EQ(std::string(kitName.begin(), kitName.end()), "RS Pop Kit 2");

  replies.clear();
  Request({BlockKind::System, 0, 0});
  Request({BlockKind::UserPerformanceCommon, 64, 0});
  Request({BlockKind::PartTone, 3, 0});
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(ParseDt1(replies[0]).data, InitialSystemBlock());
  EXPECT_EQ(ParseDt1(replies[1]).data, sim.Memory().PerformanceBanks[0][64].Common);
  // Initial user performance names are numbered from 1 and padded to 12 characters, so slot 64
  // reads "User 065".
  EXPECT_EQ(sim.Memory().PerformanceBanks[0][64].Name, "User 065    ");
  // A temporary part tone starts out as the initial tone.
  EXPECT_EQ(ParseDt1(replies[2]).data, InitialTone());
}

TEST_F(SimRequestTest, PartOfABlockIsAnsweredWithThoseBytes) {
  SeedPatterns();
  const BlockRef common{BlockKind::PerformanceCommon, 0, 0};
  // Offset 0Ch with size 2 asks for bytes 12 and 13 of the common block. The reply is addressed at
  // that offset, not at the start of the block.
  Send(BuildRq1(kDefaultDeviceId, {0x01, 0x00, 0x00, 0x0C}, {0x00, 0x00, 0x00, 0x02}));
  ASSERT_EQ(replies.size(), 1u);
  const ByteString expected{PatternFor(common)[12], PatternFor(common)[13]};
  EXPECT_EQ(replies[0], BuildDt1(kDefaultDeviceId, {0x01, 0x00, 0x00, 0x0C}, expected));
}

TEST_F(SimRequestTest, RequestsItCannotAnswerAreIgnored) {
  // The cases cover an unknown area, indexes one past the last part, tone and kit, a size running
  // past the block, a whole-kit size from a later block, a zero size, and messages for another
  // device, another model or with a broken checksum.
  const std::vector<std::pair<std::string, ByteString>> cases{
      {"area 07", BuildRq1(kDefaultDeviceId, {0x07, 0x00, 0x00, 0x00}, {0, 0, 0, 0x30})},
      {"part 16", BuildRq1(kDefaultDeviceId, {0x01, 0x00, 0x20, 0x00}, {0, 0, 0, 0x21})},
      {"temporary tone 16", BuildRq1(kDefaultDeviceId, {0x02, 0x10, 0x00, 0x00}, {0, 0, 0, 0x30})},
      {"user kit 2", BuildRq1(kDefaultDeviceId, {0x06, 0x02, 0x00, 0x00}, kWholeDrumKitRequestSize)},
      {"runs past the block", BuildRq1(kDefaultDeviceId, {0x01, 0x00, 0x00, 0x00}, {0, 0, 0x01, 0x00})},
      {"whole kit from block 1", BuildRq1(kDefaultDeviceId, {0x06, 0x00, 0x01, 0x00}, kWholeDrumKitRequestSize)},
      {"size zero", BuildRq1(kDefaultDeviceId, {0x00, 0x00, 0x00, 0x00}, {0, 0, 0, 0})},
      {"other device", BuildRq1(0x11, {0x00, 0x00, 0x00, 0x00}, {0, 0, 0, 0x1B})},
      {"other model", [] {
         auto m = BuildRq1(kDefaultDeviceId, {0x00, 0x00, 0x00, 0x00}, {0, 0, 0, 0x1B});
         // Byte 4 is the low model byte. The checksum covers only bytes 6 onward, so the request
         // stays well formed but belongs to a different model.
         m[4] = 0x3D;
         return m;
       }()},
      {"bad checksum", [] {
         auto m = BuildRq1(kDefaultDeviceId, {0x00, 0x00, 0x00, 0x00}, {0, 0, 0, 0x1B});
         // Flipping the low bit of byte 14, the checksum, leaves every other byte valid.
         m[14] ^= 0x01;
         return m;
       }()},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    Send(message);
    EXPECT_TRUE(replies.empty());
  }
  // Each refused message still counts as received, so the counters tell a refusal apart from a
  // loss.
  EXPECT_EQ(sim.Counters().messagesReceived, cases.size());
  EXPECT_EQ(sim.Counters().requestsAnswered, 0u);
}

}  // namespace
}  // namespace patchora::test
