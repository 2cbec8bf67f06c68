#include "app/Application.h"

#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include "app/MainWindow.h"
#include "app/MessageWindow.h"
#include "app/QtScheduler.h"
#include "app/SingleInstance.h"
#include "core/InitialRecords.h"

namespace patchora {

namespace {
constexpr int kStartDelayMs = 20;
const char* const kDataDirVariable = "PATCHORA_DATA_DIR";
}  // namespace

Application::Application(ProgramOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_scheduler(std::make_unique<QtScheduler>()) {
  m_state.dataFolder = ResolveDataFolder(m_options.dataDir);
  QDir().mkpath(m_state.dataFolder);
  m_instance = std::make_unique<SingleInstance>(m_state.dataFolder);
}

Application::~Application() = default;

QString Application::ResolveDataFolder(const QString& option) {
  if (!option.isEmpty()) return QDir(option).absolutePath();
  const QString fromEnvironment = qEnvironmentVariable(kDataDirVariable);
  if (!fromEnvironment.isEmpty()) return QDir(fromEnvironment).absolutePath();
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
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
  inst.SystemBlock = InitialSystemBlock();

  m_main = std::make_unique<MainWindow>(m_state);
  m_main->onShutdown = [this] { Shutdown(); };

  LoadCommandLineFile();
  m_main->show();
  emit started();
}

void Application::LoadCommandLineFile() {
  const auto path = CommandLinePath(m_options.fileText);
  if (!path) return;
  m_main->LoadDroppedFile(*path);
  // Panel 4 shows the path whether or not it was loaded.
  m_main->SetStatus(4, *path);
}

void Application::Shutdown() {}

}  // namespace patchora
