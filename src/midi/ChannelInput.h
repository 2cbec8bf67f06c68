#pragma once
// Channel messages from the MIDI inputs: shown in the status bar, passed through to the
// instrument when "Play" is on, and sound controllers echoed into the part tones.
#include <cstddef>
#include <optional>

#include "core/Instrument.h"
#include "core/MessageOutput.h"
#include "midi/KeyboardPlayer.h"
#include "midi/MidiPort.h"
#include "midi/StatusPanels.h"
#include "model/EditModel.h"

namespace patchora {

// The tone byte a sound controller (71-74, 76, 77) sets; empty for other controllers.
std::optional<std::size_t> SoundControllerToneByte(int controller);

class ChannelInput {
 public:
  ChannelInput(EditModel& model, MessageOutput& out, StatusPanels& panels,
               const KeyboardPlayer& keyboard);

  // The setup window's "Play" and "Midi Channel Thru" boxes, and the keyboard-controller
  // frame's "Midi Channel Thru".
  bool play = false;
  bool channelThru = false;
  bool keyboardThru = false;

  // A channel message from the instrument's input (after the flood rule).
  void HandleChannelMessage(const MidiMessage& message);
  // A message from the external keyboard controller's input: always passed through.
  void HandleKeyboardMessage(const MidiMessage& message);

  // Writes a sound controller's value into the tone of part `channel`; only a tone that holds
  // a whole block is changed. Returns whether a byte was written.
  bool ApplySoundControllerEcho(int channel, int controller, int value);

 private:
  std::uint8_t OutgoingStatus(std::uint8_t status, bool keepChannel) const;

  EditModel& m_model;
  Instrument& m_inst;  // read only
  MessageOutput& m_out;
  StatusPanels& m_panels;
  const KeyboardPlayer& m_keyboard;
};

}  // namespace patchora
