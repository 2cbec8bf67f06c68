#pragma once
// What every command works with: the options, the streams, the instrument image.
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "core/Instrument.h"
#include "files/DataFiles.h"
#include "files/DataFolderLock.h"

namespace patchora::cli {

// A failure that ends the command with exit code 1 and its text on the error stream.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A usage error: exit code 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CommandContext {
  const CliOptions& options;
  const CliIo& io;
  const CliHooks& hooks;
  Instrument inst;
  std::optional<std::filesystem::path> dataFolder;  // resolved on first use
  std::unique_ptr<DataFolderLock> lock;             // held by commands that write the data folder
};

// The data folder (--data-dir, PATCHORA_DATA_DIR, the executable's folder when portable, else
// the per-user folder), created and seeded with the installed preset data files it lacks.
// Throws CommandError when it cannot be created.
const std::filesystem::path& DataFolder(CommandContext& c);
// Takes the data folder's lock for a command that writes the folder (received user banks, the
// demo's files); throws CommandError when the windowed program or another command holds it.
// Reading the folder needs no lock.
void HoldDataFolder(CommandContext& c);
// Reads the data folder's bank files (preset and user banks) into `inst`; what is missing is
// reported on the error stream as a note.
void ReadDataFolderBanks(CommandContext& c, Instrument& inst);

// Loads a data file into the image through the receiver; throws CommandError when the file is
// missing or not a data file.
DataFileLoadResult LoadInto(Instrument& inst, const std::filesystem::path& path);
// The bytes of a file named as a data file; throws CommandError when it cannot be read or is
// longer than any data file (refused by its size, unread).
ByteString ReadDataFileBytes(const std::filesystem::path& path);
// Writes a whole file (atomically); throws CommandError on failure.
void WriteOutput(const std::filesystem::path& path, const std::string& text);
void WriteOutput(const std::filesystem::path& path, const ByteString& bytes);

// What a data file is by its length, its messages loaded and passed over, and its names,
// loaded into `inst`. Throws CommandError for a file that is missing or no RS data file.
void PrintFileInfo(CommandContext& c, const std::filesystem::path& path, Instrument& inst);

int RunInfo(CommandContext& c);
int RunList(CommandContext& c);
int RunShow(CommandContext& c);
// Exit code 0 when the two sounds (or files) are equal, 1 when they differ, 2 on trouble.
int RunDiff(CommandContext& c);
int RunExport(CommandContext& c);
int RunPorts(CommandContext& c);
int RunIdentify(CommandContext& c);
int RunReceive(CommandContext& c);
int RunSend(CommandContext& c);
int RunDemo(CommandContext& c);
// Exit code 0 when the instrument holds what the file holds (after --apply: verified), 1 when
// slots differ.
int RunSync(CommandContext& c);
// The catalogue: find, tag, similar, duplicates.
int RunFind(CommandContext& c);
int RunTag(CommandContext& c);
int RunSimilar(CommandContext& c);
int RunDuplicates(CommandContext& c);
// Every message of a file decoded, one line each; exit code 1 when any is unsound.
int RunDecode(CommandContext& c);

}  // namespace patchora::cli
