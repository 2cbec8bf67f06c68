#pragma once
// The files of the data folder that hold the instrument's banks: the preset banks the program
// reads at start-up (perfbn1.dat, tonebn1-4.dat), its copy of the user memory (perfbn0.dat,
// tonebn0.dat, drumbn0.dat), rewritten when a whole user bank arrives or one user location is
// written, and buffer.dat, the edit buffer kept from one run to the next. Every write replaces
// its file atomically.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Dumps.h"
#include "core/Instrument.h"
#include "files/AtomicFile.h"
#include "files/DataFiles.h"
#include "files/BankFiles.h"

namespace patchora {

inline constexpr std::string_view kDrumKitBankFileName = "drumbn0.dat";
inline constexpr std::string_view kBufferFileName = "buffer.dat";
std::string PerformanceBankFileName(int bank);  // "perfbn0.dat", "perfbn1.dat"
std::string ToneBankFileName(int bank);         // "tonebn0.dat" - "tonebn4.dat"

// "Missing Performance Preset Data File" / "Missing Tone Preset Data File", a line break, the
// path, and "Please run PATCHORA Setup" directly after it.
std::string MissingPerformanceFileText(const std::filesystem::path& path);
std::string MissingToneFileText(const std::filesystem::path& path);

// Writes the whole file; does nothing (returns false) when the data are empty or the path has
// two characters or fewer.
bool WriteWholeFile(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                    const AtomicWriteOptions& options = {});

class BankFileStore : public BankFileWriter {
 public:
  BankFileStore(Instrument& inst, std::filesystem::path folder);

  const std::filesystem::path& Folder() const { return m_folder; }
  std::filesystem::path PathOf(std::string_view fileName) const { return m_folder / fileName; }
  // Lets tests interrupt writes.
  void SetWriteOptions(AtomicWriteOptions options) { m_writeOptions = std::move(options); }

  // Fill a bank from a raw bank file; false when the file cannot be read or is longer than the
  // bank's image (refused by its size, unread). A short file leaves
  // the records it does not hold empty; a user drum kit it does not hold keeps its content.
  bool ReadPerformanceBankFile(int bank, const std::filesystem::path& path);
  bool ReadToneBankFile(int bank, const std::filesystem::path& path);
  bool ReadDrumKitFile(const std::filesystem::path& path);

  // Start-up: preset rows 0 and 1 into the user kits, every bank file of the folder, then
  // buffer.dat. Returns the messages to show, in order.
  std::vector<std::string> LoadAtStartUp(const SysexDispatch& dispatch);
  // Just the bank files, with their messages.
  std::vector<std::string> ReadBankFiles();
  // buffer.dat through the data file loader. When that leaves the common of temporary kit 0
  // empty, the user kits return to their preset contents and every temporary kit that has an
  // empty block takes a copy of the user kit of its number.
  DataFileLoadResult LoadBufferFile(const SysexDispatch& dispatch);
  // The edit buffer's rbf image to buffer.dat.
  bool WriteBufferFile();

  // Rewrites perfbn0.dat, tonebn0.dat or drumbn0.dat from memory, but only when the bank's
  // image has exactly the file's size, so a bank with an empty block never replaces the file.
  bool WriteUserBankFile(UserBank bank) override;
  // Rewrites one record of a user file in place, the rest of the file unchanged. A record with
  // a block of the wrong size is not written. When the file is not whole, the whole bank is
  // written instead (when it is complete).
  bool WriteUserRecord(UserLocationKind kind, int index);

 private:
  Instrument& m_inst;
  std::filesystem::path m_folder;
  AtomicWriteOptions m_writeOptions;
};

}  // namespace patchora
