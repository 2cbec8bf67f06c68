#include "app/Application.h"

#include "transfer/SimpleSendWindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/GridPanel.h"
#include "dialogs/IntroWindow.h"
#include "app/MainWindow.h"
#include "app/Resources.h"
#include "app/TerminationSignal.h"
#include "kit/ControlAccessible.h"
#include "kit/SaveFileDialog.h"
#include "kit/ScreenFit.h"
#include "dialogs/MessageWindow.h"
#include "app/QtScheduler.h"
#include "files/DataFolderLock.h"
#include "files/LastKnownState.h"
#include "app/WindowPlacement.h"
#include "dialogs/SettingsWindow.h"
#include "kit/Theme.h"
#include "core/InitialRecords.h"
#include "files/AtomicFile.h"
#include "files/BankFileStore.h"
#include "files/DataFiles.h"
#include "files/DataFolder.h"
#include "files/PresetDrumKits.h"
#include "files/SessionJournal.h"
#include "library/LibraryJournalNames.h"
#include "library/LibraryList.h"
#include "app/EditorTable.h"
#include "transfer/MidiSetupWindow.h"
#include "transfer/TransferWindow.h"
#include "midi/ChannelInput.h"
#include "midi/KeyboardPlayer.h"
#include "midi/MidiSystem.h"
#include "midi/PortInput.h"
#include "midi/PortOutput.h"
#include "midi/PortRegistry.h"
#include "midi/Receiver.h"
#include "midi/RequestChains.h"
#include "midi/SendQueue.h"
#include "sim/SimMemory.h"
#include "sim/SimMemoryFile.h"
#include "sim/SimulatedPort.h"
#ifdef PATCHORA_HAVE_RTMIDI
#include "midi/rtmidi/RtMidiBackend.h"
#endif

namespace patchora {

namespace {
constexpr int kStartDelayMs = 20;
// How long a message of a finished job stays in the status bar.
constexpr int kStatusMessageTime = 8000;
// A temporary file of a write this much older is a leftover of a save that never ended.
constexpr auto kStaleTemporaryAge = std::chrono::minutes(10);
const QString kAlreadyRunning = QStringLiteral("PATCHORA IS ALREADY RUNNING!");
const QString kCommandLineWriting =
    QStringLiteral("A patchora-cli command is writing this data folder. Start PATCHORA again when it has finished.");

SysexDispatch DispatchTo(AppState& state) {
  return [&state](std::span<const std::uint8_t> m) {
    if (state.link.dispatch) state.link.dispatch(ByteString(m.begin(), m.end()));
  };
}
}  // namespace

Application::Application(ProgramOptions options, EditorRegistry editors, Scheduler* clock, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_editors(std::move(editors)),
      m_scheduler(std::make_unique<QtScheduler>()),
      m_clock(clock ? clock : m_scheduler.get()) {
  RegisterResources();
  InstallControlAccessibility();
  InstallDialogPlacement();
  m_state.dataFolder = ResolveDataFolder(m_options.dataDir, &m_seedTrouble);
  m_state.clock = m_clock;
  QDir().mkpath(m_state.dataFolder);
  m_lock = std::make_unique<DataFolderLock>(std::filesystem::path(m_state.dataFolder.toStdString()), std::string(kProgramLockName));
  m_receiver = std::make_unique<Receiver>(m_state.model, m_sink);
  m_store = std::make_unique<BankFileStore>(m_state.model.image(), std::filesystem::path(m_state.dataFolder.toStdString()));
  m_receiver->SetBankFileWriter(m_store.get());
  m_receiver->SetScheduler(m_clock);
  WireVerification();
  m_dialogs.lastPaths = &m_lastPaths;
  if (const QString damaged = WindowPlacement::KeepDamagedFile(m_state.dataFolder); !damaged.isEmpty())
    m_seedTrouble << damaged;  // told first at start-up, with the seeding's trouble
  m_placement = std::make_unique<WindowPlacement>(m_state.dataFolder);
  m_dialogs.startFolder = [this] { return m_placement->DialogFolder(); };
  m_dialogs.fileUsed = [this](const QString& path) { m_placement->RememberDialogFile(path); };
  ApplyTheme(ThemeChoiceFromKey(m_placement->ThemeKey()));
  m_recentFiles.Read(RecentFilesPath());
  m_dialogs.dataFileDone = [this](DataFileAction, const QString& path) { NoteFileInView(path); };
  m_state.fileDialogs = &m_dialogs;
  m_queue = std::make_unique<SendQueue>();
  m_receiver->SetOutput(&m_state.Output());
  // A user record the user changed (a rename in a grid, its undo) is kept in its bank file at
  // once, so the grid, the file and the instrument agree at the next start.
  m_userRecordWatch = m_state.model.Observe([this](const Change& c) {
    if (c.kind != Change::Kind::Bytes || c.source == ChangeSource::Outside) return;
    switch (c.block.kind) {
      case BlockKind::UserPerformanceCommon:
      case BlockKind::UserPart: m_store->WriteUserRecord(UserLocationKind::Performance, c.block.index); break;
      case BlockKind::UserTone: m_store->WriteUserRecord(UserLocationKind::Tone, c.block.index); break;
      case BlockKind::UserDrumBlock: m_store->WriteUserRecord(UserLocationKind::DrumKit, c.block.index); break;
      default: break;
    }
  });
  WireState();
  BuildPorts();
  // SIGTERM ends the program as File > Exit does, saving what File > Exit saves.
  m_termination = std::make_unique<TerminationSignal>();
  connect(m_termination.get(), &TerminationSignal::received, this, [this] {
    if (m_main && m_main->isVisible()) m_main->close();
    else QCoreApplication::quit();
  });
}

void Application::BuildPorts() {
  m_registry = std::make_unique<PortRegistry>();
#ifdef PATCHORA_HAVE_RTMIDI
  if (!m_options.noHardwareMidi) {
    auto hardware = std::make_shared<RtMidiBackend>(ChooseMidiSystem("", std::getenv(kMidiApiEnvironmentVariable)),
                                                     "Patchora");
    m_systemStatus = [hardware] { return QString::fromStdString(hardware->StatusText()); };
    m_registry->AddBackend(hardware);
  }
#endif
  SimOptions sim;
  // The built-in instrument starts with a memory of varied sounds, so that a newcomer's first
  // comparisons, morphs and searches show something.
  sim.variedMemory = !m_options.plainSimMemory;
  sim.faults.dropMessage = static_cast<std::size_t>(m_options.simDropMessage);
  // The simulated instrument builds part tones from the same preset tones the program shows.
  sim.presetTones = [this](const PresetTonePlace& place) {
    return m_state.image().ToneBanks[static_cast<std::size_t>(place.bank)][static_cast<std::size_t>(place.number)].Data;
  };
  m_simulated = std::make_shared<SimulatedPort>(*m_clock, sim);
  m_registry->AddBackend(m_simulated);
  m_input = std::make_unique<PortInput>(*m_registry, kSysexInputTag, MakeGuiThreadPoster(this));
  m_keyboardInput = std::make_unique<PortInput>(*m_registry, kKeyboardInputTag, MakeGuiThreadPoster(this));
  m_output = std::make_unique<PortOutput>(*m_registry, kOutputTag);
  m_traffic = std::make_unique<TrafficLog>();
  m_input->SetTrafficLog(m_traffic.get());
  m_output->SetTrafficLog(m_traffic.get());
  m_state.traffic = m_traffic.get();
  // Everything sends through the one output; it sends nothing while its port is closed.
  m_state.SetOutput(m_output.get());
  m_dialogs.setInputDelivery = [this](bool enabled) {
    m_input->SetDeliveryEnabled(enabled);
    m_keyboardInput->SetDeliveryEnabled(enabled);
  };
  m_state.files.setInputDelivery = m_dialogs.setInputDelivery;
  m_state.files.runDataFileDialog = [this](bool save, std::string_view extension) {
    RunDataFileDialog(m_state, m_dialogs, save ? DataFileAction::Save : DataFileAction::Load, extension, m_main.get());
  };
}

Application::~Application() = default;

QString Application::ResolveDataFolder(const QString& option, QStringList* trouble) {
  const std::filesystem::path exeFolder(QCoreApplication::applicationDirPath().toStdString());
  std::optional<std::filesystem::path> commandLine;
  if (!option.isEmpty()) commandLine = std::filesystem::path(option.toStdString());
  const std::filesystem::path folder = patchora::ResolveDataFolder(DataFolderInputsFromEnvironment(exeFolder, commandLine));
  // First run: the preset data files come from the installation (or the build tree).
  const std::filesystem::path presets =
      FindPresetDataFolder({exeFolder / PATCHORA_INSTALLED_PRESETS, exeFolder / PATCHORA_BUILD_PRESETS});
  if (!presets.empty()) {
    const std::string seeding = DescribeSeedTrouble(SeedDataFolder(folder, presets), folder);
    if (trouble != nullptr && !seeding.empty()) *trouble << QString::fromStdString(seeding);
  }
  return QDir(QString::fromStdString(folder.string())).absolutePath();
}

void Application::WireState() {
  m_state.link.dispatch = [this](const ByteString& message) { m_receiver->DispatchIncomingSysex(message); };
  m_state.fileDialogs = &m_dialogs;
  m_state.link.requestBufferData = [this](BufferRequest kind, int index) {
    RequestBufferData(m_state.Output(), m_state.image().DeviceId, kind, index);
  };
  m_state.link.requestUserData = [this](UserRequest kind, int index, int part) {
    RequestUserData(m_state.Output(), m_state.image().DeviceId, kind, index, part);
  };
  m_state.link.startTemporaryDrumKit = [this](int kit) { m_receiver->StartTemporaryDrumKit(kit); };
  m_state.link.receiver = m_receiver.get();
  m_state.files.buildPresetDrumKit = [this](int row) { EnsurePresetDrumKit(m_state.model, row, this); };
  m_state.link.openReceiveWindow = [this](TransferKind kind) { OpenReceiveWindow(kind, false, true); };
  m_state.link.openTransmitWindow = [this](TransferKind kind) { OpenTransmitWindow(kind, true); };
  m_state.link.startReceive = [this](TransferKind kind) { m_receiver->StartReceive(kind); };
  m_state.link.sendMessages = [this](const std::vector<ByteString>& messages) { OpenSendWindow(messages); };
  m_state.files.openDataFileWindow = [this](bool save, int choice) {
    DataFileWindow window(m_state, m_dialogs, save ? DataFileAction::Save : DataFileAction::Load, m_main.get());
    window.SetChoice(choice);
    window.exec();
  };
}

bool Application::Acquire() {
  switch (m_lock->Acquire()) {
    case DataFolderLockState::Held:
      // Temporary files of a save that was killed part way are the program's own leftovers:
      // with the folder's lock held, none of them is being written.
      RemoveStaleTemporaryFiles(std::filesystem::path(m_state.dataFolder.toStdString()), kStaleTemporaryAge);
      return true;
    case DataFolderLockState::Busy:
      ShowMessage(m_lock->Holder() == kCommandLineLockName ? kCommandLineWriting : kAlreadyRunning);
      return false;
    case DataFolderLockState::ReadOnly:
    case DataFolderLockState::Failed:
      break;
  }
  m_readOnly = true;
  ShowMessage(QStringLiteral("The data folder %1 cannot be written (%2).%3PATCHORA runs, but keeps nothing there: "
                             "the settings, the edit buffer and the user banks are not saved at exit.%3"
                             "Start it with --data-dir and another folder to keep your work.")
                  .arg(QDir::toNativeSeparators(m_state.dataFolder), QString::fromStdString(m_lock->Error()),
                       kMessageLineBreak));
  return true;
}

void Application::StartLater() {
  m_intro = std::make_unique<IntroWindow>();
  m_intro->show();
  QTimer::singleShot(kStartDelayMs, this, &Application::RunStartUp);
}

void Application::RunStartUp() {
  // The composition root hands the image to the parts that keep it in step with the
  // instrument (the keyboard player, the MIDI setup's identity reply).
  Instrument& inst = m_state.model.image();
  inst.DeviceId = kDefaultDeviceId;
  m_lastPaths = DataFileLastPaths{};
  m_state.model.StoreBlock(BlockRef{BlockKind::System, 0, 0}, InitialSystemBlock(), this);

  m_main = std::make_unique<MainWindow>(m_state, m_editors);
  // A first start uses the whole screen; later starts take the place kept at the last end.
  if (!m_placement->Restore(*m_main, *m_main->gridDock())) m_main->setWindowState(m_main->windowState() | Qt::WindowMaximized);
  m_main->recentFiles = [this] {
    // Each kind under the caption of its files ("Tone Bank File (rtb)"); other files by their
    // extension.
    std::vector<std::pair<QString, QStringList>> kinds;
    for (const RecentFiles::Kind& kind : m_recentFiles.Kinds()) {
      QString caption = QString::fromStdString(kind.extension).toUpper() + QStringLiteral(" files");
      if (const DataFileKind* known = FindDataFileKind(kind.extension)) {
        std::string title(known->loadTitle);
        if (title.rfind("Load ", 0) == 0) title.erase(0, 5);
        caption = QString::fromStdString(title + " (" + kind.extension + ")");
      }
      QStringList paths;
      for (const std::string& path : kind.paths) paths << QString::fromStdString(path);
      kinds.emplace_back(caption, paths);
    }
    return kinds;
  };
  m_player = std::make_unique<KeyboardPlayer>(inst, m_state.Output(), *m_main,
                                              [this](int part) { m_main->SelectPart(part); });
  m_state.keyboard.setKeyboardPart = [this](int part) { m_player->SetKeyboardPart(part); };
  m_state.keyboard.keyboardPart = [this] { return m_player->KeyboardPart(); };
  m_state.keyboard.noteVelocity = [this] { return m_player->NoteVelocity(); };
  m_main->keyPressed = [this](int key, bool shift) { return m_player->KeyPressed(key, shift); };
  m_main->keyReleased = [this](int key) { m_player->KeyReleased(key); };

  // Loading the main window loads the MIDI setup: settings, ports, identity request.
  m_channels = std::make_unique<ChannelInput>(m_state.model, m_state.Output(), *m_main, *m_player);
  const MidiSetupLinks links{inst,
                             *m_input,
                             *m_keyboardInput,
                             *m_output,
                             *m_receiver,
                             *m_channels,
                             *m_main,
                             std::filesystem::path(m_state.dataFolder.toStdString()) / kSettingsFileName};
  m_setup = new MidiSetupWindow(links, m_main.get());
  if (m_systemStatus) m_setup->SetSystemStatus(m_systemStatus());
  m_setup->keyPressed = m_main->keyPressed;
  m_setup->keyReleased = m_main->keyReleased;
  connect(m_main.get(), &MainWindow::settingsRequested, this, &Application::ShowSettings);
  connect(m_main.get(), &MainWindow::midiSetupRequested, m_setup, [this] {
    m_setup->show();
    m_setup->raise();
    m_setup->activateWindow();
  });
  if (auto damaged = KeepDamagedSettings(links.settingsFile)) {
    m_startUpMessages << QString::fromStdString(*damaged);
    ShowMessage(m_startUpMessages.last(), true, m_main.get());
  }
  KeepBuiltInInstrument();
  m_setup->Load(FirstStartSettings());
  m_state.files.scriptPath = [this] { return QString::fromStdString(m_setup->setup().Settings().ScriptPath); };
  m_state.files.setScriptPath = [this](const QString& path) { m_setup->setup().SetScriptPath(path.toStdString()); };
  m_state.frame.askBeforeReplacing = [this] { return m_setup->setup().Settings().AskBeforeReplacing; };
  m_state.frame.setAskBeforeReplacing = [this](bool ask) {
    m_setup->setup().SetAskBeforeReplacing(ask);
    m_setup->ShowAskBeforeReplacing();
  };
  m_state.frame.showStatus = [this](const QString& text) { m_main->statusBar()->showMessage(text, kStatusMessageTime); };
  m_main->onShutdown = [this] { Shutdown(); };
  m_main->loadFile = [this](const QString& path) { return LoadFile(path); };
  connect(m_main.get(), &MainWindow::loadRsFileRequested, this, [this] {
    DataFileWindow(m_state, m_dialogs, DataFileAction::Load, m_main.get()).exec();
  });
  connect(m_main.get(), &MainWindow::saveRsFileRequested, this, [this] {
    DataFileWindow(m_state, m_dialogs, DataFileAction::Save, m_main.get()).exec();
  });
  connect(m_main.get(), &MainWindow::receiveRequested, this,
          [this] { OpenReceiveWindow(TransferKind::AllBuffer, false, true); });
  m_state.files.writeUserRecord = [this](UserLocationKind kind, int index) { return m_store->WriteUserRecord(kind, index); };
  m_state.link.receiveAllBuffer = [this] { OpenReceiveWindow(TransferKind::AllBuffer, true, true); };
  connect(m_main.get(), &MainWindow::transmitRequested, this,
          [this] { OpenTransmitWindow(TransferKind::AllBuffer, true); });
  connect(m_main.get(), &MainWindow::backUpRequested, this, &Application::BackUpInstrument);
  connect(m_main.get(), &MainWindow::restoreRequested, this, &Application::RestoreInstrument);
  // What the seeding could not do, then preset kits for the user kits, the bank files of the
  // data folder and buffer.dat.
  for (const QString& text : m_seedTrouble) {
    m_startUpMessages << text;
    ShowMessage(text, true, m_main.get());
  }
  for (const std::string& text : m_store->LoadAtStartUp(DispatchTo(m_state))) {
    m_startUpMessages << QString::fromStdString(text);
    ShowMessage(m_startUpMessages.last(), true, m_main.get());
  }
  CompleteEditBuffer();
  LoadKnownState();
  if (!m_readOnly) {
    OfferJournal();
    m_journal = std::make_unique<SessionJournal>(m_state.model, *m_clock,
                                                 std::filesystem::path(m_state.dataFolder.toStdString()));
    m_state.files.keepInJournal = [this](const std::string& name, std::function<ByteString()> contents) {
      m_journal->Keep(name, std::move(contents));
    };
    m_state.files.touchJournal = [this](const std::string& name) { m_journal->Touch(name); };
  }
  m_main->gridPanel()->RefreshAllNames();
  m_main->RefreshPartTabToolTips();
  m_bufferWatch = m_state.model.Observe([this](const Change& c) {
    if (c.kind != Change::Kind::Bytes) return;
    switch (c.block.kind) {
      case BlockKind::PerformanceCommon:
      case BlockKind::Part:
      case BlockKind::PartTone:
      case BlockKind::TempDrumBlock: m_bufferChanged = true; break;
      default: break;
    }
  });

  LoadCommandLineFile();
  m_main->show();
  if (m_journal) TakeBackRestoredLibraries();
  if (m_intro) m_intro->close();
  emit started();
}

void Application::KeepBuiltInInstrument() {
  // The built-in instrument stays on between runs as a real one does: its memory comes back
  // from the data folder, and is kept there after changes and at exit.
  SimulatedInstrument& sim = m_simulated->Instrument();
  const std::filesystem::path file = std::filesystem::path(m_state.dataFolder.toStdString()) / kSimMemoryFileName;
  if (auto damaged = LoadSimMemory(sim, file)) {
    m_startUpMessages << QString::fromStdString(*damaged);
    ShowMessage(m_startUpMessages.last(), true, m_main.get());
  }
  if (!m_readOnly) {
    m_simMemory = std::make_unique<SimMemoryKeeper>(sim, *m_clock, file);
    m_simulated->SetMemoryWatch([this] { m_simMemory->Changed(); });
  }
  m_setup->OfferBuiltInReset([this] {
    ResetSimMemory(m_simulated->Instrument());
    if (m_simMemory) m_simMemory->Flush();
    if (m_state.frame.showStatus)
      m_state.frame.showStatus(QStringLiteral("The built-in instrument holds its power-on memory again."));
  });
}

MidiSettings Application::FirstStartSettings() {
  // Without hardware the built-in instrument is the only input: it is chosen for output too,
  // so a first start is ON-LINE at once.
  MidiSettings settings;
  const auto inputs = m_input->PortNames();
  const auto outputs = m_output->PortNames();
  if (inputs.size() == 1 && inputs.front() == kSimulatedPortName) {
    const auto sim = std::find(outputs.begin(), outputs.end(), kSimulatedPortName);
    if (sim != outputs.end()) settings.MidiOut = static_cast<int>(sim - outputs.begin());
  }
  return settings;
}

void Application::CompleteEditBuffer() {
  // A first start has no buffer.dat: blocks still empty take the initial records (and the
  // temporary kits the user kits), so the buffer written at shutdown is whole and loads again.
  EditModel& model = m_state.model;
  const auto fill = [&](const BlockRef& block, const ByteString& data) {
    if (model.Block(block).size() != BlockSize(block) && data.size() == BlockSize(block)) model.StoreBlock(block, data, this);
  };
  model.EnsureBlock(BlockRef{BlockKind::PerformanceCommon}, this);
  for (int p = 0; p < kPartCount; ++p) {
    model.EnsureBlock(BlockRef{BlockKind::Part, p, 0}, this);
    model.EnsureBlock(BlockRef{BlockKind::PartTone, p, 0}, this);
  }
  // The drum grid names the preset kits from their data.
  for (int row = kUserDrumKits; row < kDrumKitCount; ++row) EnsurePresetDrumKit(model, row, this);
  for (int k = 0; k < kTemporaryDrumKits; ++k) {
    for (int b = 0; b < kDrumBlocksPerKit; ++b)
      fill(BlockRef{BlockKind::TempDrumBlock, k, b}, m_state.image().DrumKits[static_cast<std::size_t>(k)].Blocks[static_cast<std::size_t>(b)]);
  }
}

DataFileLoadResult Application::LoadFile(const QString& path) {
  const std::filesystem::path file(path.toStdString());
  const DataFileLoadResult result = LoadDataFile(file, m_state.model, DispatchTo(m_state));
  if (result.loaded) {
    NoteFileInView(path);
  } else if (std::error_code error; !std::filesystem::exists(file, error)) {
    // A recent file that has gone is not offered again.
    m_recentFiles.Remove(file);
    if (!m_readOnly) m_recentFiles.Write(RecentFilesPath());
  }
  return result;
}

std::filesystem::path Application::RecentFilesPath() const {
  return std::filesystem::path(m_state.dataFolder.toStdString()) / kRecentFilesFileName;
}

void Application::NoteFileInView(const QString& path) {
  if (m_main) m_main->ShowFileInTitle(path);
  m_recentFiles.Add(std::filesystem::path(path.toStdString()));
  if (!m_readOnly) m_recentFiles.Write(RecentFilesPath());
}

void Application::LoadCommandLineFile() {
  const auto path = CommandLinePath(m_options.fileText);
  if (!path) return;
  LoadFile(*path);
  // Panel 4 shows the path whether or not it was loaded.
  m_main->SetStatus(4, *path);
}

void Application::Shutdown() {
  if (!m_readOnly) m_placement->Save(*m_main, *m_main->gridDock());
  if (m_setup) {
    if (!m_readOnly) m_setup->WriteSettings();
    m_setup->Deactivate();
  }
  // The journal goes once the buffer is kept; when it could not be, the next start offers it.
  // A data folder that cannot be written keeps nothing: a buffer changed in this session is
  // offered to be saved elsewhere, as when the write fails.
  if (m_readOnly) {
    if (m_bufferChanged) SaveBufferElsewhere();
  } else if ((m_store->WriteBufferFile() || SaveBufferElsewhere()) && m_journal) {
    m_journal->Close();
  }
  if (m_simMemory) {
    m_simulated->SetMemoryWatch({});
    m_simMemory->Flush();
  }
  // What the built-in instrument holds at the end, for checks from outside the program.
  if (!m_options.simMemoryOut.isEmpty()) {
    const SimulatedInstrument& sim = m_simulated->Instrument();
    const ByteString dump = BuildMemoryDump(sim.Memory(), sim.Options().deviceId);
    if (!WriteFileAtomically(std::filesystem::path(m_options.simMemoryOut.toStdString()), dump))
      qWarning("could not write %s", qPrintable(m_options.simMemoryOut));
  }
}

void Application::OfferJournal() {
  const std::filesystem::path folder(m_state.dataFolder.toStdString());
  // Journals of the libraries are checked as their windows read them.
  const JournalFound found =
      SessionJournal::Find(folder, [](const std::string& name, std::span<const std::uint8_t> bytes) -> std::string {
        const auto kind = LibraryJournalKind(name);
        if (!kind || LibraryList::IsUnsavedImage(*kind, bytes)) return {};
        return "it holds no unsaved libraries";
      });
  for (const std::string& text : found.damaged) {
    m_startUpMessages << QString::fromStdString(text);
    ShowMessage(m_startUpMessages.last(), true, m_main.get());
  }
  if (!found.HasSession()) return;
  const auto written = std::chrono::file_clock::to_sys(found.written);
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::milliseconds>(written.time_since_epoch()).count());
  const QString when = QLocale().toString(at, QStringLiteral("d MMM HH:mm"));
  const auto answer = QMessageBox::question(
      m_main.get(), kApplicationTitle,
      QStringLiteral("PATCHORA did not end normally last time.%1Restore the session of %2?").arg(kMessageLineBreak, when),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  if (answer != QMessageBox::Yes) {
    SessionJournal::Remove(folder);
    return;
  }
  // The journal files stay as they are: they hold the restored session until it is saved or
  // changed again, so a second crash before any edit still offers it.
  if (!found.image.empty()) LoadDataImage(found.image, m_state.model.image(), DispatchTo(m_state));
  m_state.files.restoredFromJournal = found.kept;
}

void Application::TakeBackRestoredLibraries() {
  // A library window takes its restored libraries as it is built: built now, hidden, its
  // unsaved libraries are asked about at exit wherever the window is.
  std::vector<std::string> names;
  for (const auto& restored : m_state.files.restoredFromJournal) names.push_back(restored.first);
  for (const std::string& name : names) {
    if (const auto kind = LibraryJournalKind(name))
      m_main->editorWindow(*kind == EntryKind::Performance ? kPerformanceLibrary : kToneLibrary);
  }
  // Anything no window took stays in the journal as it was.
  for (const auto& restored : m_state.files.restoredFromJournal) {
    const std::string name = restored.first;
    m_journal->Keep(name, [this, name] {
      const auto it = m_state.files.restoredFromJournal.find(name);
      return it != m_state.files.restoredFromJournal.end() ? it->second : ByteString();
    });
  }
}

bool Application::SaveBufferElsewhere() {
  const QString bufferFile = QDir(m_state.dataFolder).filePath(QString::fromUtf8(kBufferFileName.data(), kBufferFileName.size()));
  const auto answer = QMessageBox::warning(
      m_main.get(), kApplicationTitle,
      QStringLiteral("The edit buffer could not be saved in %1.%2Save it as an RS buffer file somewhere else?")
          .arg(QDir::toNativeSeparators(bufferFile), kMessageLineBreak),
      QMessageBox::Save | QMessageBox::Discard, QMessageBox::Save);
  if (answer != QMessageBox::Save) return false;
  const ByteString image = BuildFileImage(m_state.image(), "rbf");
  for (;;) {
    const QString path = AskSaveFile(m_main.get(), QStringLiteral("Save the edit buffer"),
                                     QStringLiteral("All RS Buffer (*.rbf)"), m_placement->DialogFolder())
                             .path;
    if (path.isEmpty()) return false;
    if (WriteFileAtomically(std::filesystem::path(path.toStdString()), image)) return true;
    ShowMessage(QStringLiteral("Could not write %1.").arg(QDir::toNativeSeparators(path)), true, m_main.get());
  }
}

void Application::OpenTransferWindow(TransferWindow* window, bool modal) {
  if (modal) {
    // Deleted here, once, after its own event loop ended (deleting it on close as well would
    // free it twice).
    window->exec();
    window->deleteLater();
  } else {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
  }
}

TransferWindow* Application::OpenReceiveWindow(TransferKind kind, bool automatic, bool modal) {
  auto* window = new TransferWindow(TransferDirection::Receive, *m_receiver, m_state.image(), *m_queue,
                                    *m_clock, m_state.Output(), m_main.get());
  m_sink.SetReceiveWindow(window);
  connect(window, &QObject::destroyed, this, [this] { m_sink.SetReceiveWindow(nullptr); });
  window->Activate(kind, automatic);
  OpenTransferWindow(window, modal);
  return modal ? nullptr : window;
}

SimpleSendWindow* Application::OpenSendWindow(const std::vector<ByteString>& messages) {
  auto* window = new SimpleSendWindow(messages, *m_clock, m_state.Output(), m_main.get());
  window->SetVerification(&m_verification);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->Start();
  return window;
}

TransferWindow* Application::OpenTransmitWindow(TransferKind kind, bool modal) {
  auto* window = new TransferWindow(TransferDirection::Transmit, *m_receiver, m_state.image(), *m_queue,
                                    *m_clock, m_state.Output(), m_main.get());
  window->SetVerification(&m_verification);
  window->Activate(kind);
  OpenTransferWindow(window, modal);
  return modal ? nullptr : window;
}

void Application::ShowSettings() {
  if (m_settingsWindow == nullptr) {
    m_settingsWindow = new SettingsWindow(m_main.get());
    // A theme chosen applies at once and is kept for the next start.
    connect(m_settingsWindow, &SettingsWindow::themeChosen, this, [this](ThemeChoice choice) {
      ApplyTheme(choice);
      if (!m_readOnly) m_placement->RememberThemeKey(ThemeChoiceKey(choice));
    });
  }
  m_settingsWindow->ShowThemeChoice(CurrentThemeChoice());
  m_settingsWindow->show();
  m_settingsWindow->raise();
  m_settingsWindow->activateWindow();
}

}  // namespace patchora
