#pragma once
// Real MIDI ports through RtMidi: ALSA or JACK on Linux, the native system elsewhere.
// A machine without any usable MIDI system gives empty lists instead of failing, and nothing
// is printed on the terminal. Connections are watched (PortWatch): when the system or a port
// goes away they are marked lost instead of blocking, and once the system is back the lists
// and the opening of ports work again.
#include <memory>
#include <string>
#include <vector>

#include "midi/MidiSystem.h"
#include "midi/PortBackend.h"

namespace patchora {

class RtMidiBackend : public PortBackend {
 public:
  // `clientName` names this program's connections to the MIDI system; its own ports are
  // left out of the lists.
  RtMidiBackend(MidiSystem system, std::string clientName);
  ~RtMidiBackend() override;
  RtMidiBackend(const RtMidiBackend&) = delete;
  RtMidiBackend& operator=(const RtMidiBackend&) = delete;

  // "ALSA", "JACK", ...; empty when no MIDI system could be used.
  std::string SystemName() const;
  // Why no MIDI system could be used; empty when one is in use.
  std::string StartError() const;
  // One line for the MIDI setup window: "MIDI system: ALSA", "MIDI system JACK lost", or
  // "No MIDI system running (JACK: no server running; ALSA: no sequencer)".
  std::string StatusText() const;

  std::vector<std::string> InputNames() override;
  std::vector<std::string> OutputNames() override;
  std::unique_ptr<OutputConnection> OpenOutput(int port, std::string& error) override;
  std::unique_ptr<InputConnection> OpenInput(int port, InputSink& sink, std::string& error) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace patchora
