/*
 * Checks SoundDistance, which scores how far apart two sounds of one kind are, from 0 to 1. Each
 * test builds a base sound and variants ordered nearest first. It then walks them, requiring
 * distances that rise strictly, none above 1, the same value with the arguments swapped, and 0 for
 * sounds that differ only in name. Multi-effect and arpeggio sets are built from raw blocks, tones
 * from testing::ToneShape, and performances and kits from a filled Instrument.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/CatalogueTestSupport.h"
#include "catalogue/SoundDistance.h"
#include "files/RawBankImages.h"
#include "library/MfxSets.h"
#include "params/Arpeggio.h"

namespace patchora {
namespace {

using testing::MakeTone;
using testing::ToneShape;

// Named multi-effects: the same settings under another name, a small and a large change of a
// parameter, another type altogether.
TEST(SoundDistance, MfxSetsAndArpeggioSetsComeInTheirOrder) {
  // Builds an .mfx record whose block is all zero except the type byte and the first parameter, so
  // two records differ only where a case means them to.
  const auto mfx = [](int type, int value) {
    MfxBlock block(kMfxBlockSize, 0);
    block[kMfxTypeOffset] = static_cast<std::uint8_t>(type);
    block[kMfxFirstParameterOffset] = static_cast<std::uint8_t>(value);
    return MfxSetEntry::Make("Fx", block).Bytes();
  };
  // Builds an arpeggio record with the tempo split over two 7-bit bytes: 120 gives high 0 and low
  // 120, while 240 gives high 1 and low 112.
  const auto arp = [](int style, int tempo, int octaves) {
    ArpeggioSettings settings{};
    settings[kArpSettingsStyle] = static_cast<std::uint8_t>(style);
    settings[kArpSettingsTempoHigh] = static_cast<std::uint8_t>(tempo / 128);
    settings[kArpSettingsTempoLow] = static_cast<std::uint8_t>(tempo % 128);
    settings[5] = static_cast<std::uint8_t>(octaves);
    return ArpeggioSetRecord(ArpeggioSet{"Arp", settings});
  };
  struct Case {
    SoundKind kind;
    ByteString base;
    std::vector<ByteString> nearestFirst;
  };
  const std::vector<Case> cases{
      {SoundKind::Mfx, mfx(12, 10), {mfx(12, 10), mfx(12, 12), mfx(12, 90), mfx(13, 10)}},
      {SoundKind::Arpeggio, arp(3, 120, 1), {arp(3, 120, 1), arp(3, 125, 1), arp(3, 240, 1), arp(7, 120, 1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(SoundKindName(c.kind)));
    // Starts below 0 so that the first variant, identical to the base at distance 0, still passes
    // the strict rise check.
    double previous = -1;
    for (const auto& other : c.nearestFirst) {
      const double d = SoundDistance(c.kind, c.base, other);
      EXPECT_GT(d, previous);
      EXPECT_LE(d, 1.0);
      // Distance must not depend on the order of the arguments.
      EXPECT_DOUBLE_EQ(d, SoundDistance(c.kind, other, c.base));
      previous = d;
    }
    EXPECT_DOUBLE_EQ(SoundDistance(c.kind, c.base, c.nearestFirst.front()), 0.0);
  }
  // Another MFX type scores the full 1.0, not merely more than a large parameter change.
  EXPECT_DOUBLE_EQ(SoundDistance(SoundKind::Mfx, mfx(12, 10), mfx(13, 10)), 1.0);
}

TEST(SoundDistance, KnownTonesComeInTheirOrder) {
  const ByteString base = MakeTone(ToneShape{"Base"});
  struct Case {
    const char* name;
    ToneShape shape;
  };
  // Nearest first: a name alone, a small cutoff change, a large one, two parameters, another
  // MFX type, another source tone.
  const std::vector<Case> ordered = {
      {"renamed", ToneShape{"Renamed"}},
      {"cutoff +5", ToneShape{"C5", 69}},
      {"cutoff +50", ToneShape{"C50", 114}},
      {"cutoff and attack", ToneShape{"CA", 114, 11, 1, 4, 120}},
      {"other MFX type", ToneShape{"M", 64, 3}},
      {"other source", ToneShape{"S", 64, 11, 1, 10}},
  };
  double previous = -1;
  for (const auto& c : ordered) {
    SCOPED_TRACE(c.name);
    const double d = SoundDistance(SoundKind::Tone, base, MakeTone(c.shape));
    EXPECT_GT(d, previous);
    EXPECT_LE(d, 1.0);
    EXPECT_DOUBLE_EQ(d, SoundDistance(SoundKind::Tone, MakeTone(c.shape), base));
    previous = d;
  }
  // A new name alone counts for nothing.
  EXPECT_DOUBLE_EQ(SoundDistance(SoundKind::Tone, base, MakeTone(ToneShape{"Renamed"})), 0.0);
}

TEST(SoundDistance, ChangedMfxParametersCountOnlyUnderTheSameType) {
  ByteString a = MakeTone(ToneShape{"A"});
  ByteString b = a;
  // Raises the byte after the MFX type byte by 40 and keeps the type.
  b[kToneMfxOffset + 1] = static_cast<std::uint8_t>(a[kToneMfxOffset + 1] + 40);
  const double sameType = SoundDistance(SoundKind::Tone, a, b);
  EXPECT_GT(sameType, 0.0);
  ByteString c = a;
  // Type 3 replaces the base's type; d then carries b's changed parameter on top of that.
  c[kToneMfxOffset] = 3;
  ByteString d = c;
  d[kToneMfxOffset + 1] = b[kToneMfxOffset + 1];
  // Under another type the parameters differ as a whole anyway.
  EXPECT_DOUBLE_EQ(SoundDistance(SoundKind::Tone, a, c), SoundDistance(SoundKind::Tone, a, d));
  // A change of type weighs more than the 40-step parameter change.
  EXPECT_GT(SoundDistance(SoundKind::Tone, a, c), sameType);
}

TEST(SoundDistance, PerformancesAndDrumKitsCompareEveryBlock) {
  Instrument inst;
  testing::FillInstrument(inst, 2);
  const ByteString perf = PerformanceRecordImage(inst.PerformanceBanks[0][0]);
  ByteString onePart = perf;
  // Flips bit 0x20 in the sixth part's block, which lies past the common block.
  onePart[kPerformanceCommonSize + 5 * kPartSize + 3] ^= 0x20;  // a part's level
  EXPECT_DOUBLE_EQ(SoundDistance(SoundKind::Performance, perf, perf), 0.0);
  EXPECT_GT(SoundDistance(SoundKind::Performance, perf, onePart), 0.0);

  const ByteString kit = DrumKitRecordImage(inst.DrumKits[0]);
  ByteString oneKey = kit;
  // Flips one byte in the area after block 0; manyKeys below flips 64 bytes of the same area, and
  // that must score farther.
  oneKey[kDrumBlock0Size + 60] ^= 0x10;
  ByteString manyKeys = kit;
  for (std::size_t k = 0; k < 64; ++k) manyKeys[kDrumBlock0Size + k] ^= 0x10;
  const double near = SoundDistance(SoundKind::DrumKit, kit, oneKey);
  EXPECT_GT(near, 0.0);
  EXPECT_GT(SoundDistance(SoundKind::DrumKit, kit, manyKeys), near);
  // Sounds of the wrong size are as far as can be.
  EXPECT_DOUBLE_EQ(SoundDistance(SoundKind::DrumKit, kit, ByteString(10)), 1.0);
}

}  // namespace
}  // namespace patchora
