/*
 * Checks how comparison sides are taken from an instrument image, how two sides are compared, how
 * differing values become byte patches, how those patches are copied into the edit buffer, and how
 * a file is loaded for comparison. The fixture fills an image behind an EditModel whose output
 * only records what it sends, so a copy can be checked both as sysex messages and as undo steps.
 * PlainToneOffsets and Flip pick and change tone bytes that each stand alone as one parameter, so
 * a single change is expected to show as a single difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/Names.h"
#include "core/SysexCodec.h"
#include "files/DataFiles.h"
#include "files/FilesTestSupport.h"
#include "library/CompareSources.h"
#include "midi/MidiTestDoubles.h"
#include "params/MfxCatalogue.h"
#include "params/ParameterMap.h"
#include "params/PerformanceMap.h"
#include "params/ToneMap.h"

namespace patchora {
namespace {

// Shown one-byte tone parameters outside the multi-effect (no name, no tone reference), with room to change.
std::vector<std::size_t> PlainToneOffsets() {
  std::vector<std::size_t> found;
  const auto map = ParameterMapOf(MapKind::Tone);
  for (const ParameterSpec& s : map) {
    // A row counts as one byte when it is the map's last row or the next row is not led by it: a
    // two-byte parameter starting at offset 10 has row 11 with lead 10, so it is skipped. The code
    // indexes the map by offset, treating row i as byte i.
    const bool single = s.offset + 1u >= map.size() || map[s.offset + 1u].lead != s.offset;
    // A row is kept only when it starts its own parameter, can take more than one value and lies
    // outside the multi-effect stretch, so Flip always changes it and only a tone comparison, not
    // a multi-effect one, sees it.
    if (s.rule != TextRule::Hidden && s.rule != TextRule::Mfx && s.rule != TextRule::Name && s.lead == s.offset &&
        s.max > s.min && single && (s.offset < kToneMfxOffset || s.offset >= kToneMfxOffset + kMfxBlockSize))
      found.push_back(s.offset);
  }
  return found;
}

void Flip(ByteString& block, std::size_t offset) {
  const auto& row = ParameterMapOf(MapKind::Tone)[offset];
  // Moves the byte to the other end of its range, so it always changes when max is above min: with
  // a range of 0..127, 64 becomes 0 and 0 becomes 127.
  block[offset] = block[offset] == row.min ? row.max : row.min;
}

// An image whose edit buffer and user banks hold initial records, names set.
class CompareSourcesTest : public ::testing::Test {
 protected:
  // Fills each block the sides below read: system, performance common, every part and part tone,
  // and every user tone slot, named "Tone 1" onward. User performances are not filled.
  void SetUp() override {
    Instrument& inst = model.image();
    inst.SystemBlock = InitialBlock(MapKind::System);
    inst.Buffer.PerformanceCommon = InitialBlock(MapKind::PerformanceCommon);
    for (int p = 0; p < kPartCount; ++p) {
      inst.Buffer.Parts[static_cast<std::size_t>(p)] = InitialBlock(MapKind::Part);
      StoreBlock(inst, {BlockKind::PartTone, p}, InitialBlock(MapKind::Tone));
    }
    for (int n = 0; n < kBankSize; ++n) {
      ByteString tone = InitialBlock(MapKind::Tone);
      SetName(tone, kToneNameOffset, "Tone " + std::to_string(n + 1));
      StoreBlock(inst, {BlockKind::UserTone, n}, tone);
    }
  }
  test::RecordingOutput out;
  Instrument image;
  // Declared after out and image, so both are constructed before the model is built over them.
  EditModel model{image, out};
};

TEST_F(CompareSourcesTest, SidesNameTheirBlocksAndPlaces) {
  struct Case {
    CompareKind kind;
    ComparePlace place;
    int index;
    bool exists;
    std::size_t blocks;
    BlockRef first;
    std::string title;  // the title starts with it
  };
  // An index of kPartCount or kPresetToneCount is one past the last slot and gives no side, as do
  // a user drum kit at index 2 and a user system side. A performance spans its common block plus
  // one block per part.
  const Case cases[] = {
      {CompareKind::Tone, ComparePlace::EditBuffer, 2, true, 1, {BlockKind::PartTone, 2}, "Edit buffer tone of part 3"},
      {CompareKind::Tone, ComparePlace::User, 4, true, 1, {BlockKind::UserTone, 4}, "User tone 5 Tone 5"},
      {CompareKind::Tone, ComparePlace::EditBuffer, kPartCount, false, 0, {}, ""},
      {CompareKind::Performance, ComparePlace::EditBuffer, 0, true, 1 + kPartCount, {BlockKind::PerformanceCommon},
       "Edit buffer performance"},
      {CompareKind::Performance, ComparePlace::User, 9, true, 1 + kPartCount, {BlockKind::UserPerformanceCommon, 9},
       "User performance 10"},
      {CompareKind::DrumKit, ComparePlace::EditBuffer, 1, true, kDrumBlocksPerKit, {BlockKind::TempDrumBlock, 1, 0},
       "Edit buffer drum kit 2"},
      {CompareKind::DrumKit, ComparePlace::User, 2, false, 0, {}, ""},
      {CompareKind::PerformanceMfx, ComparePlace::EditBuffer, 0, true, 1, {BlockKind::PerformanceCommon},
       "MFX set of a performance: Edit buffer performance"},
      {CompareKind::Arpeggio, ComparePlace::User, 0, true, 1, {BlockKind::UserPerformanceCommon, 0}, "Arpeggio set: "},
      {CompareKind::System, ComparePlace::EditBuffer, 0, true, 1, {BlockKind::System}, "System settings"},
      {CompareKind::System, ComparePlace::User, 0, false, 0, {}, ""},
      {CompareKind::Tone, ComparePlace::Preset, kPresetToneCount, false, 0, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CompareKindName(c.kind) + " " + ComparePlaceName(c.place) + " " + std::to_string(c.index));
    const auto side = SideOf(model.instrument(), c.kind, c.place, c.index);
    ASSERT_EQ(side.has_value(), c.exists);
    if (!side) continue;
    EXPECT_EQ(side->blocks.size(), c.blocks);
    EXPECT_EQ(side->sound.blocks.size(), c.blocks);
    EXPECT_EQ(side->blocks.front(), c.first);
    // rfind from position 0 is a prefix test, so a title only has to start with the expected text.
    EXPECT_EQ(side->sound.title.rfind(c.title, 0), 0u) << side->sound.title;
    EXPECT_EQ(side->editBuffer, c.place == ComparePlace::EditBuffer);
  }
  // A held edit-buffer tone and a user tone never received.
  EXPECT_TRUE(SideOf(model.instrument(), CompareKind::Tone, ComparePlace::EditBuffer, 0)->Held());
  EXPECT_FALSE(SideOf(model.instrument(), CompareKind::Performance, ComparePlace::User, 0)->Held());
}

TEST_F(CompareSourcesTest, AStretchComparesOnlyItsOwnBytes) {
  const std::size_t plain = PlainToneOffsets().front();
  // A byte inside the tone's multi-effect stretch, past the type byte at kToneMfxOffset.
  const std::size_t mfxByte = kToneMfxOffset + 3;
  struct Case {
    const char* what;
    std::size_t changed;
    CompareKind kind;
    std::size_t differences;
  };
  const Case cases[] = {
      {"a tone parameter, seen by the tone", plain, CompareKind::Tone, 1},
      {"a tone parameter, not seen by its multi-effect", plain, CompareKind::ToneMfx, 0},
      {"a multi-effect byte, seen by the multi-effect", mfxByte, CompareKind::ToneMfx, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Instrument& inst = model.image();
    ByteString tone = InitialBlock(MapKind::Tone);
    // Multi-effect bytes are raised by one and masked to seven bits, so 127 wraps to 0 and the
    // byte always differs.
    if (c.changed == plain) Flip(tone, plain);
    else tone[c.changed] = static_cast<std::uint8_t>((tone[c.changed] + 1) & 0x7F);
    inst.Buffer.PartTones[0] = tone;
    // The user slot is reset to an unnamed initial tone, dropping the name SetUp gave it, so only
    // the changed byte can differ from the edit buffer.
    inst.ToneBanks[0][0].Data = InitialBlock(MapKind::Tone);
    const auto a = SideOf(inst, c.kind, ComparePlace::EditBuffer, 0);
    const auto b = SideOf(inst, c.kind, ComparePlace::User, 0);
    const auto result = CompareSides(*a, *b);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Differences(), c.differences);
    if (c.kind == CompareKind::ToneMfx) {
      // Every row of a multi-effect comparison must lie in its stretch; the upper bound here is
      // inclusive.
      for (const CompareRow& row : result->blocks[0].rows)
        EXPECT_TRUE(row.offset >= kToneMfxOffset && row.offset <= kToneMfxOffset + kMfxBlockSize) << row.label;
    }
  }
  // A tone's multi-effect and a performance's multi-effect do not compare: CompareSides gives no
  // result and writes its reason into why.
  std::string why;
  EXPECT_FALSE(CompareSides(*SideOf(model.instrument(), CompareKind::ToneMfx, ComparePlace::User, 0),
                            *SideOf(model.instrument(), CompareKind::PerformanceMfx, ComparePlace::EditBuffer, 0), &why));
  EXPECT_NE(why.find("do not compare"), std::string::npos) << why;
}

TEST(CompareCopy, PatchesCoverWholeParametersNamesAndTheMultiEffectWithItsType) {
  const ByteString target = InitialBlock(MapKind::Tone);
  ByteString source = target;
  const std::size_t plain = PlainToneOffsets().front();
  Flip(source, plain);
  // Both the type byte and a later multi-effect byte differ, so the request below shows the two
  // merging into one patch.
  source[kToneMfxOffset] = static_cast<std::uint8_t>(source[kToneMfxOffset] + 1);
  source[kToneMfxOffset + 5] = static_cast<std::uint8_t>(source[kToneMfxOffset + 5] + 1);
  const SoundBlock from{"tone", MapKind::Tone, source};

  const auto one = CopyPatches(from, target, {plain});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].offset, plain);
  EXPECT_EQ(one[0].bytes, ByteString{source[plain]});
  // The type brings the whole multi-effect, so its parameters do not fall back to the type's start values.
  const auto type = CopyPatches(from, target, {kToneMfxOffset, kToneMfxOffset + 5});
  ASSERT_EQ(type.size(), 1u);
  EXPECT_EQ(type[0].offset, kToneMfxOffset);
  EXPECT_EQ(type[0].bytes.size(), kMfxBlockSize);
  // A name goes whole, its twelve characters in one patch.
  ByteString renamed = target;
  SetName(renamed, kToneNameOffset, "Other Name");
  const auto name = CopyPatches({"tone", MapKind::Tone, renamed}, target, {kToneNameOffset});
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(name[0].offset, kToneNameOffset);
  EXPECT_EQ(name[0].bytes.size(), kNameLength);
  // Equal parameters give nothing; a block not held gives nothing.
  EXPECT_TRUE(CopyPatches(from, source, {plain, kToneMfxOffset}).empty());
  EXPECT_TRUE(CopyPatches(from, ByteString{}, {plain}).empty());
}

TEST_F(CompareSourcesTest, CopyIntoTheEditBufferIsSentAndOneUndoStep) {
  const auto offsets = PlainToneOffsets();
  ASSERT_GE(offsets.size(), 2u);
  ByteString user = InitialBlock(MapKind::Tone);
  Flip(user, offsets[0]);
  Flip(user, offsets[1]);
  // User slot 6 differs from the initial tone of part 3 at two offsets, so one value can be copied
  // first and the other later.
  model.image().ToneBanks[0][6].Data = user;
  const ByteString before = model.image().Buffer.PartTones[3];
  // Both sides are taken before any copy; this edit-buffer side stays the target for each copy
  // below.
  const auto buffer = *SideOf(model.instrument(), CompareKind::Tone, ComparePlace::EditBuffer, 3);
  const auto stored = *SideOf(model.instrument(), CompareKind::Tone, ComparePlace::User, 6);

  // One value: one message at the part tone's address.
  ASSERT_EQ(CopyAcross(model, stored, buffer, {{0, offsets[0]}}, nullptr, "Copy value"), 1u);
  ASSERT_EQ(out.sysex.size(), 1u);
  EXPECT_EQ(out.sysex[0], BuildDt1(kDefaultDeviceId, AddressOf({BlockKind::PartTone, 3}, static_cast<std::uint8_t>(offsets[0])),
                                   ByteString{user[offsets[0]]}));
  EXPECT_EQ(model.instrument().Buffer.PartTones[3][offsets[0]], user[offsets[0]]);
  EXPECT_EQ(model.instrument().Buffer.PartTones[3][offsets[1]], before[offsets[1]]);

  // All the rest as one step; an undo puts both back.
  const auto comparison = CompareSides(stored, *SideOf(model.instrument(), CompareKind::Tone, ComparePlace::EditBuffer, 3));
  ASSERT_EQ(comparison->Differences(), 1u);
  const std::size_t steps = model.UndoCount();
  EXPECT_EQ(CopyAcross(model, stored, buffer, DifferingRows(*comparison), nullptr, "Copy all"), 1u);
  EXPECT_EQ(model.instrument().Buffer.PartTones[3], user);
  EXPECT_EQ(model.UndoCount(), steps + 1);
  // Two undos are needed: one for the Copy all step and one for the single-value copy before it,
  // which together return part 3 to its earlier bytes.
  model.Undo();
  model.Undo();
  EXPECT_EQ(model.instrument().Buffer.PartTones[3], before);

  // Never into a side that is not the edit buffer.
  out.sysex.clear();
  EXPECT_EQ(CopyAcross(model, buffer, stored, {{0, offsets[0]}}, nullptr, "Copy value"), 0u);
  EXPECT_TRUE(out.sysex.empty());
  EXPECT_EQ(model.instrument().ToneBanks[0][6].Data, user);
}

TEST(CompareFiles, ASysexBackupAndADataFileLoadAGarbageFileDoesNot) {
  // The process id keeps concurrent runs from sharing one folder.
  const auto dir = std::filesystem::temp_directory_path() / ("compare-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ByteString tone = InitialBlock(MapKind::Tone);
  SetName(tone, kToneNameOffset, "Backed Up");
  // The backup holds two DT1 messages back to back, user tone 2 and then the system block, so one
  // file fills more than one kind of block.
  ByteString syx = BuildDt1(kDefaultDeviceId, AddressOf({BlockKind::UserTone, 2}), tone);
  const ByteString system = BuildDt1(kDefaultDeviceId, AddressOf({BlockKind::System}), InitialBlock(MapKind::System));
  syx.insert(syx.end(), system.begin(), system.end());
  testing::WriteBytes(dir / "backup.syx", syx);
  Instrument filled;
  testing::FillInstrument(filled, 3);
  filled.ToneBanks[0][2].Data = tone;
  // A bank file built from a filled image whose user tone 2 is the named tone.
  testing::WriteBytes(dir / "bank.rtb", BuildFileImage(filled, "rtb"));
  // Bytes with no sysex message in them.
  testing::WriteBytes(dir / "noise.syx", ByteString(100, 0x41));

  Instrument fromSyx;
  // No reason returned means the file loaded.
  EXPECT_EQ(LoadCompareFile(dir / "backup.syx", fromSyx), std::nullopt);
  EXPECT_EQ(fromSyx.ToneBanks[0][2].Data, tone);
  EXPECT_EQ(fromSyx.SystemBlock, InitialBlock(MapKind::System));
  Instrument fromBank;
  EXPECT_EQ(LoadCompareFile(dir / "bank.rtb", fromBank), std::nullopt);
  // Names come back padded with spaces to twelve characters.
  EXPECT_EQ(fromBank.ToneBanks[0][2].Name, "Backed Up   ");
  Instrument none;
  const auto why = LoadCompareFile(dir / "noise.syx", none);
  ASSERT_TRUE(why.has_value());
  EXPECT_NE(why->find("no sound data"), std::string::npos) << *why;
  // A file that does not exist also gives a reason rather than loading.
  EXPECT_TRUE(LoadCompareFile(dir / "missing.syx", none).has_value());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace patchora
