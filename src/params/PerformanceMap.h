/*
 * Names the byte offsets of the 75-byte performance common block and groups some of them into
 * OffsetRange spans, while PerformanceCommonMap supplies the parameter specs for those bytes. The
 * slider tables in SliderBindings.cpp use literal byte numbers (13, 14-19, 21-22, 23-25, 52, 53,
 * 65-66, 68-70) that must keep matching these constants. Moving an offset therefore means updating
 * those tables too.
 */
#pragma once
// The performance common block (75 bytes): name, chorus, reverb, multi-effect, keyboard,
// controller assignments and arpeggiator.
#include <cstddef>
#include <span>

#include "params/OffsetRange.h"
#include "params/ParameterMap.h"

namespace patchora {

// Chorus bytes 12-19 and reverb bytes 20-25 each form one run that starts with its type byte; the
// ranges below depend on that order.
inline constexpr std::size_t kCommonChorusTypeOffset = 12;
inline constexpr std::size_t kCommonChorusPreLpfOffset = 13;
inline constexpr std::size_t kCommonChorusLevelOffset = 14;
inline constexpr std::size_t kCommonChorusFeedbackOffset = 15;
inline constexpr std::size_t kCommonChorusDelayOffset = 16;
inline constexpr std::size_t kCommonChorusRateOffset = 17;
inline constexpr std::size_t kCommonChorusDepthOffset = 18;
inline constexpr std::size_t kCommonChorusSendToReverbOffset = 19;
inline constexpr std::size_t kCommonReverbTypeOffset = 20;
inline constexpr std::size_t kCommonReverbCharacterOffset = 21;
inline constexpr std::size_t kCommonReverbPreLpfOffset = 22;
inline constexpr std::size_t kCommonReverbLevelOffset = 23;
inline constexpr std::size_t kCommonReverbTimeOffset = 24;
inline constexpr std::size_t kCommonReverbDelayFeedbackOffset = 25;
inline constexpr std::size_t kCommonMfxSourceOffset = 27;
// The multi-effect settings start here, and its sends follow at 49, 21 bytes on. The tone block
// has the same spacing, from kToneMfxOffset (16) to kToneSendChorusOffset (37).
inline constexpr std::size_t kCommonMfxOffset = 28;
inline constexpr std::size_t kCommonMfxSendChorusOffset = 49;
inline constexpr std::size_t kCommonMfxSendReverbOffset = 50;
inline constexpr std::size_t kCommonTransmitChannelOffset = 51;
inline constexpr std::size_t kCommonTransposeOffset = 52;
inline constexpr std::size_t kCommonSplitPointOffset = 53;
inline constexpr std::size_t kCommonUpperPartOffset = 54;
inline constexpr std::size_t kCommonLowerPartOffset = 55;
// Six assignment bytes in a row; kCommonAssigns below spans the same bytes.
inline constexpr std::size_t kCommonFirstAssignOffset = 56;  // modulation, pedal, C1-C4: 56-61
inline constexpr std::size_t kCommonLastAssignOffset = 61;
inline constexpr std::size_t kCommonArpeggioOffset = 62;     // ArpeggioSettings: bytes 62-71
inline constexpr std::size_t kCommonArpStyleOffset = 62;
inline constexpr std::size_t kCommonArpMotifOffset = 63;
inline constexpr std::size_t kCommonArpBeatPatternOffset = 64;
inline constexpr std::size_t kCommonTempoOffset = 65;        // high byte; low byte at 66
inline constexpr std::size_t kCommonOctaveRangeOffset = 67;
inline constexpr std::size_t kCommonKeyVelocityOffset = 68;
inline constexpr std::size_t kCommonShuffleRateOffset = 69;
inline constexpr std::size_t kCommonAccentRateOffset = 70;
inline constexpr std::size_t kCommonSyncSourceOffset = 71;
// The arpeggio switch lies just past the ArpeggioSettings bytes 62-71, so a range over those bytes
// does not include it.
inline constexpr std::size_t kCommonArpeggioSwitchOffset = 72;
inline constexpr std::size_t kCommonTransposeSwitchOffset = 73;
inline constexpr std::size_t kCommonKeyboardModeOffset = 74;

// The chorus's and the reverb's value sliders (their type menus lead them), both effects with
// their types as the chorus/reverb clipboard kind holds them, and the controller assignments.
inline constexpr OffsetRange kCommonChorusSliders{kCommonChorusPreLpfOffset, kCommonChorusSendToReverbOffset};
// Spans 21 to 25, leaving out the reverb type at 20, just as the chorus slider range leaves out
// byte 12.
inline constexpr OffsetRange kCommonReverbSliders{kCommonReverbCharacterOffset, kCommonReverbDelayFeedbackOffset};
// Spans 12 to 25, so both type bytes are included along with every chorus and reverb value.
inline constexpr OffsetRange kCommonChorusReverb{kCommonChorusTypeOffset, kCommonReverbDelayFeedbackOffset};
inline constexpr OffsetRange kCommonAssigns{kCommonFirstAssignOffset, kCommonLastAssignOffset};

std::span<const ParameterSpec> PerformanceCommonMap();

}  // namespace patchora
