#pragma once
// The part grid's columns, read by the part window's grid and by the mixer: column 0 the part
// number, 1-3 the tone or kit the part plays, its name and the part type, then one column for
// each part parameter in the grid's order. A column names the part byte it shows, its heading,
// the mixer's caption for it, and for a switch the colour its lamp lights in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "params/PartMap.h"

namespace patchora {

struct PartGridColumn {
  int offset = -1;              // the part byte shown (the first of a two-byte value); -1 for columns 0-3
  std::string_view heading;
  std::string_view mixerLabel;  // the mixer's shorter caption; empty: the map's label
  std::uint32_t lamp = 0;       // a switch column's lit lamp, 0xRRGGBB; 0 for the other columns
};

namespace part_grid_detail {
constexpr PartGridColumn Shown(std::size_t offset, std::string_view heading, std::string_view mixerLabel = {}) {
  return {static_cast<int>(offset), heading, mixerLabel, 0};
}
constexpr PartGridColumn Lamp(std::size_t offset, std::string_view heading, std::uint32_t lit) {
  return {static_cast<int>(offset), heading, {}, lit};
}
}  // namespace part_grid_detail

inline constexpr std::array<PartGridColumn, 32> kPartGridColumnTable = [] {
  using namespace part_grid_detail;
  constexpr std::array<std::string_view, 12> kKeys{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  std::array<PartGridColumn, 32> c{{
      {-1, "", {}, 0},         // the part's number
      {-1, "", {}, 0},         // the tone or kit reference
      {-1, "   TONE", {}, 0},  // its name
      {-1, "TP", {}, 0},       // the part type
      Shown(kPartReceiveChannelOffset, "RCh"),
      Shown(kPartLevelOffset, "Lev"),
      Shown(kPartPanOffset, "Pan"),
      Shown(kPartChorusSendOffset, "Chs", "Chorus"),
      Shown(kPartReverbSendOffset, "Rev", "Reverb"),
      Lamp(kPartMfxSwitchOffset, "M", 0x50dc50),
      Lamp(kPartToneChangeReceiveOffset, "T", 0x50c8ff),
      Shown(kPartKeyShiftOffset, "KSf"),
      Lamp(kPartPortamentoSwitchOffset, "P", 0xffc83c),
      Shown(kPartPortamentoTimeOffset, "PtT", "Portam Time"),
      Shown(kPartVelocityDepthOffset, "VSD", "Vel Sen Depth"),
      Shown(kPartVelocityOffsetOffset, "VSO", "Vel Sen Offset"),
      Shown(kPartPitchBendRangeOffset, "PiB", "Pitch Bn Range"),
      Shown(kPartVoiceReserveOffset, "VRs"),
      Lamp(kPartSoloSwitchOffset, "S", 0xff6e6e),
      Shown(kPartFineTuneOffset, "FTn"),
  }};
  for (std::size_t k = 0; k < kKeys.size(); ++k) c[20 + k] = Shown(kPartScaleTunes.at(k), kKeys[k]);
  return c;
}();

inline constexpr int kPartGridColumns = static_cast<int>(kPartGridColumnTable.size());
// The columns before the parameters': the part's number, then what it plays.
inline constexpr int kPartGridNumberColumn = 0;
inline constexpr int kPartGridReferenceColumn = 1;
inline constexpr int kPartGridNameColumn = 2;
inline constexpr int kPartGridTypeColumn = 3;

// The column that shows part byte `offset` (the lead byte of a two-byte value); -1 when none does.
constexpr int PartGridColumnShowing(std::size_t offset) {
  for (std::size_t c = 0; c < kPartGridColumnTable.size(); ++c)
    if (kPartGridColumnTable[c].offset == static_cast<int>(offset)) return static_cast<int>(c);
  return -1;
}

inline constexpr int kPartGridReceiveChannelColumn = PartGridColumnShowing(kPartReceiveChannelOffset);
inline constexpr int kPartGridVoiceReserveColumn = PartGridColumnShowing(kPartVoiceReserveOffset);
inline constexpr int kPartGridFineTuneColumn = PartGridColumnShowing(kPartFineTuneOffset);
inline constexpr int kPartGridFirstScaleColumn = PartGridColumnShowing(kPartScaleTunes.first);
static_assert(kPartGridFirstScaleColumn + static_cast<int>(kPartScaleTunes.size()) == kPartGridColumns);

}  // namespace patchora
