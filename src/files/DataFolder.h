#pragma once
// Where the program keeps its files (settings, buffer.dat, the bank files, the librarian's
// files): a folder given on the command line or in PATCHORA_DATA_DIR; else the executable's
// folder when it already holds Patchora.ini or perfbn1.dat and is writable (portable use);
// else the per-user data folder.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace patchora {

inline constexpr const char* kDataDirEnvironment = "PATCHORA_DATA_DIR";
inline constexpr const char* kDataDirOption = "--data-dir";

struct DataFolderInputs {
  std::optional<std::filesystem::path> commandLine;  // --data-dir DIR
  std::optional<std::string> environment;            // PATCHORA_DATA_DIR
  std::filesystem::path executableFolder;
  std::optional<std::string> xdgDataHome;  // XDG_DATA_HOME
  std::optional<std::string> home;         // HOME (APPDATA on Windows)
};

// The inputs as this process sees them (environment variables; the executable folder and the
// command line are the caller's).
DataFolderInputs DataFolderInputsFromEnvironment(const std::filesystem::path& executableFolder,
                                                 std::optional<std::filesystem::path> commandLine);

// The value of "--data-dir DIR" or "--data-dir=DIR" among the arguments.
std::optional<std::filesystem::path> DataDirFromArguments(const std::vector<std::string>& arguments);

// True when a file can be created in the folder.
bool IsWritableFolder(const std::filesystem::path& folder);

// The data folder by the rules above (not created).
std::filesystem::path ResolveDataFolder(const DataFolderInputs& inputs);

// The first folder of `candidates` that holds preset data (perfbn1.dat); empty when none does.
std::filesystem::path FindPresetDataFolder(const std::vector<std::filesystem::path>& candidates);

struct SeedResult {
  bool folderReady = true;          // false: the data folder could not be created
  int copied = 0;                   // preset files copied
  std::vector<std::string> failed;  // preset files that could not be copied (a full disk, ...)
};

// Creates the data folder when needed and copies into it every regular file of the preset data
// folder that it does not hold yet; existing files are never overwritten.
SeedResult SeedDataFolder(const std::filesystem::path& dataFolder, const std::filesystem::path& presetFolder);

// What went wrong in a seeding, to show before anything else at start; empty when nothing did.
// "Could not copy the preset data into the data folder D: perfbn1.dat, tonebn1.dat (12 KB free
// on its disk). Free some space and start again."
std::string DescribeSeedTrouble(const SeedResult& result, const std::filesystem::path& dataFolder);

}  // namespace patchora
