#pragma once
// The arpeggiator's list of named arpeggio sets: replaced as a whole by a load, renamed,
// copied, cut, deleted and pasted row by row, and written back as a set file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "params/Arpeggio.h"

namespace patchora {

class ArpeggioSetList {
 public:
  const std::vector<ArpeggioSet>& sets() const { return m_sets; }
  std::size_t size() const { return m_sets.size(); }
  bool empty() const { return m_sets.empty(); }
  const ArpeggioSet& at(std::size_t row) const { return m_sets.at(row); }
  // The number row 0 shows: 0 for the sets of a set file, 1 for the 128 performances of a bank.
  int firstNumber() const { return m_firstNumber; }

  void Clear();
  // Replaces the list by the sets a file holds, decided by its length (a bank's 128
  // performances or the records of a set file). False, the list unchanged, when the file holds
  // none (empty, or a length of no kind), or bytes that are no sets (RecordCheck: a name
  // outside the instrument's character set, a byte above 7Fh, every record empty), which
  // `refusal` then tells.
  bool Load(const ByteString& file, std::string* refusal = nullptr);
  // The row's name cut or padded to 12 characters, its settings kept.
  bool Rename(std::size_t row, std::string_view name);
  // Rows first to last (inclusive), in list order; empty when outside the list.
  std::vector<ArpeggioSet> Copy(std::size_t first, std::size_t last) const;
  // Removes rows first to last; false when outside the list.
  bool Delete(std::size_t first, std::size_t last);
  // Inserts the sets before `selected` when it is a row other than the last, otherwise at the
  // end; returns the row of the first inserted set.
  std::size_t Paste(const std::vector<ArpeggioSet>& sets, std::optional<std::size_t> selected);
  // The set file's content: the records in list order.
  ByteString File() const { return ArpeggioSetFile(m_sets); }

 private:
  std::vector<ArpeggioSet> m_sets;
  int m_firstNumber = 0;
};

// A set with its name cut or padded to 12 characters.
ArpeggioSet NamedArpeggioSet(std::string_view name, const ArpeggioSettings& settings);

// Reads `path` into the list; empty optional when the file cannot be read, false when it was
// read but holds no sets, or was refused (longer than any set file, bytes that are no sets:
// `refusal` then says why).
std::optional<bool> LoadArpeggioSets(const std::filesystem::path& path, ArpeggioSetList& list,
                                     std::string* refusal = nullptr);
// Writes the whole list as the new content of `path` (crash-safe); false when the write failed.
bool SaveArpeggioSets(const std::filesystem::path& path, const ArpeggioSetList& list);

}  // namespace patchora
