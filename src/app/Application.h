#pragma once
// The composition root of the windowed program: the instrument image, the scheduler, the
// receiver, the data folder's files, the main window and the MIDI windows, built in the
// start-up order and saved at shutdown.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/AppState.h"
#include "app/CommandLine.h"
#include "app/DataFileWindow.h"
#include "app/EditorRegistry.h"
#include "transfer/GuiViewSink.h"
#include "files/DataFileKinds.h"
#include "files/DataFiles.h"
#include "files/RecentFiles.h"
#include "midi/SendVerifier.h"
#include "midi/SettingsFile.h"

namespace patchora {

class BankFileStore;
class DataFolderLock;
class SessionJournal;
class ChannelInput;
class IntroWindow;
class KeyboardPlayer;
class MainWindow;
class MidiSetupWindow;
class SettingsWindow;
class PortInput;
class TrafficLog;
class PortOutput;
class PortRegistry;
class QtScheduler;
class Receiver;
class LastKnownState;
class Scheduler;
class SendQueue;
class SimpleSendWindow;
class SimulatedPort;
class SimMemoryKeeper;
class TerminationSignal;
class TransferWindow;
class WindowPlacement;
enum class TransferKind;
enum class TransferDirection;

class Application : public QObject {
  Q_OBJECT
 public:
  // `editors` are the windows of the main window (editors/EditorWindows.h); `clock` drives the
  // transfer timers and the simulated instrument, by default the program's own QTimer
  // scheduler (tests pass a manual clock).
  Application(ProgramOptions options, EditorRegistry editors, Scheduler* clock = nullptr, QObject* parent = nullptr);
  ~Application() override;

  // Takes the data folder's lock: false (after the message) when another run of the program or
  // a command writing the folder holds it. A folder that cannot be written is said so, and the
  // program runs keeping nothing there (readOnly()).
  bool Acquire();
  bool readOnly() const { return m_readOnly; }
  // Shows the intro and runs the start-up sequence 20 ms from now; `started` follows when the
  // main window shows and the intro closes.
  void StartLater();
  IntroWindow* introWindow() const { return m_intro.get(); }
  // The start-up sequence itself (tests call it directly).
  void RunStartUp();

  AppState& state() { return m_state; }
  MainWindow* mainWindow() const { return m_main.get(); }
  Scheduler& scheduler() { return *m_clock; }
  Receiver& receiver() { return *m_receiver; }
  // What the instrument was last known to hold (kept in the data folder).
  const LastKnownState& knownState() const { return *m_knownState; }
  MidiSetupWindow* midiSetup() const { return m_setup; }
  // The settings window (File > Settings...), built when first shown.
  void ShowSettings();
  SettingsWindow* settingsWindow() const { return m_settingsWindow; }
  KeyboardPlayer* keyboardPlayer() const { return m_player.get(); }
  // The built-in simulated instrument behind the "Simulated RS-9 (built in)" port.
  SimulatedPort& simulatedPort() { return *m_simulated; }
  // The receive and transmit windows, opened with a kind ticked (modal unless `modal` is off).
  TransferWindow* OpenReceiveWindow(TransferKind kind, bool automatic, bool modal = true);
  TransferWindow* OpenTransmitWindow(TransferKind kind, bool modal = true);
  // File > Back Up Instrument...: everything received (the receive window, started at once),
  // then saved as one SysEx backup file. Restore Instrument...: such a file loaded, then all
  // of it sent (the transmit window, started at once).
  void BackUpInstrument();
  void RestoreInstrument();
  // The simple send window with prepared messages, started at once; it closes when done.
  SimpleSendWindow* OpenSendWindow(const std::vector<ByteString>& messages);
  // The port lists' backends; tests add stand-in ports before the start-up.
  PortRegistry& portRegistry() { return *m_registry; }
  BankFileStore& bankFiles() { return *m_store; }
  DataFileDialogs& fileDialogs() { return m_dialogs; }
  const ProgramOptions& options() const { return m_options; }
  // Messages the start-up showed (missing preset files and the like), in order.
  const QStringList& startUpMessages() const { return m_startUpMessages; }

  // The data folder: --data-dir, else PATCHORA_DATA_DIR, else the executable's folder when it
  // is a portable installation, else the user's data folder; seeded with the preset files.
  // What went wrong in the seeding is added to `trouble` when given.
  static QString ResolveDataFolder(const QString& option, QStringList* trouble = nullptr);

 signals:
  void started();

 private:
  void WireState();
  void BuildPorts();
  // Sends verified by reading back, and the instrument's last known state kept after each
  // whole receive and verified send (InstrumentState.cpp).
  void WireVerification();
  void LoadKnownState();
  void KeepKnownState(const std::function<void(LastKnownState&)>& record);
  void OpenTransferWindow(TransferWindow* window, bool modal);
  // An Everything receive or transmission in its modal window; true when it ran to its end.
  bool RunEverythingTransfer(TransferDirection direction);
  MidiSettings FirstStartSettings();
  // The built-in instrument's memory read from the data folder and kept there.
  void KeepBuiltInInstrument();
  void CompleteEditBuffer();
  void LoadCommandLineFile();
  DataFileLoadResult LoadFile(const QString& path);
  // A data file loaded or saved: named in the main window's title and listed first among the
  // recent files of its kind.
  void NoteFileInView(const QString& path);
  std::filesystem::path RecentFilesPath() const;
  void Shutdown();
  // buffer.dat could not be written at exit: says so and offers to save the buffer elsewhere;
  // true when it was saved there.
  bool SaveBufferElsewhere();
  // A journal a run that did not end cleanly left: offered back, then removed.
  void OfferJournal();
  // The libraries taken back from the journal go to their windows (built now).
  void TakeBackRestoredLibraries();

  ProgramOptions m_options;
  EditorRegistry m_editors;
  AppState m_state;
  GuiViewSink m_sink;
  DataFileLastPaths m_lastPaths;
  DataFileDialogs m_dialogs;
  QStringList m_startUpMessages;
  QStringList m_seedTrouble;  // from the seeding of the data folder, shown first at start-up
  std::unique_ptr<QtScheduler> m_scheduler;
  Scheduler* m_clock = nullptr;
  std::unique_ptr<Receiver> m_receiver;
  SendVerification m_verification;
  std::unique_ptr<LastKnownState> m_knownState;
  std::unique_ptr<BankFileStore> m_store;
  std::unique_ptr<DataFolderLock> m_lock;
  bool m_readOnly = false;
  std::unique_ptr<SessionJournal> m_journal;  // from the end of the start-up, unless read-only
  std::unique_ptr<SendQueue> m_queue;
  std::shared_ptr<SimulatedPort> m_simulated;
  std::unique_ptr<SimMemoryKeeper> m_simMemory;  // unless read-only
  std::unique_ptr<PortRegistry> m_registry;
  // Before the ports: they record into it until they go.
  std::unique_ptr<TrafficLog> m_traffic;
  std::unique_ptr<PortInput> m_input;
  std::unique_ptr<PortInput> m_keyboardInput;
  std::unique_ptr<PortOutput> m_output;
  std::unique_ptr<KeyboardPlayer> m_player;
  std::unique_ptr<ChannelInput> m_channels;
  std::unique_ptr<WindowPlacement> m_placement;
  RecentFiles m_recentFiles;
  std::unique_ptr<MainWindow> m_main;
  std::unique_ptr<IntroWindow> m_intro;  // from StartLater until the main window shows
  MidiSetupWindow* m_setup = nullptr;
  SettingsWindow* m_settingsWindow = nullptr;
  Subscription m_userRecordWatch;
  Subscription m_bufferWatch;  // from the end of the start-up
  bool m_bufferChanged = false;  // the edit buffer changed since the start-up
  std::unique_ptr<TerminationSignal> m_termination;
  std::function<QString()> m_systemStatus;  // the hardware ports' MIDI system, when there are any
};

}  // namespace patchora
