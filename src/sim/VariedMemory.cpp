#include "sim/VariedMemory.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/InitialRecords.h"
#include "core/Names.h"
#include "core/PartReference.h"
#include "params/MfxCatalogue.h"
#include "params/ParameterMap.h"
#include "params/PartMap.h"
#include "params/ToneMap.h"
#include "params/names/ToneCategories.h"

namespace patchora {
namespace {

// A small generator of its own: the same numbers on every system and library.
class Seeded {
 public:
  explicit Seeded(std::uint32_t seed) : m_state(seed == 0 ? 1 : seed) {}
  std::uint32_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
  }
  // A number from `low` to `high`, both included.
  int Between(int low, int high) { return low + static_cast<int>(Next() % static_cast<std::uint32_t>(high - low + 1)); }

 private:
  std::uint32_t m_state;
};

struct Range {
  int low;
  int high;
};

// How the tones of a category sound: the words of their names and the ranges of their values.
// Filter, envelope and LFO depth are given as shown (value - centre), the sends as stored.
struct ToneStyle {
  std::string_view category;  // the organizer's code: the tones derive from its preset tones
  std::string_view noun;
  std::array<std::string_view, 4> words;
  Range cutoff, resonance, attack, decay, release, lfoDepth, chorus, reverb;
  std::array<int, 3> mfxTypes;  // the multi-effects such a tone goes through
};

// A word, a blank and the noun make at most kLongestBaseName characters, so that a blank and
// the variant's digit still fit the 12 characters of a name field.
constexpr std::size_t kLongestBaseName = kNameLength - 2;

constexpr std::array<ToneStyle, 12> kToneStyles{{
    {"PNO", "Piano", {"Soft", "Hall", "Rock", "Pop"}, {0, 20}, {-10, 5}, {-64, -52}, {-10, 20}, {-20, 0},
     {-4, 4}, {0, 30}, {30, 70}, {0, 6, 24}},
    {"EP", "EP", {"Tine", "Soft", "Dyno", "Bell"}, {-10, 10}, {-5, 10}, {-64, -50}, {0, 25}, {-15, 5},
     {0, 12}, {20, 60}, {20, 60}, {12, 4, 14}},
    {"ORG", "Organ", {"Jazz", "Perc", "Full", "Soft"}, {0, 25}, {-10, 0}, {-64, -56}, {0, 10}, {-30, -15},
     {0, 8}, {0, 40}, {20, 80}, {8, 2, 14}},
    {"STR", "Str", {"Warm", "Lush", "Slow", "Octave"}, {-15, 5}, {-10, 5}, {0, 30}, {0, 20}, {10, 40},
     {0, 10}, {30, 80}, {50, 100}, {14, 11, 24}},
    {"SPD", "Pad", {"Glass", "Dream", "Halo", "Airy"}, {-20, 10}, {0, 20}, {20, 50}, {10, 30}, {20, 50},
     {5, 25}, {40, 90}, {60, 110}, {11, 15, 38}},
    {"BS", "Bass", {"Deep", "Round", "Pick", "Punch"}, {-30, -5}, {-5, 15}, {-64, -55}, {-20, 10}, {-40, -20},
     {-4, 4}, {0, 20}, {0, 20}, {9, 0, 1}},
    {"SBS", "Bass", {"Acid", "Sub", "Saw", "Reso"}, {-25, 5}, {10, 40}, {-64, -58}, {-30, 0}, {-40, -25},
     {0, 10}, {0, 20}, {0, 25}, {2, 7, 9}},
    {"HLD", "Lead", {"Saw", "Pulse", "Sync", "Hard"}, {0, 30}, {10, 35}, {-64, -50}, {-10, 15}, {-20, 5},
     {0, 15}, {10, 40}, {20, 60}, {17, 3, 28}},
    {"BRS", "Brass", {"Big", "Soft", "Warm", "Fat"}, {5, 25}, {-5, 10}, {-40, -20}, {0, 20}, {-15, 5},
     {0, 6}, {10, 40}, {30, 70}, {6, 24, 1}},
    {"VOX", "Choir", {"Aah", "Ooh", "Vox", "Air"}, {-10, 10}, {-10, 5}, {0, 25}, {5, 25}, {10, 40},
     {0, 12}, {30, 70}, {60, 110}, {11, 24, 14}},
    {"AGT", "Gtr", {"Nylon", "Steel", "Folk", "Jazz"}, {-5, 15}, {-5, 10}, {-64, -55}, {-10, 15}, {-10, 10},
     {0, 6}, {10, 50}, {30, 70}, {14, 35, 24}},
    {"BEL", "Bell", {"Glass", "Tube", "Music", "Chime"}, {5, 30}, {0, 20}, {-64, -55}, {10, 40}, {10, 40},
     {0, 10}, {20, 60}, {50, 100}, {17, 11, 24}},
}};

// Performance styles: a name and the tone styles of its first four parts.
struct PerformanceStyle {
  std::string_view name;  // at most 9 characters: a blank and two digits follow
  std::array<int, 4> parts;
};
constexpr std::array<PerformanceStyle, 8> kPerformanceStyles{{
    {"Pno Trio", {0, 5, 3, 9}},
    {"Pad Layer", {4, 3, 11, 9}},
    {"Bass+Lead", {5, 7, 6, 2}},
    {"Str Ens", {3, 8, 4, 0}},
    {"Brass Sec", {8, 3, 5, 7}},
    {"Organ Cmb", {2, 5, 10, 1}},
    {"Choir Pad", {9, 4, 3, 11}},
    {"Syn Split", {6, 7, 4, 1}},
}};

constexpr int kPartsPlayedInUserPerformances = 4;
constexpr Range kPartLevels{78, 112};
constexpr Range kPartPans{24, 104};

std::uint8_t Clamped(const ParameterSpec& param, int value) {
  return static_cast<std::uint8_t>(std::clamp(value, static_cast<int>(param.min), static_cast<int>(param.max)));
}

// A value within `range` (shown values for signed parameters) made a stored value inside the
// parameter's own range.
std::uint8_t ValueOf(MapKind map, std::size_t offset, Range range, Seeded& random) {
  const ParameterSpec& param = ParameterMapOf(map)[offset];
  const int shown = random.Between(range.low, range.high);
  return Clamped(param, param.rule == TextRule::Signed ? shown + param.bias : shown);
}

// The preset tone of the style's category a tone derives from.
PartReferenceBytes SourceOf(const ToneStyle& style, Seeded& random) {
  const std::vector<int> members = CategoryRunningNumbers(style.category);
  if (!members.empty()) {
    const int running = members[static_cast<std::size_t>(random.Between(0, static_cast<int>(members.size()) - 1))];
    if (const auto place = PresetToneFromRunningNumber(running))
      if (const auto reference = PartReferenceOfTone(place->bank, place->number)) return *reference;
  }
  return {};
}

ByteString VariedTone(const ToneStyle& style, int variant, Seeded& random) {
  ByteString tone = InitialTone();
  const PartReferenceBytes source = SourceOf(style, random);
  tone[kToneSourceOffset] = source.group;
  tone[kToneSourceOffset + 1] = source.bank;
  tone[kToneSourceOffset + 2] = source.number;
  // "Warm Str", then "Warm Str 2", "Warm Str 3" for the later tones of the style.
  const auto words = static_cast<int>(style.words.size());
  std::string name = std::string(style.words[static_cast<std::size_t>(variant % words)]) + " " + std::string(style.noun);
  name = name.substr(0, kLongestBaseName);
  if (variant >= words) name += " " + std::to_string(variant / words + 1);
  SetName(tone, kToneNameOffset, name);
  const int mfx = style.mfxTypes[static_cast<std::size_t>(random.Between(0, static_cast<int>(style.mfxTypes.size()) - 1))];
  const MfxBlock effect = InitialMfxBlock(mfx);
  std::copy(effect.begin(), effect.end(), tone.begin() + static_cast<std::ptrdiff_t>(kToneMfxOffset));
  const struct {
    std::size_t offset;
    Range range;
  } values[] = {{kToneCutoffOffset, style.cutoff},     {kToneResonanceOffset, style.resonance},
                {kToneAttackOffset, style.attack},     {kToneDecayOffset, style.decay},
                {kToneReleaseOffset, style.release},   {kToneLfoDepthOffset, style.lfoDepth},
                {kToneLfoRateOffset, {-20, 20}},       {kToneLfoDelayOffset, {-20, 20}},
                {kToneSendChorusOffset, style.chorus}, {kToneSendReverbOffset, style.reverb}};
  for (const auto& v : values) tone[v.offset] = ValueOf(MapKind::Tone, v.offset, v.range, random);
  tone[kToneLfoFilterSwitchOffset] = static_cast<std::uint8_t>(random.Between(0, 3) == 0);
  return tone;
}

// Part `part` of a performance made to play user tone `tone`, its level and pan spread.
void PlayUserTone(ByteString& part, int tone, Seeded& random) {
  const auto reference = PartReferenceOfTone(0, tone);
  if (!reference || part.size() != kPartSize) return;
  part[kPartReferenceOffset] = reference->group;
  part[kPartReferenceOffset + 1] = reference->bank;
  part[kPartReferenceOffset + 2] = reference->number;
  part[kPartLevelOffset] = ValueOf(MapKind::Part, kPartLevelOffset, kPartLevels, random);
  part[kPartPanOffset] = ValueOf(MapKind::Part, kPartPanOffset, kPartPans, random);
}

// The user tone of the style for a variant: the tones of one style follow each other every
// kToneStyles.size() tones.
int UserToneOf(int style, int variant) {
  return (variant * static_cast<int>(kToneStyles.size()) + style) % kBankSize;
}

}  // namespace

void FillVariedMemory(Instrument& memory, std::uint32_t seed) {
  Seeded random(seed);
  const int styles = static_cast<int>(kToneStyles.size());
  for (int t = 0; t < kBankSize; ++t) {
    ToneRecord& record = memory.ToneBanks[0][static_cast<std::size_t>(t)];
    record.Data = VariedTone(kToneStyles[static_cast<std::size_t>(t % styles)], t / styles, random);
    record.Name = NameAt(record.Data, kToneNameOffset);
  }

  // The performance being played: 16 parts of 16 different tones, each of another style where
  // there are styles enough.
  RsBuffer& buffer = memory.Buffer;
  for (int p = 0; p < kPartCount; ++p) {
    const auto part = static_cast<std::size_t>(p);
    const int tone = UserToneOf(p % styles, p / styles);
    if (buffer.Parts[part][kPartTypeOffset] != kTonePartType) continue;
    PlayUserTone(buffer.Parts[part], tone, random);
    buffer.PartTones[part] = memory.ToneBanks[0][static_cast<std::size_t>(tone)].Data;
    RefreshPartToneName(buffer, p);
  }

  const int performanceStyles = static_cast<int>(kPerformanceStyles.size());
  for (int n = 0; n < kBankSize; ++n) {
    PerformanceRecord& record = memory.PerformanceBanks[0][static_cast<std::size_t>(n)];
    if (record.Common.size() != kPerformanceCommonSize) continue;
    const PerformanceStyle& style = kPerformanceStyles[static_cast<std::size_t>(n % performanceStyles)];
    const int variant = n / performanceStyles;
    std::string name(style.name);
    name += variant < 9 ? " 0" : " ";
    name += std::to_string(variant + 1);
    SetName(record.Common, 0, name);
    record.Name = NameAt(record.Common, 0);
    for (int p = 0; p < kPartsPlayedInUserPerformances; ++p)
      PlayUserTone(record.Parts[static_cast<std::size_t>(p)], UserToneOf(style.parts[static_cast<std::size_t>(p)], variant),
                   random);
  }
}

}  // namespace patchora
