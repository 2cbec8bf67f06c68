/*
 * Builds the 75-byte performance common block's parameter table at compile time and hands it out
 * through PerformanceCommonMap. Local helpers wrap the builder's constructors: they put rows under
 * the "Chorus" or "Reverb" group, so labels read "Chorus Level", or attach the pop-up menu a row
 * is chosen from. Rows are set in block order, except that the MFX block is set as a whole first
 * and its type byte is then given its own narrower range.
 */
#include "params/PerformanceMap.h"

#include "params/MfxCatalogue.h"
#include "params/ParameterMapBuilder.h"

namespace patchora {

namespace {

using namespace map_builder;

// The MFX type byte runs over the catalogue's types, 0 to count - 1.
constexpr auto kMfxTypeMax = static_cast<std::uint8_t>(kMfxTypeCount - 1);
// Parts 0-15, shown as "PART 1" to "PART 16".
constexpr std::uint8_t kLastPart = 15;
constexpr std::uint8_t kPartChannelCount = 16;  // transmit channel 16 = "PART"
constexpr std::uint8_t kControlSourceMax = 21;
// Bias of the octave range: stored 0-6 shows -3 to 3, so the initial 1 shows -2.
constexpr std::uint8_t kOctaveCentre = 3;

constexpr ParameterSpec Chorus(std::string_view label, std::uint8_t max, EditKind edit, std::uint8_t initial) {
  return InGroup("Chorus", Number(label, 0, max, edit, initial));
}
constexpr ParameterSpec Reverb(std::string_view label, std::uint8_t max, EditKind edit, std::uint8_t initial) {
  return InGroup("Reverb", Number(label, 0, max, edit, initial));
}
// A list-valued row edited from a pop-up menu, in which entry i is value i.
constexpr ParameterSpec Menu(ChoiceMenu menu, std::string_view label, ValueList list, std::uint8_t max,
                             std::uint8_t initial) {
  return FromMenu(menu, Listed(label, list, max, EditKind::ChoiceMenu, initial));
}
// All six control assigns share the control source list, 0-21.
constexpr ParameterSpec Assign(std::string_view label, std::uint8_t initial) {
  return Menu(ChoiceMenu::ControlAssign, label, ValueList::ControlSource, kControlSourceMax, initial);
}
constexpr ParameterSpec PartChoice(std::string_view label, std::uint8_t initial) {
  return FromMenu(ChoiceMenu::Part, Ruled(label, TextRule::PartNumber, 0, kLastPart, EditKind::ChoiceMenu, initial));
}

constexpr auto kCommonMap = [] {
  MapBuilder<kPerformanceCommonSize> m;
  constexpr auto kSlider = EditKind::ValueSlider;
  // All name bytes are led by byte 0 and limited to 32-126, the printable ASCII characters.
  // NameInitials then gives each byte one character of "BasicPerform" as its initial value.
  m.Set(0, kNameLength - 1, Ruled("Name", TextRule::Name, 32, 126, EditKind::Rename, 0));
  m.NameInitials(0, "BasicPerform");
  m.Set(kCommonChorusTypeOffset, Menu(ChoiceMenu::ChorusType, "Chorus Type", ValueList::ChorusType, 7, 2));
  m.Set(kCommonChorusPreLpfOffset, Chorus("Pre LPF", 7, kSlider, 0));
  m.Set(kCommonChorusLevelOffset, Chorus("Level", kSevenBitMax, kSlider, 20));
  m.Set(kCommonChorusFeedbackOffset, Chorus("Feedback", kSevenBitMax, kSlider, 8));
  m.Set(kCommonChorusDelayOffset, Chorus("Delay", kSevenBitMax, kSlider, 0));
  m.Set(kCommonChorusRateOffset, Chorus("Rate", kSevenBitMax, kSlider, 3));
  m.Set(kCommonChorusDepthOffset, Chorus("Depth", kSevenBitMax, kSlider, 5));
  m.Set(kCommonChorusSendToReverbOffset, Chorus("Send to Rev", kSevenBitMax, kSlider, 0));
  m.Set(kCommonReverbTypeOffset, Menu(ChoiceMenu::ReverbType, "Reverb Type", ValueList::ReverbType, 7, 4));
  m.Set(kCommonReverbCharacterOffset, Reverb("Charactor", 7, kSlider, 4));
  m.Set(kCommonReverbPreLpfOffset, Reverb("Pre LPF", 7, kSlider, 0));
  m.Set(kCommonReverbLevelOffset, Reverb("Level", kSevenBitMax, kSlider, 20));
  m.Set(kCommonReverbTimeOffset, Reverb("Time", kSevenBitMax, kSlider, 59));
  m.Set(kCommonReverbDelayFeedbackOffset, Reverb("Delay Fbk", kSevenBitMax, kSlider, 0));
  m.Set(26, Hidden());
  m.Set(kCommonMfxSourceOffset, Menu(ChoiceMenu::MfxSource, "MFX Source", ValueList::MfxSource, 2, 0));
  // Every MFX byte is led by the block's first byte with range 0-127. The Join below must come
  // after this line, or this Set would overwrite the type byte's narrower range.
  m.Set(kCommonMfxOffset, kCommonMfxOffset + kMfxBlockSize - 1,
        Ruled("MFX", TextRule::Mfx, 0, kSevenBitMax, EditKind::MfxEditor, 0));
  m.Join(kCommonMfxOffset, kCommonMfxOffset, Ruled("MFX", TextRule::Mfx, 0, kMfxTypeMax, EditKind::MfxEditor, 0));
  m.Set(kCommonMfxSendChorusOffset, Number("MFX Send LEVEL to Chorus", 0, kSevenBitMax, EditKind::BarSlider, 0));
  m.Set(kCommonMfxSendReverbOffset, Number("MFX Send LEVEL to Reverb", 0, kSevenBitMax, EditKind::BarSlider, 0));
  // Range 0-16, where 16 shows "PART"; the initial value is therefore "PART".
  m.Set(kCommonTransmitChannelOffset,
        FromMenu(ChoiceMenu::TransmitChannel, Ruled("Transmit Chn.", TextRule::TransmitChannel, 0, kPartChannelCount,
                                                    EditKind::ChoiceMenu, 16)));
  // Stored 28-100 with bias 64 shows -36 to 36; the initial 52 shows -12.
  m.Set(kCommonTransposeOffset, Signed("Transpose", 28, 100, kCentre, kSlider, 52));
  m.Set(kCommonSplitPointOffset, Ruled("Split Point", TextRule::Note, 0, kSevenBitMax, kSlider, 60));
  m.Set(kCommonUpperPartOffset, PartChoice("Upper Part", 0));
  m.Set(kCommonLowerPartOffset, PartChoice("Lower Part", 15));
  m.Set(kCommonFirstAssignOffset, Assign("Modulation Assign", 0));
  m.Set(kCommonFirstAssignOffset + 1, Assign("Control Ped Assign", 2));
  m.Set(kCommonFirstAssignOffset + 2, Assign("C1 Knob Assign", 16));
  m.Set(kCommonFirstAssignOffset + 3, Assign("C2 Knob Assign", 17));
  m.Set(kCommonFirstAssignOffset + 4, Assign("C3 Knob Assign", 19));
  m.Set(kCommonLastAssignOffset, Assign("C4 Knob Assign", 20));
  // The group makes the description label "Arpeggio Style", while editor windows caption the row
  // only "Style".
  m.Set(kCommonArpStyleOffset, Captioned("Style", InGroup("Arpeggio", Listed("Style", ValueList::ArpStyle, 44, EditKind::Arpeggiator, 14))));
  m.Set(kCommonArpMotifOffset, Captioned("Motif", InGroup("Arpeggio", Listed("Motif", ValueList::ArpMotif, 37, EditKind::Arpeggiator, 21))));
  m.Set(kCommonArpBeatPatternOffset,
        Captioned("Beat Pattern", InGroup("Arpeggio", Listed("Beat Pt", ValueList::ArpBeatPattern, 114, EditKind::Arpeggiator, 36))));
  // Two-byte tempo led by this byte: high byte 0-1 (initial 0), low byte 0-127 (initial 124).
  m.Set(kCommonTempoOffset, Ruled("Tempo", TextRule::Tempo, 0, 1, kSlider, 0));
  m.Join(kCommonTempoOffset + 1, kCommonTempoOffset, Ruled("Tempo", TextRule::Tempo, 0, kSevenBitMax, kSlider, 124));
  m.Set(kCommonOctaveRangeOffset,
        Captioned("Octave Range", FromMenu(ChoiceMenu::OctaveRange, Signed("Octave Rg", 0, 6, kOctaveCentre, EditKind::ChoiceMenu, 1))));
  // 0 shows "REAL"; any other value shows the number.
  m.Set(kCommonKeyVelocityOffset, Ruled("Key Velocity", TextRule::KeyVelocity, 0, kSevenBitMax, kSlider, 0));
  // Shown with " %": shuffle 50-90 with initial 50, accent 0-100 with initial 100.
  m.Set(kCommonShuffleRateOffset, Ruled("Shuffle Rate", TextRule::Percent, 50, 90, kSlider, 50));
  m.Set(kCommonAccentRateOffset, Ruled("Accent Rate", TextRule::Percent, 0, 100, kSlider, 100));
  m.Set(kCommonSyncSourceOffset, Menu(ChoiceMenu::SyncSource, "Sync Source", ValueList::SyncSource, 1, 0));
  // Under its group the label reads "Arpeggio Switch".
  m.Set(kCommonArpeggioSwitchOffset, InGroup("Arpeggio", Switch("Switch", 0)));
  m.Set(kCommonTransposeSwitchOffset, Switch("Transpose Switch", 0));
  m.Set(kCommonKeyboardModeOffset,
        Captioned("Keyboard Mode:", Menu(ChoiceMenu::KeyboardMode, "Keyboard Mode", ValueList::KeyboardMode, 2, 0)));
  return m.Build();
}();

}  // namespace

std::span<const ParameterSpec> PerformanceCommonMap() { return kCommonMap; }

}  // namespace patchora
