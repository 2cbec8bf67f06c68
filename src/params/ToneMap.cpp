/*
 * Builds the 48-byte tone block's parameter map at compile time and provides the addressing and
 * display helpers that tone editors use. Source bytes 1 and 2 are joined to byte 0 and have no
 * editor. The name and the multi-effect are byte spans, and the LFO, filter and envelope bytes are
 * signed around kCentre with an initial value of 64. SourceRunningNumber, SourceReferenceNumber
 * and SourceReferenceText build on one another, each reading bytes 0-2 through PartToneReference.
 */
#include "params/ToneMap.h"

#include "core/Instrument.h"
#include "params/MfxCatalogue.h"
#include "params/ParameterMapBuilder.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {

using namespace map_builder;

// The highest type index, which becomes the maximum of the MFX type byte.
constexpr auto kMfxTypeMax = static_cast<std::uint8_t>(kMfxTypeCount - 1);

constexpr auto kToneMap = [] {
  MapBuilder<kToneSize> m;
  // Bytes 0-2 name the preset tone this tone derives from; the program never edits them.
  m.Set(kToneSourceOffset, Ruled("Source", TextRule::ToneSource, 1, 2, EditKind::None, 1));
  m.Join(1, 0, Ruled("Source", TextRule::ToneSource, 0, 1, EditKind::None, 0));
  m.Join(2, 0, Ruled("Source", TextRule::ToneSource, 0, kSevenBitMax, EditKind::None, 81));
  m.Set(3, Hidden(20));
  // The name bytes accept printable characters 32-126 and start as the padded initial name.
  m.Set(kToneNameOffset, kToneNameOffset + kNameLength - 1, Ruled("Name", TextRule::Name, 32, 126, EditKind::Rename, 0));
  m.NameInitials(kToneNameOffset, "RS Choir    ");
  m.Set(kToneMfxOffset, kToneMfxOffset + kMfxBlockSize - 1,
        Ruled("MFX", TextRule::Mfx, 0, kSevenBitMax, EditKind::MfxEditor, 0));
  // Runs after the span-wide Set, so the type byte at the start of the span gets the narrower
  // range 0..kMfxTypeMax and initial 11.
  m.Join(kToneMfxOffset, kToneMfxOffset, Ruled("MFX", TextRule::Mfx, 0, kMfxTypeMax, EditKind::MfxEditor, 11));
  // Sets the initials of the eight bytes that follow the type byte.
  m.Initials(kToneMfxOffset + 1, {5, 9, 20, 0, 20, 20, 50, 79});
  m.Set(kToneSendChorusOffset, Number("MFX Send->Chorus", 0, kSevenBitMax, EditKind::BarSlider, 0));
  m.Set(kToneSendReverbOffset, Number("MFX Send->Reverb", 0, kSevenBitMax, EditKind::BarSlider, 0));
  // These Signed bytes store 0..127 around kCentre, and ShownToneValue turns a stored 64 into 0.
  m.Set(kToneLfoRateOffset, Signed("LFO Rate", 0, kSevenBitMax, kCentre, EditKind::BarWithArrows, 64));
  m.Set(kToneLfoDepthOffset, Signed("LFO Depth", 0, kSevenBitMax, kCentre, EditKind::BarWithArrows, 64));
  m.Set(kToneLfoDelayOffset, Signed("LFO Delay", 0, kSevenBitMax, kCentre, EditKind::BarWithArrows, 64));
  m.Set(kToneLfoFilterSwitchOffset, Switch("LFO Filter Switch", 0));
  m.Set(kToneCutoffOffset, Signed("Cutoff Frequency", 0, kSevenBitMax, kCentre, EditKind::BarWithArrows, 64));
  m.Set(kToneResonanceOffset, Signed("Resonance", 0, kSevenBitMax, kCentre, EditKind::BarWithArrows, 64));
  m.Set(kToneAttackOffset, Signed("Attack Time", 0, kSevenBitMax, kCentre, EditKind::BarWithArrows, 64));
  m.Set(kToneDecayOffset, Signed("Decay Time", 0, kSevenBitMax, kCentre, EditKind::BarWithArrows, 64));
  m.Set(kToneReleaseOffset, Signed("Release Time", 0, kSevenBitMax, kCentre, EditKind::BarWithArrows, 64));
  return m.Build();
}();

}  // namespace

std::span<const ParameterSpec> ToneMap() { return kToneMap; }

SysexAddress ToneParameterAddress(int part, std::size_t byte) {
  // Masks the part and byte to 7 bits, so part 130 addresses part 2.
  return AddressOf(BlockRef{BlockKind::PartTone, part & 0x7F, 0}, static_cast<std::uint8_t>(byte & 0x7F));
}

int ShownToneValue(std::size_t byte, int value) {
  // A byte beyond the map is shown unchanged.
  if (byte >= kToneMap.size()) return value;
  return ShownValue(kToneMap[byte], value);
}

int SourceRunningNumber(const ByteString& tone) {
  const auto place = PartToneReference(tone);
  return place ? RunningToneNumber(place->bank, place->number) : 0;
}

std::string SourceReferenceNumber(const ByteString& tone) {
  const int running = SourceRunningNumber(tone);
  return running == 0 ? "P:???" : "P:" + ThreeDigits(running);
}

std::string SourceReferenceText(const ByteString& tone, const Instrument& inst) {
  const auto place = PartToneReference(tone);
  if (!place) return SourceReferenceNumber(tone);
  // Indexes ToneBanks with the reference's bank and number exactly as PartToneReference returned
  // them.
  const auto& record = inst.ToneBanks[static_cast<std::size_t>(place->bank)][static_cast<std::size_t>(place->number)];
  return SourceReferenceNumber(tone) + " " + record.Name;
}

}  // namespace patchora
