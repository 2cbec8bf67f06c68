#pragma once
// The part block (33 bytes): what a part plays and how, and the texts that name its source.
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "core/ByteString.h"
#include "core/PartReference.h"  // the part reference arithmetic (bytes 0-2) the views use
#include "params/OffsetRange.h"
#include "params/ParameterMap.h"

namespace patchora {

struct Instrument;

inline constexpr std::size_t kPartReferenceOffset = 0;  // group, bank and number: bytes 0-2
inline constexpr std::size_t kPartLevelOffset = 3;
inline constexpr std::size_t kPartPanOffset = 4;
inline constexpr std::size_t kPartChorusSendOffset = 5;
inline constexpr std::size_t kPartReverbSendOffset = 6;
inline constexpr std::size_t kPartMfxSwitchOffset = 7;
inline constexpr std::size_t kPartReceiveChannelOffset = 8;
inline constexpr std::size_t kPartToneChangeReceiveOffset = 9;
inline constexpr std::size_t kPartKeyShiftOffset = 10;
inline constexpr std::size_t kPartFineTuneOffset = 11;  // high byte; low byte at 12
inline constexpr std::size_t kPartSoloSwitchOffset = 25;
inline constexpr std::size_t kPartPortamentoSwitchOffset = 26;
inline constexpr std::size_t kPartPortamentoTimeOffset = 27;
inline constexpr std::size_t kPartVelocityDepthOffset = 28;
inline constexpr std::size_t kPartVelocityOffsetOffset = 29;
inline constexpr std::size_t kPartPitchBendRangeOffset = 30;
inline constexpr std::size_t kPartVoiceReserveOffset = 31;
inline constexpr std::size_t kPartTypeOffset = 32;
// The twelve scale tunes, C to B.
inline constexpr OffsetRange kPartScaleTunes{13, 24};
// Values of the part type byte: a tone part, or a drum part playing temporary kit 1 or 2.
inline constexpr std::uint8_t kTonePartType = 0;
inline constexpr std::uint8_t kDrumKit1PartType = 1;
inline constexpr std::uint8_t kDrumKit2PartType = 2;

std::span<const ParameterSpec> PartMap();

// The tone or kit reference of a part block (bytes 0-2); empty for a block too short to hold it.
std::optional<PartReferenceBytes> PartReferenceOf(const ByteString& part);

// "TN", "DR1", "DR2"; "?" for any other part type.
std::string PartTypeText(int partType);

// The source of a part in the two forms the views use: the part grid's reference and name
// cells, and the performance editor's one-line form.
struct ToneReference {
  std::string reference;  // " U:045", " P:129", " DU:01", " DP:01", " DG:12"
  std::string name;       // tone name, user kit name, or preset kit name without its number
  std::string line;       // " U:045 RS Piano    ", " DR-PR: 01 RS Pop Kit 1", " DR-UR: 01 ..."
  friend bool operator==(const ToneReference&, const ToneReference&) = default;
};

// With the instrument's tone banks and temporary drum kits for the names. Bytes that name no
// tone or kit give the reference " ?" with no name.
ToneReference ToneReferenceText(const ByteString& part, const Instrument& inst);
// Without names: tone and user kit names are left empty and the line is the reference alone.
ToneReference ToneReferenceText(const ByteString& part);

}  // namespace patchora
