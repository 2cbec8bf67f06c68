// Data sets: single parameters, two-byte values and whole blocks stored; a part's tone
// reference loading the tone it names.
#include <set>
#include <string>

#include "SimTestSupport.h"
#include "core/InitialRecords.h"
#include "core/Names.h"
#include "core/PartReference.h"
#include "files/PresetBankImages.h"
#include "files/RawBankImages.h"
#include "params/PartMap.h"
#include "params/MfxCatalogue.h"

namespace patchora::test {
namespace {

class SimDataSetTest : public SimFixture {};

TEST_F(SimDataSetTest, StoresOneByteTwoBytesAndWholeBlocks) {
  const BlockRef common{BlockKind::PerformanceCommon, 0, 0};
  const BlockRef part1{BlockKind::Part, 1, 0};
  const BlockRef userTone{BlockKind::UserTone, 5, 0};
  const BlockRef userKitKeys{BlockKind::UserDrumBlock, 1, 4};
  const ByteString part0Before = Stored({BlockKind::Part, 0, 0});
  ByteString expectedPart = Stored(part1);

  Send(BuildDt1(kDefaultDeviceId, {0x01, 0x00, 0x00, 0x0C}, {0x03}));        // chorus type
  Send(BuildDt1(kDefaultDeviceId, {0x01, 0x00, 0x11, 0x0B}, {0x00, 0x7F}));  // fine tune pair
  ByteString tone = PatternFor(userTone);
  SetName(tone, kToneNameOffset, "Glass Pad");
  Send(BuildDt1(kDefaultDeviceId, AddressOf(userTone), tone));
  Send(BuildDt1(kDefaultDeviceId, AddressOf(userKitKeys), PatternFor(userKitKeys)));

  ByteString expectedCommon = InitialPerformanceCommon();
  expectedCommon[12] = 0x03;
  EXPECT_EQ(Stored(common), expectedCommon);
  expectedPart[11] = 0x00;
  expectedPart[12] = 0x7F;
  EXPECT_EQ(Stored(part1), expectedPart);
  EXPECT_EQ(Stored({BlockKind::Part, 0, 0}), part0Before) << "neighbouring part untouched";
  EXPECT_EQ(Stored(userTone), tone);
  EXPECT_EQ(sim.Memory().ToneBanks[0][5].Name, "Glass Pad   ");
  EXPECT_EQ(Stored(userKitKeys), PatternFor(userKitKeys));
  EXPECT_EQ(sim.Counters().dataStored, 4u);
  EXPECT_TRUE(replies.empty()) << "data sets are not acknowledged";

  // What was stored is what a request gets back.
  Request(part1);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], BuildDt1(kDefaultDeviceId, AddressOf(part1), expectedPart));
}

TEST_F(SimDataSetTest, AnMfxTypeAloneStartsItsParametersFromTheTypesDefaults) {
  const struct {
    BlockRef block;
    std::size_t offset;
  } owners[] = {{{BlockKind::PerformanceCommon, 0, 0}, 28}, {{BlockKind::PartTone, 4, 0}, 16},
                {{BlockKind::TempDrumBlock, 1, 0}, 14}, {{BlockKind::UserTone, 9, 0}, 16}};
  for (const auto& o : owners) {
    SCOPED_TRACE(static_cast<int>(o.block.kind));
    Send(BuildDt1(kDefaultDeviceId, AddressOf(o.block, static_cast<std::uint8_t>(o.offset)), {24}));
    const ByteString stored = Stored(o.block);
    EXPECT_EQ(ByteString(stored.begin() + static_cast<long>(o.offset), stored.begin() + static_cast<long>(o.offset) + 21),
              InitialMfxBlock(24));
    // A parameter byte alone, or the type sent with its parameters, is stored as it is.
    Send(BuildDt1(kDefaultDeviceId, AddressOf(o.block, static_cast<std::uint8_t>(o.offset + 1)), {3}));
    EXPECT_EQ(Stored(o.block)[o.offset + 1], 3);
    Send(BuildDt1(kDefaultDeviceId, AddressOf(o.block, static_cast<std::uint8_t>(o.offset)), {2, 9}));
    EXPECT_EQ(Stored(o.block)[o.offset], 2);
    EXPECT_EQ(Stored(o.block)[o.offset + 1], 9);
    EXPECT_EQ(Stored(o.block)[o.offset + 2], InitialMfxBlock(24)[2]);
  }
}

TEST_F(SimDataSetTest, RefusesUnsoundOrForeignDataSets) {
  auto badChecksum = BuildDt1(kDefaultDeviceId, {0x01, 0x00, 0x00, 0x0C}, {0x05});
  badChecksum[11] ^= 0x01;
  const std::vector<std::pair<std::string, ByteString>> cases{
      {"bad checksum", badChecksum},
      {"other device", BuildDt1(0x11, {0x01, 0x00, 0x00, 0x0C}, {0x05})},
      {"broadcast device", BuildDt1(kBroadcastDeviceId, {0x01, 0x00, 0x00, 0x0C}, {0x05})},
      {"past the block end", BuildDt1(kDefaultDeviceId, {0x01, 0x00, 0x00, 0x4A}, {0x05, 0x05})},
      {"outside the map", BuildDt1(kDefaultDeviceId, {0x07, 0x00, 0x00, 0x00}, {0x05})},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    Send(message);
    EXPECT_EQ(Stored({BlockKind::PerformanceCommon, 0, 0}), InitialPerformanceCommon());
  }
  EXPECT_EQ(sim.Counters().dataStored, 0u);
  EXPECT_EQ(sim.Counters().refused, 1u);
  EXPECT_EQ(sim.Counters().ignored, cases.size() - 1);
}

TEST_F(SimDataSetTest, UserBankReferenceLoadsTheUserTone) {
  SeedPatterns();
  const BlockRef userTone7{BlockKind::UserTone, 7, 0};
  // As the program sends it: the group byte, then bank page and number as one two-byte value.
  ASSERT_EQ(sim.EditMemory().Buffer.Parts[2][32], PatternFor({BlockKind::Part, 2, 0})[32]);
  sim.EditMemory().Buffer.Parts[2][32] = 0;  // the part plays a tone
  Send(BuildDt1(kDefaultDeviceId, {0x01, 0x00, 0x12, 0x00}, {0x00}));
  Send(BuildDt1(kDefaultDeviceId, {0x01, 0x00, 0x12, 0x01}, {0x00, 0x07}));
  EXPECT_EQ(Stored({BlockKind::PartTone, 2, 0}), PatternFor(userTone7));
  EXPECT_EQ(sim.Memory().Buffer.PartToneNames[2], NameAt(PatternFor(userTone7), kToneNameOffset));
  EXPECT_EQ(Stored({BlockKind::PartTone, 3, 0}), PatternFor({BlockKind::PartTone, 3, 0}));

  // A request for the part's tone now answers the loaded tone.
  Request({BlockKind::PartTone, 2, 0});
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(ParseDt1(replies[0]).data, PatternFor(userTone7));
}

TEST(SimToneReference, PresetReferenceAsksTheProvider) {
  std::vector<PresetTonePlace> asked;
  SimOptions options;
  options.presetTones = [&asked](const PresetTonePlace& place) {
    asked.push_back(place);
    ByteString tone = InitialTone();
    tone[0] = 2;
    tone[1] = 1;
    tone[2] = static_cast<std::uint8_t>(place.number);
    SetName(tone, kToneNameOffset, "Preset " + std::to_string(place.bank));
    return tone;
  };
  SimulatedInstrument sim(options);
  // Bank 4 (group 2, page 1), tone 5, as one three-byte message to part 16.
  sim.Receive(BuildDt1(kDefaultDeviceId, {0x01, 0x00, 0x1F, 0x00}, {0x02, 0x01, 0x05}), Micros{0});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (PresetTonePlace{4, 5}));
  EXPECT_EQ(sim.Memory().Buffer.PartToneNames[15], "Preset 4    ");
  EXPECT_EQ(sim.Memory().Buffer.PartTones[15][2], 5);
  EXPECT_EQ(sim.Counters().toneLoads, 1u);

  // A provider that has no such tone leaves the part tone as it is.
  options.presetTones = [](const PresetTonePlace&) { return ByteString{}; };
  SimulatedInstrument empty(options);
  empty.Receive(BuildDt1(kDefaultDeviceId, {0x01, 0x00, 0x10, 0x00}, {0x01, 0x00, 0x09}), Micros{0});
  EXPECT_EQ(empty.Memory().Buffer.PartTones[0], InitialTone());
  EXPECT_EQ(empty.Counters().toneLoads, 0u);
}

// As the instrument's temporary area after it loaded its parts' tones: each part's reference
// (bytes 0-2) names the preset tone that its part tone is, bytes and name.
TEST_F(SimDataSetTest, EachTemporaryPartRefersToTheToneItHolds) {
  for (int p = 0; p < kPartCount; ++p) {
    SCOPED_TRACE("part " + std::to_string(p + 1));
    const ByteString& part = Stored({BlockKind::Part, p, 0});
    const ByteString& tone = Stored({BlockKind::PartTone, p, 0});
    ASSERT_EQ(part.size(), kPartSize);
    ASSERT_EQ(part[kPartTypeOffset], 0) << "a tone part";
    const auto bank = ToneBankOfReference(part[0], part[1]);
    ASSERT_TRUE(bank.has_value());
    ASSERT_GT(*bank, 0) << "a preset bank";
    ToneBank preset;
    ReadToneBankImage(PresetToneBankImage(*bank), preset);
    EXPECT_EQ(tone, preset[part[2]].Data);
    EXPECT_EQ(sim.Memory().Buffer.PartToneNames[static_cast<std::size_t>(p)], preset[part[2]].Name);
  }
}

TEST_F(SimDataSetTest, DefaultPresetToneIsTheInitialToneWithTheReference) {
  // A whole part block naming bank 2 (group 1, page 1), tone 100.
  ByteString part = InitialPart();
  part[0] = 0x01;
  part[1] = 0x01;
  part[2] = 0x64;
  Send(BuildDt1(kDefaultDeviceId, AddressOf({BlockKind::Part, 4, 0}), part));
  ByteString expected = InitialTone();
  expected[0] = 0x01;
  expected[1] = 0x01;
  expected[2] = 0x64;
  EXPECT_EQ(Stored({BlockKind::PartTone, 4, 0}), expected);
  EXPECT_EQ(sim.Memory().Buffer.PartToneNames[4], "RS Choir    ");
}

TEST_F(SimDataSetTest, ChangesThatNameNoToneLeaveThePartToneAlone) {
  SeedPatterns();
  auto& parts = sim.EditMemory().Buffer.Parts;
  parts[5][32] = 1;  // part 6 plays drum kit 1: its reference names a kit
  parts[6][32] = 0;
  const std::vector<std::pair<std::string, ByteString>> cases{
      {"drum part", BuildDt1(kDefaultDeviceId, {0x01, 0x00, 0x15, 0x00}, {0x00, 0x00, 0x03})},
      {"byte after the reference", BuildDt1(kDefaultDeviceId, {0x01, 0x00, 0x16, 0x03}, {0x64})},
      {"group 3", BuildDt1(kDefaultDeviceId, {0x01, 0x00, 0x16, 0x00}, {0x03, 0x00, 0x03})},
      {"user performance part", BuildDt1(kDefaultDeviceId, {0x04, 0x00, 0x16, 0x00}, {0x00, 0x00, 0x03})},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    Send(message);
  }
  EXPECT_EQ(sim.Counters().dataStored, cases.size());
  EXPECT_EQ(sim.Counters().toneLoads, 0u);
  EXPECT_EQ(Stored({BlockKind::PartTone, 5, 0}), PatternFor({BlockKind::PartTone, 5, 0}));
  EXPECT_EQ(Stored({BlockKind::PartTone, 6, 0}), PatternFor({BlockKind::PartTone, 6, 0}));
}

// A first receive from a fresh instrument shows distinct sounds, as from a real one: every
// user tone and performance is complete and has a name of its own.
TEST(SimMemory, UserBanksHoldDistinctCompleteSounds) {
  const Instrument memory = SimulatedInstrument().Memory();
  std::set<std::string> toneNames, toneData, performanceNames;
  for (const ToneRecord& tone : memory.ToneBanks[0]) {
    EXPECT_EQ(tone.Data.size(), kToneSize);
    toneNames.insert(tone.Name);
    toneData.insert(std::string(tone.Data.begin(), tone.Data.end()));
  }
  for (const PerformanceRecord& performance : memory.PerformanceBanks[0]) {
    EXPECT_EQ(performance.Common.size(), kPerformanceCommonSize);
    for (const ByteString& part : performance.Parts) EXPECT_EQ(part.size(), kPartSize);
    performanceNames.insert(performance.Name);
  }
  EXPECT_EQ(toneNames.size(), static_cast<std::size_t>(kBankSize));
  EXPECT_EQ(toneData.size(), static_cast<std::size_t>(kBankSize));
  EXPECT_EQ(performanceNames.size(), static_cast<std::size_t>(kBankSize));
}

}  // namespace
}  // namespace patchora::test
