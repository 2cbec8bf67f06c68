/*
 * Reads and writes the bank files of one data folder for an Instrument held by reference. At
 * start-up the user kits are filled from presets first. ReadBankFiles then checks each
 * performance, tone and drum kit file's length and bytes, moves aside or copies damaged ones with
 * a message, and reads what remains. buffer.dat is loaded last, through the data file loader.
 * Writes either build a whole bank image or patch one record into the existing file, and every
 * write goes through WriteWholeFile with the options tests can set.
 */
#include "files/BankFileStore.h"

#include <algorithm>
#include <system_error>

#include "files/DamagedFile.h"
#include "files/DataFileKinds.h"
#include "files/PresetDrumKits.h"
#include "files/RawBankImages.h"

namespace patchora {
namespace {

// Native paths shorter than this are refused by WriteWholeFile.
constexpr std::size_t kShortestWritablePath = 3;
// Tone banks from this index on give no missing-file message when absent.
constexpr int kFirstSilentToneBank = 3;  // the General MIDI banks 3 and 4 are optional
constexpr std::string_view kSetupHint = "Please run PATCHORA Setup";

// Gives the heading, the full path and the setup hint, each on its own line, then how missing
// preset files come back, quoting the folder for the preset-writing command.
std::string MissingText(std::string_view what, const std::filesystem::path& path) {
  const std::string folder = path.parent_path().string();
  return std::string(what) + std::string(kLineBreak) + path.string() + std::string(kLineBreak) +
         std::string(kSetupHint) + std::string(kLineBreak) +
         "The preset data files come with PATCHORA: a missing one is copied from the installed preset data at "
         "the next start. patchora-make-presets \"" + folder + "\" writes all of them into the data folder.";
}

// A user location is complete only when each of its blocks has the exact size the bank image
// expects, so an empty or partly received block fails. index must already be in range for kind.
bool BlocksHaveTheirSizes(const Instrument& inst, UserLocationKind kind, int index) {
  const auto i = static_cast<std::size_t>(index);
  switch (kind) {
    case UserLocationKind::Tone: return inst.ToneBanks[0][i].Data.size() == kToneSize;
    case UserLocationKind::Performance: {
      const PerformanceRecord& r = inst.PerformanceBanks[0][i];
      return r.Common.size() == kPerformanceCommonSize &&
             std::all_of(r.Parts.begin(), r.Parts.end(), [](const ByteString& p) { return p.size() == kPartSize; });
    }
    case UserLocationKind::DrumKit: {
      const DrumKitRecord& kit = inst.DrumKits[i];
      for (int b = 0; b < kDrumBlocksPerKit; ++b)
        if (kit.Blocks[static_cast<std::size_t>(b)].size() != DrumBlockSize(b)) return false;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string PerformanceBankFileName(int bank) { return "perfbn" + std::to_string(bank) + ".dat"; }
std::string ToneBankFileName(int bank) { return "tonebn" + std::to_string(bank) + ".dat"; }

std::string MissingPerformanceFileText(const std::filesystem::path& path) {
  return MissingText("Missing Performance Preset Data File", path);
}
std::string MissingToneFileText(const std::filesystem::path& path) {
  return MissingText("Missing Tone Preset Data File", path);
}

bool WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                    const AtomicWriteOptions& options) {
  if (data.empty() || path.native().size() < kShortestWritablePath) return false;
  return WriteFileAtomically(path, data, options);
}

BankFileStore::BankFileStore(Instrument& inst, std::filesystem::path folder)
    : m_inst(inst), m_folder(std::move(folder)) {}

bool BankFileStore::ReadPerformanceBankFile(int bank, const std::filesystem::path& path) {
  // The bank number indexes PerformanceBanks, so out-of-range numbers are refused before any read.
  if (bank < 0 || bank >= kPerformanceBankCount) return false;
  // A file longer than the bank image is refused unread, while a shorter one is passed on to
  // ReadPerformanceBankImage as it is.
  const auto bytes = ReadFileUpTo(path, kRawPerformanceBankLength);
  if (!bytes) return false;
  ReadPerformanceBankImage(*bytes, m_inst.PerformanceBanks[static_cast<std::size_t>(bank)]);
  return true;
}

bool BankFileStore::ReadToneBankFile(int bank, const std::filesystem::path& path) {
  if (bank < 0 || bank >= kToneBankCount) return false;
  const auto bytes = ReadFileUpTo(path, kRawToneBankLength);
  if (!bytes) return false;
  ReadToneBankImage(*bytes, m_inst.ToneBanks[static_cast<std::size_t>(bank)]);
  return true;
}

bool BankFileStore::ReadDrumKitFile(const std::filesystem::path& path) {
  const auto bytes = ReadFileUpTo(path, kDrumKitBankImageSize);
  if (!bytes) return false;
  ReadDrumKitBankImage(*bytes, m_inst);
  return true;
}

std::vector<std::string> BankFileStore::ReadBankFiles() {
  std::vector<std::string> messages;
  // A bank file of the wrong length is moved aside (renamed: a damaged file may be large) and
  // said so; what a short one holds is read from where it went, a long one is not read. The
  // file is then missing, so the next start copies the installed one again.
  struct Checked {
    // Where to read from: the original file, the set-aside file for a short one, or an empty path
    // for a long one, so its read fails.
    std::filesystem::path readFrom;
    // Whether a message already covers this file, so that it is not also reported as missing.
    bool told = false;
  };
  // A file of its length with records no instrument holds (a byte above 7Fh) keeps a copy
  // before what can be read of it is read.
  const auto check = [&](const std::filesystem::path& path, std::uintmax_t length, std::size_t recordSize) {
    const auto why = WrongLength(path, length);
    if (!why) {
      if (const auto bytes = ReadFileUpTo(path, length)) {
        std::size_t unsound = 0;
        // Counts whole records only: a 1000-byte file with 300-byte records checks three, and the
        // message gives bytes->size() / recordSize as the total.
        for (std::size_t at = 0; at + recordSize <= bytes->size(); at += recordSize)
          if (HasByteAbove7F(std::span(*bytes).subspan(at, recordSize))) ++unsound;
        if (unsound > 0)
          messages.push_back(KeepDamagedCopy(path,
                                             std::to_string(unsound) + " of " + std::to_string(bytes->size() / recordSize) +
                                                 " records unsound",
                                             "What it holds of the bank is read; the rest starts empty."));
      }
      return Checked{path, false};
    }
    std::error_code error;
    // Only a file longer than length is kept from being read; a short one is read from where
    // MoveDamagedAside placed it.
    const bool longer = std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) > length;
    SetAside moved = MoveDamagedAside(path, *why,
                                      longer ? "None of it is read; the bank starts empty."
                                             : "What it holds of the bank is read; the rest starts empty.");
    messages.push_back(std::move(moved.message));
    return Checked{longer ? std::filesystem::path() : moved.placed, true};
  };
  for (int bank = 0; bank < kPerformanceBankCount; ++bank) {
    const auto path = PathOf(PerformanceBankFileName(bank));
    const Checked file = check(path, kRawPerformanceBankLength, kPerformanceRecordSize);
    // A failed read is reported as missing only when no set-aside message was given for this file.
    if (!ReadPerformanceBankFile(bank, file.readFrom) && !file.told) messages.push_back(MissingPerformanceFileText(path));
  }
  for (int bank = 0; bank < kToneBankCount; ++bank) {
    const auto path = PathOf(ToneBankFileName(bank));
    const Checked file = check(path, kRawToneBankLength, kToneRecordSize);
    // Only banks below kFirstSilentToneBank report a missing file.
    if (!ReadToneBankFile(bank, file.readFrom) && !file.told && bank < kFirstSilentToneBank)
      messages.push_back(MissingToneFileText(path));
  }
  // When missing, the user kits keep their presets.
  ReadDrumKitFile(check(PathOf(kDrumKitBankFileName), kDrumKitBankImageSize, kDrumKitRecordSize).readFrom);
  return messages;
}

std::vector<std::string> BankFileStore::LoadAtStartUp(const SysexDispatch& dispatch) {
  // Presets go in first, so a missing or short drum kit file leaves the user kits with preset
  // content.
  for (int row = 0; row < kUserDrumKits; ++row) BuildPresetDrumKit(m_inst, row);
  std::vector<std::string> messages = ReadBankFiles();
  // The buffer is loaded before the checks below, which only decide which message, if any, is
  // given and whether the file is moved aside.
  const DataFileLoadResult buffer = LoadBufferFile(dispatch);
  // buffer.dat is written whole at every exit: any other length, or a message in it that is
  // unsound, means it was damaged since.
  // Said as it happened: a file of another length, or one of no sound message, loads nothing,
  // and the edit buffer starts anew; a file with some unsound messages loads the others.
  const auto path = PathOf(kBufferFileName);
  constexpr std::string_view kBufferReset =
      "Nothing of it was loaded: the edit buffer starts from its initial records and the temporary drum kits from "
      "the user kits.";
  constexpr std::string_view kBufferPartly =
      "The edit buffer took its sound messages; the blocks of the unsound ones start from their initial records.";
  // A file that exists with the right length is judged by the load result: nothing loaded gives
  // the reset text, while some passed-over messages give the partly loaded text.
  if (auto why = WrongLength(path, kBufferImageLength))
    messages.push_back(MoveDamagedAside(path, *why, kBufferReset).message);
  else if (std::filesystem::exists(path) && (!buffer.loaded || buffer.passedOver > 0))
    messages.push_back(buffer.loaded ? MoveDamagedAside(path, PassedOverText(buffer.passedOver), kBufferPartly).message
                                     : MoveDamagedAside(path, DescribeNotLoaded(buffer), kBufferReset).message);
  return messages;
}

DataFileLoadResult BankFileStore::LoadBufferFile(const SysexDispatch& dispatch) {
  const DataFileLoadResult result = LoadDataFile(PathOf(kBufferFileName), m_inst, dispatch);
  // DrumKitBlockIndex(0, 0) is the first block of temporary kit 0, and a non-empty one is taken to
  // mean the loader supplied the temporary kits.
  if (!m_inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(0, 0))].empty()) return result;
  // Rebuilding first means the temporary kits below copy preset content, not whatever the load
  // left in the user kits.
  for (int row = 0; row < kUserDrumKits; ++row) BuildPresetDrumKit(m_inst, row);
  for (int kit = 0; kit < kTemporaryDrumKits; ++kit) {
    bool whole = true;
    for (int b = 0; b < kDrumBlocksPerKit; ++b)
      whole = whole && m_inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(kit, b))].size() == DrumBlockSize(b);
    if (whole) continue;
    for (int b = 0; b < kDrumBlocksPerKit; ++b)
      StoreBlock(m_inst, {BlockKind::TempDrumBlock, kit, b}, m_inst.DrumKits[static_cast<std::size_t>(kit)].Blocks[static_cast<std::size_t>(b)]);
  }
  return result;
}

bool BankFileStore::WriteBufferFile() {
  const ByteString image = BuildFileImage(m_inst, "rbf");
  return WriteWholeFile(PathOf(kBufferFileName), image, m_writeOptions);
}

bool BankFileStore::WriteUserBankFile(UserBank bank) {
  ByteString image;
  std::size_t size = 0;
  std::string name;
  switch (bank) {
    case UserBank::Performances:
      image = BuildPerformanceBankImage(m_inst.PerformanceBanks[0]);
      size = kPerformanceBankImageSize;
      name = PerformanceBankFileName(0);
      break;
    case UserBank::Tones:
      image = BuildToneBankImage(m_inst.ToneBanks[0]);
      size = kToneBankImageSize;
      name = ToneBankFileName(0);
      break;
    case UserBank::DrumKits:
      image = BuildDrumKitBankImage(m_inst);
      size = kDrumKitBankImageSize;
      name = std::string(kDrumKitBankFileName);
      break;
  }
  if (image.size() != size) return false;
  return WriteWholeFile(PathOf(name), image, m_writeOptions);
}

bool BankFileStore::WriteUserRecord(UserLocationKind kind, int index) {
  const int records = kind == UserLocationKind::DrumKit ? kUserDrumKits : kBankSize;
  // The record must be complete before it is written, so no empty or partial block is spliced into
  // the file.
  if (index < 0 || index >= records || !BlocksHaveTheirSizes(m_inst, kind, index)) return false;
  ByteString record;
  std::size_t fileSize = 0;
  std::string name;
  UserBank bank = UserBank::Tones;
  const auto i = static_cast<std::size_t>(index);
  switch (kind) {
    case UserLocationKind::Tone:
      record = m_inst.ToneBanks[0][i].Data;
      fileSize = kToneBankImageSize;
      name = ToneBankFileName(0);
      bank = UserBank::Tones;
      break;
    case UserLocationKind::Performance:
      record = PerformanceRecordImage(m_inst.PerformanceBanks[0][i]);
      fileSize = kPerformanceBankImageSize;
      name = PerformanceBankFileName(0);
      bank = UserBank::Performances;
      break;
    case UserLocationKind::DrumKit:
      record = DrumKitRecordImage(m_inst.DrumKits[i]);
      fileSize = kDrumKitBankImageSize;
      name = std::string(kDrumKitBankFileName);
      bank = UserBank::DrumKits;
      break;
  }
  // The existing file is read back up to its full image size. A missing, unreadable, longer or
  // shorter file falls back to writing the whole bank, which itself writes only a complete bank.
  std::optional<ByteString> file = ReadFileUpTo(PathOf(name), fileSize);
  if (!file || file->size() != fileSize) return WriteUserBankFile(bank);
  // Records sit back to back, so record i starts at i times the record size; for example, record 2
  // with 100-byte records begins at byte 200.
  std::copy(record.begin(), record.end(), file->begin() + static_cast<std::ptrdiff_t>(i * record.size()));
  // The patched copy replaces the file atomically, and every other record stays as it was read.
  return WriteWholeFile(PathOf(name), *file, m_writeOptions);
}

}  // namespace patchora
