/*
 * Static tables of named parameter groups for each map kind, each entry an inclusive run of
 * offsets. ParameterGroupsOf selects a table, ParameterGroupOf finds the run that holds an offset,
 * and GroupNames merges names across kinds. One name can cover several runs, such as "Keyboard" in
 * the common block, so callers treat groups by name. GroupNames also drops repeated names.
 */
#include "params/ParameterGroups.h"

#include <algorithm>
#include <array>

#include "params/DrumKitMap.h"
#include "params/MfxCatalogue.h"
#include "params/PartMap.h"
#include "params/PerformanceMap.h"
#include "params/ToneMap.h"

namespace patchora {

namespace {

constexpr std::string_view kMfxType = "MFX Type";
constexpr std::string_view kMfx = "MFX";

// The type run holds the type byte alone, and the MFX run starts one byte past it. This keeps
// choosing the effect type apart from its parameters.
constexpr std::array kToneGroups{
    ParameterGroup{kMfxType, kToneMfxOffset, kToneMfxOffset},
    ParameterGroup{kMfx, kToneMfxOffset + 1, kToneSendReverbOffset},
    ParameterGroup{"LFO", kToneLfoRateOffset, kToneLfoFilterSwitchOffset},
    ParameterGroup{"Filter", kToneCutoffOffset, kToneResonanceOffset},
    ParameterGroup{"Envelope", kToneAttackOffset, kToneReleaseOffset},
};

constexpr std::array kCommonGroups{
    ParameterGroup{"Chorus", kCommonChorusTypeOffset, kCommonChorusSendToReverbOffset},
    ParameterGroup{"Reverb", kCommonReverbTypeOffset, kCommonReverbDelayFeedbackOffset},
    ParameterGroup{kMfxType, kCommonMfxSourceOffset, kCommonMfxOffset},
    ParameterGroup{kMfx, kCommonMfxOffset + 1, kCommonMfxSendReverbOffset},
    ParameterGroup{"Keyboard", kCommonTransmitChannelOffset, kCommonLowerPartOffset},
    ParameterGroup{"Controllers", kCommonFirstAssignOffset, kCommonLastAssignOffset},
    ParameterGroup{"Arpeggio", kCommonArpeggioOffset, kCommonArpeggioSwitchOffset},
    ParameterGroup{"Keyboard", kCommonTransposeSwitchOffset, kCommonKeyboardModeOffset},
};

constexpr std::array kPartGroups{
    ParameterGroup{"Mix", kPartLevelOffset, kPartMfxSwitchOffset},
    ParameterGroup{"MIDI", kPartReceiveChannelOffset, kPartToneChangeReceiveOffset},
    ParameterGroup{"Tuning", kPartKeyShiftOffset, kPartScaleTunes.last},
    ParameterGroup{"Play", kPartSoloSwitchOffset, kPartVoiceReserveOffset},
};

constexpr std::array kDrumCommonGroups{
    ParameterGroup{kMfxType, kDrumMfxOffset, kDrumMfxOffset},
    ParameterGroup{kMfx, kDrumMfxOffset + 1, kDrumSendReverbOffset},
};

// Each drum key map has a single group that covers every byte of its key block.
constexpr std::array kPitchGroups{ParameterGroup{"Key Pitch", 0, kDrumKeyBlockSize - 1}};
constexpr std::array kLevelGroups{ParameterGroup{"Key Level", 0, kDrumKeyBlockSize - 1}};
constexpr std::array kPanGroups{ParameterGroup{"Key Pan", 0, kDrumKeyBlockSize - 1}};
constexpr std::array kReverbGroups{ParameterGroup{"Key Reverb", 0, kDrumKeyBlockSize - 1}};

}  // namespace

std::span<const ParameterGroup> ParameterGroupsOf(MapKind kind) {
  switch (kind) {
    // The system block has no groups, so ParameterGroupOf returns empty for any system offset.
    case MapKind::System: return {};
    case MapKind::PerformanceCommon: return kCommonGroups;
    case MapKind::Part: return kPartGroups;
    case MapKind::Tone: return kToneGroups;
    case MapKind::DrumCommon: return kDrumCommonGroups;
    case MapKind::DrumPitch: return kPitchGroups;
    case MapKind::DrumLevel: return kLevelGroups;
    case MapKind::DrumPan: return kPanGroups;
    case MapKind::DrumReverb: return kReverbGroups;
  }
  return {};
}

std::string_view ParameterGroupOf(MapKind kind, std::size_t offset) {
  // Runs are inclusive at both ends. If runs overlap, the first one in table order decides the
  // group.
  for (const ParameterGroup& g : ParameterGroupsOf(kind))
    if (offset >= g.first && offset <= g.last) return g.name;
  return {};
}

std::vector<std::string_view> GroupNames(std::span<const MapKind> kinds) {
  std::vector<std::string_view> names;
  for (const MapKind kind : kinds)
    for (const ParameterGroup& g : ParameterGroupsOf(kind))
      if (std::find(names.begin(), names.end(), g.name) == names.end()) names.push_back(g.name);
  return names;
}

}  // namespace patchora
