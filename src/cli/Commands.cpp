#include "cli/Commands.h"

#include <map>

#include "cli/CommandContext.h"
#include "files/AtomicFile.h"
#include "files/DataFileKinds.h"
#include "midi/Receiver.h"

namespace patchora::cli {

DataFileLoadResult LoadInto(Instrument& inst, const std::filesystem::path& path) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) throw CommandError("cannot read " + path.string());
  ViewSink quiet;
  Receiver receiver(inst, quiet);
  const auto result = LoadDataImage(*bytes, inst, [&](std::span<const std::uint8_t> m) {
    receiver.DispatchIncomingSysex(m);
  });
  if (!result.loaded)
    throw CommandError(path.string() + " is not an RS data file (" + std::to_string(bytes->size()) + " bytes)");
  return result;
}

void WriteOutput(const std::filesystem::path& path, const ByteString& bytes) {
  if (!WriteFileAtomically(path, bytes)) throw CommandError("cannot write " + path.string());
}

void WriteOutput(const std::filesystem::path& path, const std::string& text) {
  WriteOutput(path, ByteString(text.begin(), text.end()));
}

std::string KindOfLength(std::size_t length) {
  for (const auto& kind : DataFileKinds()) {
    if (kind.length != length) continue;
    std::string title(kind.loadTitle);
    if (title.rfind("Load ", 0) == 0) title.erase(0, 5);
    return title + " (" + std::string(kind.extension) + ")";
  }
  if (length == kRawToneBankLength) return "raw tone bank image";
  if (length == kRawPerformanceBankLength) return "raw performance bank image";
  return {};
}

int RunCli(const std::vector<std::string>& arguments, const CliIo& io, const CliHooks& hooks) {
  const ParseOutcome parsed = ParseCliOptions(arguments);
  if (parsed.help) {
    io.out << UsageText();
    return kExitOk;
  }
  if (!parsed.options) {
    io.err << "patchora-cli: " << parsed.error << " (see --help)\n";
    return kExitUsage;
  }
  using Runner = int (*)(CommandContext&);
  static const std::map<std::string, Runner> kCommands = {
      {"info", RunInfo},       {"list", RunList},         {"show", RunShow},
      {"export", RunExport},   {"ports", RunPorts},       {"identify", RunIdentify},
      {"receive", RunReceive}, {"send", RunSend},         {"demo", RunDemo}};
  const auto found = kCommands.find(parsed.options->command);
  if (found == kCommands.end()) {
    io.err << "patchora-cli: unknown command " << parsed.options->command << " (see --help)\n";
    return kExitUsage;
  }
  CommandContext context{*parsed.options, io, hooks, {}};
  if (parsed.options->deviceId) context.inst.DeviceId = *parsed.options->deviceId;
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
