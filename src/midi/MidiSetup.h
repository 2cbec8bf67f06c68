#pragma once
// The logic of the MIDI setup window: the chosen ports and the settings file, opening and
// closing the ports, detecting the instrument with an identity request, and the handlers of
// incoming MIDI (SysEx to the receiver, channel messages to ChannelInput).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/LineBreak.h"
#include "core/Instrument.h"
#include "midi/ChannelInput.h"
#include "midi/MidiPort.h"
#include "midi/Receiver.h"
#include "midi/SettingsFile.h"
#include "midi/StatusPanels.h"

namespace patchora {

inline constexpr const char* kSysexInputTag = "MIDI IN - Sysex";
inline constexpr const char* kKeyboardInputTag = "MIDI IN - Keyboard Contr.";
inline constexpr const char* kOutputTag = "MIDI OUT -  Sysex";
inline constexpr const char* kSetupCaption = "Midi Setup";
inline constexpr const char* kOnline = "ON-LINE";
inline constexpr const char* kOffline = "OFF-LINE";
// Shortest identity reply: F0 7E dev 06 02 maker family(2) member(2) version(4) F7.
inline constexpr std::size_t kIdentityReplyLength = 15;
// Shorter SysEx strings are not whole messages for the receiver.
inline constexpr std::size_t kShortestSysex = 8;
// While this many messages are queued, the oldest channel message is passed over.
inline constexpr std::size_t kChannelFloodLimit = 4;

class SetupView : public StatusPanels {
 public:
  void SetStatusPanel(int /*panel*/, const std::string& /*text*/) override {}
  virtual void ShowMessage(const std::string& /*text*/) {}
  virtual void SetCaption(const std::string& /*caption*/) {}
  // Enable is usable (true) or Disable is (false); never both.
  virtual void SetPortButtons(bool enableUsable) { (void)enableUsable; }
};

// The input filter for the current "Play" state: notes on and controllers always pass, notes
// off only while playing through; SysEx is never filtered.
StatusFilter InputFilter(bool play);
// The keyboard controller's filter: every channel message passes (its notes are always played
// through, so its notes off must never be held back); system messages are dropped.
StatusFilter KeyboardInputFilter();

class MidiSetup {
 public:
  MidiSetup(Instrument& inst, MidiInput& sysexIn, MidiInput& keyboardIn, MidiOutput& out, Receiver& receiver,
            ChannelInput& channels, SetupView& view, std::filesystem::path settingsFile);
  MidiSetup(const MidiSetup&) = delete;
  MidiSetup& operator=(const MidiSetup&) = delete;

  // Loading the window: settings read, port lists filled, saved indexes checked, ports
  // opened, identity request sent.
  void Load();
  // The buttons; the indexes are the lists' current selections.
  void Enable(int midiIn, int midiOut, int keyboardIn);
  void Disable(int midiIn, int midiOut, int keyboardIn);
  void Test();
  // "Play" re-opens the ports (as Enable, with the lists' current selections) so that the
  // input filter follows it; the one-argument form keeps the indexes in use.
  void SetPlay(bool on, int midiIn, int midiOut, int keyboardIn);
  void SetPlay(bool on) { SetPlay(on, m_settings.MidiIn, m_settings.MidiOut, m_settings.KeyboardIn); }
  bool Play() const { return m_channels.play; }
  bool ChannelThru() const { return m_channels.channelThru; }
  // The settings used when the settings file is missing (before Load).
  void SetInitialSettings(const MidiSettings& settings) { m_settings = settings; }
  void SetChannelThru(bool on) { m_channels.channelThru = on; }
  // Closing the window releases the ports; the program writes the settings when it ends.
  void Close() { DeactivatePorts(); }
  bool WriteSettings() { return WriteIni(m_settingsFile, m_settings); }
  // A new patch-name script path (line 8): kept and written at once, since loading the window
  // again reads the settings file again.
  bool SetScriptPath(std::string path) {
    m_settings.ScriptPath = std::move(path);
    return WriteSettings();
  }

  // Whether a write to a user location asks before replacing a named record (line 9): kept
  // and written at once.
  bool SetAskBeforeReplacing(bool ask) {
    m_settings.AskBeforeReplacing = ask;
    return WriteSettings();
  }
  // Whether what is sent to the instrument is read back and compared (line 10): kept and
  // written at once.
  bool SetVerifySends(bool verify) {
    m_settings.VerifySends = verify;
    return WriteSettings();
  }

  void ActivatePorts();    // closes all, then opens the SysEx input, the keyboard input, the output
  void DeactivatePorts();  // closes the three ports

  // Looks whether an open port has gone (the MIDI system stopped, a device was unplugged, a
  // port was closed by another program). The first time, the caption and the on-line panel
  // say "MIDI OUT - port lost" (or IN) and Enable becomes usable to open the ports again.
  // Called every half second; returns true while a port is lost.
  bool CheckPorts();

  // Evaluates an identity reply: caption, and for the RS the adopted device ID and a request
  // for the system block.
  void DeviceInq(std::span<const std::uint8_t> reply);

  void OnSysexInputArrival();
  void OnKeyboardInputArrival();

  const MidiSettings& Settings() const { return m_settings; }
  const std::vector<std::string>& InputList() const { return m_inputs; }
  const std::vector<std::string>& OutputList() const { return m_outputs; }
  const std::vector<std::string>& KeyboardList() const { return m_keyboards; }

 private:
  void ShowPortError(const char* tag, const std::string& text);
  void TakeIndexes(int midiIn, int midiOut, int keyboardIn);

  Instrument& m_inst;
  MidiInput& m_sysexIn;
  MidiInput& m_keyboardIn;
  MidiOutput& m_out;
  Receiver& m_receiver;
  ChannelInput& m_channels;
  SetupView& m_view;
  std::filesystem::path m_settingsFile;
  MidiSettings m_settings;
  std::vector<std::string> m_inputs;
  std::vector<std::string> m_outputs;
  std::vector<std::string> m_keyboards;
  bool m_lostShown = false;
};

}  // namespace patchora
