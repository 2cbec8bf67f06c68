#pragma once
// The window " Midi Setup ": the MIDI In and Out lists, the Play and Midi Channel Thru boxes,
// Enable / Disable / Test / Exit. The window only shows the state of the MIDI setup logic
// (MidiSetup: ports, settings file, identity reply, incoming MIDI) and forwards its clicks.
#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>

#include "midi/MidiSetup.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace patchora {

inline const QString kMidiSetupCaption = QStringLiteral(" Midi Setup ");

struct MidiSetupLinks {
  Instrument& instrument;
  MidiInput& sysexInput;
  MidiInput& keyboardInput;
  MidiOutput& output;
  Receiver& receiver;
  ChannelInput& channels;
  StatusPanels& panels;  // the main window's status bar
  std::filesystem::path settingsFile;
};

class MidiSetupWindow : public QDialog, public SetupView {
  Q_OBJECT
 public:
  explicit MidiSetupWindow(const MidiSetupLinks& links, QWidget* parent = nullptr);
  ~MidiSetupWindow() override;

  // Loading: settings file, port lists, ports opened, identity request; the lists then show
  // the ports in use. `initial` is used when there is no settings file yet.
  void Load(const MidiSettings& initial = {});
  // The buttons, with the lists' current selections.
  void Enable();
  void Disable();
  void Test();
  void SetPlay(bool on);
  void SetChannelThru(bool on);
  // The program's end: settings written, ports closed.
  void WriteSettings();
  void Deactivate();

  MidiSetup& setup() { return *m_setup; }
  QComboBox* inputList() const { return m_inputs; }
  QComboBox* outputList() const { return m_outputs; }
  QPushButton* enableButton() const { return m_enable; }
  QPushButton* disableButton() const { return m_disable; }
  QCheckBox* playBox() const { return m_play; }
  QCheckBox* thruBox() const { return m_thru; }
  // "Ask before replacing a user location": turns the write windows' question back on (or off).
  QCheckBox* askReplaceBox() const { return m_askReplace; }
  // The box shows the setting again (after the question's "Don't ask again").
  void ShowAskBeforeReplacing();
  // "Verify sends (read back what was sent)": on by default.
  QCheckBox* verifyBox() const { return m_verify; }
  // The caption shown inside the window too, in full.
  QLabel* captionLabel() const { return m_caption; }
  // The MIDI system the hardware ports use, or why none could be used; empty hides the line.
  void SetSystemStatus(const QString& text);
  QLabel* systemStatusLabel() const { return m_system; }
  // Offers the button "Reset Built-in Instrument..." which, once the user agrees, calls
  // `reset` (the built-in instrument back to its power-on memory).
  void OfferBuiltInReset(std::function<void()> reset);
  QPushButton* builtInResetButton() const { return m_resetBuiltIn; }
  // Passes keys to the computer-keyboard player.
  std::function<bool(int key, bool shift)> keyPressed;
  std::function<void(int key)> keyReleased;

  // SetupView: what the setup logic shows.
  void SetStatusPanel(int panel, const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void SetCaption(const std::string& caption) override;
  void SetPortButtons(bool enableUsable) override;

 protected:
  void changeEvent(QEvent* event) override;
  // The close box releases the ports; shown again, the window loads again (settings, ports,
  // identity request), as on its first showing.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void ShowLists();
  int ListIndex(const QComboBox* list) const;

  StatusPanels& m_panels;
  std::unique_ptr<MidiSetup> m_setup;
  QComboBox* m_inputs;
  QComboBox* m_outputs;
  QCheckBox* m_play;
  QCheckBox* m_thru;
  QCheckBox* m_askReplace;
  QCheckBox* m_verify;
  QPushButton* m_enable;
  QPushButton* m_disable;
  QPushButton* m_test;
  QPushButton* m_exit;
  QLabel* m_caption;
  QLabel* m_system;
  QPushButton* m_resetBuiltIn = nullptr;
  std::function<void()> m_resetBuiltInInstrument;
  bool m_closed = false;
};

}  // namespace patchora
