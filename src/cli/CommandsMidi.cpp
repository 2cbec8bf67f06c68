// ports, identify, receive, send and demo: the commands that talk to the instrument.
#include <chrono>
#include <sstream>

#include "cli/CommandContext.h"
#include "cli/MidiSession.h"
#include "cli/Progress.h"
#include "core/Dumps.h"
#include "core/SysexCodec.h"
#include "export/CakewalkInstruments.h"
#include "export/CubasePatchScript.h"
#include "files/AtomicFile.h"
#include "files/DataFileKinds.h"
#include "midi/SimulatedPort.h"

namespace patchora::cli {

namespace {

struct ReceiveKind {
  std::string_view name;
  std::vector<TransferKind> chains;
  bool system;
  std::string_view extension;  // the file written; "syx" for the performance alone
  std::string_view label;
};

const std::vector<ReceiveKind>& ReceiveKinds() {
  static const std::vector<ReceiveKind> kinds = {
      {"performance-buffer", {TransferKind::BufferPerformance}, false, "syx", "Buffer Performance + 16 Parts"},
      {"all-buffer", {TransferKind::AllBuffer}, false, "rbf", "All Buffer Data"},
      {"tone-bank", {TransferKind::ToneBank}, false, "rtb", "Tone User Bank"},
      {"performance-bank", {TransferKind::PerformanceBank}, false, "rpb", "Performance User Bank"},
      {"drum-kits", {TransferKind::UserDrumKits}, false, "rdk", "User Drum Kits"},
      {"system", {}, true, "r_s", "System Settings"},
      {"all", {TransferKind::PerformanceBank, TransferKind::ToneBank, TransferKind::UserDrumKits}, false, "rsa",
       "All RS User Banks"},
  };
  return kinds;
}

Micros Timeout(const CommandContext& c) {
  return Micros{static_cast<Micros::rep>(c.options.timeoutSeconds * 1'000'000.0)};
}

std::string SecondsText(double seconds) {
  std::ostringstream s;
  s << seconds;
  return s.str();
}

// One command's connection: the loop, the progress display and the session.
struct Connection {
  explicit Connection(CommandContext& c)
      : loop(c.hooks.virtualTime), progress(c.io.out, c.io.terminal), session(loop, c.inst, progress) {}
  CliLoop loop;
  Progress progress;
  MidiSession session;
};

std::unique_ptr<Connection> Connect(CommandContext& c, bool simulated) {
  auto conn = std::make_unique<Connection>(c);
  if (simulated) {
    conn->session.AddSimulated(c.hooks.sim);
  } else {
    std::string error;
    if (!conn->session.AddHardware(c.options.api, error)) throw CommandError(error);
  }
  std::string error;
  if (!conn->session.Open(c.options.inPort, c.options.outPort, error)) throw CommandError(error);
  return conn;
}

void Identify(CommandContext& c, Connection& conn, bool print) {
  const auto info = conn.session.Identify(Timeout(c));
  if (!info)
    throw CommandError("no answer to the identity request within " + SecondsText(c.options.timeoutSeconds) +
                       " s: check the MIDI cables and ports");
  if (print) c.io.out << info->caption << '\n';
  if (!info->deviceId) throw CommandError("the device that answered is no RS-5/RS-9");
  if (!c.options.deviceId) c.inst.DeviceId = *info->deviceId;
}

void ReceiveInto(CommandContext& c, Connection& conn, const ReceiveKind& kind) {
  for (TransferKind chain : kind.chains) {
    conn.progress.Begin("Receiving " + TransferKindCaption(chain), Receiver::ProgressMaximumOf(chain));
    std::string error;
    const bool ok = conn.session.Receive(chain, Timeout(c), error);
    conn.progress.Finish();
    if (!ok) throw CommandError(error);
  }
  if (kind.system) {
    std::string error;
    if (!conn.session.ReceiveSystem(Timeout(c), error)) throw CommandError(error);
  }
}

ByteString ImageOf(const CommandContext& c, const ReceiveKind& kind) {
  if (kind.extension == "syx") {
    ByteString image = BuildBufferDump(c.inst, "perform", 0);
    for (int p = 0; p < kPartCount; ++p) {
      const ByteString part = BuildBufferDump(c.inst, "part", p);
      image.insert(image.end(), part.begin(), part.end());
    }
    return image;
  }
  DataFileSave save = PrepareDataFileSave(c.inst, kind.extension);
  if (save.refusal) {
    std::string text = *save.refusal;
    for (char& ch : text)
      if (ch == '\r' || ch == '\n') ch = ' ';
    throw CommandError(text);
  }
  return save.image;
}

bool SimulatedWanted(const CommandContext& c) { return c.options.sim || (!c.options.inPort && !c.options.outPort); }

}  // namespace

int RunPorts(CommandContext& c) {
  CliLoop loop(c.hooks.virtualTime);
  ViewSink quiet;
  MidiSession session(loop, c.inst, quiet);
  if (!c.options.sim) {
    std::string error;
    if (!session.AddHardware(c.options.api, error)) c.io.err << "patchora-cli: note: " << error << '\n';
  }
  session.AddSimulated(c.hooks.sim);
  const auto inputs = session.InputNames();
  const auto outputs = session.OutputNames();
  c.io.out << "MIDI inputs:\n";
  for (std::size_t i = 0; i < inputs.size(); ++i) c.io.out << "  " << i << ": " << inputs[i] << '\n';
  c.io.out << "MIDI outputs:\n";
  for (std::size_t i = 0; i < outputs.size(); ++i) c.io.out << "  " << i << ": " << outputs[i] << '\n';
  return kExitOk;
}

int RunIdentify(CommandContext& c) {
  if (!c.options.args.empty()) throw UsageError("identify takes no arguments");
  auto conn = Connect(c, SimulatedWanted(c));
  Identify(c, *conn, true);
  return kExitOk;
}

int RunReceive(CommandContext& c) {
  if (c.options.args.size() != 1) throw UsageError("receive needs one KIND");
  if (c.options.output.empty()) throw UsageError("receive needs -o FILE");
  const ReceiveKind* kind = nullptr;
  for (const auto& k : ReceiveKinds())
    if (k.name == c.options.args[0]) kind = &k;
  if (!kind) throw UsageError("unknown receive kind " + c.options.args[0]);
  auto conn = Connect(c, SimulatedWanted(c));
  if (!c.options.deviceId) Identify(c, *conn, false);
  ReceiveInto(c, *conn, *kind);
  const ByteString image = ImageOf(c, *kind);
  WriteOutput(c.options.output, image);
  c.io.out << "received " << kind->label << ": wrote " << image.size() << " bytes to " << c.options.output << '\n';
  return kExitOk;
}

int RunSend(CommandContext& c) {
  if (c.options.args.size() != 1) throw UsageError("send needs one FILE");
  const std::filesystem::path path = c.options.args[0];
  // The file is loaded and sent again from the image, so its messages carry the device ID in
  // use now and only sound blocks reach the instrument.
  const auto bytes = ReadWholeFile(path);
  if (!bytes) throw CommandError("cannot read " + path.string());
  std::string extension;
  for (const auto& kind : DataFileKinds())
    if (kind.length == bytes->size()) extension = kind.extension;
  if (bytes->size() == kRawToneBankLength) extension = "rtb";
  if (bytes->size() == kRawPerformanceBankLength) extension = "rpb";
  if (extension.empty()) throw CommandError(path.string() + " is not an RS data file (" + std::to_string(bytes->size()) + " bytes)");
  auto conn = Connect(c, SimulatedWanted(c));
  if (!c.options.deviceId) Identify(c, *conn, false);
  LoadInto(c.inst, path);
  const DataFileSave save = PrepareDataFileSave(c.inst, extension);
  if (save.refusal) throw CommandError(path.string() + " holds blocks that cannot be sent");
  const auto messages = SplitSysex(save.image);
  conn->progress.Begin("Sending " + path.filename().string(), static_cast<int>(messages.size()));
  conn->session.SendMessages(messages, [&](int sent) { conn->progress.Step(sent); });
  conn->progress.Finish();
  c.io.out << "sent " << messages.size() << " messages\n";
  return kExitOk;
}

int RunDemo(CommandContext& c) {
  auto conn = Connect(c, true);
  Identify(c, *conn, true);
  for (const char* name : {"all-buffer", "all", "system"}) {
    for (const auto& kind : ReceiveKinds())
      if (kind.name == name) ReceiveInto(c, *conn, kind);
  }
  std::filesystem::path folder = c.options.output;
  if (folder.empty()) {
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    folder = std::filesystem::temp_directory_path() / ("patchora-demo-" + std::to_string(stamp));
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw CommandError("cannot create " + folder.string() + ": " + ec.message());

  // The received image must equal the simulated instrument's memory.
  const Instrument& memory = conn->session.Simulated()->Instrument().Memory();
  for (int i = 0; i < kBankSize; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (c.inst.ToneBanks[0][k].Data != memory.ToneBanks[0][k].Data ||
        c.inst.PerformanceBanks[0][k].Common != memory.PerformanceBanks[0][k].Common)
      throw CommandError("received user bank differs from the instrument at record " + std::to_string(i + 1));
  }

  WriteOutput(folder / "demo.rsa", ImageOf(c, ReceiveKinds()[6]));
  WriteOutput(folder / "demo.rbf", ImageOf(c, ReceiveKinds()[1]));
  WriteOutput(folder / "RS-5-9 patchnames.txt", BuildCubaseScript(c.inst, ScriptLayout::ToneBanks));
  WriteOutput(folder / std::string(kDefaultInsFileName), BuildInstrumentText(c.inst));
  c.io.out << "demo files written to " << folder.string() << '\n';
  return kExitOk;
}

}  // namespace patchora::cli
