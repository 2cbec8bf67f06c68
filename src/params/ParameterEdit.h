#pragma once
// Live edits through the parameter maps: store the new value in the instrument image, then
// send it to the instrument as one DT1 message (a name as one message per character).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/MessageOutput.h"
#include "core/SysexAddress.h"

namespace patchora {

struct Instrument;

// Stores `value` at `offset` of the block and sends it. Refused (nothing stored or sent, returns
// false) when the block is outside the map or not of its full length, the offset is outside it,
// or the value is not valid for the parameter. A byte of a two-byte value (tempo, fine tune)
// goes out together with its partner as one message with both bytes at the first byte's
// address, so the instrument never holds one new and one stale half of the value.
bool EditParameter(Instrument& inst, MessageOutput& out, const BlockRef& block, std::size_t offset,
                   std::uint8_t value);

// Stores both bytes of a two-byte value (tempo at common 65, fine tune at part 11) and sends
// them as one message. Refused like EditParameter when the pair is not valid.
bool EditTwoByteValue(Instrument& inst, MessageOutput& out, const BlockRef& block, std::size_t lead,
                      std::uint8_t high, std::uint8_t low);

// Tempo 20-250 of the edit buffer's performance: one message with two data bytes at 01 00 00 41.
bool EditTempo(Instrument& inst, MessageOutput& out, int tempo);
// Fine tune -100..100 of part `part` of the edit buffer: one message with both bytes at offset 0B.
bool EditFineTune(Instrument& inst, MessageOutput& out, int part, int fineTune);

// Renames the block: the text is made printable and exactly 12 characters, stored in the name
// field and sent as twelve one-byte messages in character order. Refused for a block without a
// name field or not of its full length.
bool EditName(Instrument& inst, MessageOutput& out, const BlockRef& block, std::string_view text);

}  // namespace patchora
