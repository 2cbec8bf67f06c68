#pragma once
// The tone block (48 bytes): source preset tone, name, multi-effect, MFX sends, LFO and the
// filter and envelope offsets.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/BlockSizes.h"
#include "core/ByteString.h"
#include "core/SysexAddress.h"
#include "params/ParameterMap.h"

namespace patchora {

struct Instrument;

inline constexpr std::size_t kToneSourceOffset = 0;      // bytes 0-2: the preset tone it derives from
inline constexpr std::size_t kToneSourceLastOffset = 2;  // bound to this byte, a view redraws on any of 0-2
inline constexpr std::size_t kToneMfxOffset = 16;
inline constexpr std::size_t kToneSendChorusOffset = 37;
inline constexpr std::size_t kToneSendReverbOffset = 38;
inline constexpr std::size_t kToneLfoRateOffset = 39;
inline constexpr std::size_t kToneLfoDepthOffset = 40;
inline constexpr std::size_t kToneLfoDelayOffset = 41;
inline constexpr std::size_t kToneLfoFilterSwitchOffset = 42;
inline constexpr std::size_t kToneCutoffOffset = 43;
inline constexpr std::size_t kToneResonanceOffset = 44;
inline constexpr std::size_t kToneAttackOffset = 45;
inline constexpr std::size_t kToneDecayOffset = 46;
inline constexpr std::size_t kToneReleaseOffset = 47;

// The offset parameters (stored 0-127, shown as value - 64): the LFO's, then the filter's and
// the envelope's.
inline constexpr std::array<std::size_t, 3> kToneLfoOffsets{kToneLfoRateOffset, kToneLfoDepthOffset,
                                                            kToneLfoDelayOffset};
inline constexpr std::array<std::size_t, 5> kToneFilterEnvelopeOffsets{
    kToneCutoffOffset, kToneResonanceOffset, kToneAttackOffset, kToneDecayOffset, kToneReleaseOffset};

// The tone overview's columns, one row per part: what each column shows and its heading.
enum class ToneColumnShows : std::uint8_t { PartNumber, Name, Source, Number, Lamp, MfxType };
struct ToneColumn {
  std::string_view heading;
  ToneColumnShows shows;
  std::size_t offset;  // the tone byte shown (Number, Lamp, MfxType, Name)
};
inline constexpr std::array<ToneColumn, 15> kToneOverviewColumns{{
    {"", ToneColumnShows::PartNumber, 0},
    {"   TONE", ToneColumnShows::Name, kToneNameOffset},
    {"Org Tone", ToneColumnShows::Source, kToneSourceOffset},
    {"CuF", ToneColumnShows::Number, kToneCutoffOffset},
    {"Res", ToneColumnShows::Number, kToneResonanceOffset},
    {"Att", ToneColumnShows::Number, kToneAttackOffset},
    {"Dec", ToneColumnShows::Number, kToneDecayOffset},
    {"Rel", ToneColumnShows::Number, kToneReleaseOffset},
    {"Rat", ToneColumnShows::Number, kToneLfoRateOffset},
    {"Dph", ToneColumnShows::Number, kToneLfoDepthOffset},
    {"Dly", ToneColumnShows::Number, kToneLfoDelayOffset},
    {"S", ToneColumnShows::Lamp, kToneLfoFilterSwitchOffset},
    {"S>C", ToneColumnShows::Number, kToneSendChorusOffset},
    {"S>R", ToneColumnShows::Number, kToneSendReverbOffset},
    {"   MultiFX", ToneColumnShows::MfxType, kToneMfxOffset},
}};

std::span<const ParameterSpec> ToneMap();

// 02 part 00 byte.
SysexAddress ToneParameterAddress(int part, std::size_t byte);

// The number a tone editor shows: value - 64 for the offset parameters (LFO rate, depth,
// delay, cutoff, resonance, attack, decay, release), the value for all other bytes (0/1 for
// the LFO filter switch).
int ShownToneValue(std::size_t byte, int value);

// Running number 1-512 of the preset tone named by tone bytes 0-2; 0 when they name none.
int SourceRunningNumber(const ByteString& tone);
// "P:" and the running number with three digits ("P:082"); "P:???" when bytes 0-2 name no
// preset tone.
std::string SourceReferenceNumber(const ByteString& tone);
// The source reference text: "P:082", a blank and the preset tone's name.
std::string SourceReferenceText(const ByteString& tone, const Instrument& inst);

}  // namespace patchora
