/*
 * Dispatches over the per-kind parameter maps, which hold one ParameterSpec for each byte of a
 * block, so a map's size is its block size. Every entry names its lead byte. Tempo and fine tune
 * are read, ranged and shown through the lead, and their partner bytes resolve to it. Validation
 * first checks each byte against its own min and max, then the whole lead parameter. ShownText
 * picks a text by the lead's rule and uses an optional Instrument to resolve names.
 */
#include "params/ParameterMap.h"

#include "core/BlockSizes.h"
#include "core/InitialRecords.h"
#include "core/Names.h"
#include "params/DrumKitMap.h"
#include "params/MfxCatalogue.h"
#include "params/PartMap.h"
#include "params/PerformanceMap.h"
#include "params/SystemMap.h"
#include "params/ToneMap.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {

constexpr int kChannelCount = 16;

// Used by InitialBlock for the kinds it has no record for. It collects each entry's initial byte
// in map order, so the result has exactly MapBlockSize bytes.
ByteString InitialFromTable(MapKind kind) {
  ByteString block;
  for (const auto& param : ParameterMapOf(kind)) block.push_back(param.initial);
  return block;
}

std::string OnOffText(int value) {
  if (value == 0) return "OFF";
  if (value == 1) return "ON";
  // A value other than 0 or 1 shows kUnknownValueText rather than an empty text.
  return kUnknownValueText;
}

std::string TransmitChannelText(int value) {
  // Values 0-15 are channels 1-16, so 3 gives "Chn. 4". Value 16 means the part's own channel.
  if (value < kChannelCount) return "Chn. " + std::to_string(value + 1);
  if (value == kChannelCount) return "PART";
  return kUnknownValueText;
}

// Every value from 16 up reads "OFF".
std::string ReceiveChannelText(int value) { return value < kChannelCount ? std::to_string(value + 1) : "OFF"; }

std::string PartNumberText(int value) {
  return value < kChannelCount ? "PART " + std::to_string(value + 1) : std::string(kUnknownValueText);
}

std::string PerformanceLineWithoutName(int bank, int number) {
  if (number >= kBankSize) return kUnknownValueText;
  // Bank 0 reads "U:" and any other bank reads "P:". The zero-based number is shown one higher.
  return (bank == 0 ? " U:" : " P:") + ThreeDigits(number + 1);
}

// The whole parameter (lead byte and its partners) is sound, beyond each byte's own range.
bool IsSoundParameter(const ParameterSpec& lead, const ByteString& block) {
  const auto at = [&](std::size_t k) { return block[lead.offset + k]; };
  // The combined value is compared with the lead's range, because the per-byte min and max cannot
  // bound a value spread over two bytes.
  if (IsTwoByte(lead)) {
    const int value = TwoByteValue(lead, at(0), at(1));
    const ValueRange range = ValueRangeOf(lead);
    return value >= range.minimum && value <= range.maximum;
  }
  // A drum source is sound only when SourceKitIndex can resolve a kit from the block.
  if (lead.rule == TextRule::DrumSource) return SourceKitIndex(block).has_value();
  return true;
}

}  // namespace

ValueRange ValueRangeOf(const ParameterSpec& param) {
  switch (param.rule) {
    // Tempo and fine tune ignore the spec's min and max, which bound single bytes, and use their
    // own whole-value limits.
    case TextRule::Tempo: return {kTempoMin, kTempoMax};
    case TextRule::FineTune: return {kFineTuneMin, kFineTuneMax};
    default: return {param.min, param.max};
  }
}

int TwoByteValue(const ParameterSpec& param, std::uint8_t first, std::uint8_t second) {
  // Any parameter that is not Tempo is decoded as fine tune, so callers pass a two-byte lead.
  return param.rule == TextRule::Tempo ? TempoFromBytes(first, second) : FineTuneFromBytes(first, second);
}

std::optional<ByteString> TwoByteBytes(const ParameterSpec& param, int value) {
  const ValueRange range = ValueRangeOf(param);
  // Returns nullopt for a one-byte parameter or a value out of range, so callers can refuse before
  // anything is stored.
  if (!IsTwoByte(param) || value < range.minimum || value > range.maximum) return std::nullopt;
  const auto bytes = param.rule == TextRule::Tempo ? TempoBytes(value) : FineTuneBytes(value);
  return ByteString{bytes[0], bytes[1]};
}

std::size_t ParameterWidth(MapKind kind, std::size_t offset) {
  const auto map = ParameterMapOf(kind);
  if (offset >= map.size()) return 0;
  // Gives the width of the entry at this offset, and 0 for an offset past the map.
  return IsTwoByte(map[offset]) ? 2 : 1;
}

std::span<const ParameterSpec> ParameterMapOf(MapKind kind) {
  switch (kind) {
    case MapKind::System: return SystemMap();
    case MapKind::PerformanceCommon: return PerformanceCommonMap();
    case MapKind::Part: return PartMap();
    case MapKind::Tone: return ToneMap();
    case MapKind::DrumCommon: return DrumCommonMap();
    // The four drum key kinds share DrumKeyMap and are told apart by the selector 1-4.
    case MapKind::DrumPitch: return DrumKeyMap(1);
    case MapKind::DrumLevel: return DrumKeyMap(2);
    case MapKind::DrumPan: return DrumKeyMap(3);
    case MapKind::DrumReverb: return DrumKeyMap(4);
  }
  return {};
}

std::size_t MapBlockSize(MapKind kind) { return ParameterMapOf(kind).size(); }

MapKind MapKindOf(const BlockRef& block) {
  switch (block.kind) {
    case BlockKind::System: return MapKind::System;
    case BlockKind::PerformanceCommon:
    case BlockKind::UserPerformanceCommon: return MapKind::PerformanceCommon;
    case BlockKind::Part:
    case BlockKind::UserPart: return MapKind::Part;
    case BlockKind::PartTone:
    case BlockKind::UserTone: return MapKind::Tone;
    case BlockKind::TempDrumBlock:
    case BlockKind::UserDrumBlock: {
      const auto info = DrumKeyBlock(block.sub);
      // A drum sub-block that DrumKeyBlock does not report as a key block is read as the drum
      // common block.
      return info ? info->kind : MapKind::DrumCommon;
    }
  }
  return MapKind::System;
}

std::string ParameterLabel(MapKind kind, std::size_t offset) {
  const auto map = ParameterMapOf(kind);
  if (offset >= map.size()) return {};
  const ParameterSpec& param = map[offset];
  // An empty label marks a drum key entry, which is labelled with the note name of its offset.
  if (param.label.empty()) return NoteName(static_cast<int>(offset));  // drum keys
  if (param.group.empty()) return std::string(param.label);
  return std::string(param.group) + " " + std::string(param.label);
}

std::string ParameterCaption(MapKind kind, std::size_t offset) {
  const auto map = ParameterMapOf(kind);
  // The caption takes precedence when one is set. Otherwise the full label, including any group
  // prefix, is used.
  if (offset < map.size() && !map[offset].caption.empty()) return std::string(map[offset].caption);
  return ParameterLabel(kind, offset);
}

ByteString InitialBlock(MapKind kind) {
  switch (kind) {
    case MapKind::System: return InitialSystemBlock();
    case MapKind::PerformanceCommon: return InitialPerformanceCommon();
    case MapKind::Part: return InitialPart();
    case MapKind::Tone: return InitialTone();
    default: return InitialFromTable(kind);
  }
}

bool EnsureBlock(MapKind kind, ByteString& block) {
  // Returns true only when the block was replaced. A block of the right size is kept even if its
  // values are invalid.
  if (block.size() == MapBlockSize(kind)) return false;
  block = InitialBlock(kind);
  return true;
}

std::optional<int> StoredValue(MapKind kind, const ByteString& block, std::size_t offset) {
  const auto map = ParameterMapOf(kind);
  if (block.size() != map.size() || offset >= map.size()) return std::nullopt;
  // The offset resolves to its lead, so reading either byte of a two-byte value returns the
  // combined value.
  const ParameterSpec& lead = map[map[offset].lead];
  if (IsTwoByte(lead)) return TwoByteValue(lead, block[lead.offset], block[lead.offset + 1u]);
  return block[offset];
}

int ShownValue(const ParameterSpec& param, int value) {
  // For Signed, the stored value minus the bias is shown. For example, with a bias of 64 a stored
  // 70 shows 6.
  return param.rule == TextRule::Signed ? value - param.bias : value;
}

std::optional<SliderDomain> SliderDomainOf(MapKind kind, std::size_t offset) {
  const auto map = ParameterMapOf(kind);
  if (offset >= map.size() || map[offset].edit != EditKind::ValueSlider) return std::nullopt;
  const ParameterSpec& param = map[offset];
  // A two-byte lead's range governs both of its bytes. The domain is its width and start, so fine
  // tune's -100 to 100 gives 200 and -100.
  const ValueRange range = ValueRangeOf(IsTwoByte(map[param.lead]) ? map[param.lead] : param);
  return SliderDomain{range.maximum - range.minimum, range.minimum};
}

bool IsValidParameter(MapKind kind, const ByteString& block, std::size_t offset) {
  const auto map = ParameterMapOf(kind);
  if (block.size() != map.size() || offset >= map.size()) return false;
  const ParameterSpec& param = map[offset];
  // The byte's own range is checked first, then the lead parameter. Because of this, a partner
  // byte fails when the combined value it forms is out of range.
  if (block[offset] < param.min || block[offset] > param.max) return false;
  return IsSoundParameter(map[param.lead], block);
}

std::vector<std::size_t> InvalidOffsets(MapKind kind, const ByteString& block) {
  std::vector<std::size_t> invalid;
  const std::size_t size = MapBlockSize(kind);
  // IsValidParameter refuses a block of the wrong size, so such a block lists every offset of the
  // map.
  for (std::size_t k = 0; k < size; ++k)
    if (!IsValidParameter(kind, block, k)) invalid.push_back(k);
  return invalid;
}

std::string ShownText(MapKind kind, const ByteString& block, std::size_t offset, const Instrument* names) {
  const auto map = ParameterMapOf(kind);
  if (block.size() != map.size() || offset >= map.size()) return {};
  const ParameterSpec& lead = map[map[offset].lead];
  // The lead byte's value is used for every offset of the parameter, so a partner byte shows the
  // lead's text.
  const int v = block[lead.offset];
  const auto second = [&] { return static_cast<int>(block[lead.offset + 1u]); };
  switch (lead.rule) {
    case TextRule::Hidden: return {};
    // Only the type byte shows the effect name, and the bytes that follow it show empty.
    case TextRule::Mfx: return offset == lead.offset ? std::string(MfxTypeName(v)) : std::string();
    case TextRule::Number: return std::to_string(v);
    case TextRule::Signed: return std::to_string(ShownValue(lead, v));
    case TextRule::OnOff: return OnOffText(v);
    case TextRule::List: return ValueListText(lead.list, v);
    case TextRule::Name: return NameAt(block, lead.offset);
    case TextRule::Percent: return std::to_string(v) + " %";
    case TextRule::KeyVelocity: return v == 0 ? "REAL" : std::to_string(v);
    case TextRule::TransmitChannel: return TransmitChannelText(v);
    case TextRule::ReceiveChannel: return ReceiveChannelText(v);
    case TextRule::PartNumber: return PartNumberText(v);
    case TextRule::Pan: return PanText(v);
    case TextRule::Note: return NoteName(v);
    case TextRule::Tempo: return TempoText(TwoByteValue(lead, block[lead.offset], block[lead.offset + 1u]));
    case TextRule::FineTune: return std::to_string(TwoByteValue(lead, block[lead.offset], block[lead.offset + 1u]));
    case TextRule::PartType: return PartTypeText(v);
    case TextRule::ToneSource:
      // With an Instrument the source is resolved to a name. Without one only its number is shown.
      return names != nullptr ? SourceReferenceText(block, *names) : SourceReferenceNumber(block);
    case TextRule::PartReference:
      return (names != nullptr ? ToneReferenceText(block, *names) : ToneReferenceText(block)).line;
    case TextRule::DrumSource: return DrumSourceLine(block);
    case TextRule::MasterTune: return MasterTuneText(block);
    case TextRule::Favourite: {
      // The favourite index is the lead's distance from the first favourite bank offset, so a lead
      // at that offset is favourite 0.
      const int favourite = lead.offset - static_cast<int>(kSystemFavouriteBankOffset);
      return names != nullptr ? FavouriteLine(block, favourite, *names) : FavouriteLine(block, favourite);
    }
    case TextRule::CurrentPerformance:
      // The bank is held in the lead byte and the performance number in the byte after it.
      return names != nullptr ? CurrentPerformanceLine(v, second(), *names) : PerformanceLineWithoutName(v, second());
  }
  return {};
}

}  // namespace patchora
