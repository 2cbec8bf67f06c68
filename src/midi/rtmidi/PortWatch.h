#pragma once
// Watches the MIDI system behind the open RtMidi connections, so that a send or a receive
// never waits on a system that has gone. A thread of its own notices within a fraction of a
// second when the JACK server stops, or when the port a connection is made to disappears or
// is disconnected (a device unplugged, a port closed by another program), and marks the
// connections lost: a lost output refuses every send before it reaches RtMidi, a lost input
// reports "port lost" to its sink once.
#include <rtmidi/RtMidi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "midi/PortBackend.h"

namespace patchora {

inline constexpr const char* kPortLostText = "port lost";

// One connection as the watch sees it.
class WatchedPort {
 public:
  WatchedPort(std::string name, bool input, InputSink* sink) : m_name(std::move(name)), m_input(input), m_sink(sink) {}
  const std::string& Name() const { return m_name; }
  bool Input() const { return m_input; }
  bool Lost() const { return m_lost; }
  // True when the whole system went (a JACK server stopped). libjack cannot safely close a
  // client of a server that has gone (and crashes once a new one runs under the same name),
  // so such a connection's RtMidi object is left open when it closes: a few kilobytes.
  bool SystemGone() const { return m_systemGone; }
  // Marks the port lost; the first time, an input's sink hears "port lost".
  void MarkLost(bool systemGone = false);
  // The connection is closing: the sink is not called any more once this returns.
  void Detach();

 private:
  const std::string m_name;
  const bool m_input;
  std::atomic<bool> m_lost{false};
  std::atomic<bool> m_systemGone{false};
  std::mutex m_sinkMutex;
  InputSink* m_sink;
};

class PortWatch {
 public:
  static constexpr std::chrono::milliseconds kPollInterval{200};

  PortWatch(RtMidi::Api api, const std::string& clientName);
  ~PortWatch();
  PortWatch(const PortWatch&) = delete;
  PortWatch& operator=(const PortWatch&) = delete;

  // Starts watching a connection to the port of that name (as RtMidi lists it).
  std::shared_ptr<WatchedPort> Watch(const std::string& portName, bool input, InputSink* sink);
  // True once the MIDI system itself has gone (every connection is then lost).
  bool SystemLost() const { return m_systemLost; }

 private:
  struct System;
  void Run();
  void Poll();
  void LoseAll();
  // A port of this program's own clients.
  bool IsOwn(const std::string& portName) const;

  std::unique_ptr<System> m_system;
  const std::string m_clientName;
  std::atomic<bool> m_systemLost{false};
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::vector<std::weak_ptr<WatchedPort>> m_ports;
  std::thread m_thread;
};

// Keeps libjack, ALSA and RtMidi from printing their own errors on the terminal; what matters
// reaches the program through return values and error callbacks. Safe to call more than once.
void SilenceMidiSystemMessages();

}  // namespace patchora
