/*
 * Runs the MIDI setup window's port handling. It keeps the settings and the three port lists,
 * opens and closes the SysEx input, the keyboard input and the output, and watches for lost ports.
 * Load and Enable both open the ports and then call Test, which sends an identity request. The
 * reply comes back through OnSysexInputArrival, which marks the panel on-line and passes the reply
 * to DeviceInq. Every arriving SysEx message goes on to the Receiver, and channel messages go to
 * ChannelInput. m_lostShown, set by CheckPorts and cleared by ActivatePorts, makes each loss
 * reported once per opening.
 */
#include "midi/MidiSetup.h"

#include "core/Send.h"
#include "core/SysexCodec.h"
#include "midi/RequestChains.h"

namespace patchora {
namespace {

// These are offsets into an identity reply laid out as F0 7E dev 06 02 maker family(2) member(2)
// version(4) F7. The family offset is the first family byte.
constexpr std::size_t kReplyDeviceByte = 2;
constexpr std::size_t kReplyMakerByte = 5;
constexpr std::size_t kReplyFamilyByte = 6;
constexpr std::size_t kReplyVersionByte = 10;  // four version bytes 10-13
// This is the channel-message status range: note off on channel 1 through pitch bend on channel
// 16.
constexpr int kFirstChannelStatus = 0x80;
constexpr int kLastChannelStatus = 0xEF;

// A negative index, such as a list with no selection, or one at or past the end is out of the
// list.
bool InList(int index, const std::vector<std::string>& list) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// Byte 0 is not checked. The length check comes first so that bytes 1, 3 and 4 always exist.
bool IsIdentityReply(std::span<const std::uint8_t> m) {
  return m.size() >= kIdentityReplyLength && m[1] == kUniversalNonRealTime && m[3] == kGeneralInformationId &&
         m[4] == kIdentityReplyId;
}

}  // namespace

// Every status starts at true. Note-on 0x90-0x9F and controller 0xB0-0xBF statuses are set false,
// and note-off 0x80-0x8F is set to the opposite of play. For example, with play on, 0x80 is false.
// With play off, it stays true like every other status, such as program change 0xC0.
StatusFilter InputFilter(bool play) {
  StatusFilter filter;
  filter.fill(true);
  for (int s = 0x90; s <= 0x9F; ++s) filter[static_cast<std::size_t>(s)] = false;
  for (int s = 0xB0; s <= 0xBF; ++s) filter[static_cast<std::size_t>(s)] = false;
  for (int s = 0x80; s <= 0x8F; ++s) filter[static_cast<std::size_t>(s)] = !play;
  return filter;
}

StatusFilter KeyboardInputFilter() {
  StatusFilter filter;
  filter.fill(true);
  for (int s = kFirstChannelStatus; s <= kLastChannelStatus; ++s) filter[static_cast<std::size_t>(s)] = false;
  return filter;
}

MidiSetup::MidiSetup(Instrument& inst, MidiInput& sysexIn, MidiInput& keyboardIn, MidiOutput& out,
                     Receiver& receiver, ChannelInput& channels, SetupView& view, std::filesystem::path settingsFile)
    : m_inst(inst),
      m_sysexIn(sysexIn),
      m_keyboardIn(keyboardIn),
      m_out(out),
      m_receiver(receiver),
      m_channels(channels),
      m_view(view),
      m_settingsFile(std::move(settingsFile)) {
  // When a port error arrives, the text is shown only if CheckPorts finds no lost port. A lost
  // port is reported by CheckPorts itself, once, so repeated backend errors do not pile up
  // messages.
  m_sysexIn.SetArrivalHandler([this] { OnSysexInputArrival(); });
  m_keyboardIn.SetArrivalHandler([this] { OnKeyboardInputArrival(); });
  // An input's error text already starts with its tag and a line break.
  m_sysexIn.SetErrorHandler([this](const std::string& text) {
    if (!CheckPorts()) m_view.ShowMessage(text);
  });
  m_keyboardIn.SetErrorHandler([this](const std::string& text) {
    if (!CheckPorts()) m_view.ShowMessage(text);
  });
}

void MidiSetup::ShowPortError(const char* tag, const std::string& text) {
  m_view.ShowMessage(std::string(tag) + std::string(kLineBreak) + text);
}

void MidiSetup::Load() {
  // The current settings, possibly given by SetInitialSettings, are what LoadSettings gets as its
  // fallback.
  m_settings = LoadSettings(m_settingsFile, m_settings);
  m_outputs = m_out.PortNames();
  m_inputs = m_sysexIn.PortNames();
  m_keyboards = m_keyboardIn.PortNames();

  // An empty port list gives an empty name after "Default to".
  auto firstName = [](const std::vector<std::string>& list) { return list.empty() ? std::string() : list.front(); };
  if (!InList(m_settings.MidiIn, m_inputs)) {
    ShowPortError(kSysexInputTag, "Midi IN Interface not set! Default to " + firstName(m_inputs));
    m_settings.MidiIn = 0;
  }
  // An out-of-range keyboard index does not fall back to port 0. The keyboard input is just left
  // switched off, without a message.
  if (!InList(m_settings.KeyboardIn, m_keyboards)) m_settings.KeyboardActivate = false;
  // The keyboard controller's "Midi Channel Thru" comes only from the settings file.
  m_channels.keyboardThru = m_settings.KeyboardThru;
  if (!InList(m_settings.MidiOut, m_outputs)) {
    ShowPortError(kOutputTag, "Midi OUT Interface not set! Default to " + firstName(m_outputs));
    m_settings.MidiOut = 0;
  }
  ActivatePorts();
  m_view.SetPortButtons(false);
  Test();
}

void MidiSetup::TakeIndexes(int midiIn, int midiOut, int keyboardIn) {
  m_settings.MidiIn = midiIn;
  m_settings.MidiOut = midiOut;
  m_settings.KeyboardIn = keyboardIn;
}

// Unlike Disable, Enable writes the settings, so only indexes that were actually opened get saved.
void MidiSetup::Enable(int midiIn, int midiOut, int keyboardIn) {
  m_view.SetPortButtons(false);
  TakeIndexes(midiIn, midiOut, keyboardIn);
  ActivatePorts();
  WriteSettings();
  Test();
}

void MidiSetup::Disable(int midiIn, int midiOut, int keyboardIn) {
  m_view.SetPortButtons(true);
  TakeIndexes(midiIn, midiOut, keyboardIn);
  DeactivatePorts();
  Test();
}

void MidiSetup::Test() {
  // The panel stays OFF-LINE until an identity reply arrives, which OnSysexInputArrival answers by
  // setting ON-LINE.
  m_view.SetStatusPanel(kOnlinePanel, kOffline);
  m_view.SetCaption(kSetupCaption);
  SendSysex(m_out, IdentityRequest());
}

void MidiSetup::SetPlay(bool on, int midiIn, int midiOut, int keyboardIn) {
  // Play is set before Enable, because ActivatePorts builds the input filter from m_channels.play.
  m_channels.play = on;
  Enable(midiIn, midiOut, keyboardIn);
}

void MidiSetup::ActivatePorts() {
  // The ports are closed before they are reopened, and m_lostShown is cleared so that a loss after
  // this opening is reported again.
  DeactivatePorts();
  m_lostShown = false;
  const StatusFilter filter = InputFilter(m_channels.play);
  m_sysexIn.SetFilter(filter);
  if (!m_sysexIn.Open(m_settings.MidiIn)) ShowPortError(kSysexInputTag, kInterfaceNotSet);
  if (m_settings.KeyboardActivate) {
    m_keyboardIn.SetFilter(KeyboardInputFilter());
    if (!m_keyboardIn.Open(m_settings.KeyboardIn)) ShowPortError(kKeyboardInputTag, kInterfaceNotSet);
  }
  if (!m_out.Open(m_settings.MidiOut)) ShowPortError(kOutputTag, kInterfaceNotSet);
}

bool MidiSetup::CheckPorts() {
  // Only ports that are open count. A closed port's Lost is not asked.
  const bool outLost = m_out.IsOpen() && m_out.Lost();
  const bool inLost = (m_sysexIn.IsOpen() && m_sysexIn.Lost()) || (m_keyboardIn.IsOpen() && m_keyboardIn.Lost());
  if (!outLost && !inLost) return false;
  if (!m_lostShown) {
    m_lostShown = true;
    // When both directions are lost, the output text wins.
    const std::string text = outLost ? kOutputLostText : kInputLostText;
    m_view.SetCaption(text);
    m_view.SetStatusPanel(kOnlinePanel, text);
    m_view.SetPortButtons(true);
    // A receive that waits for the instrument would wait for good: it ends with the reason.
    m_receiver.AbortReceive(text);
  }
  return true;
}

void MidiSetup::DeactivatePorts() {
  // Only open ports are closed. A failed close is reported with that port's tag but does not stop
  // the other closes.
  if (m_sysexIn.IsOpen() && !m_sysexIn.Close()) ShowPortError(kSysexInputTag, kInterfaceNotSet);
  if (m_keyboardIn.IsOpen() && !m_keyboardIn.Close()) ShowPortError(kKeyboardInputTag, kInterfaceNotSet);
  if (m_out.IsOpen() && !m_out.Close()) ShowPortError(kOutputTag, kInterfaceNotSet);
}

void MidiSetup::DeviceInq(std::span<const std::uint8_t> m) {
  if (!IsIdentityReply(m)) return;
  std::string text;
  // A reply from another maker still sets the caption, to "MIDI OK - " with nothing after it. A
  // Roland reply from another family shows only "Roland " and keeps the device ID.
  if (m[kReplyMakerByte] == kRolandId) {
    text = "Roland ";
    if (m[kReplyFamilyByte] == kModelIdLow && m[kReplyDeviceByte] <= 0x7F) {
      m_inst.DeviceId = m[kReplyDeviceByte];
      text += "RS-5/9 Soft Ver.";
      // Each version byte is written in decimal with no padding. For example, bytes 1 2 0 3 give
      // "12.03".
      text += std::to_string(m[kReplyVersionByte]) + std::to_string(m[kReplyVersionByte + 1]) + "." +
              std::to_string(m[kReplyVersionByte + 2]) + std::to_string(m[kReplyVersionByte + 3]);
      text += " ***** Dev. ID: " + std::to_string(m_inst.DeviceId);
      RequestBufferData(m_out, m_inst.DeviceId, BufferRequest::System);
    }
  }
  m_view.SetCaption("MIDI OK - " + text);
}

void MidiSetup::OnSysexInputArrival() {
  // The loop drains the whole queue, and each message counts as incoming activity whatever its
  // kind.
  while (auto message = m_sysexIn.TakeMessage()) {
    m_receiver.NoteIncomingActivity();
    if (message->status == kSysexStart || !message->sysex.empty()) {
      const ByteString& sysex = message->sysex;
      if (sysex.size() < kShortestSysex) continue;  // not a whole message for the receiver
      // A reply that was on its way when the port was lost does not cover "port lost".
      if (IsIdentityReply(sysex) && !CheckPorts()) {
        m_view.SetStatusPanel(kOnlinePanel, kOnline);
        DeviceInq(sysex);
      }
      m_receiver.DispatchIncomingSysex(sysex);
      continue;
    }
    // A flood of controller data never builds a backlog: while the queue (with this message)
    // holds kChannelFloodLimit or more, the oldest channel message is passed over.
    if (m_sysexIn.PendingCount() + 1 >= kChannelFloodLimit) continue;
    m_channels.HandleChannelMessage(*message);
  }
}

void MidiSetup::OnKeyboardInputArrival() {
  while (auto message = m_keyboardIn.TakeMessage()) {
    // SysEx from the keyboard port is dropped. Other messages have no flood limit here.
    if (message->status == kSysexStart || !message->sysex.empty()) continue;
    m_channels.HandleKeyboardMessage(*message);
  }
}

}  // namespace patchora
