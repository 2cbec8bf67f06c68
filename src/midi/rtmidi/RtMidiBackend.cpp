#include "midi/rtmidi/RtMidiBackend.h"

#include <rtmidi/RtMidi.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "midi/rtmidi/RtMidiApis.h"
#include "midi/rtmidi/RtMidiErrors.h"

namespace patchora {
namespace {

constexpr const char* kInputPortName = "in";
constexpr const char* kOutputPortName = "out";

}  // namespace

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

std::vector<ListedPort> ListPorts(RtMidi& midi, const std::string& clientName) {
  std::vector<ListedPort> ports;
  try {
    const unsigned int count = midi.getPortCount();
    for (unsigned int i = 0; i < count; ++i) {
      std::string name = midi.getPortName(i);
      if (!name.empty() && !IsOwnPort(name, clientName)) {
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

class RtOutputConnection : public OutputConnection {
 public:
  explicit RtOutputConnection(std::unique_ptr<RtMidiOut> out, std::unique_ptr<ErrorRecord> errors)
      : m_out(std::move(out)), m_errors(std::move(errors)) {}
  ~RtOutputConnection() override {
    try {
      m_out->closePort();
    } catch (const RtMidiError&) {
      // The port goes with the object either way.
    }
  }
  bool Send(std::span<const std::uint8_t> message, std::string& error) override {
    m_errors->Clear();
    try {
      m_out->sendMessage(message.data(), message.size());
    } catch (const RtMidiError& e) {
      error = e.getMessage();
      return false;
    }
    return !m_errors->Take(error);
  }

 private:
  std::unique_ptr<RtMidiOut> m_out;
  std::unique_ptr<ErrorRecord> m_errors;
};

// Routes RtMidi's input thread to the sink: bytes as they come, errors once the port is open.
struct InputContext {
  InputSink* sink = nullptr;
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
  if (context->open) {
    context->sink->ReportError(text);
  } else {
    context->openErrors.Record(text);
  }
}

class RtInputConnection : public InputConnection {
 public:
  RtInputConnection(std::unique_ptr<RtMidiIn> in, std::unique_ptr<InputContext> context)
      : m_in(std::move(in)), m_context(std::move(context)) {}
  ~RtInputConnection() override {
    try {
      // Closing stops RtMidi's input thread, so the sink is not called afterwards.
      m_in->closePort();
      m_in->cancelCallback();
    } catch (const RtMidiError&) {
    }
    m_in.reset();
  }

 private:
  std::unique_ptr<RtMidiIn> m_in;
  std::unique_ptr<InputContext> m_context;  // outlives m_in
};

}  // namespace

struct RtMidiBackend::Impl {
  std::string clientName;
  std::optional<RtMidi::Api> api;
  std::string startError;
  // Kept open to list the ports.
  std::unique_ptr<RtMidiIn> inputLister;
  std::unique_ptr<RtMidiOut> outputLister;
  ErrorRecord listErrors;

  // Opens listers for `candidate`; false when the system cannot be used.
  bool TryApi(RtMidi::Api candidate) {
    try {
      auto in = std::make_unique<RtMidiIn>(candidate, clientName);
      auto out = std::make_unique<RtMidiOut>(candidate, clientName);
      in->setErrorCallback(&ErrorRecord::Callback, &listErrors);
      out->setErrorCallback(&ErrorRecord::Callback, &listErrors);
      listErrors.Clear();
      in->getPortCount();
      out->getPortCount();
      std::string error;
      if (listErrors.Take(error)) {
        startError = error;
        return false;
      }
      inputLister = std::move(in);
      outputLister = std::move(out);
      api = candidate;
      return true;
    } catch (const RtMidiError& e) {
      startError = e.getMessage();
      return false;
    }
  }
};

RtMidiBackend::RtMidiBackend(MidiSystem system, std::string clientName) : m_impl(std::make_unique<Impl>()) {
  m_impl->clientName = std::move(clientName);
  // Automatic choice: the first system that works and has ports, else the first that works.
  std::optional<RtMidi::Api> firstWorking;
  for (const RtMidi::Api candidate : RtMidiApisFor(system)) {
    if (!m_impl->TryApi(candidate)) {
      continue;
    }
    if (!firstWorking) {
      firstWorking = candidate;
    }
    if (!InputNames().empty() || !OutputNames().empty()) {
      break;
    }
  }
  if (m_impl->api && firstWorking && *m_impl->api != *firstWorking && InputNames().empty() && OutputNames().empty()) {
    m_impl->TryApi(*firstWorking);
  }
  if (m_impl->api) {
    m_impl->startError.clear();
  } else if (m_impl->startError.empty()) {
    m_impl->startError = "no MIDI system available";
  }
}

RtMidiBackend::~RtMidiBackend() = default;

std::string RtMidiBackend::SystemName() const {
  return m_impl->api ? RtMidi::getApiDisplayName(*m_impl->api) : std::string();
}

std::string RtMidiBackend::StartError() const { return m_impl->startError; }

std::vector<std::string> RtMidiBackend::InputNames() {
  if (!m_impl->inputLister) {
    return {};
  }
  return NamesOf(ListPorts(*m_impl->inputLister, m_impl->clientName));
}

std::vector<std::string> RtMidiBackend::OutputNames() {
  if (!m_impl->outputLister) {
    return {};
  }
  return NamesOf(ListPorts(*m_impl->outputLister, m_impl->clientName));
}

std::unique_ptr<OutputConnection> RtMidiBackend::OpenOutput(int port, std::string& error) {
  if (!m_impl->api) {
    error = m_impl->startError;
    return nullptr;
  }
  const std::vector<ListedPort> ports = ListPorts(*m_impl->outputLister, m_impl->clientName);
  if (port < 0 || port >= static_cast<int>(ports.size())) {
    error = "no such output port";
    return nullptr;
  }
  try {
    auto errors = std::make_unique<ErrorRecord>();
    auto out = std::make_unique<RtMidiOut>(*m_impl->api, m_impl->clientName);
    out->setErrorCallback(&ErrorRecord::Callback, errors.get());
    out->openPort(ports[static_cast<std::size_t>(port)].rtIndex, kOutputPortName);
    if (errors->Take(error) || !out->isPortOpen()) {
      return nullptr;
    }
    return std::make_unique<RtOutputConnection>(std::move(out), std::move(errors));
  } catch (const RtMidiError& e) {
    error = e.getMessage();
    return nullptr;
  }
}

std::unique_ptr<InputConnection> RtMidiBackend::OpenInput(int port, InputSink& sink, std::string& error) {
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
    in->setCallback(&OnInputMessage, context.get());
    in->openPort(ports[static_cast<std::size_t>(port)].rtIndex, kInputPortName);
    if (context->openErrors.Take(error) || !in->isPortOpen()) {
      return nullptr;
    }
    context->open = true;
    return std::make_unique<RtInputConnection>(std::move(in), std::move(context));
  } catch (const RtMidiError& e) {
    error = e.getMessage();
    return nullptr;
  }
}

}  // namespace patchora
