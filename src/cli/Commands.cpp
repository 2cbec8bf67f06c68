/*
 * Shared helpers for the commands, and RunCli, which dispatches them. RunCli parses the words and
 * answers --help, --version and parse errors itself. It then looks the command up by name, runs it
 * on a fresh CommandContext, and turns the exceptions commands throw into exit codes. The helpers
 * work on that context: DataFolder resolves and seeds the folder once and caches it,
 * HoldDataFolder and ReadDataFolderBanks build on it, and LoadInto reads a file through
 * ReadDataFileBytes before applying it to an image.
 */
#include "cli/Commands.h"

#include <map>

#include "cli/CommandContext.h"
#include "files/AtomicFile.h"
#include "files/BankFileStore.h"
#include "files/DataFileKinds.h"
#include "files/DataFolder.h"
#include "files/PresetDrumKits.h"
#include "midi/Receiver.h"

namespace patchora::cli {

ByteString ReadDataFileBytes(const std::filesystem::path& path) {
  ReadRefusal refusal = ReadRefusal::None;
  // The read is capped at the longest data file length, so an oversized file is refused without
  // being read into memory.
  auto bytes = ReadFileUpTo(path, kLongestDataFileLength, &refusal);
  if (bytes) return std::move(*bytes);
  std::error_code ec;
  // Only a refusal for length gets the size in its message; every other read failure gets the
  // plain "cannot read" text.
  if (refusal == ReadRefusal::TooLong)
    throw CommandError(path.string() + " is not loaded: " + TooLongText(std::filesystem::file_size(path, ec)));
  throw CommandError("cannot read " + path.string());
}

DataFileLoadResult LoadInto(Instrument& inst, const std::filesystem::path& path) {
  const std::optional<ByteString> bytes = ReadDataFileBytes(path);
  ViewSink quiet;
  DiscardingOutput none;
  EditModel model(inst, none);
  Receiver receiver(model, quiet);
  // Each message that LoadDataImage hands over is passed to the receiver's DispatchIncomingSysex,
  // over an EditModel built on inst.
  const auto result = LoadDataImage(*bytes, inst, [&](std::span<const std::uint8_t> m) {
    receiver.DispatchIncomingSysex(m);
  });
  // A file that yields nothing loadable throws, so callers only ever get a result whose loaded
  // flag is set.
  if (!result.loaded) throw CommandError(path.string() + " " + DescribeNotLoaded(result));
  return result;
}

const std::filesystem::path& DataFolder(CommandContext& c) {
  // Cached after the first call, so resolving and seeding happen at most once per command.
  if (c.dataFolder) return *c.dataFolder;
  std::optional<std::filesystem::path> option;
  if (c.options.dataDir) option = std::filesystem::path(*c.options.dataDir);
  const std::filesystem::path folder =
      ResolveDataFolder(DataFolderInputsFromEnvironment(c.hooks.executableFolder, option));
  // First run: the preset data files come from the installation, else from the build tree.
  const std::filesystem::path exe = c.hooks.executableFolder;
  std::vector<std::filesystem::path> candidates;
  // With no executable folder known, the candidate list stays empty.
  if (!exe.empty()) candidates = {exe / PATCHORA_INSTALLED_PRESETS, exe / PATCHORA_BUILD_PRESETS};
  const SeedResult seeded = SeedDataFolder(folder, FindPresetDataFolder(candidates));
  if (!seeded.folderReady) throw CommandError("cannot create the data folder " + folder.string());
  // Files that failed to seed only give a note on the error stream; only a folder that is not
  // ready throws.
  if (!seeded.failed.empty()) c.io.err << "patchora-cli: " << DescribeSeedTrouble(seeded, folder) << '\n';
  c.dataFolder = folder;
  return *c.dataFolder;
}

void HoldDataFolder(CommandContext& c) {
  // A command may call this more than once; a lock already held is kept rather than taken again.
  if (c.lock && c.lock->IsHeld()) return;
  const std::filesystem::path& folder = DataFolder(c);
  c.lock = std::make_unique<DataFolderLock>(folder, std::string(kCommandLineLockName));
  switch (c.lock->Acquire()) {
    case DataFolderLockState::Held:
      return;
    case DataFolderLockState::Busy:
      // The holder's name tells apart another command-line run from the windowed program, which
      // get different advice.
      throw CommandError(c.lock->Holder() == kCommandLineLockName
                             ? "another patchora-cli command is writing the data folder " + folder.string() +
                                   "; try again when it has finished"
                             : "the windowed program is running on the data folder " + folder.string() +
                                   " and keeps its files; close it first, or give another folder with --data-dir");
    case DataFolderLockState::ReadOnly:
      throw CommandError("the data folder " + folder.string() + " cannot be written (" + c.lock->Error() +
                         "); give another folder with --data-dir");
    case DataFolderLockState::Failed:
      throw CommandError("cannot lock the data folder " + folder.string() + ": " + c.lock->Error());
  }
}

void ReadDataFolderBanks(CommandContext& c, Instrument& inst) {
  BankFileStore store(inst, DataFolder(c));
  // As at the program's start: the user kits hold their preset contents until drumbn0.dat
  // replaces them.
  for (int row = 0; row < kUserDrumKits; ++row) BuildPresetDrumKit(inst, row);
  for (std::string text : store.ReadBankFiles()) {
    // Line breaks become spaces so each note stays on one line of the error stream.
    for (char& ch : text)
      if (ch == '\r' || ch == '\n') ch = ' ';
    c.io.err << "patchora-cli: note: " << text << '\n';
  }
}

void WriteOutput(const std::filesystem::path& path, const ByteString& bytes) {
  if (!WriteFileAtomically(path, bytes)) throw CommandError("cannot write " + path.string());
}

void WriteOutput(const std::filesystem::path& path, const std::string& text) {
  WriteOutput(path, ByteString(text.begin(), text.end()));
}

int RunCli(const std::vector<std::string>& arguments, const CliIo& io, const CliHooks& hooks) {
  const ParseOutcome parsed = ParseCliOptions(arguments);
  if (parsed.help) {
    io.out << UsageText();
    return kExitOk;
  }
  if (parsed.version) {
    io.out << "patchora-cli " << PATCHORA_VERSION << '\n';
    return kExitOk;
  }
  if (!parsed.options) {
    io.err << "patchora-cli: " << parsed.error << " (see --help)\n";
    return kExitUsage;
  }
  using Runner = int (*)(CommandContext&);
  // Built once, on the first call; a name absent from it is reported as an unknown command with
  // exit code 2.
  static const std::map<std::string, Runner> kCommands = {
      {"info", RunInfo},       {"list", RunList},         {"show", RunShow},
      {"export", RunExport},   {"ports", RunPorts},       {"identify", RunIdentify},
      {"receive", RunReceive}, {"send", RunSend},         {"demo", RunDemo},
      {"diff", RunDiff},       {"find", RunFind},         {"tag", RunTag},
      {"similar", RunSimilar}, {"duplicates", RunDuplicates}, {"decode", RunDecode},
      {"sync", RunSync}};
  const auto found = kCommands.find(parsed.options->command);
  if (found == kCommands.end()) {
    io.err << "patchora-cli: unknown command " << parsed.options->command << " (see --help)\n";
    return kExitUsage;
  }
  // Each run starts from a default Instrument, no data folder and no lock; only --device-id
  // changes the image up front.
  CommandContext context{*parsed.options, io, hooks, {}, {}, {}};
  if (parsed.options->deviceId) context.inst.DeviceId = *parsed.options->deviceId;
  // UsageError gives exit code 2 with the --help hint, while CommandError and any other
  // std::exception give 1 with their text. Other thrown objects are not caught here.
  try {
    return found->second(context);
  } catch (const UsageError& e) {
    io.err << "patchora-cli: " << e.what() << " (see --help)\n";
    return kExitUsage;
  } catch (const CommandError& e) {
    io.err << "patchora-cli: " << e.what() << '\n';
    return kExitFailure;
  } catch (const std::exception& e) {
    io.err << "patchora-cli: " << e.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace patchora::cli
