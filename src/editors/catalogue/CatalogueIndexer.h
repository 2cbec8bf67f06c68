#pragma once
// Keeps the catalogue in line with the files: an index run in a thread of its own (with its
// own connection to the catalogue file), progress told on the window thread, and a file
// watcher on the indexed folders that starts a new run once changes have settled.
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <vector>

#include "catalogue/Catalogue.h"

class QThread;

namespace patchora {

class CatalogueIndexer : public QObject {
  Q_OBJECT
 public:
  CatalogueIndexer(std::filesystem::path catalogueFile, std::filesystem::path dataFolder, QObject* parent = nullptr);
  // Stops a run at its next file and waits for it.
  ~CatalogueIndexer() override;

  // Starts a run; while one runs, another follows it.
  void Start();
  bool running() const { return m_thread != nullptr; }
  // Watches these folders and their subfolders (the data folder and the added folders).
  void Watch(const std::vector<std::filesystem::path>& folders);
  const CatalogueSyncReport& lastReport() const { return m_last; }
  // How long changes on disk settle before a run starts.
  static constexpr int kSettleMs = 400;

 signals:
  void progress(int done, int total);
  void finished();

 private:
  void Finished(CatalogueSyncReport report);

  std::filesystem::path m_file;
  std::filesystem::path m_dataFolder;
  QThread* m_thread = nullptr;
  std::atomic<bool> m_stop{false};
  bool m_again = false;
  CatalogueSyncReport m_last;
  QFileSystemWatcher m_watcher;
  QTimer m_settle;
};

}  // namespace patchora
