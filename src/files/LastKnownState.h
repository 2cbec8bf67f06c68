#pragma once
// What the instrument was last known to hold, block by block, with the time it was known:
// recorded after each whole receive and each verified send, kept in the data folder
// (LastKnownState.txt) and read again at the next start. It tells what the instrument holds
// without asking it, and what changed on either side since.
//
// A slot of the instrument (a user performance: its common and 16 parts; a user tone; a user
// drum kit: its five blocks; the system block; the edit buffer's blocks) is recorded whole
// when it is recorded at all, all its blocks with the same time.
//
// The file is text, one block a line, so that it can be read and compared by eye:
//   # Patchora last known state 1
//   04051300 1765680000 0C0D0E...        address, seconds since 1970 (UTC), data in hex
// Writes are atomic. A file that cannot be read whole is kept aside as
// LastKnownState.txt.damaged, what could be read is kept, and the next save writes it anew.
//
//   LastKnownState state(dataFolder);
//   if (auto trouble = state.Load()) show(*trouble);
//   state.Record(block, bytes, std::chrono::system_clock::now());
//   state.Save();
//   if (const KnownBlock* known = state.Find(block)) ... known->data, known->when ...
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "core/Instrument.h"
#include "core/SysexAddress.h"

namespace patchora {

inline constexpr std::string_view kLastKnownStateFileName = "LastKnownState.txt";
inline constexpr std::string_view kLastKnownStateHeading = "# Patchora last known state 1";

using KnownTime = std::chrono::system_clock::time_point;

struct KnownBlock {
  ByteString data;  // the whole block, BlockSize(block) bytes
  KnownTime when;   // to the second
  friend bool operator==(const KnownBlock&, const KnownBlock&) = default;
};

class LastKnownState {
 public:
  // Knows nothing until Load; the file is `folder`/LastKnownState.txt.
  explicit LastKnownState(std::filesystem::path folder);

  const std::filesystem::path& Path() const { return m_path; }

  // Reads the file, replacing what is known. A missing file is no trouble (nothing is known);
  // a damaged one is kept aside and the message to show returned.
  std::optional<std::string> Load();
  // Writes everything known (atomically). False when it could not; the old file stays.
  bool Save() const;

  // The instrument holds `data` at `block` since `when`. A block outside the map or data not
  // of the block's size is passed over (false).
  bool Record(const BlockRef& block, const ByteString& data, KnownTime when);
  // Records `blocks` as `image` holds them; blocks the image holds no data for are passed
  // over. Returns how many were recorded.
  int RecordFromImage(const Instrument& image, std::span<const BlockRef> blocks, KnownTime when);
  void Forget(const BlockRef& block);
  void Clear() { m_blocks.clear(); }

  // What the instrument was last known to hold at `block`; null when unknown.
  const KnownBlock* Find(const BlockRef& block) const;
  // Every known block, in address order.
  std::vector<BlockRef> KnownBlocks() const;
  bool Empty() const { return m_blocks.empty(); }
  std::size_t Size() const { return m_blocks.size(); }

  // The file's text for what is known.
  std::string Format() const;
  // Takes the sound lines of a file's text into what is known; returns why the text is
  // damaged (the first line that is not sound), empty when it is whole.
  std::string Parse(std::string_view text);

 private:
  std::filesystem::path m_path;
  std::map<PackedAddress, KnownBlock> m_blocks;  // by the block's address
};

}  // namespace patchora
