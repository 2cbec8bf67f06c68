/*
 * Handles incoming channel messages. With play on, they go to the output, either on their own
 * channel or on the keyboard player's part. Otherwise the status bar shows them, and the
 * controllers listed in SoundControllerToneByte write their value into the part tone whose part
 * matches the channel.
 */
#include "midi/ChannelInput.h"

#include <array>
#include <utility>

#include "core/Send.h"
#include "core/SysexCodec.h"
#include "params/ValueTexts.h"

namespace patchora {
namespace {

constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kFirstChannelStatus = 0x80;
constexpr std::uint8_t kLastChannelStatus = 0xEF;
constexpr std::uint8_t kChannelMask = 0x0F;

bool IsChannelStatus(std::uint8_t status) { return status >= kFirstChannelStatus && status <= kLastChannelStatus; }

}  // namespace

// A linear scan of a fixed table: controller 74 gives tone byte 43, and 75 gives nothing.
std::optional<std::size_t> SoundControllerToneByte(int controller) {
  static constexpr std::array<std::pair<int, std::size_t>, 6> kEcho{
      {{71, 44}, {72, 47}, {73, 45}, {74, 43}, {76, 39}, {77, 40}}};
  for (const auto& [cc, offset] : kEcho)
    if (cc == controller) return offset;
  return std::nullopt;
}

ChannelInput::ChannelInput(EditModel& model, MessageOutput& out, StatusPanels& panels,
                           const KeyboardPlayer& keyboard)
    : m_model(model), m_inst(model.image()), m_out(out), m_panels(panels), m_keyboard(keyboard) {}

std::uint8_t ChannelInput::OutgoingStatus(std::uint8_t status, bool keepChannel) const {
  if (keepChannel) return status;
  // Keeps the message type and puts the keyboard player's part in the low nibble: note-on 0x93
  // with part 5 becomes 0x95.
  const auto type = static_cast<std::uint8_t>(status & ~kChannelMask);
  return static_cast<std::uint8_t>(type + m_keyboard.KeyboardPart());
}

void ChannelInput::HandleChannelMessage(const MidiMessage& m) {
  // System messages (clock, active sensing) are neither shown nor passed on.
  if (!IsChannelStatus(m.status)) return;
  const int channel = m.status & kChannelMask;
  // 0xB2 gives type 0xB0 and channel 2, which is shown as channel 3.
  const auto type = static_cast<std::uint8_t>(m.status - channel);
  // With play on, the message is only passed on: nothing is shown and no controller is echoed.
  if (play) {
    SendChannelMessage(m_out, OutgoingStatus(m.status, channelThru), m.data1, m.data2);
    return;
  }
  switch (type) {
    case kNoteOn:
      m_panels.SetStatusPanel(kIncomingPanel, "KBD Ch:" + std::to_string(channel + 1) + ":" + NoteName(m.data1));
      break;
    case kNoteOff: m_panels.SetStatusPanel(kIncomingPanel, ""); break;
    case kControlChange:
      m_panels.SetStatusPanel(kIncomingPanel, "CNT: " + std::to_string(m.data1) + ":" + std::to_string(m.data2));
      ApplySoundControllerEcho(channel, m.data1, m.data2);
      break;
    default: m_panels.SetStatusPanel(kIncomingPanel, std::to_string(m.data2)); break;
  }
}

void ChannelInput::HandleKeyboardMessage(const MidiMessage& m) {
  if (!IsChannelStatus(m.status)) return;
  const std::uint8_t status = OutgoingStatus(m.status, keyboardThru);
  m_panels.SetStatusPanel(kIncomingPanel, " Ext. Kbd Playing Chn: " + std::to_string((status & kChannelMask) + 1) +
                                              " Note: " + NoteName(m.data1));
  SendChannelMessage(m_out, status, m.data1, m.data2);
}

bool ChannelInput::ApplySoundControllerEcho(int channel, int controller, int value) {
  const auto offset = SoundControllerToneByte(controller);
  // The channel is the 0-based part, and a value above kMaxDataByte is refused rather than cut
  // down.
  if (!offset || channel < 0 || channel >= kPartCount || value < 0 || value > kMaxDataByte) return false;
  // The instrument already has the controller: nothing is sent.
  const BlockLocation where{{BlockKind::PartTone, channel, 0}, *offset};
  return m_model.StoreBytes(where, {static_cast<std::uint8_t>(value)}, this);
}

}  // namespace patchora
