#pragma once
// RQ1 requests for single blocks of the instrument. Requests go out at once, outside the
// send queue; a receive chain asks for one block and the receiver asks for the next when
// that block arrives.
#include <cstdint>
#include <optional>

#include "core/MessageOutput.h"
#include "core/SysexAddress.h"

namespace patchora {

// Kinds of RequestBufferData (the temporary area and the system block).
enum class BufferRequest {
  System = 0,               // 00 00 00 00, 27 bytes
  PerformanceCommon = 1,    // 01 00 00 00, 75 bytes
  Part = 2,                 // 01 00 (10h+index) 00, 33 bytes
  PartTone = 3,             // 02 index 00 00, 48 bytes
  DrumBlock0 = 4,           // 03 index 00 00, 37 bytes
  DrumBlock1 = 41,          // 03 index 01..04 00, 128 bytes each
  DrumBlock2 = 42,
  DrumBlock3 = 43,
  DrumBlock4 = 44,
};

// Kinds of RequestUserData (user memory).
enum class UserRequest {
  PerformanceCommon = 10,  // 04 index 00 00
  Tone = 11,               // 05 index 00 00
  Part = 13,               // 04 index (10h+part) 00
  WholeDrumKit = 14,       // 06 index 00 00, blocks 0-4 (00 00 05 00)
};

// The drum block request kind for block 0-4.
BufferRequest DrumBlockRequest(int block);

// The block a request asks for (for a whole user drum kit, its block 0, the first of the five
// that answer it); empty for an unknown kind or an index outside the map.
std::optional<BlockRef> RequestedBlock(BufferRequest kind, int index = 0);
std::optional<BlockRef> RequestedBlock(UserRequest kind, int index, int part = 0);

// Sends one RQ1 with the given device ID. Returns false, sending nothing, for an unknown
// kind or an index outside the instrument's map.
bool RequestBufferData(MessageOutput& out, std::uint8_t deviceId, int kind, int index = 0);
bool RequestBufferData(MessageOutput& out, std::uint8_t deviceId, BufferRequest kind, int index = 0);
bool RequestUserData(MessageOutput& out, std::uint8_t deviceId, int kind, int index, int part = 0);
bool RequestUserData(MessageOutput& out, std::uint8_t deviceId, UserRequest kind, int index, int part = 0);

}  // namespace patchora
