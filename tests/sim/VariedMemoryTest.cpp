// The built-in instrument's varied first memory: the same at every start, its user tones of
// many categories with values that differ and stay inside their parameters' ranges, and the
// performance being played with 16 parts of 16 different tones. The power-on memory stays what
// it was unless asked for.
#include <gtest/gtest.h>

#include <set>

#include "core/InitialRecords.h"
#include "core/Names.h"
#include "core/PartReference.h"
#include "library/SoundCategory.h"
#include "params/ParameterMap.h"
#include "params/PartMap.h"
#include "sim/SimulatedInstrument.h"
#include "sim/VariedMemory.h"

namespace patchora {
namespace {

SimOptions Varied() {
  SimOptions options;
  options.variedMemory = true;
  return options;
}

// Every byte inside its parameter's range.
bool WithinTheMap(MapKind map, const ByteString& block) {
  const auto specs = ParameterMapOf(map);
  if (block.size() != specs.size()) return false;
  for (std::size_t i = 0; i < block.size(); ++i)
    if (block[i] < specs[i].min || block[i] > specs[i].max) return false;
  return true;
}

TEST(VariedMemory, IsTheSameAtEveryStartAndOnlyWhenAskedFor) {
  const SimulatedInstrument plain;
  const SimulatedInstrument varied(Varied());
  const SimulatedInstrument again(Varied());
  EXPECT_EQ(plain.Memory().Buffer.PartTones[3], InitialTone());
  EXPECT_EQ(varied.Memory().ToneBanks[0][17].Data, again.Memory().ToneBanks[0][17].Data);
  EXPECT_EQ(varied.Memory().Buffer.Parts, again.Memory().Buffer.Parts);
  EXPECT_EQ(varied.Memory().PerformanceBanks[0][40].Common, again.Memory().PerformanceBanks[0][40].Common);
  // The drum kits and the system block are those of the power-on memory.
  EXPECT_EQ(varied.Memory().DrumKits[1].Blocks, plain.Memory().DrumKits[1].Blocks);
  EXPECT_EQ(varied.Memory().SystemBlock, plain.Memory().SystemBlock);
}

TEST(VariedMemory, UserTonesAreNamedSoundsOfManyCategoriesWithinTheirRanges) {
  const SimulatedInstrument sim(Varied());
  std::set<ByteString> sounds;  // the tones without their names
  std::set<std::string> names, categories;
  for (const ToneRecord& tone : sim.Memory().ToneBanks[0]) {
    ASSERT_TRUE(WithinTheMap(MapKind::Tone, tone.Data)) << tone.Name;
    ByteString values = tone.Data;
    std::fill(values.begin() + kToneNameOffset, values.begin() + kToneNameOffset + kNameLength, 0);
    sounds.insert(values);
    names.insert(tone.Name);
    const ToneCategory* category = CategoryOfTone(tone.Data);
    ASSERT_NE(category, nullptr) << tone.Name;
    categories.insert(std::string(category->code));
    EXPECT_EQ(tone.Name, NameAt(tone.Data, kToneNameOffset));
  }
  EXPECT_EQ(sounds.size(), 128u);
  EXPECT_EQ(names.size(), 128u);
  EXPECT_GE(categories.size(), 10u);
}

TEST(VariedMemory, ThePerformanceBeingPlayedHasSixteenDifferentTones) {
  const SimulatedInstrument sim(Varied());
  const Instrument& memory = sim.Memory();
  std::set<ByteString> tones;
  std::set<std::string> performanceNames;
  for (int p = 0; p < kPartCount; ++p) {
    const ByteString& part = memory.Buffer.Parts[static_cast<std::size_t>(p)];
    ASSERT_TRUE(WithinTheMap(MapKind::Part, part));
    // The part tone is the user tone the part's reference names, as the instrument loads it.
    ASSERT_EQ(part[kPartReferenceOffset], 0);
    EXPECT_EQ(memory.Buffer.PartTones[static_cast<std::size_t>(p)], memory.ToneBanks[0][part[kPartReferenceOffset + 2]].Data);
    tones.insert(memory.Buffer.PartTones[static_cast<std::size_t>(p)]);
  }
  EXPECT_EQ(tones.size(), 16u);
  for (const PerformanceRecord& performance : memory.PerformanceBanks[0]) {
    performanceNames.insert(performance.Name);
    for (const ByteString& part : performance.Parts) ASSERT_TRUE(WithinTheMap(MapKind::Part, part));
  }
  EXPECT_EQ(performanceNames.size(), 128u);
}

}  // namespace
}  // namespace patchora
