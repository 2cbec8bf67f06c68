// ports, identify, receive, send and demo: the commands that talk to the instrument.
#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <sstream>

#include "cli/CommandContext.h"
#include "cli/OutputText.h"
#include "cli/Connection.h"
#include "cli/MidiSession.h"
#include "cli/Progress.h"
#include "export/CakewalkInstruments.h"
#include "export/CubasePatchScript.h"
#include "files/BankFileStore.h"
#include "files/DataFileKinds.h"
#include "files/LastKnownState.h"
#include "midi/KnownStateRecording.h"
#include "midi/SettingsFile.h"
#include "sim/SimulatedPort.h"

namespace patchora::cli {

namespace {

constexpr double kMicrosPerSecond = 1'000'000.0;
constexpr const char* kDemoFolderName = "demo";
constexpr const char* kDemoPerformanceName = "PatchoraDemo";  // 12 characters, a whole name

struct ReceiveKind {
  std::string_view name;
  std::vector<TransferKind> chains;
  bool system;
  std::string_view extension;
  std::string_view label;
};

// performance-buffer fetches the whole edit buffer: a performance alone has no file kind the
// program loads, and the whole-buffer file carries it with the tones and kits it plays.
const std::array<ReceiveKind, 8>& ReceiveKinds() {
  static const std::array<ReceiveKind, 8> kinds = {{
      {"performance-buffer", {TransferKind::AllBuffer}, false, "rbf", "Buffer Performance + 16 Parts"},
      {"all-buffer", {TransferKind::AllBuffer}, false, "rbf", "All Buffer Data"},
      {"tone-bank", {TransferKind::ToneBank}, false, "rtb", "Tone User Bank"},
      {"performance-bank", {TransferKind::PerformanceBank}, false, "rpb", "Performance User Bank"},
      {"drum-kits", {TransferKind::UserDrumKits}, false, "rdk", "User Drum Kits"},
      {"system", {}, true, "r_s", "System Settings"},
      {"all", {TransferKind::PerformanceBank, TransferKind::ToneBank, TransferKind::UserDrumKits}, false, "rsa",
       "All RS User Banks"},
      {"everything",
       {TransferKind::AllBuffer, TransferKind::PerformanceBank, TransferKind::ToneBank, TransferKind::UserDrumKits}, true,
       "syx", "Everything"},
  }};
  return kinds;
}

const ReceiveKind& ReceiveKindNamed(std::string_view name) {
  for (const auto& k : ReceiveKinds())
    if (k.name == name) return k;
  throw UsageError("unknown receive kind " + std::string(name));
}

}  // namespace

Micros Timeout(const CommandContext& c) {
  return Micros{static_cast<Micros::rep>(c.options.timeoutSeconds * kMicrosPerSecond)};
}

namespace {

enum class PortChoice { Simulated, Named, Saved };

std::string NoTrailingNewline(std::string text) {
  for (char& ch : text)
    if (ch == '\r' || ch == '\n') ch = ' ';
  return text;
}

int PortIndex(const std::vector<std::string>& names, const std::string& wanted, const char* what, int firstNamed = 0) {
  const auto index = FindPort(names, wanted, firstNamed);
  if (!index) throw CommandError("unknown or ambiguous MIDI " + std::string(what) + " " + wanted + " (see the ports command)");
  return *index;
}

}  // namespace

// Without port options: the ports saved in the data folder's settings file, else the
// built-in simulated instrument.
std::unique_ptr<Connection> Connect(CommandContext& c, bool simulatedOnly) {
  const auto& o = c.options;
  if (o.inPort.has_value() != o.outPort.has_value()) throw UsageError("--in and --out go together");
  const std::filesystem::path folder = DataFolder(c);
  const std::filesystem::path ini = folder / kSettingsFileName;
  PortChoice choice = PortChoice::Simulated;
  std::optional<MidiSettings> saved;
  if (!simulatedOnly && !o.sim) {
    if (o.inPort) choice = PortChoice::Named;
    else if ((saved = ReadIni(ini))) choice = PortChoice::Saved;
  }
  // The simulated instrument builds part tones from the data folder's preset tones.
  auto presets = std::make_shared<Instrument>();
  BankFileStore(*presets, folder).ReadBankFiles();
  SimOptions sim = c.hooks.sim;
  sim.presetTones = [presets](const PresetTonePlace& place) {
    return presets->ToneBanks[static_cast<std::size_t>(place.bank)][static_cast<std::size_t>(place.number)].Data;
  };
  auto conn = std::make_unique<Connection>(c, choice != PortChoice::Simulated, std::move(sim));
  if (choice != PortChoice::Simulated && !conn->session.SystemPortsError().empty())
    throw CommandError("no MIDI system could be used: " + conn->session.SystemPortsError());
  conn->bankFiles = std::make_unique<BankFileStore>(c.inst, folder);
  conn->session.SetBankFileWriter(conn->bankFiles.get());

  const auto inputs = conn->session.InputNames();
  const auto outputs = conn->session.OutputNames();
  int in = 0;
  int out = 0;
  switch (choice) {
    case PortChoice::Simulated:
      in = PortIndex(inputs, kSimulatedPortName, "input");
      out = PortIndex(outputs, kSimulatedPortName, "output", 1);
      break;
    case PortChoice::Named:
      in = PortIndex(inputs, *o.inPort, "input");
      out = PortIndex(outputs, *o.outPort, "output", 1);
      break;
    case PortChoice::Saved:
      in = saved->MidiIn;
      out = saved->MidiOut;
      break;
  }
  std::string error;
  if (!conn->session.Open(in, out, error))
    throw CommandError(choice == PortChoice::Saved ? error + " (ports saved in " + ini.string() + ")" : error);
  if (choice == PortChoice::Saved)
    c.io.out << "Using the MIDI ports saved in " << ini.string() << ": in \"" << conn->session.InputName()
             << "\", out \"" << conn->session.OutputName() << "\"\n";
  else if (choice == PortChoice::Simulated && !o.sim && !simulatedOnly)
    c.io.out << "Using the built-in simulated instrument: no MIDI ports saved in " << ini.string()
             << " (give --in and --out for real ports)\n";
  return conn;
}

void Identify(CommandContext& c, Connection& conn, bool print) {
  const auto caption = conn.session.Identify(Timeout(c));
  if (!caption)
    throw CommandError("no answer to the identity request within " + SecondsText(Timeout(c)) +
                       " s: check the MIDI cables and ports");
  if (print) c.io.out << *caption << '\n';
  if (caption->find("RS-5/9") == std::string::npos) throw CommandError("the device that answered is no RS-5/RS-9");
  if (c.options.deviceId) c.inst.DeviceId = *c.options.deviceId;
}

namespace {

void ReceiveInto(CommandContext& c, Connection& conn, const ReceiveKind& kind) {
  for (TransferKind chain : kind.chains) {
    conn.progress.Begin(TransferKindCaption(chain));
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

ByteString ImageOf(const Instrument& inst, std::string_view extension) {
  const DataFileSave save = PrepareDataFileSave(inst, extension);
  if (save.refusal) throw CommandError(NoTrailingNewline(*save.refusal));
  return save.image;
}

// What a data file sends, by its length: the transmit kinds of its memory areas (user
// location messages for banks, buffer messages for the edit buffer), or the system block.
struct SendPlan {
  std::vector<TransferKind> kinds;
  bool system = false;
};

std::optional<SendPlan> SendPlanOf(std::size_t length) {
  switch (length) {
    case kAllUserBanksFileLength:
      return SendPlan{{TransferKind::PerformanceBank, TransferKind::ToneBank, TransferKind::UserDrumKits}};
    case kPerformanceBankFileLength:
    case kRawPerformanceBankLength: return SendPlan{{TransferKind::PerformanceBank}};
    case kToneBankFileLength:
    case kRawToneBankLength: return SendPlan{{TransferKind::ToneBank}};
    case kDrumKitFileLength: return SendPlan{{TransferKind::UserDrumKits}};
    case kBufferImageLength: return SendPlan{{TransferKind::AllBuffer}};
    case kSystemFileLength: return SendPlan{{}, true};
    case kInstrumentBackupLength:
      return SendPlan{{TransferKind::PerformanceBank, TransferKind::ToneBank, TransferKind::UserDrumKits,
                       TransferKind::AllBuffer},
                      true};
    default: return std::nullopt;
  }
}

// Entries a whole memory area gives: 128 tones, 128 performances, 10 drum blocks, 35 buffer
// dumps.
std::size_t WholeAreaEntries(TransferKind kind) {
  switch (kind) {
    case TransferKind::BufferPerformance: return 1 + kPartCount;
    case TransferKind::AllBuffer: return 1 + 2 * kPartCount + kTemporaryDrumKits;
    case TransferKind::ToneBank:
    case TransferKind::PerformanceBank: return kBankSize;
    case TransferKind::UserDrumKits: return static_cast<std::size_t>(kUserDrumKits * kDrumBlocksPerKit);
    case TransferKind::Everything: {
      std::size_t total = 1;  // the system block
      for (TransferKind stage : kEverythingStages) total += WholeAreaEntries(stage);
      return total;
    }
  }
  return 0;
}

// Refuses a file that would send less than it claims: unsound messages, or messages that
// went to another memory area than the file kind's.
void CheckWhole(const std::filesystem::path& path, const DataFileLoadResult& loaded, const Instrument& inst,
                const SendPlan& plan) {
  if (loaded.passedOver > 0)
    throw CommandError(path.string() + ": " + std::to_string(loaded.passedOver) + " of " +
                       std::to_string(loaded.messages + loaded.passedOver) + " messages are unsound; nothing was sent");
  for (TransferKind kind : plan.kinds) {
    SendQueue queue;
    const std::size_t entries = BuildTransmitQueue(queue, inst, kind);
    if (entries != WholeAreaEntries(kind))
      throw CommandError(path.string() + " does not carry the whole " + TransferKindCaption(kind) + " (" +
                         std::to_string(entries) + " of " + std::to_string(WholeAreaEntries(kind)) +
                         " entries); nothing was sent");
  }
  if (plan.system && inst.SystemBlock.empty())
    throw CommandError(path.string() + " does not carry the system settings; nothing was sent");
}

// Adds what one send of a plan verified to what the sends before it did.
void Join(VerifyOutcome& all, const std::optional<VerifyOutcome>& one) {
  if (!one) return;
  all.blocks += one->blocks;
  all.missing.insert(all.missing.end(), one->missing.begin(), one->missing.end());
  all.held.insert(all.held.end(), one->held.begin(), one->held.end());
  all.resent += one->resent;
  all.rounds = std::max(all.rounds, one->rounds);
  all.stopped = all.stopped || one->stopped;
}

// The system settings go first, the memory areas after them in plan order (a backup ends with
// the edit buffer, so it replaces whatever the instrument loads into it on the way). Each
// send is read back before the next begins; `verified` gathers what they found.
int SendPlanned(CommandContext& c, Connection& conn, const SendPlan& plan, VerifyOutcome& verified) {
  int sent = 0;
  std::string error;
  if (plan.system) {
    SendQueue queue;
    queue.Push(BuildFileImage(c.inst, "r_s"));
    conn.progress.Begin("Sending System Settings");
    sent += conn.session.SendQueued(queue, error);
    conn.progress.Finish();
    if (!error.empty()) throw CommandError(error);
    Join(verified, conn.session.LastVerification());
  }
  for (TransferKind kind : plan.kinds) {
    conn.progress.Begin("Sending " + TransferKindCaption(kind));
    sent += conn.session.Transmit(kind, error);
    conn.progress.Finish();
    if (!error.empty()) throw CommandError(error);
    Join(verified, conn.session.LastVerification());
  }
  return sent;
}

}  // namespace

// Keeps what the instrument was found to hold in the data folder's last known state. Not
// while the windowed program holds the folder (it keeps the state itself): a note says so.
void KeepKnownState(CommandContext& c, const std::function<void(LastKnownState&)>& record) {
  try {
    HoldDataFolder(c);
  } catch (const CommandError& e) {
    c.io.err << "patchora-cli: note: the instrument's last known state was not kept: " << e.what() << '\n';
    return;
  }
  LastKnownState state(DataFolder(c));
  if (auto trouble = state.Load()) c.io.err << "patchora-cli: note: " << NoTrailingNewline(*trouble) << '\n';
  record(state);
  if (!state.Save()) c.io.err << "patchora-cli: note: cannot write " << state.Path().string() << '\n';
}

int RunPorts(CommandContext& c) {
  if (!c.options.args.empty()) throw UsageError("ports takes no arguments");
  CliLoop loop(c.hooks.virtualTime);
  Progress quiet(c.io.out, false);
  MidiSession session(loop, c.inst, quiet, !c.options.sim, c.options.api, c.hooks.sim);
  if (!session.SystemPortsError().empty())
    c.io.err << "patchora-cli: note: no MIDI system could be used: " << session.SystemPortsError() << '\n';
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
  auto conn = Connect(c, false);
  Identify(c, *conn, true);
  return kExitOk;
}

int RunReceive(CommandContext& c) {
  if (c.options.args.size() != 1) throw UsageError("receive needs one KIND");
  const ReceiveKind& kind = ReceiveKindNamed(c.options.args[0]);
  if (c.options.output.empty()) throw UsageError("receive needs -o FILE");
  // Received user banks are kept in the data folder's bank files.
  HoldDataFolder(c);
  auto conn = Connect(c, false);
  if (!c.options.deviceId) Identify(c, *conn, false);
  ReceiveInto(c, *conn, kind);
  KeepKnownState(c, [&](LastKnownState& state) {
    const KnownTime now = std::chrono::system_clock::now();
    for (TransferKind chain : kind.chains) RecordReceived(state, c.inst, chain, now);
    if (kind.system) state.Record({BlockKind::System, 0, 0}, c.inst.SystemBlock, now);
  });
  const ByteString image = ImageOf(c.inst, kind.extension);
  WriteOutput(c.options.output, image);
  c.io.out << "received " << kind.label << ": wrote " << image.size() << " bytes to " << c.options.output << '\n';
  return kExitOk;
}

int RunSend(CommandContext& c) {
  if (c.options.args.size() != 1) throw UsageError("send needs one FILE");
  const std::filesystem::path path = c.options.args[0];
  // The file goes through the receiver into an empty image and is sent from there, so only
  // sound blocks reach the instrument, with the device ID in use now.
  const DataFileLoadResult loaded = LoadInto(c.inst, path);
  const ByteString bytes = ReadDataFileBytes(path);
  const auto plan = SendPlanOf(bytes.size());
  if (!plan) throw CommandError(path.string() + " is not an RS data file");
  CheckWhole(path, loaded, c.inst, *plan);
  // Identifying fetches the instrument's system block; the file's is the one to send.
  const ByteString fileSystem = c.inst.SystemBlock;
  auto conn = Connect(c, false);
  conn->session.SetVerify(c.options.verify);
  if (!c.options.deviceId) Identify(c, *conn, false);
  if (plan->system) c.inst.SystemBlock = fileSystem;
  VerifyOutcome verified;
  const int sent = SendPlanned(c, *conn, *plan, verified);
  const std::string line = "sent " + EscapedPath(path) + ": " + std::to_string(sent) + " entries";
  if (!c.options.verify) {
    c.io.out << line << '\n';
    return kExitOk;
  }
  KeepKnownState(c, [&](LastKnownState& state) { RecordVerified(state, verified, std::chrono::system_clock::now()); });
  // "sent" means handed to the port; only the read-back says the instrument holds it.
  if (!verified.Verified()) throw CommandError(line + ", not verified: " + VerifiedText(verified));
  c.io.out << line << ", verified";
  if (verified.resent > 0) c.io.out << " (" << verified.resent << " messages sent again)";
  c.io.out << '\n';
  return kExitOk;
}

int RunDemo(CommandContext& c) {
  if (!c.options.args.empty()) throw UsageError("demo takes no arguments");
  HoldDataFolder(c);
  auto conn = Connect(c, true);
  Identify(c, *conn, true);
  for (const char* name : {"all-buffer", "all", "system"}) ReceiveInto(c, *conn, ReceiveKindNamed(name));

  // What arrived must be what the instrument holds.
  Instrument memory = conn->session.Simulated()->Instrument().Memory();
  memory.DeviceId = c.inst.DeviceId;
  for (const char* extension : {"rsa", "rbf", "r_s"})
    if (BuildFileImage(c.inst, extension) != BuildFileImage(memory, extension))
      throw CommandError(std::string("the received ") + extension + " image differs from the instrument's memory");

  std::filesystem::path folder = c.options.output;
  if (folder.empty()) folder = DataFolder(c) / kDemoFolderName;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw CommandError("cannot create " + folder.string() + ": " + ec.message());

  // A round trip: the edit buffer gets a new performance name, is saved and sent back.
  ByteString& common = c.inst.Buffer.PerformanceCommon;
  const std::string name = kDemoPerformanceName;
  for (std::size_t i = 0; i < name.size() && kPerformanceNameOffset + i < common.size(); ++i)
    common[kPerformanceNameOffset + i] = static_cast<std::uint8_t>(name[i]);
  const std::vector<std::filesystem::path> files = {folder / "demo.rsa", folder / "demo.rbf", folder / "demo.r_s"};
  WriteOutput(files[0], ImageOf(c.inst, "rsa"));
  WriteOutput(files[1], ImageOf(c.inst, "rbf"));
  WriteOutput(files[2], ImageOf(c.inst, "r_s"));
  WriteOutput(folder / "RS-5-9 patchnames.txt", BuildCubaseScript(c.inst, ScriptLayout::ToneBanks));
  WriteOutput(folder / std::string(kDefaultInsFileName), BuildInstrumentText(c.inst));

  conn->progress.Begin("Sending " + TransferKindCaption(TransferKind::AllBuffer));
  std::string error;
  conn->session.Transmit(TransferKind::AllBuffer, error);
  conn->progress.Finish();
  if (!error.empty()) throw CommandError(error);
  if (conn->session.Simulated()->Instrument().Memory().Buffer.PerformanceCommon != common)
    throw CommandError("the instrument did not take the edit buffer that was sent");
  c.io.out << "the instrument now plays \"" << kDemoPerformanceName << "\"\n";

  for (const auto& file : files) {
    Instrument check;
    PrintFileInfo(c, file, check);
  }
  c.io.out << "demo files written to " << EscapedPath(folder) << '\n';
  return kExitOk;
}

}  // namespace patchora::cli
