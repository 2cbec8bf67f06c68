/*
 * Connects the MIDI ports to the rest of the program through a settings dialog. Load reads the
 * settings file, fills both port lists, corrects indexes that are out of range, opens the ports
 * and sends an identity request. Enable, Disable and the Play box all reopen or close the ports
 * through Activate and Deactivate. Each is followed by Test, which marks the program OFF-LINE
 * until an identity reply arrives. Incoming messages arrive through HandleIncoming, which sends
 * SysEx on to the receiver and hands channel messages to HandleChannelMessage.
 */
#include "app/MidiSetupWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/KeyCodes.h"
#include "app/MessageWindow.h"
#include "core/Send.h"
#include "core/SysexCodec.h"
#include "midi/MidiPort.h"
#include "params/ValueTexts.h"
#include "midi/Receiver.h"
#include "midi/RequestChains.h"
#include "midi/SimulatedPort.h"

namespace patchora {

namespace {
// A non-empty message shorter than this is neither dispatched nor treated as a channel message; it
// is dropped.
constexpr std::size_t kShortestSysex = 8;
constexpr std::uint8_t kUniversalNonRealTime = 0x7E;
constexpr std::size_t kIdentityReplyLength = 15;
constexpr std::uint8_t kNoteOn = 0x90, kNoteOff = 0x80, kControlChange = 0xB0;
// While this many messages or more are waiting, HandleIncoming drains the queue before taking the
// message it handles.
constexpr std::size_t kBacklogLimit = 4;
const char* const kOnLine = "ON-LINE";
const char* const kOffLine = "OFF-LINE";

// Sound controllers whose value the instrument writes into the part's tone.
struct ControllerEcho {
  std::uint8_t controller;
  std::size_t toneByte;
};
// Pairs of controller number and byte offset in the part tone; a controller not listed here
// changes nothing.
constexpr ControllerEcho kControllerEchoes[] = {{71, 44}, {72, 47}, {73, 45}, {74, 43}, {76, 39}, {77, 40}};

// An empty list yields an empty name, so the fallback message then names no port.
QString FirstOr(const QComboBox* list) { return list->count() > 0 ? list->itemText(0) : QString(); }
}  // namespace

MidiSetupWindow::MidiSetupWindow(AppState& state, Receiver& receiver, MidiInput& input, MidiOutput& output,
                                 StatusPanels& panels, QWidget* parent)
    : QDialog(parent),
      m_state(state),
      m_receiver(receiver),
      m_input(input),
      m_output(output),
      m_panels(panels),
      m_inputs(new QComboBox(this)),
      m_outputs(new QComboBox(this)),
      m_play(new QCheckBox(QStringLiteral("Play"), this)),
      m_thru(new QCheckBox(QStringLiteral("Midi Channel Thru"), this)),
      m_enable(new QPushButton(QStringLiteral("Enable"), this)),
      m_disable(new QPushButton(QStringLiteral("Disable"), this)),
      m_test(new QPushButton(QStringLiteral("Test"), this)),
      m_exit(new QPushButton(QStringLiteral("Exit"), this)) {
  setObjectName(QStringLiteral("MidiSetupWindow"));
  setWindowTitle(kMidiSetupCaption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  m_inputs->setToolTip(QStringLiteral("Select MIDI port which will receive data "));
  m_outputs->setToolTip(QStringLiteral("Select MIDI port which will transmit data"));
  m_play->setToolTip(
      QStringLiteral("Enable remapping of keybaord Midi Data (notes + Cntr.) to the RS (LOCAL should be OFF!)"));
  m_thru->setToolTip(QStringLiteral("Use Keyboard's transmitting channel"));
  m_enable->setToolTip(QStringLiteral("Enable PATCHORA to access the MIDI port"));
  m_disable->setToolTip(QStringLiteral("Release the MIDI port (for use by non-multitasking MIDI software)"));
  m_test->setToolTip(QStringLiteral("Sends a device inquiry to the RS-5/RS-9. Reply includes OS rev."));
  m_exit->setToolTip(QStringLiteral("Closes this window"));
  for (QPushButton* b : {m_enable, m_disable, m_test, m_exit}) b->setAutoDefault(false);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("MIDI In "), this), 0, 0);
  grid->addWidget(m_inputs, 0, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("MIDI Out "), this), 1, 0);
  grid->addWidget(m_outputs, 1, 1, 1, 3);
  grid->addWidget(m_play, 2, 1);
  grid->addWidget(m_thru, 2, 2, 1, 2);
  auto* heading = new QLabel(QStringLiteral("Midi Port Access"), this);
  heading->setAlignment(Qt::AlignCenter);
  grid->addWidget(heading, 3, 0, 1, 4);
  grid->addWidget(m_enable, 4, 0);
  grid->addWidget(m_disable, 4, 1);
  grid->addWidget(m_test, 4, 2);
  grid->addWidget(m_exit, 4, 3);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_enable, &QPushButton::clicked, this, &MidiSetupWindow::Enable);
  connect(m_disable, &QPushButton::clicked, this, &MidiSetupWindow::Disable);
  connect(m_test, &QPushButton::clicked, this, &MidiSetupWindow::Test);
  connect(m_exit, &QPushButton::clicked, this, &QWidget::hide);
  // Play re-opens the ports so that the input's filter follows the box.
  connect(m_play, &QCheckBox::clicked, this, &MidiSetupWindow::Enable);
  // Arrival handling runs on this window, so it needs the window alive for as long as the input
  // can report messages.
  m_input.SetArrivalHandler([this] { HandleIncoming(); });
  m_input.SetErrorHandler([this](const std::string& text) { ShowMessage(QString::fromStdString(text), true, this); });
}

std::filesystem::path MidiSetupWindow::SettingsPath() const {
  return std::filesystem::path(m_state.dataFolder.toStdString()) / kSettingsFileName;
}

void MidiSetupWindow::Load() {
  // The built-in instrument is chosen only on a first start, meaning no settings file exists yet;
  // later starts keep the saved indexes.
  const bool firstStart = !std::filesystem::exists(SettingsPath());
  const auto inputNames = m_input.PortNames();
  const auto outputNames = m_output.PortNames();
  MidiSettings initial;
  if (firstStart) {
    // Without hardware the built-in instrument is chosen, so the program is ON-LINE at once.
    const auto sim = std::find(inputNames.begin(), inputNames.end(), kSimulatedPortName);
    if (sim != inputNames.end() && inputNames.size() == 1) initial.MidiIn = static_cast<int>(sim - inputNames.begin());
    const auto simOut = std::find(outputNames.begin() + (outputNames.empty() ? 0 : 1), outputNames.end(), kSimulatedPortName);
    if (simOut != outputNames.end() && inputNames.size() == 1) initial.MidiOut = static_cast<int>(simOut - outputNames.begin());
  }
  m_settings = LoadSettings(SettingsPath(), initial);
  m_inputs->clear();
  m_outputs->clear();
  for (const auto& name : outputNames) m_outputs->addItem(QString::fromStdString(name));
  for (const auto& name : inputNames) m_inputs->addItem(QString::fromStdString(name));
  // The lists are filled before this check, so each saved index is compared with the ports that
  // exist now. For example, a saved MidiIn of 3 with two ports present is reset to 0 and a message
  // is shown.
  if (m_inputs->count() == 0 || m_settings.MidiIn < 0 || m_settings.MidiIn >= m_inputs->count()) {
    ShowMessage(QStringLiteral("MIDI IN - Sysex") + kMessageLineBreak + QStringLiteral("Midi IN Interface not set! Default to ") +
                    FirstOr(m_inputs),
                true, this);
    m_settings.MidiIn = 0;
  }
  m_inputs->setCurrentIndex(m_settings.MidiIn);
  // A keyboard input that no longer exists switches keyboard use off instead of being reset to
  // another port.
  if (m_settings.KeyboardIn < 0 || m_settings.KeyboardIn >= m_inputs->count()) m_settings.KeyboardActivate = false;
  if (m_outputs->count() == 0 || m_settings.MidiOut < 0 || m_settings.MidiOut >= m_outputs->count()) {
    ShowMessage(QStringLiteral("MIDI OUT -  Sysex") + kMessageLineBreak +
                    QStringLiteral("Midi OUT Interface not set! Default to ") + FirstOr(m_outputs),
                true, this);
    m_settings.MidiOut = 0;
  }
  m_outputs->setCurrentIndex(m_settings.MidiOut);
  // The port buttons are set afterwards as open, even when opening failed.
  Activate();
  SetButtons(true);
  Test();
}

void MidiSetupWindow::Activate() {
  // Closing first means every reopen starts from closed ports, and the shared state holds no
  // output until the new one has opened.
  Deactivate();
  // A failed open with no error text is silent.
  if (!m_input.Open(m_settings.MidiIn) && !m_input.LastError().empty())
    ShowMessage(QString::fromStdString(m_input.LastError()), true, this);
  if (m_output.Open(m_settings.MidiOut)) {
    // Only an output that opened is handed to the shared state. After a failure it stays null,
    // because Deactivate cleared it.
    m_state.SetOutput(&m_output);
  } else if (!m_output.LastError().empty()) {
    ShowMessage(QString::fromStdString(m_output.LastError()), true, this);
  }
}

void MidiSetupWindow::Deactivate() {
  m_state.SetOutput(nullptr);
  m_input.Close();
  m_output.Close();
}

void MidiSetupWindow::SetButtons(bool open) {
  // Enable and Disable are never enabled together.
  m_enable->setEnabled(!open);
  m_disable->setEnabled(open);
}

void MidiSetupWindow::TakeListIndexes() {
  // currentIndex is -1 when a list has no selection; that case is stored as 0.
  m_settings.MidiIn = std::max(0, m_inputs->currentIndex());
  m_settings.MidiOut = std::max(0, m_outputs->currentIndex());
}

void MidiSetupWindow::Enable() {
  SetButtons(true);
  TakeListIndexes();
  Activate();
  // Only Enable writes the settings file; Disable keeps the file as it was.
  WriteSettings();
  Test();
}

void MidiSetupWindow::Disable() {
  SetButtons(false);
  TakeListIndexes();
  Deactivate();
  Test();
}

void MidiSetupWindow::WriteSettings() { WriteIni(SettingsPath(), m_settings); }

void MidiSetupWindow::Test() {
  // The status goes OFF-LINE before the request is sent. Only an identity reply seen in
  // HandleIncoming sets it back to ON-LINE, so with no answer it stays OFF-LINE.
  m_panels.SetStatusPanel(kOnlinePanel, kOffLine);
  setWindowTitle(QStringLiteral("Midi Setup"));
  SendSysex(m_state.Output(), IdentityRequest());
}

void MidiSetupWindow::DeviceInq(const ByteString& reply) {
  QString text;
  // Bytes follow the universal identity reply: byte 2 is the device ID, byte 5 the manufacturer,
  // byte 6 the low family byte, and bytes 10 to 13 the software revision. A reply from another
  // maker still sets the caption, with no model text.
  if (reply.size() >= kIdentityReplyLength && reply[5] == kRolandId) {
    text = QStringLiteral("Roland ");
    if (reply[6] == kModelIdLow) {
      m_state.instrument.DeviceId = reply[2];
      text += QStringLiteral("RS-5/9 Soft Ver.%1%2.%3%4 ***** Dev. ID: %5")
                  .arg(reply[10])
                  .arg(reply[11])
                  .arg(reply[12])
                  .arg(reply[13])
                  .arg(reply[2]);
      // The system block is requested only once the device ID is known, because the request is
      // addressed with it.
      RequestBufferData(m_state.Output(), m_state.instrument.DeviceId, BufferRequest::System);
    }
  }
  setWindowTitle(QStringLiteral("MIDI OK - ") + text);
}

void MidiSetupWindow::HandleIncoming() {
  while (m_input.PendingCount() > 0) {
    // This runs once per pass of the outer loop, not once for each message taken.
    m_receiver.NoteIncomingActivity();
    // A flood of channel messages never builds a backlog: the oldest are dropped.
    while (m_input.PendingCount() >= kBacklogLimit) {
      auto peek = m_input.TakeMessage();
      if (!peek) break;
      // Inside the drain, SysEx is still handled in full; only channel messages are dropped there.
      if (peek->sysex.size() >= kShortestSysex) {
        if (peek->sysex[1] == kUniversalNonRealTime) {
          m_panels.SetStatusPanel(kOnlinePanel, kOnLine);
          DeviceInq(peek->sysex);
        }
        m_receiver.DispatchIncomingSysex(peek->sysex);
      }
    }
    auto message = m_input.TakeMessage();
    if (!message) return;
    if (message->sysex.size() >= kShortestSysex) {
      if (message->sysex[1] == kUniversalNonRealTime) {
        m_panels.SetStatusPanel(kOnlinePanel, kOnLine);
        DeviceInq(message->sysex);
      }
      m_receiver.DispatchIncomingSysex(message->sysex);
    } else if (message->sysex.empty()) {
      HandleChannelMessage(message->status, message->data1, message->data2);
    }
  }
}

void MidiSetupWindow::HandleChannelMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  // The low nibble is the channel and the high nibble the message type. For example, 0x93 gives
  // channel 3 and type 0x90, shown as "Ch:4".
  const std::uint8_t channel = status & 0x0F;
  const std::uint8_t type = status - channel;
  if (m_play->isChecked()) {
    const int part = keyboardPart ? keyboardPart() : 0;
    // Without Thru the message is moved to the player's part. For example, 0x93 with part 5 is
    // sent as 0x95, while with Thru 0x93 goes out unchanged.
    const std::uint8_t out = m_thru->isChecked() ? status : static_cast<std::uint8_t>(type + part);
    SendChannelMessage(m_state.Output(), out, data1, data2);
    // When Play is on, the message is only forwarded: nothing is shown and no tone is changed.
    return;
  }
  if (type == kNoteOn) {
    m_panels.SetStatusPanel(kIncomingPanel, "KBD Ch:" + std::to_string(channel + 1) + ":" + NoteName(data1));
  } else if (type == kNoteOff) {
    m_panels.SetStatusPanel(kIncomingPanel, "");
  } else if (type == kControlChange) {
    m_panels.SetStatusPanel(kIncomingPanel, "CNT: " + std::to_string(data1) + ":" + std::to_string(data2));
    for (const auto& echo : kControllerEchoes) {
      // The tone is chosen by the message's channel. For example, CC 74 with value 100 on channel
      // 2 writes 100 to byte 43 of PartTones[2], if that tone has at least 44 bytes.
      ByteString& tone = m_state.instrument.Buffer.PartTones[channel];
      if (echo.controller == data1 && tone.size() > echo.toneByte) tone[echo.toneByte] = data2;
    }
  } else {
    m_panels.SetStatusPanel(kIncomingPanel, std::to_string(data2));
  }
}

void MidiSetupWindow::changeEvent(QEvent* event) {
  // Each time the window becomes active it checks the connection again, which also resets the
  // caption.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Test();
  QDialog::changeEvent(event);
}

void MidiSetupWindow::keyPressEvent(QKeyEvent* event) {
  // Every key is accepted and QDialog's handling never runs, so Escape does not close the dialog.
  if (const int code = PlayerKeyCode(*event); code != 0 && keyPressed) keyPressed(code, false);
  event->accept();  // typed characters are discarded
}

void MidiSetupWindow::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat releases are skipped, so a held key is released once.
  if (const int code = PlayerKeyCode(*event); code != 0 && !event->isAutoRepeat() && keyReleased) keyReleased(code);
  event->accept();
}

}  // namespace patchora
