/*
 * Tests the preset drum kit table. It has 22 rows, each a common block of 37 bytes plus four key
 * blocks of 128 bytes. Rows 2 and 3 repeat rows 0 and 1 as the user kits' starting data.
 * EnsurePresetDrumKit builds a row into an instrument only when it is missing or incomplete, and
 * the EditModel form announces each built block of a user kit to observers.
 */
#include "files/PresetDrumKits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Names.h"

namespace patchora {
namespace {

// The model's output for loads that send nothing.
struct SilentOutput : MessageOutput {
  // Discards every message, so loads through the model need no port.
  void SendShortMessage(std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void SendSysexBytes(const ByteString&) override {}
};

// What one table row must hold: its group and number bytes, its name and its chorus send level.
struct RowCase {
  int row;
  int group;
  int number;
  const char* name;
  int chorusSend;
};

// Rows 0 to 3 are the pop kits, with 2 and 3 the same as 0 and 1. Rows 4 to 12 are in group 1 and
// rows 13 to 21 in group 2.
constexpr RowCase kRows[] = {
    {0, 1, 0, "RS Pop Kit 1", 40}, {1, 1, 1, "RS Pop Kit 2", 45}, {2, 1, 0, "RS Pop Kit 1", 40},
    {3, 1, 1, "RS Pop Kit 2", 45}, {4, 1, 2, "STANDARD 2", 40},  {5, 1, 3, "STANDARD 3", 40},
    {6, 1, 4, "R&B", 40},          {7, 1, 5, "DANCE", 40},       {8, 1, 6, "HOUSE", 40},
    {9, 1, 7, "HIP HOP", 40},      {10, 1, 8, "TECHNO", 40},     {11, 1, 9, "TR-909", 40},
    {12, 1, 10, "RHYTHM FX", 40},  {13, 2, 0, "STANDARD 1", 40}, {14, 2, 1, "ROOM", 40},
    {15, 2, 2, "POWER", 40},       {16, 2, 3, "ELECTRONIC", 40}, {17, 2, 4, "TR-808", 40},
    {18, 2, 5, "JAZZ", 40},        {19, 2, 6, "BRUSH", 40},      {20, 2, 7, "ORCHESTRA", 40},
    {21, 2, 8, "SFX", 40},
};

// Each row is checked, and -1 and 22 mark both ends as out of range.
TEST(PresetDrumKits, EveryRowHasItsCommonAndFourSoundKeyBlocks) {
  for (const RowCase& c : kRows) {
    SCOPED_TRACE(c.row);
    const auto kit = PresetDrumKitRow(c.row);
    ASSERT_TRUE(kit.has_value());
    const ByteString& common = kit->Blocks[0];
    // The common block must have 37 bytes before any offset is read.
    ASSERT_EQ(common.size(), 37u);
    EXPECT_EQ(common[0], c.group);
    EXPECT_EQ(common[1], c.number);
    // Name at offset 2. Bytes 14 to 34 must be zero after it.
    EXPECT_EQ(NameAt(common, 2), CleanName(c.name));
    EXPECT_TRUE(std::all_of(common.begin() + 14, common.begin() + 35, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(common[kDrumSendChorusOffset], c.chorusSend);
    EXPECT_EQ(common[kDrumSendReverbOffset], 0);
    // Blocks 1 to 4 are the per-key blocks, one byte per key.
    for (int b = 1; b <= 4; ++b) {
      const ByteString& keys = kit->Blocks[static_cast<std::size_t>(b)];
      ASSERT_EQ(keys.size(), 128u);
      EXPECT_TRUE(std::none_of(keys.begin(), keys.end(), [](std::uint8_t v) { return v > 0x7F; }));
    }
  }
  EXPECT_FALSE(PresetDrumKitRow(-1).has_value());
  EXPECT_FALSE(PresetDrumKitRow(22).has_value());
}

// Spot values of pop kit 1: pitch is 60 on every key except the ten listed, and the first 12 level
// bytes are fixed.
TEST(PresetDrumKits, PopKitOneKeyValues) {
  const DrumKitRecord kit = PresetDrumKitRow(0).value();
  ByteString pitch(128, 60);
  for (auto [key, value] : {std::pair{10, 62}, {15, 50}, {17, 53}, {18, 52}, {67, 63}, {68, 58}, {76, 68}, {77, 63},
                            {90, 61}, {118, 49}})
    pitch[static_cast<std::size_t>(key)] = static_cast<std::uint8_t>(value);
  EXPECT_EQ(kit.Blocks[1], pitch);
  const ByteString levelStart{117, 105, 117, 127, 90, 102, 118, 127, 93, 127, 87, 99};
  EXPECT_TRUE(std::equal(levelStart.begin(), levelStart.end(), kit.Blocks[2].begin()));

  // The user kits start as the same data as preset kits P01 and P02.
  EXPECT_EQ(kit.Blocks, PresetDrumKitRow(2)->Blocks);
  EXPECT_EQ(PresetDrumKitRow(1)->Blocks, PresetDrumKitRow(3)->Blocks);
  // Kits 1 and 2 differ in their level block, so the checks above do not pass just because every
  // row is the same.
  EXPECT_NE(PresetDrumKitRow(1)->Blocks[2], kit.Blocks[2]);
}

// Counts rows from 2 on whose first 19 pitch bytes, read as characters, match a fixed text. At
// least ten must match.
TEST(PresetDrumKits, OwnPresetKitsShareThePitchOpening) {
  const std::string opening = "<<<<<<<<<<><<<<2<54";
  int sharing = 0;
  for (int row = 2; row < kPresetDrumKitRows; ++row) {
    const ByteString pitch = PresetDrumKitRow(row)->Blocks[1];
    if (std::string(pitch.begin(), pitch.begin() + 19) == opening) ++sharing;
  }
  EXPECT_GE(sharing, 10);
}

// A built kit is not rebuilt, so edits stay. Emptying any of its blocks makes Ensure rebuild the
// whole row from the table, which overwrites the edited byte.
TEST(PresetDrumKits, RowsAreBuiltOnlyWhenNotBuiltYet) {
  Instrument inst;
  EXPECT_TRUE(EnsurePresetDrumKit(inst, 4));
  EXPECT_EQ(NameAt(inst.DrumKits[4].Blocks[0], 2), "STANDARD 2  ");
  inst.DrumKits[4].Blocks[2][36] = 1;  // an edit survives a second choice of the row
  EXPECT_FALSE(EnsurePresetDrumKit(inst, 4));
  EXPECT_EQ(inst.DrumKits[4].Blocks[2][36], 1);

  inst.DrumKits[4].Blocks[3].clear();
  EXPECT_TRUE(EnsurePresetDrumKit(inst, 4));
  EXPECT_EQ(inst.DrumKits[4].Blocks, PresetDrumKitRow(4)->Blocks);

  // Row 22 is past the end and -1 is before the start, so both calls fail.
  EXPECT_FALSE(BuildPresetDrumKit(inst, 22));
  EXPECT_FALSE(EnsurePresetDrumKit(inst, -1));
}

// With a model, building a user kit row sends one change per block, in block order.
TEST(PresetDrumKits, AUserKitBuiltForTheRunningProgramIsToldBlockByBlock) {
  Instrument inst;
  SilentOutput silent;
  EditModel model(inst, silent);
  std::vector<BlockRef> told;
  // The subscription has to stay alive while the calls below are made, or nothing is collected.
  const Subscription watch = model.Observe([&](const Change& change) { told.push_back(change.block); });
  EXPECT_TRUE(EnsurePresetDrumKit(model, 1, nullptr));
  EXPECT_EQ(inst.DrumKits[1].Blocks, PresetDrumKitRow(1)->Blocks);
  // One notice for each of the kDrumBlocksPerKit blocks, in order.
  ASSERT_EQ(told.size(), std::size_t{kDrumBlocksPerKit});
  for (int b = 0; b < kDrumBlocksPerKit; ++b) EXPECT_EQ(told[static_cast<std::size_t>(b)], (BlockRef{BlockKind::UserDrumBlock, 1, b}));
  // Built already: nothing told. A preset row has no address: built, nobody told.
  EXPECT_FALSE(EnsurePresetDrumKit(model, 1, nullptr));
  // Row 7 is still built, and `told` stays at its earlier size.
  EXPECT_TRUE(EnsurePresetDrumKit(model, 7, nullptr));
  EXPECT_EQ(told.size(), std::size_t{kDrumBlocksPerKit});
}

}  // namespace
}  // namespace patchora
