/*
 * Keeps the program's nine clipboard lists and the table of captions and entry sizes for each
 * kind. kKinds is indexed by the numeric value of ClipKind, so its rows must stay in the enum's
 * order. Every size check in PutFront, Replace and the paste code reads ClipEntrySize from that
 * table. Each change to a list calls Changed, which tells every registered listener which kind
 * changed.
 */
#include "library/Clipboard.h"

#include "core/BlockSizes.h"
#include "files/DataFileKinds.h"
#include "files/RawBankImages.h"
#include "library/BufferImage.h"
#include "library/ListOperations.h"
#include "params/Arpeggio.h"
#include "params/MfxCatalogue.h"

namespace patchora {
namespace {


// One row per kind: the copy-window caption, the paste-window caption and the byte size an entry
// of that kind must have.
struct KindRow {
  std::string_view copy;
  std::string_view paste;
  std::size_t size;
};

// Row i belongs to ClipKind value i. For example, Part is 5, so its row is the sixth, with size 20
// + kPartSize.
constexpr std::array<KindRow, kClipKindCount> kKinds = {{
    {"Performance", "Performance", kPerformanceCommonSize},
    {"Performance + 16 Parts", "Performance+16 Parts", kPerformanceRecordSize},
    {"All RS Buffer", "All RS Buffer", kBufferImageLength},
    {"Tone", "Tone", kToneSize},
    {"Drum Kit", "Drum Kit", kDrumKitRecordSize},
    {"Part", "Part", kPartLabelLength + kPartSize},
    {"Multi Effect", "Multi Effect", kNameLength + kMfxBlockSize},
    {"Performance Chorus+Reverb", "Perf Chorus+Reverb", kPerformanceCommonSize},
    {"Arpeggio", "Arpeggio", kArpeggioSetSize},
}};

const KindRow& Row(ClipKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// Returns an empty string rather than reading past the end when the entry is shorter than at +
// length. The characters are copied as they are, padding included.
std::string Text(const ByteString& entry, std::size_t at, std::size_t length) {
  if (entry.size() < at + length) return {};
  return std::string(entry.begin() + static_cast<std::ptrdiff_t>(at),
                     entry.begin() + static_cast<std::ptrdiff_t>(at + length));
}

}  // namespace

std::string_view CopyCaption(ClipKind kind) { return Row(kind).copy; }
std::string_view PasteCaption(ClipKind kind) { return Row(kind).paste; }
std::size_t ClipEntrySize(ClipKind kind) { return Row(kind).size; }

// Each name is read at a fixed offset inside the entry. The All RS Buffer kind takes its name from
// the SysEx image instead.
std::string PasteLine(ClipKind kind, int n, const ByteString& entry) {
  const std::string number = "(" + std::to_string(n) + ") ";
  switch (kind) {
    case ClipKind::Performance:
    case ClipKind::PerformanceParts: return number + Text(entry, kPerformanceNameOffset, kNameLength);
    case ClipKind::AllBuffer: return number + ImagePerformanceName(entry);
    case ClipKind::Tone: return number + Text(entry, kToneNameOffset, kNameLength);
    case ClipKind::DrumKit: return number + Text(entry, kDrumNameOffset, kNameLength);
    case ClipKind::Part: return number + Text(entry, 0, kPartLabelLength);
    case ClipKind::MultiEffect: return number + "MFX " + Text(entry, 0, kNameLength);
    case ClipKind::ChorusReverb: return number + "R+C " + Text(entry, kPerformanceNameOffset, kNameLength);
    case ClipKind::Arpeggio: return number + "AR " + Text(entry, 0, kNameLength);
  }
  return number;
}

// A wrong size returns before anything changes or anyone is told. Once the size matches, listeners
// are told even when InsertFront reports false.
bool Clipboard::PutFront(ClipKind kind, ByteString entry) {
  if (entry.size() != ClipEntrySize(kind)) return false;
  const bool put = InsertFront(m_lists[Index(kind)], std::move(entry));
  Changed(kind);
  return put;
}

// Entries of other sizes are dropped without notice, so the list can end up shorter than the input
// or empty. Listeners are told once.
void Clipboard::Replace(ClipKind kind, const std::vector<ByteString>& entries) {
  auto& list = m_lists[Index(kind)];
  list.clear();
  for (const ByteString& entry : entries) {
    if (entry.size() == ClipEntrySize(kind)) list.push_back(entry);
  }
  Changed(kind);
}

void Clipboard::Clear(ClipKind kind) {
  m_lists[Index(kind)].clear();
  Changed(kind);
}

int Clipboard::AddListener(std::function<void(ClipKind)> listener) {
  // Ids start at 1 and only grow, so a removed listener's id is not handed out again.
  m_listeners.emplace_back(m_nextListener, std::move(listener));
  return m_nextListener++;
}

void Clipboard::RemoveListener(int id) {
  // An id that is not registered removes nothing.
  std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void Clipboard::Changed(ClipKind kind) const {
  // A copy: a listener may add or remove listeners while it is told.
  const auto listeners = m_listeners;
  for (const auto& [id, listener] : listeners) listener(kind);
}

}  // namespace patchora
