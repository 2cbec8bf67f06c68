#pragma once
// Builders that turn blocks of the image into DT1 messages.
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "core/Instrument.h"

namespace patchora {

// The DT1 message(s) that carry one piece of the edit buffer to the temporary area.
// kind (compared without case): "perform", "part" (index = part), "tone" (index = part),
// "drum" (index = kit: blocks 0-4), "drumm" (index = kit: block 0 only). Any other kind, an
// index out of range or an empty block yields an empty result.
ByteString BuildBufferDump(const Instrument& inst, std::string_view kind, int index);

// Kinds of user locations.
enum class UserLocationKind { Tone = 1, Performance = 2, DrumKit = 3 };

// The DT1 messages that carry one bank record to the instrument's user memory: a tone is one
// entry, a performance one entry of 17 messages (common, parts 0-15), a drum kit five entries
// (blocks 0-4). Empty when the index is out of range or a block of the record is empty.
std::vector<ByteString> BuildUserLocationDump(const Instrument& inst, UserLocationKind kind, int index);

}  // namespace patchora
