#include "app/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <filesystem>

#include "app/GridPanel.h"
#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "app/QtScheduler.h"
#include "app/SingleInstance.h"
#include "core/InitialRecords.h"
#include "files/BankFileStore.h"
#include "files/DataFiles.h"
#include "files/DataFolder.h"
#include "files/PresetDrumKits.h"
#include "midi/Receiver.h"
#include "midi/RequestChains.h"

namespace patchora {

namespace {
constexpr int kStartDelayMs = 20;

SysexDispatch DispatchTo(AppState& state) {
  return [&state](std::span<const std::uint8_t> m) {
    if (state.dispatch) state.dispatch(ByteString(m.begin(), m.end()));
  };
}
}  // namespace

Application::Application(ProgramOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_scheduler(std::make_unique<QtScheduler>()) {
  m_state.dataFolder = ResolveDataFolder(m_options.dataDir);
  QDir().mkpath(m_state.dataFolder);
  m_instance = std::make_unique<SingleInstance>(m_state.dataFolder);
  m_receiver = std::make_unique<Receiver>(m_state.instrument, m_sink);
  m_store = std::make_unique<BankFileStore>(m_state.instrument, std::filesystem::path(m_state.dataFolder.toStdString()));
  m_receiver->SetBankFileWriter(m_store.get());
  m_receiver->SetScheduler(m_scheduler.get());
  m_dialogs.lastPaths = &m_lastPaths;
  WireState();
}

Application::~Application() = default;

QString Application::ResolveDataFolder(const QString& option) {
  const std::filesystem::path exeFolder(QCoreApplication::applicationDirPath().toStdString());
  std::optional<std::filesystem::path> commandLine;
  if (!option.isEmpty()) commandLine = std::filesystem::path(option.toStdString());
  const std::filesystem::path folder = patchora::ResolveDataFolder(DataFolderInputsFromEnvironment(exeFolder, commandLine));
  // First run: the preset data files come from the installation (or the build tree).
  const std::filesystem::path presets = FindPresetDataFolder(
      {std::filesystem::path(PATCHORA_PRESET_DIR), exeFolder / ".." / "share" / "patchora" / "presets",
       std::filesystem::path(PATCHORA_BUILD_PRESET_DIR)});
  if (!presets.empty()) SeedDataFolder(folder, presets);
  return QDir(QString::fromStdString(folder.string())).absolutePath();
}

void Application::WireState() {
  m_state.dispatch = [this](const ByteString& message) { m_receiver->DispatchIncomingSysex(message); };
  m_state.requestBufferData = [this](int kind, int index) {
    RequestBufferData(m_state.Output(), m_state.instrument.DeviceId, kind, index);
  };
  m_state.startTemporaryDrumKit = [this](int kit) { m_receiver->StartTemporaryDrumKit(kit); };
  m_state.buildPresetDrumKit = [this](int row) { EnsurePresetDrumKit(m_state.instrument, row); };
}

bool Application::Acquire() {
  if (m_instance->Acquire()) return true;
  ShowMessage(kAlreadyRunning);
  return false;
}

void Application::StartLater() { QTimer::singleShot(kStartDelayMs, this, &Application::RunStartUp); }

void Application::RunStartUp() {
  Instrument& inst = m_state.instrument;
  inst.DeviceId = kDefaultDeviceId;
  m_lastPaths = DataFileLastPaths{};
  inst.SystemBlock = InitialSystemBlock();

  m_main = std::make_unique<MainWindow>(m_state);
  m_sink.SetMainWindow(m_main.get());
  m_receiver->SetOutput(&m_state.Output());
  m_main->onShutdown = [this] { Shutdown(); };
  m_main->loadFile = [this](const QString& path) { return LoadFile(path); };
  connect(m_main.get(), &MainWindow::loadRsFileRequested, this, [this] {
    DataFileWindow(m_state, m_dialogs, DataFileAction::Load, m_main.get()).exec();
  });
  connect(m_main.get(), &MainWindow::saveRsFileRequested, this, [this] {
    DataFileWindow(m_state, m_dialogs, DataFileAction::Save, m_main.get()).exec();
  });

  // Preset kits for the user kits, the bank files of the data folder, then buffer.dat.
  for (const std::string& text : m_store->LoadAtStartUp(DispatchTo(m_state))) {
    m_startUpMessages << QString::fromStdString(text);
    ShowMessage(m_startUpMessages.last(), true, m_main.get());
  }
  m_main->gridPanel()->RefreshAllNames();
  m_main->RefreshPartTabToolTips();

  LoadCommandLineFile();
  m_main->show();
  emit started();
}

bool Application::LoadFile(const QString& path) {
  return LoadDataFile(std::filesystem::path(path.toStdString()), m_state.instrument, DispatchTo(m_state)).loaded;
}

void Application::LoadCommandLineFile() {
  const auto path = CommandLinePath(m_options.fileText);
  if (!path) return;
  LoadFile(*path);
  // Panel 4 shows the path whether or not it was loaded.
  m_main->SetStatus(4, *path);
}

void Application::Shutdown() { m_store->WriteBufferFile(); }

}  // namespace patchora
