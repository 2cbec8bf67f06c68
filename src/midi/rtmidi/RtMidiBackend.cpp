/*
 * Opens real MIDI ports through RtMidi and keeps them usable while the MIDI system comes and goes.
 * An Impl holds the chosen API, one input and one output lister kept open only to enumerate ports,
 * and a PortWatch. Every public listing or opening call first runs RestartIfLost, so a system that
 * went away or was never found is looked for again before use. Port numbers given to OpenInput and
 * OpenOutput index the filtered list (own ports and empty names removed), and ListedPort maps each
 * back to RtMidi's index. Each connection owns its RtMidi object, its error record or input
 * context, and a shared WatchedPort.
 */
#include "midi/rtmidi/RtMidiBackend.h"

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "midi/rtmidi/RtMidiApis.h"
#include "midi/rtmidi/RtMidiErrors.h"
#include "midi/rtmidi/PortWatch.h"

#ifdef PATCHORA_HAVE_JACK
#include <jack/jack.h>
#endif
#ifdef PATCHORA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace patchora {
namespace {

// Names given to openPort for the ports this program opens on its own client.
constexpr const char* kInputPortName = "in";
constexpr const char* kOutputPortName = "out";

}  // namespace

// For Automatic the switch breaks out, and getCompiledApi fills the vector with every API this
// RtMidi build holds.
std::vector<RtMidi::Api> RtMidiApisFor(MidiSystem system) {
  switch (system) {
    case MidiSystem::Alsa:
      return {RtMidi::LINUX_ALSA};
    case MidiSystem::Jack:
      return {RtMidi::UNIX_JACK};
    case MidiSystem::Automatic:
      break;
  }
  std::vector<RtMidi::Api> apis;
  RtMidi::getCompiledApi(apis);
  return apis;
}

namespace {

// True for ports of this program's own clients ("Patchora:...", "Patchora-01:...").
bool IsOwnPort(const std::string& portName, const std::string& clientName) {
  // With clientName "Patchora": "Patchora:in" and "Patchora-01:out" match, while "Patchora" (no
  // character after the name) and "PatchoraX:in" do not.
  if (portName.size() <= clientName.size() || portName.compare(0, clientName.size(), clientName) != 0) {
    return false;
  }
  const char next = portName[clientName.size()];
  return next == ':' || next == '-';
}

struct ListedPort {
  std::string name;
  unsigned int rtIndex = 0;
};

// Any RtMidiError while listing empties the list, so callers see no ports rather than a partial
// list.
std::vector<ListedPort> ListPorts(RtMidi& midi, const std::string& clientName) {
  std::vector<ListedPort> ports;
  try {
    const unsigned int count = midi.getPortCount();
    for (unsigned int i = 0; i < count; ++i) {
      std::string name = midi.getPortName(i);
      if (!name.empty() && !IsOwnPort(name, clientName)) {
        // The RtMidi index is kept because filtering shifts positions: for RtMidi's [own, A, B], A
        // is listed first with rtIndex 1.
        ports.push_back({std::move(name), i});
      }
    }
  } catch (const RtMidiError&) {
    ports.clear();
  }
  return ports;
}

std::vector<std::string> NamesOf(const std::vector<ListedPort>& ports) {
  std::vector<std::string> names;
  names.reserve(ports.size());
  for (const ListedPort& port : ports) {
    names.push_back(port.name);
  }
  return names;
}

// Whether the system answers at all, asked directly so that RtMidi, which prints when a
// system is missing, is only started on one that is there.
bool SystemAnswers(RtMidi::Api api, std::string& why) {
  SilenceMidiSystemMessages();
#ifdef PATCHORA_HAVE_JACK
  if (api == RtMidi::UNIX_JACK) {
    // JackNoStartServer makes the probe fail rather than launch a server; the probe client is
    // closed at once.
    jack_client_t* probe = jack_client_open("patchora-probe", JackNoStartServer, nullptr);
    if (probe == nullptr) {
      why = "JACK: no server running";
      return false;
    }
    jack_client_close(probe);
  }
#endif
#ifdef PATCHORA_HAVE_ALSA
  if (api == RtMidi::LINUX_ALSA) {
    snd_seq_t* seq = nullptr;
    // The sequencer is opened only to see that it can be, then closed again.
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) {
      why = "ALSA: no sequencer";
      return false;
    }
    snd_seq_close(seq);
  }
#endif
  (void)api;
  (void)why;
  // APIs with no probe here, or builds without JACK or ALSA, always pass; TryApi does the real
  // test.
  return true;
}

class RtOutputConnection : public OutputConnection {
 public:
  RtOutputConnection(std::unique_ptr<RtMidiOut> out, std::unique_ptr<ErrorRecord> errors,
                     std::shared_ptr<WatchedPort> watched)
      : m_out(std::move(out)), m_errors(std::move(errors)), m_watched(std::move(watched)) {}
  ~RtOutputConnection() override {
    // When the system is gone, the RtMidi object is released, not destroyed. Its error callback
    // points at m_errors, so the record is released with it rather than freed under it.
    if (m_watched->SystemGone()) {
      (void)m_out.release();  // see WatchedPort::SystemGone
      (void)m_errors.release();
      return;
    }
    try {
      m_out->closePort();
    } catch (const RtMidiError&) {
      // The port goes with the object either way.
    }
  }
  bool Send(std::span<const std::uint8_t> message, std::string& error) override {
    // A system that has gone drains nothing: RtMidi would wait for buffer space for good.
    if (m_watched->Lost()) {
      error = kPortLostText;
      return false;
    }
    // Cleared first so only an error reported during this send is taken; Take then turns a
    // callback-reported error into a false result with its text.
    m_errors->Clear();
    try {
      m_out->sendMessage(message.data(), message.size());
    } catch (const RtMidiError& e) {
      error = e.getMessage();
      return false;
    }
    return !m_errors->Take(error);
  }
  bool Lost() const override { return m_watched->Lost(); }

 private:
  std::unique_ptr<RtMidiOut> m_out;
  std::unique_ptr<ErrorRecord> m_errors;
  std::shared_ptr<WatchedPort> m_watched;
};

// Routes RtMidi's input thread to the sink: bytes as they come, errors once the port is open.
struct InputContext {
  InputSink* sink = nullptr;
  // Atomic because the error callback reads it from RtMidi's side while OpenInput sets it.
  std::atomic<bool> open{false};
  ErrorRecord openErrors;
};

void OnInputMessage(double /*timeStamp*/, std::vector<unsigned char>* message, void* userData) {
  if (message != nullptr && !message->empty()) {
    static_cast<InputContext*>(userData)->sink->ReceiveBytes(*message);
  }
}

void OnInputError(RtMidiError::Type /*type*/, const std::string& text, void* userData) {
  auto* context = static_cast<InputContext*>(userData);
  // Until OpenInput marks the port open, errors are kept for OpenInput to take; afterwards they go
  // to the sink.
  if (context->open) {
    context->sink->ReportError(text);
  } else {
    context->openErrors.Record(text);
  }
}

class RtInputConnection : public InputConnection {
 public:
  RtInputConnection(std::unique_ptr<RtMidiIn> in, std::unique_ptr<InputContext> context,
                    std::shared_ptr<WatchedPort> watched)
      : m_in(std::move(in)), m_context(std::move(context)), m_watched(std::move(watched)) {}
  ~RtInputConnection() override {
    m_watched->Detach();
    if (m_watched->SystemGone()) {
      (void)m_in.release();  // see WatchedPort::SystemGone
      (void)m_context.release();
      return;
    }
    try {
      // Closing stops RtMidi's input thread, so the sink is not called afterwards.
      m_in->closePort();
      m_in->cancelCallback();
    } catch (const RtMidiError&) {
    }
    // Reset here because members are destroyed in reverse order, which would free m_context before
    // m_in while RtMidi's callbacks still hold its address.
    m_in.reset();
  }
  bool Lost() const override { return m_watched->Lost(); }

 private:
  std::unique_ptr<RtMidiIn> m_in;
  std::unique_ptr<InputContext> m_context;  // outlives m_in
  std::shared_ptr<WatchedPort> m_watched;
};

}  // namespace

struct RtMidiBackend::Impl {
  MidiSystem system = MidiSystem::Automatic;
  std::string clientName;
  // Empty while no candidate works; then startError holds the reasons.
  std::optional<RtMidi::Api> api;
  // Reasons from every failed candidate, joined with "; ", e.g. "JACK: no server running; ALSA: no
  // sequencer".
  std::string startError;
  // Kept open to list the ports.
  std::unique_ptr<RtMidiIn> inputLister;
  std::unique_ptr<RtMidiOut> outputLister;
  ErrorRecord listErrors;
  std::unique_ptr<PortWatch> watch;

  // Opens listers for `candidate`; false when the system cannot be used.
  bool TryApi(RtMidi::Api candidate) {
    std::string why;
    if (!SystemAnswers(candidate, why)) {
      startError += (startError.empty() ? "" : "; ") + why;
      return false;
    }
    try {
      auto in = std::make_unique<RtMidiIn>(candidate, clientName);
      auto out = std::make_unique<RtMidiOut>(candidate, clientName);
      // Errors RtMidi reports through the callback, not by throwing, land in listErrors; counting
      // ports makes any such error show up before the candidate is accepted.
      in->setErrorCallback(&ErrorRecord::Callback, &listErrors);
      out->setErrorCallback(&ErrorRecord::Callback, &listErrors);
      listErrors.Clear();
      in->getPortCount();
      out->getPortCount();
      std::string error;
      if (listErrors.Take(error)) {
        startError += (startError.empty() ? "" : "; ") + error;
        return false;
      }
      // Listers and api change only on success, so a later failed candidate leaves an earlier
      // working one in place.
      inputLister = std::move(in);
      outputLister = std::move(out);
      api = candidate;
      return true;
    } catch (const RtMidiError& e) {
      startError += (startError.empty() ? "" : "; ") + e.getMessage();
      return false;
    }
  }

  bool HasPorts() {
    return !ListPorts(*inputLister, clientName).empty() || !ListPorts(*outputLister, clientName).empty();
  }

  // Automatic choice: the first system that works and has ports, else the first that works.
  void Start() {
    if (watch && watch->SystemLost()) {
      // Clients of a server that has gone are left open (see WatchedPort::SystemGone).
      (void)inputLister.release();
      (void)outputLister.release();
    }
    watch.reset();
    inputLister.reset();
    outputLister.reset();
    api.reset();
    startError.clear();
    std::optional<RtMidi::Api> firstWorking;
    for (const RtMidi::Api candidate : RtMidiApisFor(system)) {
      if (!TryApi(candidate)) continue;
      // Example with candidates A and B: A works but lists no ports, B works with none either; the
      // loop ends on B, and the line below reopens A, so the first working system is preferred.
      // Had B listed ports, the loop would stop and keep B.
      if (!firstWorking) firstWorking = candidate;
      if (HasPorts()) break;
    }
    if (api && firstWorking && *api != *firstWorking && !HasPorts()) TryApi(*firstWorking);
    if (api) {
      // Reasons from candidates tried before the chosen one are dropped once one works.
      startError.clear();
      watch = std::make_unique<PortWatch>(*api, clientName);
    } else if (startError.empty()) {
      startError = "no MIDI system available";
    }
  }

  // After the system went away (a JACK server stopped), starts afresh: once the system is
  // back, its ports are listed and can be opened again.
  void RestartIfLost() {
    // Also runs when no watch exists, i.e. when the last Start found no system, so every listing
    // or opening probes again.
    if (!watch || watch->SystemLost()) Start();
  }
};

RtMidiBackend::RtMidiBackend(MidiSystem system, std::string clientName) : m_impl(std::make_unique<Impl>()) {
  m_impl->system = system;
  m_impl->clientName = std::move(clientName);
  m_impl->Start();
}

RtMidiBackend::~RtMidiBackend() = default;

std::string RtMidiBackend::SystemName() const {
  return m_impl->api ? RtMidi::getApiDisplayName(*m_impl->api) : std::string();
}

std::string RtMidiBackend::StartError() const { return m_impl->startError; }

std::string RtMidiBackend::StatusText() const {
  // A lost system takes precedence; api is still set, so its name is shown.
  if (m_impl->watch && m_impl->watch->SystemLost()) return "MIDI system " + SystemName() + " lost";
  if (m_impl->api) return "MIDI system: " + SystemName();
  return "No MIDI system running (" + m_impl->startError + ")";
}

std::vector<std::string> RtMidiBackend::InputNames() {
  m_impl->RestartIfLost();
  if (!m_impl->inputLister) {
    return {};
  }
  return NamesOf(ListPorts(*m_impl->inputLister, m_impl->clientName));
}

std::vector<std::string> RtMidiBackend::OutputNames() {
  m_impl->RestartIfLost();
  if (!m_impl->outputLister) {
    return {};
  }
  return NamesOf(ListPorts(*m_impl->outputLister, m_impl->clientName));
}

std::unique_ptr<OutputConnection> RtMidiBackend::OpenOutput(int port, std::string& error) {
  m_impl->RestartIfLost();
  if (!m_impl->api) {
    error = m_impl->startError;
    return nullptr;
  }
  // The list is fetched afresh, so a number taken from an earlier OutputNames names a different
  // port if ports changed in between.
  const std::vector<ListedPort> ports = ListPorts(*m_impl->outputLister, m_impl->clientName);
  if (port < 0 || port >= static_cast<int>(ports.size())) {
    error = "no such output port";
    return nullptr;
  }
  try {
    auto errors = std::make_unique<ErrorRecord>();
    // Each connection gets its own RtMidiOut, apart from the lister.
    auto out = std::make_unique<RtMidiOut>(*m_impl->api, m_impl->clientName);
    out->setErrorCallback(&ErrorRecord::Callback, errors.get());
    out->openPort(ports[static_cast<std::size_t>(port)].rtIndex, kOutputPortName);
    // A failed open returns with `out` destroyed; `error` holds the first callback error, if any.
    if (errors->Take(error) || !out->isPortOpen()) {
      return nullptr;
    }
    // The port is watched by its name, not by RtMidi's index.
    auto watched = m_impl->watch->Watch(ports[static_cast<std::size_t>(port)].name, false, nullptr);
    return std::make_unique<RtOutputConnection>(std::move(out), std::move(errors), std::move(watched));
  } catch (const RtMidiError& e) {
    error = e.getMessage();
    return nullptr;
  }
}

std::unique_ptr<InputConnection> RtMidiBackend::OpenInput(int port, InputSink& sink, std::string& error) {
  m_impl->RestartIfLost();
  if (!m_impl->api) {
    error = m_impl->startError;
    return nullptr;
  }
  const std::vector<ListedPort> ports = ListPorts(*m_impl->inputLister, m_impl->clientName);
  if (port < 0 || port >= static_cast<int>(ports.size())) {
    error = "no such input port";
    return nullptr;
  }
  try {
    auto context = std::make_unique<InputContext>();
    context->sink = &sink;
    auto in = std::make_unique<RtMidiIn>(*m_impl->api, m_impl->clientName);
    in->setErrorCallback(&OnInputError, context.get());
    // SysEx is wanted; timing clock and active sensing are not.
    in->ignoreTypes(false, true, true);
    // The callback gets the context's address, so the context must live as long as `in`.
    in->setCallback(&OnInputMessage, context.get());
    in->openPort(ports[static_cast<std::size_t>(port)].rtIndex, kInputPortName);
    // On failure `in`, declared after `context`, is destroyed first, so the callbacks never see a
    // freed context.
    if (context->openErrors.Take(error) || !in->isPortOpen()) {
      return nullptr;
    }
    // Set only after a clean open: from here errors reach the sink instead of openErrors.
    context->open = true;
    auto watched = m_impl->watch->Watch(ports[static_cast<std::size_t>(port)].name, true, &sink);
    return std::make_unique<RtInputConnection>(std::move(in), std::move(context), std::move(watched));
  } catch (const RtMidiError& e) {
    error = e.getMessage();
    return nullptr;
  }
}

}  // namespace patchora
