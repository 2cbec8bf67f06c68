#pragma once
// What the MIDI monitor's send box takes: a line of hex bytes ("F0 41 10 00 3C 12 ... F7"; a
// wrong Roland checksum is corrected, with a notice), "request Tone U:012" (an RQ1 for the
// whole block), or "Tone U:012 Cutoff Frequency = +10" (the DT1 that sets one parameter, its
// value typed as the editors show it). Blocks are named as the monitor names them: "System",
// "Performance common", "Part 3", "Part 3 tone", "Drum kit 1", "Drum kit 2 key block 2",
// "Tone U:012", "Performance U:005", "Performance U:005 part 3", "Drum kit DU:01", with
// "User " in front where wished; case does not matter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/ByteString.h"
#include "core/SysexAddress.h"

namespace patchora {

struct Instrument;

struct SendLine {
  ByteString message;  // empty when the line is refused
  std::string error;   // why it was refused
  std::string notice;  // something the program changed (a corrected checksum)
};

// `context` supplies the block a typed value is read in (its effect type, names); without
// it the block's initial record.
SendLine ReadSendLine(std::string_view text, std::uint8_t deviceId, const Instrument* context = nullptr);

// A block named as above; empty when the text names none.
std::optional<BlockRef> ReadBlockName(std::string_view text);

}  // namespace patchora
