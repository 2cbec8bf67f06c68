/*
 * Loads a data file or a library into a SyncTarget and writes it back in the same format.
 * LoadSyncTarget tells libraries apart by extension and hands them to LoadLibrary, which keeps
 * every entry in `entries` and stores the first kBankSize of them into the image as slots. Any
 * other file is recognised only by its exact byte length in LengthKinds, then replayed message by
 * message through a Receiver into the target's image. CopySlotsInto later stores slots from
 * another instrument, but only those in heldSlots. SyncTargetBytes then rebuilds the file from the
 * image and the format recorded at load, and WriteSyncTarget writes it.
 */
#include "library/SyncTarget.h"

#include <algorithm>

#include "core/AsciiCase.h"
#include "core/MessageOutput.h"
#include "files/DataFileKinds.h"
#include "files/DataFiles.h"
#include "files/RawBankImages.h"
#include "library/EntryLibraryFiles.h"
#include "midi/Receiver.h"
#include "model/ViewSink.h"

namespace patchora {

namespace {

// Compared with the lower-cased extension and also kept as the target's format, so the same string
// picks the build path when writing back.
constexpr std::string_view kPerformanceLibrary = "rpl";
constexpr std::string_view kToneLibrary = "rtl";
// Raw bank images have no extension of their own here; they are recognised by length and written
// back from bank 0 only.
constexpr std::string_view kRawPerformances = "perfbn";
constexpr std::string_view kRawTones = "tonebn";

// What a data file of a length holds, and the format it is written back in.
struct LengthKind {
  std::size_t length;
  std::string_view format;
  std::vector<SyncArea> areas;
};

// Built once, on the first call.
const std::vector<LengthKind>& LengthKinds() {
  static const std::vector<LengthKind> kinds = {
      {kInstrumentBackupLength, "syx",
       {SyncArea::EditBuffer, SyncArea::UserPerformances, SyncArea::UserTones, SyncArea::UserDrumKits}},
      {kAllUserBanksFileLength, "rsa", {SyncArea::UserPerformances, SyncArea::UserTones, SyncArea::UserDrumKits}},
      {kPerformanceBankFileLength, "rpb", {SyncArea::UserPerformances}},
      {kRawPerformanceBankLength, kRawPerformances, {SyncArea::UserPerformances}},
      {kToneBankFileLength, "rtb", {SyncArea::UserTones}},
      {kRawToneBankLength, kRawTones, {SyncArea::UserTones}},
      {kDrumKitFileLength, "rdk", {SyncArea::UserDrumKits}},
      {kBufferImageLength, "rbf", {SyncArea::EditBuffer}},
  };
  return kinds;
}

// The extension without its dot, lower-cased: "Bank.RPL" gives "rpl", and a path with no extension
// gives "".
std::string Extension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  return LowerAscii(ext);
}

// The file must be a whole number of entries: 3 tone entries are 3 × EntrySize bytes, and one byte
// more is refused. Entries past kBankSize stay only in `entries` and are written back unchanged.
bool LoadLibrary(SyncTarget& target, const ByteString& bytes, EntryKind kind, std::string& error) {
  const std::size_t size = EntrySize(kind);
  if (bytes.empty() || bytes.size() % size != 0) {
    error = "is not a " + std::string(kind == EntryKind::Performance ? "performance" : "tone") + " library (" +
            std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  target.entries = ReadEntries(kind, bytes);
  target.libraryEntries = target.entries.size();
  const SyncSlotKind slotKind = kind == EntryKind::Performance ? SyncSlotKind::Performance : SyncSlotKind::Tone;
  const std::size_t compared = std::min<std::size_t>(target.entries.size(), kBankSize);
  for (std::size_t i = 0; i < compared; ++i) {
    const SyncSlot slot{slotKind, static_cast<int>(i)};
    // A byte above 0x7F cannot be a MIDI data byte. StoreSlot refuses a length that is not the
    // slot's. Either case refuses the whole library, and the entry is reported counting from 1.
    if (HasByteAbove7F(target.entries[i]) || !StoreSlot(target.image, slot, target.entries[i])) {
      error = "holds an unsound entry (" + std::to_string(i + 1) + ")";
      return false;
    }
    target.heldSlots.push_back(slot);
  }
  // Every held slot has the same kind, so the first one's area is the library's only area.
  target.areas = {AreaOf(target.heldSlots.front())};
  return true;
}

}  // namespace

std::optional<SyncTarget> LoadSyncTarget(const std::filesystem::path& path, std::string& error) {
  ReadRefusal refusal = ReadRefusal::None;
  // Reading one byte past the longest data file is enough to tell TooLong apart without reading a
  // huge file whole.
  const auto bytes = ReadFileUpTo(path, kLongestDataFileLength + 1, &refusal);
  const std::string ext = Extension(path);
  // A library may be longer than any data file; read it as a whole.
  const bool library = ext == kPerformanceLibrary || ext == kToneLibrary;
  std::optional<ByteString> content = bytes;
  // Only a library gets a second read, capped at 1 << 28 bytes. A data file that is too long fails
  // below.
  if (library && refusal == ReadRefusal::TooLong) content = ReadFileUpTo(path, std::size_t{1} << 28, &refusal);
  if (!content) {
    error = refusal == ReadRefusal::TooLong ? "is too long for an RS data file" : "cannot be read";
    return std::nullopt;
  }
  SyncTarget target;
  target.path = path;
  if (library) {
    target.format = ext;
    if (!LoadLibrary(target, *content, ext == kPerformanceLibrary ? EntryKind::Performance : EntryKind::Tone, error))
      return std::nullopt;
    return target;
  }
  // An exact length match is required; a 100-byte file matches no kind.
  const auto kind = std::find_if(LengthKinds().begin(), LengthKinds().end(),
                                 [&](const LengthKind& k) { return k.length == content->size(); });
  if (kind == LengthKinds().end()) {
    error = "is not a file sync can compare (" + std::to_string(content->size()) + " bytes)";
    return std::nullopt;
  }
  // LoadLibrary is not used here. Each sysex message in the file goes through the receiver and the
  // model built over target.image, so it is checked and stored the way incoming messages are.
  ViewSink quiet;
  DiscardingOutput none;
  EditModel model(target.image, none);
  Receiver receiver(model, quiet);
  const DataFileLoadResult loaded =
      LoadDataImage(*content, target.image, [&](std::span<const std::uint8_t> m) { receiver.DispatchIncomingSysex(m); });
  // A file that loaded but had messages passed over is still refused, because writing it back from
  // the image would drop those messages.
  if (!loaded.loaded || loaded.passedOver > 0) {
    error = loaded.loaded ? PassedOverText(loaded.passedOver) + "; it is not compared, so as not to lose them"
                          : DescribeNotLoaded(loaded);
    return std::nullopt;
  }
  target.format = kind->format;
  target.areas = kind->areas;
  // Every slot of each area is held, area by area and in address order within each area.
  for (SyncArea area : target.areas)
    for (const SyncSlot& slot : AreaSlots(area)) target.heldSlots.push_back(slot);
  return target;
}

// For a library, each held slot that is whole in the image replaces its entry. The full entry
// list, including entries past the first 128, is then built again.
ByteString SyncTargetBytes(SyncTarget& target) {
  const Instrument& image = target.image;
  if (target.format == kPerformanceLibrary || target.format == kToneLibrary) {
    const bool performances = target.format == kPerformanceLibrary;
    for (const SyncSlot& slot : target.heldSlots) {
      ByteString bytes = SlotBytes(image, slot);
      // Empty means the slot is not whole in the image, so the entry read from the file is kept.
      if (!bytes.empty()) target.entries[static_cast<std::size_t>(slot.index)] = std::move(bytes);
    }
    const EntryKind kind = performances ? EntryKind::Performance : EntryKind::Tone;
    return BuildEntryFile(kind, target.entries, EntryFileFormat::Library, image.DeviceId);
  }
  if (target.format == kRawPerformances) return BuildPerformanceBankImage(image.PerformanceBanks[0]);
  if (target.format == kRawTones) return BuildToneBankImage(image.ToneBanks[0]);
  return BuildFileImage(image, target.format);
}

bool WriteSyncTarget(SyncTarget& target, std::string& error, const AtomicWriteOptions& options) {
  const ByteString bytes = SyncTargetBytes(target);
  // Empty bytes mean building failed; the file on disk is left untouched.
  if (bytes.empty()) {
    error = "could not be built again";
    return false;
  }
  if (!WriteFileAtomically(target.path, bytes, options)) {
    error = "could not be written";
    return false;
  }
  return true;
}

// A slot the target does not hold is skipped without error, for example a drum kit when the target
// is a tone library. A slot is counted only when `from` holds it whole and StoreSlot takes its
// bytes.
std::size_t CopySlotsInto(SyncTarget& target, const Instrument& from, const std::vector<SyncSlot>& slots) {
  std::size_t copied = 0;
  for (const SyncSlot& slot : slots) {
    if (std::find(target.heldSlots.begin(), target.heldSlots.end(), slot) == target.heldSlots.end()) continue;
    const ByteString bytes = SlotBytes(from, slot);
    if (!bytes.empty() && StoreSlot(target.image, slot, bytes)) ++copied;
  }
  return copied;
}

}  // namespace patchora
