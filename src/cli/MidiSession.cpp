#include "cli/MidiSession.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "core/Send.h"
#include "core/SysexCodec.h"
#include "midi/RequestChains.h"
#include "midi/SimulatedPort.h"
#ifdef PATCHORA_HAVE_RTMIDI
#include "midi/MidiSystem.h"
#include "midi/rtmidi/RtMidiBackend.h"
#endif

namespace patchora::cli {

namespace {
constexpr std::size_t kShortestDataMessage = 8;
constexpr std::uint8_t kUniversalNonRealTime = 0x7E;
constexpr Micros kByteWireTime{320};     // 10 bits at 31250 baud
constexpr Micros kMessageGap{10'000};    // the quick send pacing
constexpr double kMicrosPerSecond = 1'000'000.0;
}  // namespace

std::optional<int> FindPort(const std::vector<std::string>& names, const std::string& wanted) {
  int index = 0;
  const auto r = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
  if (r.ec == std::errc() && r.ptr == wanted.data() + wanted.size())
    return index >= 0 && index < static_cast<int>(names.size()) ? std::optional<int>(index) : std::nullopt;
  std::optional<int> found;
  for (int i = 0; i < static_cast<int>(names.size()); ++i)
    if (names[static_cast<std::size_t>(i)] == wanted) return i;
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    if (names[static_cast<std::size_t>(i)].find(wanted) == std::string::npos) continue;
    if (found) return std::nullopt;
    found = i;
  }
  return found;
}

MidiSession::MidiSession(CliLoop& loop, Instrument& inst, ViewSink& view)
    : m_loop(loop), m_inst(inst), m_receiver(inst, view) {
  m_receiver.SetChainEndedHandler([this] { m_chainEnded = true; });
}

MidiSession::~MidiSession() {
  // Ports close before the backends they belong to go.
  m_input.reset();
  m_output.reset();
}

void MidiSession::AddSimulated(SimOptions options) {
  m_sim = std::make_shared<SimulatedPort>(m_loop, std::move(options));
  m_registry.AddBackend(m_sim);
}

bool MidiSession::AddHardware(const std::string& api, std::string& error) {
#ifdef PATCHORA_HAVE_RTMIDI
  const MidiSystem system = ChooseMidiSystem(api, std::getenv(kMidiApiEnvironmentVariable));
  auto backend = std::make_shared<RtMidiBackend>(system, "patchora-cli");
  if (!backend->StartError().empty()) {
    error = "no MIDI system could be used: " + backend->StartError();
    return false;
  }
  m_registry.AddBackend(backend);
  return true;
#else
  (void)api;
  error = "this build has no MIDI backend for real ports; use --sim";
  return false;
#endif
}

bool MidiSession::Open(const std::optional<std::string>& in, const std::optional<std::string>& out,
                       std::string& error) {
  const auto inputs = InputNames();
  const auto outputs = OutputNames();
  std::optional<int> inIndex;
  std::optional<int> outIndex;
  if (in) inIndex = FindPort(inputs, *in);
  else if (m_sim) inIndex = FindPort(inputs, kSimulatedPortName);
  if (out) outIndex = FindPort(outputs, *out);
  else if (m_sim) {
    // Entry 0 is the default output; the simulated instrument's own entry follows.
    for (int i = 1; i < static_cast<int>(outputs.size()); ++i)
      if (outputs[static_cast<std::size_t>(i)] == kSimulatedPortName) outIndex = i;
  }
  if (!inIndex) {
    error = in ? "unknown or ambiguous MIDI input: " + *in : "no MIDI input given (use --in PORT or --sim)";
    return false;
  }
  if (!outIndex) {
    error = out ? "unknown or ambiguous MIDI output: " + *out : "no MIDI output given (use --out PORT or --sim)";
    return false;
  }
  m_input = std::make_unique<PortInput>(m_registry, "MIDI IN - Sysex", m_loop.Poster());
  m_output = std::make_unique<PortOutput>(m_registry, "MIDI OUT -  Sysex");
  if (!m_input->Open(*inIndex)) {
    error = "cannot open MIDI input " + inputs[static_cast<std::size_t>(*inIndex)] + ": " + m_input->LastError();
    return false;
  }
  if (!m_output->Open(*outIndex)) {
    error = "cannot open MIDI output " + outputs[static_cast<std::size_t>(*outIndex)] + ": " + m_output->LastError();
    return false;
  }
  m_input->SetArrivalHandler([this] { OnArrival(); });
  m_receiver.SetOutput(m_output.get());
  return true;
}

void MidiSession::OnArrival() {
  while (auto message = m_input->TakeMessage()) {
    m_lastActivity = m_loop.Now();
    m_receiver.NoteIncomingActivity();
    const ByteString& sysex = message->sysex;
    if (sysex.size() < kShortestDataMessage) continue;
    if (sysex[1] == kUniversalNonRealTime) {
      if (auto info = ReadIdentityReply(sysex)) m_identity = info;
    }
    m_receiver.DispatchIncomingSysex(sysex);
  }
}

bool MidiSession::WaitWithTimeout(const std::function<bool()>& done, Micros timeout) {
  m_lastActivity = m_loop.Now();
  return m_loop.RunUntil(done, [&] { return m_lastActivity + timeout; });
}

std::optional<IdentityInfo> MidiSession::Identify(Micros timeout) {
  if (!m_output) return std::nullopt;
  m_identity.reset();
  SendSysex(*m_output, IdentityRequest());
  const Micros end = m_loop.Now() + timeout;
  m_loop.RunUntil([&] { return m_identity.has_value(); }, [end] { return end; });
  return m_identity;
}

bool MidiSession::Receive(TransferKind kind, Micros timeout, std::string& error) {
  if (!m_output) return false;
  m_chainEnded = false;
  m_receiver.CancelReceive();
  m_receiver.StartReceive(kind);
  if (WaitWithTimeout([&] { return m_chainEnded; }, timeout)) return true;
  m_receiver.CancelReceive();
  std::ostringstream seconds;
  seconds << static_cast<double>(timeout.count()) / kMicrosPerSecond;
  error = "no answer from the instrument for " + seconds.str() + " s (block " + std::to_string(m_receiver.Progress()) + " of " +
          std::to_string(m_receiver.ProgressMaximum()) + ")";
  return false;
}

bool MidiSession::ReceiveSystem(Micros timeout, std::string& error) {
  if (!m_output) return false;
  m_inst.SystemBlock.clear();
  RequestBufferData(*m_output, m_inst.DeviceId, BufferRequest::System);
  if (WaitWithTimeout([&] { return !m_inst.SystemBlock.empty(); }, timeout)) return true;
  error = "no answer from the instrument to the system block request";
  return false;
}

void MidiSession::SendMessages(const std::vector<ByteString>& messages, const std::function<void(int)>& onSent) {
  if (!m_output) return;
  int sent = 0;
  for (const auto& message : messages) {
    SendSysex(*m_output, message);
    onSent(++sent);
    const Micros wire = kByteWireTime * static_cast<Micros::rep>(message.size());
    m_loop.RunFor(std::max(wire, kMessageGap));
  }
}

}  // namespace patchora::cli
