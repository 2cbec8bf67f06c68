#pragma once
// Named multi-effects kept as a list: an MfxSetEntry is a 12-character name and a 21-byte MFX
// block (33 bytes in all). A list is read from an .mfx file (entries back to back, no header)
// or taken from a performance or tone bank, whose records carry an MFX block beside a name;
// the source is told by the file's length alone. Each row keeps the number the set grid shows.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BlockSizes.h"
#include "core/ByteString.h"
#include "params/MfxCatalogue.h"

namespace patchora {

inline constexpr std::size_t kMfxSetEntrySize = kNameLength + kMfxBlockSize;  // 33

struct MfxSetEntry {
  std::string name;  // exactly 12 characters, blank padded
  MfxBlock block;    // 21 bytes
  // The entry with `name` cut or padded with blanks to 12 characters.
  static MfxSetEntry Make(std::string_view name, const MfxBlock& block);
  // The 33 bytes of the entry as an .mfx file holds them.
  ByteString Bytes() const;
  // The entry those 33 bytes hold; nothing for any other length.
  static std::optional<MfxSetEntry> FromBytes(const ByteString& bytes);
  friend bool operator==(const MfxSetEntry&, const MfxSetEntry&) = default;
};

// Where a list came from, told by the length of the file.
enum class MfxSetSource { MfxFile, ToneBankData, ToneBankSysex, PerformanceBankData, PerformanceBankSysex };

class MfxSetList {
 public:
  std::size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  const std::vector<MfxSetEntry>& entries() const { return m_entries; }
  const MfxSetEntry& entry(std::size_t row) const { return m_entries.at(row); }
  // The number the grid shows for the row.
  int number(std::size_t row) const { return m_numbers.at(row); }

  // Replaces the list: rows numbered from `firstNumber` on.
  void Assign(std::vector<MfxSetEntry> entries, int firstNumber);
  void Clear();
  // The entry's name becomes `name` made exactly 12 characters; its block and place stay.
  void Rename(std::size_t row, std::string_view name);
  // The entries of rows first..last (in either order, kept inside the list).
  std::vector<MfxSetEntry> Copy(std::size_t first, std::size_t last) const;
  // Removes rows first..last and numbers all rows 1 to N.
  void Delete(std::size_t first, std::size_t last);
  // Pasting: before `row` when the list is not empty and `row` is not the last row (all rows
  // are then numbered 1 to N), otherwise at the end (the new rows numbered by their position
  // counted from 1). Returns the first row of the pasted entries.
  std::size_t Paste(std::size_t row, const std::vector<MfxSetEntry>& pasted);

 private:
  void Renumber();

  std::vector<MfxSetEntry> m_entries;
  std::vector<int> m_numbers;
};

// The source of a file of `length` bytes; nothing for a length no source has (0 included).
std::optional<MfxSetSource> MfxSetSourceOf(std::size_t length);

// The entries a file's bytes hold, numbered as the grid shows them (1-128 from a bank, from 0
// in an .mfx file); nothing when the length belongs to no source, or when the records are no
// MFX sets (RecordCheck: a name outside the instrument's character set, a byte above 7Fh,
// every record empty), which `refusal` then tells.
std::optional<MfxSetList> ReadMfxSets(const ByteString& bytes, std::string* refusal = nullptr);

// The .mfx file of the list: its entries back to back.
ByteString MfxSetFileBytes(const MfxSetList& list);

// Refused: read, but longer than any set file or holding no MFX sets; the reason is told.
enum class MfxSetLoad { Loaded, NothingLoaded, Unreadable, Refused };

// Why a file of `length` bytes gave no entries, told after its name: "is empty", or "is not an
// MFX set file (65 bytes, not a whole number of 33-byte entries) nor a performance or tone bank".
std::string MfxSetNotLoadedText(std::uintmax_t length);

// Reads a whole file into `list` when it holds entries; an empty path loads nothing; a file
// that cannot be read leaves the list alone and says so.
MfxSetLoad LoadMfxSetFile(const std::filesystem::path& path, MfxSetList& list, std::string* refusal = nullptr);

// Writes the list as the whole content of the file, atomically. An empty list is not written
// (its file would hold nothing to load back); returns false then and on a failed write.
bool SaveMfxSetFile(const std::filesystem::path& path, const MfxSetList& list);

}  // namespace patchora
