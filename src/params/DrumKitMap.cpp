/*
 * Builds, at compile time, the parameter map of drum kit block 0 and a uniform map for each of the
 * four key blocks, and turns source kit bytes and key values into shown text. Block 0's map joins
 * the source number byte to the group byte and gives the MFX bytes their own type row. The key
 * block maps, the kKeyBlocks entries, DrumKeyText and DrumKeyResetBlock are all picked by block
 * number 1-4, so their numbering must agree.
 */
#include "params/DrumKitMap.h"

#include "core/PartReference.h"
#include "params/MfxCatalogue.h"
#include "params/ParameterMapBuilder.h"
#include "params/ValueLists.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {

using namespace map_builder;

constexpr auto kMfxTypeMax = static_cast<std::uint8_t>(kMfxTypeCount - 1);
constexpr std::uint8_t kPresetGroup = 1;
// DrumKeyText shows a pitch byte as value - 60: 48 shows -12, 60 shows 0 and 72 shows 12.
constexpr std::int8_t kPitchCentre = 60;

constexpr auto kDrumCommonMap = [] {
  MapBuilder<kDrumBlock0Size> m;
  // Group 1 is the instrument's own preset kits; any other group byte means the GM kits.
  m.Set(kDrumSourceGroupOffset, Ruled("Source Kit", TextRule::DrumSource, 0, kSevenBitMax, EditKind::None, 1));
  m.Join(kDrumSourceNumberOffset, kDrumSourceGroupOffset,
         Ruled("Source Kit", TextRule::DrumSource, 0, kPresetKitsInFirstGroup - 1, EditKind::None, 0));
  m.Set(kDrumNameOffset, kDrumNameOffset + kNameLength - 1, Ruled("Name", TextRule::Name, 32, 126, EditKind::Rename, 0));
  m.NameInitials(kDrumNameOffset, "RS Pop Kit 1");
  m.Set(kDrumMfxOffset, kDrumMfxOffset + kMfxBlockSize - 1,
        Ruled("MFX", TextRule::Mfx, 0, kSevenBitMax, EditKind::MfxEditor, 0));
  m.Join(kDrumMfxOffset, kDrumMfxOffset,
         Captioned("Drum Kit MFX", Ruled("MFX", TextRule::Mfx, 0, kMfxTypeMax, EditKind::MfxEditor, 0)));
  // The send bars edit bytes 35 and 36, chorus first as in the tone and the performance:
  // bytes 23 and 24 would lie inside the kit's MFX block, which the MFX editor, MFX paste and
  // the MFX sets overwrite as a whole, so a send level kept there would be lost.
  m.Set(kDrumSendChorusOffset, Number("MFX Send -> Chorus", 0, kSevenBitMax, EditKind::BarSlider, 40));
  m.Set(kDrumSendReverbOffset, Number("MFX Send -> Reverb", 0, kSevenBitMax, EditKind::BarSlider, 0));
  return m.Build();
}();

// Every key byte gets the same row, so the four key maps differ only in the row they repeat.
constexpr std::array<ParameterSpec, kDrumKeyBlockSize> KeyMap(ParameterSpec param) {
  MapBuilder<kDrumKeyBlockSize> m;
  for (std::size_t key = 0; key < kDrumKeyBlockSize; ++key) m.Set(key, param);
  return m.Build();
}

// DrumKeyResetBlock takes its reset values from kKeyBlocks and does not read these rows.
constexpr auto kPitchMap = KeyMap(Signed("", 0, kSevenBitMax, kPitchCentre, EditKind::KeyFader, 60));
constexpr auto kLevelMap = KeyMap(Number("", 0, kSevenBitMax, EditKind::KeyFader, 100));
constexpr auto kPanMap = KeyMap(Ruled("", TextRule::Pan, 0, kSevenBitMax, EditKind::KeyFader, 64));
constexpr auto kReverbMap = KeyMap(Number("", 0, kSevenBitMax, EditKind::KeyFader, 0));

// Indexed by block - 1, so the order pitch, level, pan, reverb must match the case numbers in
// DrumKeyMap and DrumKeyText.
constexpr std::array<DrumKeyBlockInfo, 4> kKeyBlocks{{
    {"PITCH", "Pitch", 60, MapKind::DrumPitch},
    {"LEVEL", "Level", 100, MapKind::DrumLevel},
    {"PAN", "Pan", 64, MapKind::DrumPan},
    {"REVERB", "Reverb", 0, MapKind::DrumReverb},
}};

}  // namespace

std::span<const ParameterSpec> DrumCommonMap() { return kDrumCommonMap; }

std::span<const ParameterSpec> DrumKeyMap(int block) {
  switch (block) {
    case 1: return kPitchMap;
    case 2: return kLevelMap;
    case 3: return kPanMap;
    case 4: return kReverbMap;
    default: return {};
  }
}

std::optional<int> SourceKitIndex(const ByteString& block0) {
  // Both source bytes are read, so a block of one byte or less gives no index.
  if (block0.size() <= kDrumSourceNumberOffset) return std::nullopt;
  const bool preset = block0[kDrumSourceGroupOffset] == kPresetGroup;
  const int number = block0[kDrumSourceNumberOffset];
  // Preset and GM kits have separate counts; a number at or past its group's count has no entry.
  if (number >= (preset ? kPresetKitsInFirstGroup : kGmDrumKits)) return std::nullopt;
  // GM kits follow all preset kits in the source list: preset number n gives n, GM number n gives
  // n + kPresetKitsInFirstGroup.
  return preset ? number : number + kPresetKitsInFirstGroup;
}

std::string DrumSourceLine(const ByteString& block0) {
  const auto index = SourceKitIndex(block0);
  // SourceKitIndex has already checked the length, so the group byte read below is inside the
  // block.
  if (!index) return kUnknownValueText;
  const bool preset = block0[kDrumSourceGroupOffset] == kPresetGroup;
  return (preset ? "PR: " : "GM: ") + ValueListText(ValueList::DrumKitSource, *index);
}

std::optional<DrumKeyBlockInfo> DrumKeyBlock(int block) {
  if (block < kFirstKeyBlock || block > kLastKeyBlock) return std::nullopt;
  // Block 1 gives entry 0 and block 4 gives entry 3.
  return kKeyBlocks[static_cast<std::size_t>(block - kFirstKeyBlock)];
}

std::string DrumKeyText(int block, int value) {
  // A value outside 0-127 shows kUnknownValueText whatever the block.
  if (value < 0 || value > kSevenBitMax) return kUnknownValueText;
  switch (block) {
    case 1: return std::to_string(value - kPitchCentre);
    case 3: return PanText(value);
    case 2:
    case 4: return std::to_string(value);
    default: return kUnknownValueText;
  }
}

ByteString DrumKeyResetBlock(int block) {
  const auto info = DrumKeyBlock(block);
  // A block outside 1-4 yields an empty string instead of 128 bytes, so callers can tell the two
  // apart.
  if (!info) return {};
  return ByteString(kDrumKeyBlockSize, info->resetValue);
}

}  // namespace patchora
