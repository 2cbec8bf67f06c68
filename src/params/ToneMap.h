#pragma once
// The tone block (48 bytes): source preset tone, name, multi-effect, MFX sends, LFO and the
// filter and envelope offsets.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/ByteString.h"
#include "core/SysexAddress.h"
#include "params/ParameterMap.h"

namespace patchora {

struct Instrument;

inline constexpr std::size_t kToneMfxOffset = 16;
inline constexpr std::size_t kToneSendChorusOffset = 37;
inline constexpr std::size_t kToneSendReverbOffset = 38;
inline constexpr std::size_t kToneLfoFilterSwitchOffset = 42;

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
