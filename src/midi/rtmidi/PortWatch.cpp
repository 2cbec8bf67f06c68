#include "midi/rtmidi/PortWatch.h"

#include <algorithm>
#include <utility>

#ifdef PATCHORA_HAVE_JACK
#include <jack/jack.h>
#endif
#ifdef PATCHORA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace patchora {
namespace {

void IgnoreRtMidiError(RtMidiError::Type /*type*/, const std::string& /*text*/, void* /*userData*/) {}

#ifdef PATCHORA_HAVE_JACK
void QuietJack(const char* /*text*/) {}
#endif
#ifdef PATCHORA_HAVE_ALSA
void QuietAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* /*fmt*/, ...) {}
#endif

std::vector<std::string> ListNames(RtMidi& midi) {
  std::vector<std::string> names;
  try {
    const unsigned int count = midi.getPortCount();
    for (unsigned int i = 0; i < count; ++i) names.push_back(midi.getPortName(i));
  } catch (const RtMidiError&) {
    names.clear();
  }
  return names;
}

}  // namespace

void SilenceMidiSystemMessages() {
#ifdef PATCHORA_HAVE_JACK
  jack_set_error_function(&QuietJack);
  jack_set_info_function(&QuietJack);
#endif
#ifdef PATCHORA_HAVE_ALSA
  snd_lib_error_set_handler(&QuietAlsa);
#endif
}

void WatchedPort::MarkLost(bool systemGone) {
  if (systemGone) m_systemGone = true;
  if (m_lost.exchange(true)) return;
  std::lock_guard lock(m_sinkMutex);
  if (m_input && m_sink != nullptr) m_sink->ReportError(kPortLostText);
}

void WatchedPort::Detach() {
  std::lock_guard lock(m_sinkMutex);
  m_sink = nullptr;
}

// What the watch holds open to look at the system: for JACK a client of its own (no ports)
// that hears the server's shutdown and sees its cycles; for ALSA two listers.
struct PortWatch::System {
  RtMidi::Api api = RtMidi::UNSPECIFIED;
  std::unique_ptr<RtMidiIn> inputs;
  std::unique_ptr<RtMidiOut> outputs;
#ifdef PATCHORA_HAVE_JACK
  // Not activated: it takes no part in the server's cycles, so a busy machine never makes
  // the server drop it.
  jack_client_t* jack = nullptr;
#endif
};

bool PortWatch::IsOwn(const std::string& portName) const {
  if (portName.size() <= m_clientName.size() || portName.compare(0, m_clientName.size(), m_clientName) != 0)
    return false;
  const char next = portName[m_clientName.size()];
  return next == ':' || next == '-';
}

PortWatch::PortWatch(RtMidi::Api api, const std::string& clientName)
    : m_system(std::make_unique<System>()), m_clientName(clientName) {
  SilenceMidiSystemMessages();
  m_system->api = api;
#ifdef PATCHORA_HAVE_JACK
  if (api == RtMidi::UNIX_JACK) {
    const std::string name = clientName + "-watch";
    m_system->jack = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (m_system->jack == nullptr) {
      m_systemLost = true;
    } else {
      jack_on_info_shutdown(
          m_system->jack,
          [](jack_status_t, const char*, void* self) {
            auto* watch = static_cast<PortWatch*>(self);
            watch->m_systemLost = true;
            watch->m_wake.notify_all();
          },
          this);
    }
  }
#endif
  if (api != RtMidi::UNIX_JACK) {
    try {
      m_system->inputs = std::make_unique<RtMidiIn>(api, clientName);
      m_system->outputs = std::make_unique<RtMidiOut>(api, clientName);
      m_system->inputs->setErrorCallback(&IgnoreRtMidiError, nullptr);
      m_system->outputs->setErrorCallback(&IgnoreRtMidiError, nullptr);
    } catch (const RtMidiError&) {
      m_system->inputs.reset();
      m_system->outputs.reset();
    }
  }
  m_thread = std::thread([this] { Run(); });
}

PortWatch::~PortWatch() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
#ifdef PATCHORA_HAVE_JACK
  // A client of a server that has gone is left as it is (see WatchedPort::SystemGone).
  if (m_system->jack != nullptr && !m_systemLost) jack_client_close(m_system->jack);
#endif
}

std::shared_ptr<WatchedPort> PortWatch::Watch(const std::string& portName, bool input, InputSink* sink) {
  auto port = std::make_shared<WatchedPort>(portName, input, sink);
  if (m_systemLost) port->MarkLost(true);
  std::lock_guard lock(m_mutex);
  m_ports.push_back(port);
  return port;
}

void PortWatch::Run() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    m_wake.wait_for(lock, kPollInterval);
    if (m_stop) break;
    lock.unlock();
    Poll();
    lock.lock();
  }
}

void PortWatch::LoseAll() {
  m_systemLost = true;
  std::lock_guard lock(m_mutex);
  for (const auto& weak : m_ports)
    if (const auto port = weak.lock()) port->MarkLost(true);
}

void PortWatch::Poll() {
  std::vector<std::shared_ptr<WatchedPort>> ports;
  {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_ports, [](const std::weak_ptr<WatchedPort>& weak) { return weak.expired(); });
    for (const auto& weak : m_ports)
      if (auto port = weak.lock(); port && !port->Lost()) ports.push_back(std::move(port));
  }
  if (m_systemLost) {
    LoseAll();
    return;
  }
#ifdef PATCHORA_HAVE_JACK
  if (m_system->jack != nullptr) {
    // The port must still exist and still be connected to one of this program's clients
    // ("NAME" or "NAME-01"...): a port that another program closed or disconnected, or a
    // client of ours that the server dropped, carries nothing any more.
    for (const auto& port : ports) {
      jack_port_t* target = jack_port_by_name(m_system->jack, port->Name().c_str());
      bool connected = false;
      if (target != nullptr) {
        if (const char** peers = jack_port_get_all_connections(m_system->jack, target)) {
          for (const char** peer = peers; *peer != nullptr && !connected; ++peer) connected = IsOwn(*peer);
          jack_free(peers);
        }
      }
      if (!connected) port->MarkLost();
    }
    return;
  }
#endif
  if (ports.empty() || !m_system->inputs || !m_system->outputs) return;
  const std::vector<std::string> inputs = ListNames(*m_system->inputs);
  const std::vector<std::string> outputs = ListNames(*m_system->outputs);
  for (const auto& port : ports) {
    const auto& names = port->Input() ? inputs : outputs;
    if (std::find(names.begin(), names.end(), port->Name()) == names.end()) port->MarkLost();
  }
}

}  // namespace patchora
