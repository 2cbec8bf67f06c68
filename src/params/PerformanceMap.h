#pragma once
// The performance common block (75 bytes): name, chorus, reverb, multi-effect, keyboard,
// controller assignments and arpeggiator.
#include <cstddef>
#include <span>

#include "params/ParameterMap.h"

namespace patchora {

inline constexpr std::size_t kCommonChorusTypeOffset = 12;
inline constexpr std::size_t kCommonReverbTypeOffset = 20;
inline constexpr std::size_t kCommonMfxSourceOffset = 27;
inline constexpr std::size_t kCommonMfxOffset = 28;
inline constexpr std::size_t kCommonMfxSendChorusOffset = 49;
inline constexpr std::size_t kCommonMfxSendReverbOffset = 50;
inline constexpr std::size_t kCommonTransmitChannelOffset = 51;
inline constexpr std::size_t kCommonUpperPartOffset = 54;
inline constexpr std::size_t kCommonLowerPartOffset = 55;
inline constexpr std::size_t kCommonFirstAssignOffset = 56;  // modulation, pedal, C1-C4: 56-61
inline constexpr std::size_t kCommonLastAssignOffset = 61;
inline constexpr std::size_t kCommonArpeggioOffset = 62;     // ArpeggioSettings: bytes 62-71
inline constexpr std::size_t kCommonArpMotifOffset = 63;
inline constexpr std::size_t kCommonArpBeatPatternOffset = 64;
inline constexpr std::size_t kCommonTempoOffset = 65;        // high byte; low byte at 66
inline constexpr std::size_t kCommonOctaveRangeOffset = 67;
inline constexpr std::size_t kCommonKeyVelocityOffset = 68;
inline constexpr std::size_t kCommonShuffleRateOffset = 69;
inline constexpr std::size_t kCommonAccentRateOffset = 70;
inline constexpr std::size_t kCommonSyncSourceOffset = 71;
inline constexpr std::size_t kCommonArpeggioSwitchOffset = 72;
inline constexpr std::size_t kCommonKeyboardModeOffset = 74;

std::span<const ParameterSpec> PerformanceCommonMap();

}  // namespace patchora
