#pragma once
// The window " Midi Setup ": the MIDI In and Out ports, the Play and Midi Channel Thru
// switches, Enable / Disable / Test / Exit. It owns the handling of incoming MIDI: SysEx goes
// to the receiver, identity replies put the program ON-LINE, channel messages are shown,
// passed through, or echoed into the part tones.
#include <QDialog>
#include <filesystem>

#include "app/AppState.h"
#include "midi/SettingsFile.h"
#include "midi/StatusPanels.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace patchora {

class MidiInput;
class MidiOutput;
class Receiver;

inline const QString kMidiSetupCaption = QStringLiteral(" Midi Setup ");

class MidiSetupWindow : public QDialog {
  Q_OBJECT
 public:
  MidiSetupWindow(AppState& state, Receiver& receiver, MidiInput& input, MidiOutput& output, StatusPanels& panels,
                  QWidget* parent = nullptr);

  // Loading: settings file, port lists, ports opened, identity request.
  void Load();
  void Enable();
  void Disable();
  void Test();
  // Closes the ports (the window's unload and the program's end).
  void Deactivate();
  void WriteSettings();
  // The arrival handler of the SysEx input.
  void HandleIncoming();
  // Evaluates an identity reply: caption, device ID, system block request.
  void DeviceInq(const ByteString& reply);

  const MidiSettings& settings() const { return m_settings; }
  QComboBox* inputList() const { return m_inputs; }
  QComboBox* outputList() const { return m_outputs; }
  QPushButton* enableButton() const { return m_enable; }
  QPushButton* disableButton() const { return m_disable; }
  QCheckBox* playBox() const { return m_play; }
  QCheckBox* thruBox() const { return m_thru; }
  // Called with the keyboard player's play channel when Play re-channels a message.
  std::function<int()> keyboardPart;
  // Passes keys to the computer-keyboard player.
  std::function<bool(int key, bool shift)> keyPressed;
  std::function<void(int key)> keyReleased;

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void Activate();
  void SetButtons(bool open);
  void TakeListIndexes();
  void HandleChannelMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
  std::filesystem::path SettingsPath() const;

  AppState& m_state;
  Receiver& m_receiver;
  MidiInput& m_input;
  MidiOutput& m_output;
  StatusPanels& m_panels;
  MidiSettings m_settings;
  QComboBox* m_inputs;
  QComboBox* m_outputs;
  QCheckBox* m_play;
  QCheckBox* m_thru;
  QPushButton* m_enable;
  QPushButton* m_disable;
  QPushButton* m_test;
  QPushButton* m_exit;
};

}  // namespace patchora
