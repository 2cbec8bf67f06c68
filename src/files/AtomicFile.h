#pragma once
// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file in the
// target's folder, is flushed to disk and then renamed over the target, so the target is at
// any moment either the old file or the complete new one, never a half-written mix.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "core/ByteString.h"

namespace patchora {

struct AtomicWriteOptions {
  // Called after the temporary file is complete and before it is renamed over the target;
  // returning false abandons the write (the temporary file is removed, the target untouched).
  // Lets tests interrupt a write at its most delicate moment.
  std::function<bool(const std::filesystem::path& temporary)> beforeRename;
};

// Writes `bytes` as the whole content of `path`. Returns false, leaving any old file intact
// and no temporary file behind, when any step fails.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                         const AtomicWriteOptions& options = {});

// Removes from `folder` the temporary files of writes that never ended (a killed save): only
// names this program's writes use (".NAME.tmp-DIGITS") and only those last written more than
// `olderThan` ago. Returns how many went.
std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& folder,
                                      std::filesystem::file_time_type::duration olderThan);

// The same for content made piece by piece (a file too large to build in memory first):
// `write` hands each piece to `put`; false from either abandons the write.
using PutBytes = std::function<bool(std::span<const std::uint8_t>)>;
bool WriteFileAtomicallyInPieces(const std::filesystem::path& path, const std::function<bool(const PutBytes& put)>& write,
                                 const AtomicWriteOptions& options = {});

// All bytes of a regular file; empty optional when it is missing or unreadable.
std::optional<ByteString> ReadWholeFile(const std::filesystem::path& path);

// The largest file each reader takes; anything longer is refused by its size, unread.
inline constexpr std::size_t kLargestLibraryFile = 64u << 20;    // tone, performance, MFX and arpeggio set libraries
inline constexpr std::size_t kLargestSettingsFile = 64u << 10;   // lists of open libraries, remembered folders

// Why ReadFileUpTo gave nothing.
enum class ReadRefusal { None, Unreadable, TooLong };

// All bytes of a regular file of at most `maxBytes`. A longer file is refused by its size
// before anything is read (and, should it grow meanwhile, no more than `maxBytes` + 1 bytes
// are ever held); `refusal` says why nothing came back.
std::optional<ByteString> ReadFileUpTo(const std::filesystem::path& path, std::size_t maxBytes,
                                       ReadRefusal* refusal = nullptr);

}  // namespace patchora
