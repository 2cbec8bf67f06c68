/*
 * Holds the arpeggio sets as a vector, along with the number its first row shows. Load works out
 * from the file's length whether it holds set-file records or a bank, checks every record, and
 * only then replaces the list and its numbering. The row edits change the vector in place over
 * inclusive row ranges.
 */
#include "library/ArpeggioSetList.h"

#include <iterator>

#include "core/BlockSizes.h"
#include "files/AtomicFile.h"
#include "files/DataFileKinds.h"
#include "files/RawBankImages.h"
#include "files/RecordCheck.h"

namespace patchora {

namespace {
// The number of sets a bank gives; Load reads a list of exactly this many sets as a bank unless
// the file is that many raw records.
constexpr std::size_t kBankFileSets = 128;
}  // namespace

// Example: "Arp" becomes "Arp" followed by blanks up to kNameLength, and a longer name keeps only
// its first kNameLength characters.
ArpeggioSet NamedArpeggioSet(std::string_view name, const ArpeggioSettings& settings) {
  ArpeggioSet set{std::string(name.substr(0, kNameLength)), settings};
  set.Name.resize(kNameLength, ' ');
  return set;
}

void ArpeggioSetList::Clear() {
  m_sets.clear();
  m_firstNumber = 0;
}

bool ArpeggioSetList::Load(const ByteString& file, std::string* refusal) {
  // A set file's records are checked before any set is made; a bank's 128 as the sets
  // they give.
  const bool setFile = file.size() % kArpeggioSetSize == 0 && file.size() != kPerformanceBankImageSize &&
                       file.size() != kPerformanceBankFileLength;
  // Set names are of 8-bit characters.
  const auto setAt = [&file](std::size_t i) {
    return RecordView{std::span<const std::uint8_t>(file).subspan(i * kArpeggioSetSize, kArpeggioSetSize), 0, true};
  };
  std::string why = setFile ? RecordsRefusal(file.size() / kArpeggioSetSize, setAt) : std::string();
  std::vector<ArpeggioSet> sets = why.empty() ? ArpeggioSetsFromFile(file) : std::vector<ArpeggioSet>{};
  if (!setFile && !sets.empty()) {
    ByteString record;
    // For a bank, each set is turned back into a record and checked; `record` is rebuilt for each
    // index, and the view it returns points into it.
    why = RecordsRefusal(sets.size(), [&](std::size_t i) {
      record = ArpeggioSetRecord(sets[i]);
      return RecordView{record, 0, true};
    });
  }
  if (!why.empty()) {
    if (refusal != nullptr) *refusal = why;
    return false;
  }
  // An empty set list without a refusal gives false with `refusal` left as it was.
  if (sets.empty()) return false;
  // A bank's performances are numbered from 1, the records of a set file from 0. A set file
  // of exactly 128 records is neither of the bank lengths, so the length tells them apart.
  const bool bank = sets.size() == kBankFileSets && file.size() != kBankFileSets * kArpeggioSetSize;
  m_firstNumber = bank ? 1 : 0;
  m_sets = std::move(sets);
  return true;
}

bool ArpeggioSetList::Rename(std::size_t row, std::string_view name) {
  if (row >= m_sets.size()) return false;
  m_sets[row] = NamedArpeggioSet(name, m_sets[row].Settings);
  return true;
}

std::vector<ArpeggioSet> ArpeggioSetList::Copy(std::size_t first, std::size_t last) const {
  // `last` is inclusive, hence the +1 on the end iterator; a reversed range or a `last` past the
  // end gives nothing rather than part of a range.
  if (first > last || last >= m_sets.size()) return {};
  return {m_sets.begin() + static_cast<std::ptrdiff_t>(first), m_sets.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

bool ArpeggioSetList::Delete(std::size_t first, std::size_t last) {
  if (first > last || last >= m_sets.size()) return false;
  m_sets.erase(m_sets.begin() + static_cast<std::ptrdiff_t>(first), m_sets.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  return true;
}

std::size_t ArpeggioSetList::Paste(const std::vector<ArpeggioSet>& sets, std::optional<std::size_t> selected) {
  // Example: with 5 rows, selected 2 inserts at row 2 and moves the old rows 2-4 down; selected 4,
  // a row past the end or no selection appends at 5; an empty list inserts at 0.
  const bool before = !m_sets.empty() && selected && *selected + 1 < m_sets.size();
  const std::size_t at = before ? *selected : m_sets.size();
  m_sets.insert(m_sets.begin() + static_cast<std::ptrdiff_t>(at), sets.begin(), sets.end());
  return at;
}

std::optional<bool> LoadArpeggioSets(const std::filesystem::path& path, ArpeggioSetList& list, std::string* refusal) {
  const LibraryFileRead file = ReadLibraryFile(path);
  if (!file.bytes) {
    // An unreadable file gives an empty optional, which is kept apart from a read file that was
    // refused with ReadLibraryFile's reason.
    if (file.unreadable) return std::nullopt;
    if (refusal != nullptr) *refusal = file.refusal;
    return false;
  }
  return list.Load(*file.bytes, refusal);
}

bool SaveArpeggioSets(const std::filesystem::path& path, const ArpeggioSetList& list) {
  const ByteString file = list.File();
  return WriteFileAtomically(path, file);
}

}  // namespace patchora
