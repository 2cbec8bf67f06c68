/*
 * Builds the " Midi Setup " dialog around a MidiSetup that it owns and that has this window as its
 * view. Clicks call into MidiSetup with the lists' current rows, and MidiSetup answers through
 * SetStatusPanel, ShowMessage, SetCaption and SetPortButtons. ShowLists refills the lists and
 * boxes from MidiSetup's state after each load. A timer has MidiSetup check the ports for as long
 * as the window exists. The close box releases the ports and marks the window closed, so its next
 * showing loads settings and ports again; each activation runs Test.
 */
#include "transfer/MidiSetupWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "kit/KeyCodes.h"
#include "dialogs/MessageWindow.h"

namespace patchora {
namespace {
// Interval of the timer that calls CheckPorts.
constexpr int kPortCheckMilliseconds = 500;
}  // namespace

namespace {
// Room the title bar takes beside its text: icon, margins and the close button.
constexpr int kTitleBarReserve = 120;
}  // namespace

// Every widget gets `this` as its parent, so Qt deletes it with the window; only m_setup is owned
// through unique_ptr.
MidiSetupWindow::MidiSetupWindow(const MidiSetupLinks& links, QWidget* parent)
    : QDialog(parent),
      m_panels(links.panels),
      m_setup(std::make_unique<MidiSetup>(links.instrument, links.sysexInput, links.keyboardInput, links.output,
                                          links.receiver, links.channels, *this, links.settingsFile)),
      m_inputs(new QComboBox(this)),
      m_outputs(new QComboBox(this)),
      m_play(new QCheckBox(QStringLiteral("Play"), this)),
      m_thru(new QCheckBox(QStringLiteral("Midi Channel Thru"), this)),
      m_askReplace(new QCheckBox(QStringLiteral("Ask before replacing a user location"), this)),
      m_verify(new QCheckBox(QStringLiteral("Verify sends (read back what was sent)"), this)),
      m_enable(new QPushButton(QStringLiteral("Enable"), this)),
      m_disable(new QPushButton(QStringLiteral("Disable"), this)),
      m_test(new QPushButton(QStringLiteral("Test"), this)),
      m_exit(new QPushButton(QStringLiteral("Exit"), this)),
      m_caption(new QLabel(this)),
      m_system(new QLabel(this)) {
  setObjectName(QStringLiteral("MidiSetupWindow"));
  setWindowTitle(kMidiSetupCaption);
  // A fixed-size dialog with a title and a close button only.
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
  // No button becomes the default when it has focus.
  for (QPushButton* b : {m_enable, m_disable, m_test, m_exit}) b->setAutoDefault(false);
  // Keeps each list at least 28 characters wide, however short the port names are.
  m_inputs->setMinimumContentsLength(28);
  m_outputs->setMinimumContentsLength(28);

  // Rows 0 and 1 hold the lists across columns 1 to 3, row 4 holds the four buttons, and rows 5 to
  // 9 hold lines across all four columns.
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
  // The caption names the connection, the instrument and its version; a title bar may cut it.
  m_caption->setObjectName(QStringLiteral("captionLabel"));
  m_caption->setAccessibleName(QStringLiteral("MIDI connection"));
  m_caption->setFrameShape(QFrame::Panel);
  m_caption->setFrameShadow(QFrame::Sunken);
  m_caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(m_caption, 5, 0, 1, 4);
  // Which MIDI system the hardware ports come from, or why there is none; shown here once
  // instead of the MIDI system's own messages on the terminal.
  m_system->setObjectName(QStringLiteral("systemStatusLabel"));
  m_system->setAccessibleName(QStringLiteral("MIDI system"));
  m_system->setWordWrap(true);
  // Stays hidden until SetSystemStatus is given non-empty text.
  m_system->hide();
  grid->addWidget(m_system, 6, 0, 1, 4);
  m_askReplace->setObjectName(QStringLiteral("askReplaceBox"));
  m_askReplace->setToolTip(QStringLiteral("Before a Write replaces a named user tone, performance or drum kit, ask once"));
  grid->addWidget(m_askReplace, 7, 0, 1, 4);
  m_verify->setObjectName(QStringLiteral("verifyBox"));
  m_verify->setToolTip(QStringLiteral(
      "After a send, read back every block sent, send what differs again and name what did not arrive"));
  grid->addWidget(m_verify, 8, 0, 1, 4);
  // The built-in instrument keeps its memory between runs; this puts back the memory it started with.
  m_resetBuiltIn = new QPushButton(QStringLiteral("Reset Built-in Instrument..."), this);
  m_resetBuiltIn->setObjectName(QStringLiteral("resetBuiltInButton"));
  m_resetBuiltIn->setToolTip(QStringLiteral("Puts back the memory the built-in simulated instrument started with"));
  m_resetBuiltIn->setAutoDefault(false);
  // Stays hidden until OfferBuiltInReset is given a callable.
  m_resetBuiltIn->hide();
  grid->addWidget(m_resetBuiltIn, 9, 0, 1, 4);
  connect(m_resetBuiltIn, &QPushButton::clicked, this, [this] {
    if (!m_resetBuiltInInstrument) return;
    // No is the default answer. The %1 becomes a newline, which puts the question on two lines.
    const auto answer = QMessageBox::question(
        this, kMidiSetupCaption,
        QStringLiteral("Reset the built-in instrument to the memory it started with?%1Everything it holds now is replaced.")
            .arg(QStringLiteral("\n")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes) m_resetBuiltInInstrument();
  });
  // Sets the title and the label, and widens the label to fit the caption.
  SetCaption(kMidiSetupCaption.toStdString());
  // The window takes its layout's size and cannot be resized, so showing the status line or the
  // reset button makes it taller.
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_enable, &QPushButton::clicked, this, &MidiSetupWindow::Enable);
  connect(m_disable, &QPushButton::clicked, this, &MidiSetupWindow::Disable);
  connect(m_test, &QPushButton::clicked, this, &MidiSetupWindow::Test);
  // Exit only hides the window. closeEvent does not run, so the ports stay open and the next
  // showing does not reload.
  connect(m_exit, &QPushButton::clicked, this, &QWidget::hide);
  // clicked fires only for the user, never for the setChecked calls in ShowLists.
  connect(m_play, &QCheckBox::clicked, this, &MidiSetupWindow::SetPlay);
  connect(m_thru, &QCheckBox::clicked, this, &MidiSetupWindow::SetChannelThru);
  connect(m_askReplace, &QCheckBox::clicked, this, [this](bool ask) { m_setup->SetAskBeforeReplacing(ask); });
  connect(m_verify, &QCheckBox::clicked, this, [this](bool verify) { m_setup->SetVerifySends(verify); });

  // A port that went away (the MIDI system stopped, a device unplugged) is shown within 2 s.
  auto* portCheck = new QTimer(this);
  // Keeps firing while the window is hidden.
  connect(portCheck, &QTimer::timeout, this, [this] { m_setup->CheckPorts(); });
  portCheck->start(kPortCheckMilliseconds);
}

MidiSetupWindow::~MidiSetupWindow() = default;

void MidiSetupWindow::Load(const MidiSettings& initial) {
  // Given before Load, so the initial settings apply when there is no settings file yet.
  m_setup->SetInitialSettings(initial);
  m_setup->Load();
  ShowLists();
}

void MidiSetupWindow::ShowLists() {
  // The lists emit no index-change signals while they are refilled; the blockers release at the
  // end of the function.
  const QSignalBlocker blockInputs(m_inputs);
  const QSignalBlocker blockOutputs(m_outputs);
  m_inputs->clear();
  m_outputs->clear();
  for (const auto& name : m_setup->OutputList()) m_outputs->addItem(QString::fromStdString(name));
  for (const auto& name : m_setup->InputList()) m_inputs->addItem(QString::fromStdString(name));
  // The rows come from the settings, and the lists show the ports MidiSetup now uses.
  m_inputs->setCurrentIndex(m_setup->Settings().MidiIn);
  m_outputs->setCurrentIndex(m_setup->Settings().MidiOut);
  m_play->setChecked(m_setup->Play());
  m_thru->setChecked(m_setup->ChannelThru());
  ShowAskBeforeReplacing();
}

void MidiSetupWindow::ShowAskBeforeReplacing() {
  m_askReplace->setChecked(m_setup->Settings().AskBeforeReplacing);
  m_verify->setChecked(m_setup->Settings().VerifySends);
}

// No selection, as with an empty list, gives -1, which becomes row 0.
int MidiSetupWindow::ListIndex(const QComboBox* list) const { return std::max(0, list->currentIndex()); }

void MidiSetupWindow::Enable() {
  // The keyboard input comes from the settings, because this window has no list for it.
  m_setup->Enable(ListIndex(m_inputs), ListIndex(m_outputs), m_setup->Settings().KeyboardIn);
}

void MidiSetupWindow::Disable() {
  m_setup->Disable(ListIndex(m_inputs), ListIndex(m_outputs), m_setup->Settings().KeyboardIn);
}

void MidiSetupWindow::Test() { m_setup->Test(); }

void MidiSetupWindow::SetPlay(bool on) {
  // Checks the box again because the method is public and may be called without a click.
  m_play->setChecked(on);
  m_setup->SetPlay(on, ListIndex(m_inputs), ListIndex(m_outputs), m_setup->Settings().KeyboardIn);
}

void MidiSetupWindow::SetChannelThru(bool on) {
  m_thru->setChecked(on);
  m_setup->SetChannelThru(on);
}

void MidiSetupWindow::WriteSettings() { m_setup->WriteSettings(); }

void MidiSetupWindow::Deactivate() { m_setup->Close(); }

void MidiSetupWindow::SetStatusPanel(int panel, const std::string& text) {
  // The status bar names the instrument found: the port its answer came in on.
  if (panel == kOnlinePanel && text == kOnline && m_inputs->currentIndex() >= 0) {
    m_panels.SetStatusPanel(panel, text + ": " + m_inputs->currentText().toStdString());
    return;
  }
  m_panels.SetStatusPanel(panel, text);
}

void MidiSetupWindow::ShowMessage(const std::string& text) {
  patchora::ShowMessage(QString::fromStdString(text), true, this);
}

void MidiSetupWindow::SetCaption(const std::string& caption) {
  const QString text = QString::fromStdString(caption);
  setWindowTitle(text);
  // The title keeps the caption's surrounding spaces, while the label shows it trimmed.
  m_caption->setText(text.trimmed());
  // Wide enough for the caption in a bold title bar beside its icon and buttons.
  QFont bold = font();
  bold.setBold(true);
  // Measured on the untrimmed text in bold, plus the reserve. With the fixed-size layout this
  // minimum also widens the window.
  m_caption->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(text) + kTitleBarReserve);
}

void MidiSetupWindow::SetPortButtons(bool enableUsable) {
  // Enable and Disable are never usable together.
  m_enable->setEnabled(enableUsable);
  m_disable->setEnabled(!enableUsable);
}

void MidiSetupWindow::changeEvent(QEvent* event) {
  // Only on becoming active, not on losing activation, so each return to the window runs Test
  // again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Test();
  QDialog::changeEvent(event);
}

void MidiSetupWindow::closeEvent(QCloseEvent* event) {
  // Releases the ports before the dialog closes. m_closed makes the next showing reload.
  m_setup->Close();
  m_closed = true;
  QDialog::closeEvent(event);
}

void MidiSetupWindow::showEvent(QShowEvent* event) {
  // On the first showing m_closed is false and nothing reloads here; only a showing after the
  // close box reloads.
  if (m_closed) {
    m_closed = false;
    m_setup->Load();
    ShowLists();
  }
  QDialog::showEvent(event);
}

void MidiSetupWindow::keyPressEvent(QKeyEvent* event) {
  // A code of 0 marks a key that is not a player key. keyPressed may be empty, shift is always
  // passed as false, and the result is ignored. QDialog::keyPressEvent is never called, so Escape
  // does not hide the window.
  if (const int code = PlayerKeyCode(*event); code != 0 && keyPressed) keyPressed(code, false);
  event->accept();  // typed characters are discarded
}

void MidiSetupWindow::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeated releases are skipped, so a held key reports one release. Presses are passed on
  // with their repeats.
  if (const int code = PlayerKeyCode(*event); code != 0 && !event->isAutoRepeat() && keyReleased) keyReleased(code);
  event->accept();
}

void MidiSetupWindow::OfferBuiltInReset(std::function<void()> reset) {
  m_resetBuiltInInstrument = std::move(reset);
  // An empty function hides the button again.
  m_resetBuiltIn->setVisible(static_cast<bool>(m_resetBuiltInInstrument));
}

void MidiSetupWindow::SetSystemStatus(const QString& text) {
  m_system->setText(text);
  // Empty text hides the line.
  m_system->setVisible(!text.isEmpty());
}

}  // namespace patchora
