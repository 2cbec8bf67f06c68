#pragma once
// The user actions that write the instrument's user memory: the edit buffer written into a
// user location (a tone of a part, the performance with its 16 parts, a temporary drum kit)
// under a typed name (library/UserBankPaste pastes records into a user bank). One write is
// one undo step of the editing model, whose undo puts the image back and sends the old blocks to the instrument.
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "core/Dumps.h"
#include "model/EditModel.h"

namespace patchora {

inline constexpr std::string_view kWriteToUserMemory = "Write to User Memory";

// One user location to write: from tone of part `source` (0-15), the performance (source 0)
// or temporary kit `source` (0-1), to user location `location`, under `name`. A write that
// carries `record` stores those bytes instead and leaves the edit buffer alone: a whole record
// as the catalogue keeps it (a tone 48 bytes, a performance's common and 16 parts 603, a drum
// kit's block 0 and key blocks 1-4 549); `source` is then not used.
struct UserLocationWrite {
  UserLocationKind kind = UserLocationKind::Tone;
  int source = 0;
  int location = 0;
  std::string name;
  ByteString record = {};
};

// A location written, with the messages that carry it to the instrument (its user location
// dump), for the caller to send at the pace the instrument writes its memory.
struct UserLocationWritten {
  UserLocationKind kind = UserLocationKind::Tone;
  int location = 0;
  std::vector<ByteString> messages;
};

// How the program shows a user location: "U:005" for a tone or performance (numbered from 1),
// "DU:01" for a drum kit.
std::string UserLocationText(UserLocationKind kind, int location);

// The name of the record at a user location when it is worth a question before it is
// replaced: a whole record, not its kind's initial record, with a name that is not blank
// (trailing blanks dropped). Empty otherwise.
std::string ReplacedRecordName(const Instrument& inst, UserLocationKind kind, int location);

// The question to ask before `writes` replace named records, all of them in one:
// "Replace U:005 Piano+Choir with Dark Choir?", the replaced locations separated by ", ".
// Empty when no write replaces a named record.
std::string ReplaceQuestion(const Instrument& inst, const std::vector<UserLocationWrite>& writes);

// "Written to U:005" (more locations separated by ", "); empty for none.
std::string WrittenText(const std::vector<UserLocationWritten>& written);

// For each write in order: `name` (made 12 characters) goes into the buffer block that carries
// the name (the part's tone, the performance common, block 0 of the kit), and the buffer's
// blocks are copied into the user location; a write with a record stores the record under the
// name instead. Nothing is sent here. A write whose source or
// location is out of range or whose blocks are not whole is passed over; the others form
// one undo step named `what`. Returns the locations written, in order.
std::vector<UserLocationWritten> WriteUserLocations(EditModel& model, const std::vector<UserLocationWrite>& writes,
                                                    Origin origin, std::string_view what = kWriteToUserMemory);

}  // namespace patchora
