#pragma once
// The composition root of the windowed program: the instrument image, the scheduler, the
// main window and the MIDI windows, built in the start-up order and saved at shutdown.
#include <QObject>
#include <QString>
#include <memory>

#include "app/AppState.h"
#include "app/CommandLine.h"

namespace patchora {

class MainWindow;
class QtScheduler;
class SingleInstance;

class Application : public QObject {
  Q_OBJECT
 public:
  explicit Application(ProgramOptions options, QObject* parent = nullptr);
  ~Application() override;

  // The single-instance check; false (after the message) when another run holds the folder.
  bool Acquire();
  // Runs the start-up sequence 20 ms from now; `started` follows when the main window shows.
  void StartLater();
  // The start-up sequence itself (tests call it directly).
  void RunStartUp();

  AppState& state() { return m_state; }
  MainWindow* mainWindow() const { return m_main.get(); }
  QtScheduler& scheduler() { return *m_scheduler; }
  const ProgramOptions& options() const { return m_options; }

  // The data folder: --data-dir, else PATCHORA_DATA_DIR, else the user's application data.
  static QString ResolveDataFolder(const QString& option);

 signals:
  void started();

 private:
  void LoadCommandLineFile();
  void Shutdown();

  ProgramOptions m_options;
  AppState m_state;
  std::unique_ptr<QtScheduler> m_scheduler;
  std::unique_ptr<SingleInstance> m_instance;
  std::unique_ptr<MainWindow> m_main;
};

}  // namespace patchora
