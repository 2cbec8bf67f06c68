/*
 * Checks the note-name table DrumNoteName(note, kit) for the preset drum kits. It covers the kick
 * and snare entries the kits share, the given names of particular kits, and the two effect kits
 * whose ranges are partly empty or filled with "***". Any note or kit out of range must give an
 * empty string. Kits are indexed from 0, and the constants name the four kits the tests single
 * out.
 */
#include "export/DrumNoteNames.h"

#include <gtest/gtest.h>

namespace patchora {
namespace {

constexpr int kRhythmFx = 10;
constexpr int kStandart1 = 11;
constexpr int kJazz = 16;
constexpr int kSfx = 19;

TEST(DrumNoteNames, KickAndSnareCollectionsOnEveryKitButRhythmFx) {
  for (int kit = 0; kit < kPresetDrumKits; ++kit) {
    if (kit == kRhythmFx) continue;
    SCOPED_TRACE(kit);
    // kSfx has its own low notes ("***" up to 28), so only the top two notes are checked for it.
    if (kit != kSfx) {
      EXPECT_EQ(DrumNoteName(0, kit), "Mix Kick");
      EXPECT_EQ(DrumNoteName(24, kit), "Pop Kick 4");
      EXPECT_EQ(DrumNoteName(89, kit), "Std.1 Snare");
    }
    EXPECT_EQ(DrumNoteName(126, kit), "Cross Stick");
    EXPECT_EQ(DrumNoteName(127, kit), "Ghost Note");
  }
}

TEST(DrumNoteNames, GivenNamesOfStandardAndJazzKits) {
  struct Case {
    int note;
    int kit;
    const char* name;
  };
  // Names are checked as the table holds them, brackets and all, including kit 5, where notes 118
  // and 119 share one name.
  const Case cases[] = {
      {25, kStandart1, "Snare Roll"},   {29, kStandart1, "ScratchPush [EXC7]"},
      {35, kStandart1, "Mix Kick"},     {42, kStandart1, "Close HiHat2 [EXC1]"},
      {44, kStandart1, "Peda; HiHat2 [EXC1]"}, {72, kStandart1, "Long Whistle [EXC2"},
      {88, kStandart1, "Applause 2"},   {26, kJazz, "Finger Snap"},
      {27, kJazz, "High-Q"},            {44, kJazz, "Pedal HiHat [EXC1]"},
      {59, kJazz, "RideCym Edge"},      {60, kJazz, "High Bongo"},
      {88, kJazz, "Applause"},          {118, 5, "House SD"},
      {119, 5, "House SD"}, {113, 5, "CR78 SD 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(DrumNoteName(c.note, c.kit), c.name) << c.note << "/" << c.kit;
}

TEST(DrumNoteNames, EffectKitsSoundOnlyWhereTheyHaveSounds) {
  EXPECT_EQ(DrumNoteName(20, kRhythmFx), "");
  EXPECT_EQ(DrumNoteName(21, kRhythmFx), "RevBsAtkNoiz");
  EXPECT_EQ(DrumNoteName(100, kRhythmFx), "Hoo");
  EXPECT_EQ(DrumNoteName(101, kRhythmFx), "");
  EXPECT_EQ(DrumNoteName(0, kSfx), "***");
  EXPECT_EQ(DrumNoteName(28, kSfx), "***");
  EXPECT_EQ(DrumNoteName(29, kSfx), "MG Blip");
  EXPECT_EQ(DrumNoteName(102, kSfx), "Angklung");
  // kRhythmFx names every note from 21 to 100 and none outside that range.
  for (int note = 21; note <= 100; ++note) EXPECT_FALSE(DrumNoteName(note, kRhythmFx).empty()) << note;
}

TEST(DrumNoteNames, EveryOtherKitNamesEveryNote) {
  for (int kit = 0; kit < kPresetDrumKits; ++kit) {
    if (kit == kRhythmFx) continue;
    for (int note = 0; note < kDrumNoteCount; ++note)
      EXPECT_FALSE(DrumNoteName(note, kit).empty()) << note << "/" << kit;
  }
}

TEST(DrumNoteNames, OutOfRangeIsEmpty) {
  EXPECT_EQ(DrumNoteName(-1, 0), "");
  EXPECT_EQ(DrumNoteName(128, 0), "");
  // Kit 20 is past the last preset kit, so even a note every kit names gives an empty string.
  EXPECT_EQ(DrumNoteName(36, 20), "");
  EXPECT_EQ(DrumNoteName(36, -1), "");
}

}  // namespace
}  // namespace patchora
