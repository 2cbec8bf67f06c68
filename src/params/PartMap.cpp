/*
 * Builds the 33-byte part block's parameter table at compile time and turns a part's reference
 * bytes and part type into the texts views show. Reference is the single gate: it checks the
 * block's length, bank and number, then sends part type 0 to the tone path and 1 or 2 to the drum
 * path. Those two paths dereference PartReferenceOf without checking, so they rely on having been
 * reached through Reference. Names come from the instrument only when one is passed; otherwise
 * tone and user kit names stay empty.
 */
#include "params/PartMap.h"

#include "core/Instrument.h"
#include "core/Names.h"
#include "params/ParameterMapBuilder.h"
#include "params/ValueLists.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {

using namespace map_builder;

// Top of the receive channel range: 0-15 show channel 1-16, and 16 shows "OFF".
constexpr std::uint8_t kReceiveOff = 16;
constexpr std::uint8_t kPartTypeMax = 2;
constexpr std::uint8_t kVoiceReserveMax = 64;
// Indexed like kPartScaleTunes, so label i belongs to the scale tune byte i, C to B; the
// static_assert keeps the two lists the same length.
constexpr std::array<std::string_view, 12> kScaleTuneLabels{
    "Scale Tune C",  "Scale Tune C#", "Scale Tune D",  "Scale Tune D#", "Scale Tune E",  "Scale Tune F",
    "Scale Tune F#", "Scale Tune G",  "Scale Tune G#", "Scale Tune A",  "Scale Tune A#", "Scale Tune B"};
static_assert(kScaleTuneLabels.size() == kPartScaleTunes.size());

// The builder starts with every byte hidden and led by itself, so any byte not set below is kept
// and sent but never shown.
constexpr auto kPartMap = [] {
  MapBuilder<kPartSize> m;
  constexpr auto kSlider = EditKind::ValueSlider;
  constexpr auto kLabel = "Tone Group/Number";
  m.Set(kPartReferenceOffset, Ruled(kLabel, TextRule::PartReference, 0, 2, EditKind::ToneSelector, 0));
  // Bytes 0-2 form one reference led by byte 0, each with its own range and initial value: group
  // 0-2 (initial 0), bank 0-1 (initial 0), number 0-127 (initial 44).
  m.Join(kPartReferenceOffset + 1, kPartReferenceOffset,
         Ruled(kLabel, TextRule::PartReference, 0, 1, EditKind::ToneSelector, 0));
  m.Join(kPartReferenceOffset + 2, kPartReferenceOffset,
         Ruled(kLabel, TextRule::PartReference, 0, kSevenBitMax, EditKind::ToneSelector, 44));
  m.Set(kPartLevelOffset, Number("Level", 0, kSevenBitMax, kSlider, 100));
  m.Set(kPartPanOffset, Ruled("Pan", TextRule::Pan, 0, kSevenBitMax, kSlider, 64));
  m.Set(kPartChorusSendOffset, Number("Chorus Send", 0, kSevenBitMax, kSlider, 0));
  m.Set(kPartReverbSendOffset, Number("Reverb Send", 0, kSevenBitMax, kSlider, 127));
  m.Set(kPartMfxSwitchOffset, Captioned("MFX Channel Switch", Switch("MFX Switch", 1)));
  m.Set(kPartReceiveChannelOffset,
        FromMenu(ChoiceMenu::ReceiveChannel,
                 Ruled("Receive Channel", TextRule::ReceiveChannel, 0, kReceiveOff, EditKind::ChoiceMenu, 0)));
  m.Set(kPartToneChangeReceiveOffset, Switch("Tone Change Receive Switch", 1));
  // Stored 40-88 with bias 64, so the shown range is -24 to 24; the initial 64 shows 0.
  m.Set(kPartKeyShiftOffset, Signed("Key Shift", 40, 88, kCentre, kSlider, 64));
  // The high byte (0-1, initial 1) and the low byte at 12 (0-127, initial 0) are led by 11, so
  // they are read, checked and sent as one value.
  m.Set(kPartFineTuneOffset, Ruled("Fine Tune", TextRule::FineTune, 0, 1, kSlider, 1));
  m.Join(kPartFineTuneOffset + 1, kPartFineTuneOffset,
         Ruled("Fine Tune", TextRule::FineTune, 0, kSevenBitMax, kSlider, 0));
  for (std::size_t i = 0; i < kScaleTuneLabels.size(); ++i)
    m.Set(kPartScaleTunes.at(i), Signed(kScaleTuneLabels[i], 0, kSevenBitMax, kCentre, kSlider, 64));
  m.Set(kPartSoloSwitchOffset, Switch("Solo Switch", 0));
  m.Set(kPartPortamentoSwitchOffset, Switch("Portamento Switch", 0));
  m.Set(kPartPortamentoTimeOffset, Number("Portamento Time", 0, kSevenBitMax, kSlider, 0));
  m.Set(kPartVelocityDepthOffset, Number("Velocity Sense Depth", 0, kSevenBitMax, kSlider, 64));
  m.Set(kPartVelocityOffsetOffset, Number("Velocity Sense Offset", 0, kSevenBitMax, kSlider, 64));
  // Stored 64-88 with bias 64 shows 0 to 24; the initial 66 shows 2.
  m.Set(kPartPitchBendRangeOffset, Signed("Pitch Bend Range", 64, 88, kCentre, kSlider, 66));
  m.Set(kPartVoiceReserveOffset, Number("Voice Reserve", 0, kVoiceReserveMax, kSlider, 4));
  m.Set(kPartTypeOffset, Ruled("Part Type", TextRule::PartType, 0, kPartTypeMax, EditKind::ToneSelector, 0));
  return m.Build();
}();

// Kit list entries begin with a two-digit number and a space, so substr(0, 2) is the number and
// substr(3) is the name.
constexpr std::size_t kKitNumberWidth = 3;  // "01 " before the kit's name

ToneReference Unknown() { return {" ?", "", " ?"}; }

// Reached only from Reference, which has already checked the length, so the optional can be
// dereferenced. Bank 0 is user and shows number + 1 (number 44 gives " U:045"); other banks show
// the preset's running number.
ToneReference TonePartReference(const ByteString& part, const Instrument* names) {
  const PartReferenceBytes bytes = *PartReferenceOf(part);
  const auto tonesBank = ToneBankOfReference(bytes.group, bytes.bank);
  if (!tonesBank) return Unknown();
  const int bank = *tonesBank;
  const int number = bytes.number;
  ToneReference ref;
  ref.reference = bank == 0 ? " U:" + ThreeDigits(number + 1) : " P:" + ThreeDigits(RunningToneNumber(bank, number));
  if (names == nullptr) {
    ref.line = ref.reference;
    return ref;
  }
  // Reference has already limited number to below kBankSize, which keeps this index inside the
  // bank.
  ref.name = names->ToneBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(number)].Name;
  ref.line = ref.reference + " " + ref.name;
  return ref;
}

ToneReference DrumPartReference(const ByteString& part, const Instrument* names) {
  const PartReferenceBytes bytes = *PartReferenceOf(part);
  const int group = bytes.group;
  const int number = bytes.number;
  ToneReference ref;
  // Group 0 means a user kit. For example, number 0 gives " DU:01" and the line " DR-UR: 01",
  // followed by the kit name read from that kit's block 0.
  if (group == 0) {
    if (number >= kUserDrumKits) return Unknown();
    const std::string kit = "0" + std::to_string(number + 1);
    ref.reference = " DU:" + kit;
    ref.line = " DR-UR: " + kit;
    if (names != nullptr) {
      ref.name = NameAt(names->Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(number, 0))],
                        kDrumNameOffset);
      ref.line += " " + ref.name;
    }
    return ref;
  }
  // Any other group is a preset kit: group 1 is shown as "DP"/"DR-PR", every other group as
  // "DG"/"DR-GM".
  const auto row = DrumRowOfReference(group, number);
  if (!row) return Unknown();
  // The preset kit rows follow the user kits in the order of the source kit list.
  const std::string entry = ValueListText(ValueList::DrumKitSource, *row - kFirstPresetKitRow);
  ref.reference = (group == 1 ? " DP:" : " DG:") + entry.substr(0, 2);
  ref.name = entry.substr(kKitNumberWidth);
  ref.line = (group == 1 ? " DR-PR: " : " DR-GM: ") + entry;
  return ref;
}

ToneReference Reference(const ByteString& part, const Instrument* names) {
  const auto bytes = PartReferenceOf(part);
  // The length test comes first, so bytes is dereferenced only when the block has all 33 bytes and
  // therefore holds the reference.
  if (part.size() != kPartSize || bytes->bank > 1 || bytes->number >= kBankSize) return Unknown();
  switch (part[kPartTypeOffset]) {
    case 0: return TonePartReference(part, names);
    case 1:
    case 2: return DrumPartReference(part, names);
    default: return Unknown();
  }
}

}  // namespace

std::span<const ParameterSpec> PartMap() { return kPartMap; }

std::optional<PartReferenceBytes> PartReferenceOf(const ByteString& part) {
  if (part.size() < kPartReferenceOffset + kPartReferenceLength) return std::nullopt;
  return PartReferenceBytes{part[kPartReferenceOffset], part[kPartReferenceOffset + 1], part[kPartReferenceOffset + 2]};
}

// For example, 2 gives "DR2".
std::string PartTypeText(int partType) {
  if (partType == 0) return "TN";
  if (partType == 1 || partType == 2) return "DR" + std::to_string(partType);
  return kUnknownValueText;
}

ToneReference ToneReferenceText(const ByteString& part, const Instrument& inst) { return Reference(part, &inst); }

ToneReference ToneReferenceText(const ByteString& part) { return Reference(part, nullptr); }

}  // namespace patchora
