/*
 * Builds and edits lists of named MFX entries and moves them between bytes and files.
 * MfxSetSourceOf picks a source from the byte length alone, and LayoutOf turns that source into a
 * record stride and the name and block offsets. ReadMfxSets uses that layout twice: first to check
 * every record through RecordsRefusal, then to cut out the entries. MfxSetList keeps a grid number
 * beside each entry, so each change to the row count is followed by renumbering or by a matching
 * push to m_numbers.
 */
#include "library/MfxSets.h"

#include <algorithm>

#include "core/BlockSizes.h"
#include "files/AtomicFile.h"
#include "files/DataFileKinds.h"
#include "files/RawBankImages.h"
#include "files/RecordCheck.h"
#include "params/PerformanceMap.h"
#include "params/ToneMap.h"

namespace patchora {

namespace {

constexpr std::size_t kDt1DataStart = 10;  // F0 41 dev 00 3C 12 and the 4-byte address
constexpr int kBankFirstNumber = 1;
// Rows of an .mfx file are numbered from 0 and rows taken from a bank from 1; ReadMfxSets hands
// the right one to Assign.
constexpr int kFileFirstNumber = 0;

// Where a source's records lie: the stride between records and where name and MFX block
// start inside one.
struct SourceLayout {
  std::size_t stride;
  std::size_t name;
  std::size_t block;
};

// Sysex offsets are the data offsets moved past the 10 bytes that open each DT1 message. A
// performance sysex record is one common message followed by one message per part, so its stride
// is their sum.
SourceLayout LayoutOf(MfxSetSource source) {
  switch (source) {
    case MfxSetSource::ToneBankData: return {kToneSize, kToneNameOffset, kToneMfxOffset};
    case MfxSetSource::ToneBankSysex:
      return {kToneMessage, kDt1DataStart + kToneNameOffset, kDt1DataStart + kToneMfxOffset};
    case MfxSetSource::PerformanceBankData:
      return {kPerformanceRecordSize, kPerformanceNameOffset, kCommonMfxOffset};
    case MfxSetSource::PerformanceBankSysex:
      return {kCommonMessage + kPartCount * kPartMessage, kDt1DataStart + kPerformanceNameOffset,
              kDt1DataStart + kCommonMfxOffset};
    case MfxSetSource::MfxFile: break;
  }
  // An .mfx file holds entries back to back: stride 33, the name at 0 and the block right after
  // the 12 name bytes.
  return {kMfxSetEntrySize, 0, kNameLength};
}

// Cuts to 12 characters or pads with blanks, so "Bass" becomes "Bass" followed by eight blanks.
std::string PaddedName(std::string_view name) {
  std::string out(name.substr(0, kNameLength));
  out.resize(kNameLength, ' ');
  return out;
}

}  // namespace

MfxSetEntry MfxSetEntry::Make(std::string_view name, const MfxBlock& block) { return {PaddedName(name), block}; }

std::optional<MfxSetEntry> MfxSetEntry::FromBytes(const ByteString& bytes) {
  if (bytes.size() != kMfxSetEntrySize) return std::nullopt;
  // The first 12 bytes become the name exactly as they stand, without trimming; the other 21
  // become the block.
  return MfxSetEntry{std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kNameLength)),
                     MfxBlock(bytes.begin() + static_cast<std::ptrdiff_t>(kNameLength), bytes.end())};
}

ByteString MfxSetEntry::Bytes() const {
  const std::string padded = PaddedName(name);
  ByteString out(padded.begin(), padded.end());
  out.insert(out.end(), block.begin(), block.end());
  // Keeps the result exactly 33 bytes whatever the block's length: a shorter block is filled out
  // with zeros and a longer one is cut.
  out.resize(kMfxSetEntrySize, 0);
  return out;
}

void MfxSetList::Assign(std::vector<MfxSetEntry> entries, int firstNumber) {
  m_entries = std::move(entries);
  m_numbers.clear();
  for (std::size_t i = 0; i < m_entries.size(); ++i) m_numbers.push_back(firstNumber + static_cast<int>(i));
}

void MfxSetList::Clear() {
  m_entries.clear();
  m_numbers.clear();
}

void MfxSetList::Rename(std::size_t row, std::string_view name) {
  if (row < m_entries.size()) m_entries[row].name = PaddedName(name);
}

std::vector<MfxSetEntry> MfxSetList::Copy(std::size_t first, std::size_t last) const {
  if (m_entries.empty()) return {};
  // With 5 rows, Copy(7, 2) swaps to 2..7, clips last to 4 and returns rows 2, 3 and 4. A first
  // row of 5 or more returns nothing.
  if (first > last) std::swap(first, last);
  if (first >= m_entries.size()) return {};
  last = std::min(last, m_entries.size() - 1);
  return {m_entries.begin() + static_cast<std::ptrdiff_t>(first), m_entries.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

void MfxSetList::Delete(std::size_t first, std::size_t last) {
  if (m_entries.empty()) return;
  if (first > last) std::swap(first, last);
  if (first >= m_entries.size()) return;
  last = std::min(last, m_entries.size() - 1);
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(first),
                  m_entries.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  // Numbers become 1 to N whatever the list was first numbered from, so a list read from an .mfx
  // file loses its 0-based numbers here.
  Renumber();
}

std::size_t MfxSetList::Paste(std::size_t row, const std::vector<MfxSetEntry>& pasted) {
  // The test row + 1 < size leaves out the last row, so pasting at the last row or past it appends
  // instead.
  if (!m_entries.empty() && row + 1 < m_entries.size()) {
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(row), pasted.begin(), pasted.end());
    Renumber();
    return row;
  }
  const std::size_t start = m_entries.size();
  for (const MfxSetEntry& e : pasted) {
    m_entries.push_back(e);
    // Each appended row takes its 1-based position, while the rows already there keep their
    // numbers.
    m_numbers.push_back(static_cast<int>(m_entries.size()));
  }
  return start;
}

void MfxSetList::Renumber() {
  m_numbers.clear();
  for (std::size_t i = 0; i < m_entries.size(); ++i) m_numbers.push_back(static_cast<int>(i) + 1);
}

std::optional<MfxSetSource> MfxSetSourceOf(std::size_t length) {
  // The exact bank lengths are tried first, so a bank length that is also a multiple of 33 is read
  // as a bank.
  switch (length) {
    case kRawToneBankLength: return MfxSetSource::ToneBankData;
    case kToneBankFileLength: return MfxSetSource::ToneBankSysex;
    case kRawPerformanceBankLength: return MfxSetSource::PerformanceBankData;
    case kPerformanceBankFileLength: return MfxSetSource::PerformanceBankSysex;
    default: break;
  }
  if (length > 0 && length % kMfxSetEntrySize == 0) return MfxSetSource::MfxFile;
  return std::nullopt;
}

std::optional<MfxSetList> ReadMfxSets(const ByteString& bytes, std::string* refusal) {
  const auto source = MfxSetSourceOf(bytes.size());
  if (!source) return std::nullopt;
  const SourceLayout layout = LayoutOf(*source);
  // Each record's name and block checked as an entry before any entry is made.
  ByteString entry(kMfxSetEntrySize);
  const std::string why = RecordsRefusal(bytes.size() / layout.stride, [&](std::size_t i) {
    const auto at = bytes.begin() + static_cast<std::ptrdiff_t>(i * layout.stride);
    std::copy_n(at + static_cast<std::ptrdiff_t>(layout.name), kNameLength, entry.begin());
    std::copy_n(at + static_cast<std::ptrdiff_t>(layout.block), kMfxBlockSize,
                entry.begin() + static_cast<std::ptrdiff_t>(kNameLength));
    return RecordView{entry, 0};
  });
  // A length with no source returns earlier and leaves `refusal` untouched. LoadMfxSetFile relies
  // on that to tell an unknown length apart from refused records.
  if (!why.empty()) {
    if (refusal != nullptr) *refusal = why;
    return std::nullopt;
  }
  std::vector<MfxSetEntry> entries;
  for (std::size_t at = 0; at + layout.stride <= bytes.size(); at += layout.stride) {
    const auto name = bytes.begin() + static_cast<std::ptrdiff_t>(at + layout.name);
    const auto block = bytes.begin() + static_cast<std::ptrdiff_t>(at + layout.block);
    entries.push_back({std::string(name, name + kNameLength),
                       MfxBlock(block, block + static_cast<std::ptrdiff_t>(kMfxBlockSize))});
  }
  MfxSetList list;
  // Assign renumbers from the source's first number, for example 1 to 128 for a bank.
  list.Assign(std::move(entries), *source == MfxSetSource::MfxFile ? kFileFirstNumber : kBankFirstNumber);
  return list;
}

ByteString MfxSetFileBytes(const MfxSetList& list) {
  ByteString out;
  out.reserve(list.size() * kMfxSetEntrySize);
  for (const MfxSetEntry& e : list.entries()) {
    const ByteString bytes = e.Bytes();
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

MfxSetLoad LoadMfxSetFile(const std::filesystem::path& path, MfxSetList& list, std::string* refusal) {
  if (path.empty()) return MfxSetLoad::NothingLoaded;
  const LibraryFileRead file = ReadLibraryFile(path);
  // A file that was not read leaves `list` untouched. Only an unreadable file comes back without a
  // reason; the other failures pass on the reason that ReadLibraryFile gave.
  if (!file.bytes) {
    if (file.unreadable) return MfxSetLoad::Unreadable;
    if (refusal != nullptr) *refusal = file.refusal;
    return MfxSetLoad::Refused;
  }
  std::string why;
  auto read = ReadMfxSets(*file.bytes, &why);
  if (!read) {
    // An empty reason means the length fits no source, which counts as nothing loaded rather than
    // refused.
    if (why.empty()) return MfxSetLoad::NothingLoaded;
    if (refusal != nullptr) *refusal = why;
    return MfxSetLoad::Refused;
  }
  list = std::move(*read);
  return MfxSetLoad::Loaded;
}

std::string MfxSetNotLoadedText(std::uintmax_t length) {
  if (length == 0) return "is empty";
  return "is not an MFX set file (" + std::to_string(length) + " bytes, not a whole number of " +
         std::to_string(kMfxSetEntrySize) + "-byte entries) nor a performance or tone bank";
}

bool SaveMfxSetFile(const std::filesystem::path& path, const MfxSetList& list) {
  // An empty list would write a zero-length file, and MfxSetSourceOf gives no source for length 0.
  if (list.empty()) return false;
  return WriteFileAtomically(path, MfxSetFileBytes(list));
}

}  // namespace patchora
