#pragma once
// The file side of sync: a data file (a backup .syx, .rsa, a bank file .rpb/.rtb/.rdk, a raw
// bank image, an edit buffer .rbf or buffer.dat) or a performance or tone library (.rpl, .rtl)
// read into an image of its own, with the slots it holds; written back in its own format
// once slots were copied into it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Instrument.h"
#include "files/AtomicFile.h"
#include "library/SyncSlots.h"

namespace patchora {

struct SyncTarget {
  std::filesystem::path path;
  Instrument image;
  std::string format;              // "syx", "rsa", "rpb", "rtb", "rdk", "rbf", "perfbn", "tonebn", "rpl", "rtl"
  std::vector<SyncArea> areas;     // the memory areas it holds, in address order
  std::vector<SyncSlot> heldSlots;  // the slots it holds (a library: its first entries, at most 128)
  std::size_t libraryEntries = 0;  // a library's entries (more than 128 are kept, not compared)
  std::vector<ByteString> entries;
};

// Reads the file; empty with `error` set ("is not a file sync can compare (100 bytes)", "cannot
// be read") when it holds no user slots and no edit buffer. Every message goes through the
// receiver's validation; a file with unsound messages is refused, since writing it back would
// lose them.
std::optional<SyncTarget> LoadSyncTarget(const std::filesystem::path& path, std::string& error);

// The file's bytes in its own format from its image.
ByteString SyncTargetBytes(SyncTarget& target);
// Writes the file atomically; false with `error` set when it could not be written.
bool WriteSyncTarget(SyncTarget& target, std::string& error, const AtomicWriteOptions& options = {});

// Copies the slots from `from` into the target's image (the instrument's side going to the
// file). Returns the number copied; a slot `from` does not hold whole is not.
std::size_t CopySlotsInto(SyncTarget& target, const Instrument& from, const std::vector<SyncSlot>& slots);

}  // namespace patchora
