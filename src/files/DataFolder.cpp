/*
 * Finds the program's data folder and fills it with preset files on first use.
 * DataFolderInputsFromEnvironment and DataDirFromArguments gather the inputs, and
 * ResolveDataFolder picks one by a fixed precedence without creating it. SeedDataFolder then
 * creates that folder and copies in preset files it lacks from a folder such as the one
 * FindPresetDataFolder returns. DescribeSeedTrouble turns the seeding result into a start-up
 * message.
 */
#include "files/DataFolder.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>

#include "files/AtomicFile.h"

namespace patchora {
namespace {

constexpr const char* kSettingsFileName = "Patchora.ini";
constexpr const char* kPresetPerformanceFileName = "perfbn1.dat";
constexpr const char* kAppFolderName = "patchora";

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset, so PATCHORA_DATA_DIR= does not select an empty path.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  // Any error counts as absent instead of throwing.
  return std::filesystem::exists(p, ec);
}

}  // namespace

DataFolderInputs DataFolderInputsFromEnvironment(const std::filesystem::path& executableFolder,
                                                 std::optional<std::filesystem::path> commandLine) {
  DataFolderInputs inputs;
  inputs.commandLine = std::move(commandLine);
  inputs.environment = Environment(kDataDirEnvironment);
  inputs.executableFolder = executableFolder;
#ifdef _WIN32
  inputs.home = Environment("APPDATA");
#else
  inputs.xdgDataHome = Environment("XDG_DATA_HOME");
  inputs.home = Environment("HOME");
#endif
  return inputs;
}

std::optional<std::filesystem::path> DataDirFromArguments(const std::vector<std::string>& arguments) {
  const std::string option(kDataDirOption);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // The first match wins. A trailing "--data-dir" with no value, or "--data-dir=" with nothing
    // after it, is passed over: {"--data-dir"} gives nothing, while {"--data-dir=/d"} gives "/d".
    if (a == option && i + 1 < arguments.size()) return std::filesystem::path(arguments[i + 1]);
    if (a.rfind(option + "=", 0) == 0 && a.size() > option.size() + 1)
      return std::filesystem::path(a.substr(option.size() + 1));
  }
  return std::nullopt;
}

bool IsWritableFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  std::random_device random;
  // A random suffix keeps the probe name from colliding with an existing file.
  const auto probe = folder / (".patchora-write-test-" + std::to_string(random()));
  bool ok = false;
  {
    std::ofstream out(probe, std::ios::binary);
    ok = static_cast<bool>(out);
  }
  std::filesystem::remove(probe, ec);
  return ok;
}

std::filesystem::path ResolveDataFolder(const DataFolderInputs& inputs) {
  // The order is: command line, environment, a portable executable folder, XDG data home, then the
  // platform home.
  if (inputs.commandLine && !inputs.commandLine->empty()) return *inputs.commandLine;
  if (inputs.environment && !inputs.environment->empty()) return std::filesystem::path(*inputs.environment);
  const auto& exe = inputs.executableFolder;
  // The executable folder is chosen only when it holds the settings file or the preset performance
  // bank and a file can be created there.
  if (!exe.empty() && (Exists(exe / kSettingsFileName) || Exists(exe / kPresetPerformanceFileName)) &&
      IsWritableFolder(exe))
    return exe;
  // This is checked on every platform, although DataFolderInputsFromEnvironment fills it only
  // outside Windows.
  if (inputs.xdgDataHome && !inputs.xdgDataHome->empty())
    return std::filesystem::path(*inputs.xdgDataHome) / kAppFolderName;
#ifdef _WIN32
  if (inputs.home && !inputs.home->empty()) return std::filesystem::path(*inputs.home) / "Patchora";
#else
  if (inputs.home && !inputs.home->empty())
    return std::filesystem::path(*inputs.home) / ".local" / "share" / kAppFolderName;
#endif
  return exe;  // no home at all: the program's own folder is the only place left
}

std::filesystem::path FindPresetDataFolder(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& folder : candidates)
    if (!folder.empty() && Exists(folder / kPresetPerformanceFileName)) return folder;
  return {};
}

SeedResult SeedDataFolder(const std::filesystem::path& dataFolder, const std::filesystem::path& presetFolder) {
  SeedResult result;
  std::error_code ec;
  // The error from create_directories is not examined; whether the folder exists afterwards
  // decides, so a folder that already exists passes.
  std::filesystem::create_directories(dataFolder, ec);
  if (!std::filesystem::is_directory(dataFolder, ec)) {
    result.folderReady = false;
    return result;
  }
  // A missing preset folder is not trouble: folderReady stays true and nothing is copied.
  if (presetFolder.empty() || !std::filesystem::is_directory(presetFolder, ec)) return result;
  // If the preset folder cannot be opened, ec is set and the loop copies nothing.
  for (const auto& entry : std::filesystem::directory_iterator(presetFolder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const auto target = dataFolder / entry.path().filename();
    if (Exists(target)) continue;
    const auto bytes = ReadWholeFile(entry.path());
    // A file counts as failed when it could not be read or could not be written, and each failure
    // is listed by file name.
    if (bytes && WriteFileAtomically(target, *bytes)) ++result.copied;
    else result.failed.push_back(entry.path().filename().string());
  }
  return result;
}

std::string DescribeSeedTrouble(const SeedResult& result, const std::filesystem::path& dataFolder) {
  if (!result.folderReady) return "Could not create the data folder " + dataFolder.string() + ".";
  if (result.failed.empty()) return {};
  std::string text = "Could not copy the preset data into the data folder " + dataFolder.string() + ": ";
  for (std::size_t i = 0; i < result.failed.size(); ++i) text += (i == 0 ? "" : ", ") + result.failed[i];
  std::error_code ec;
  const std::filesystem::space_info space = std::filesystem::space(dataFolder, ec);
  constexpr std::uintmax_t kKilobyte = 1024;
  // Free space is shown in whole kilobytes, so 12800 bytes available shows "12 KB"; the figure is
  // left out when the query fails.
  if (!ec) text += " (" + std::to_string(space.available / kKilobyte) + " KB free on its disk)";
  return text + ". Free some space on that disk, or choose another folder with --data-dir, and start again.";
}

}  // namespace patchora
