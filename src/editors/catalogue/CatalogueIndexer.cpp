/*
 * Runs the catalogue's index job off the window thread. Start hands a QThread a lambda that opens
 * its own Catalogue, follows the library folders and syncs, posting each progress step and the
 * final report back as queued calls. Finished runs on the object's thread: it joins and deletes
 * the thread, keeps the report, emits finished, and starts again if Start was called during the
 * run. Watcher events only restart the settle timer, so a burst of changes leads to a single run.
 */
#include "editors/catalogue/CatalogueIndexer.h"

#include <QDir>
#include <QDirIterator>
#include <QThread>

namespace patchora {

CatalogueIndexer::CatalogueIndexer(std::filesystem::path catalogueFile, std::filesystem::path dataFolder, QObject* parent)
    : QObject(parent), m_file(std::move(catalogueFile)), m_dataFolder(std::move(dataFolder)) {
  // Each change restarts this one-shot timer, so a run begins kSettleMs after the last change:
  // changes at 0 and 300 ms start one run at 700 ms.
  m_settle.setSingleShot(true);
  m_settle.setInterval(kSettleMs);
  connect(&m_settle, &QTimer::timeout, this, &CatalogueIndexer::Start);
  connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
  connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(); });
}

CatalogueIndexer::~CatalogueIndexer() {
  // The progress callback reads this flag, so a running sync is told to stop before the wait joins
  // it.
  m_stop = true;
  if (m_thread != nullptr) {
    m_thread->wait();
    delete m_thread;
  }
}

void CatalogueIndexer::Start() {
  // Only one thread at a time: a request during a run is remembered, and Finished starts it.
  if (m_thread != nullptr) {
    m_again = true;
    return;
  }
  m_again = false;
  m_thread = QThread::create([this, file = m_file, folder = m_dataFolder] {
    CatalogueSyncReport report;
    try {
      auto catalogue = Catalogue::Open(file);
      FollowLibraryFolders(*catalogue, folder);
      report = catalogue->Sync(folder, [this](int done, int total) {
        QMetaObject::invokeMethod(this, [this, done, total] { emit progress(done, total); }, Qt::QueuedConnection);
        return !m_stop.load();
      });
    } catch (const std::exception&) {
      // A run that could not reach the catalogue changes nothing; the next one tries again.
    }
    // When Catalogue::Open or Sync throws, the report is still the default-constructed one and
    // Finished still runs.
    QMetaObject::invokeMethod(this, [this, report] { Finished(report); }, Qt::QueuedConnection);
  });
  m_thread->start(QThread::LowPriority);
}

void CatalogueIndexer::Finished(CatalogueSyncReport report) {
  if (m_thread != nullptr) {
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
  }
  m_last = report;
  emit finished();
  // m_thread is already null here, so this Start creates a new thread instead of only setting
  // m_again again.
  if (m_again) Start();
}

void CatalogueIndexer::Watch(const std::vector<std::filesystem::path>& folders) {
  // Dropping the old directories makes each call replace the watched set rather than add to it.
  if (!m_watcher.directories().isEmpty()) m_watcher.removePaths(m_watcher.directories());
  QStringList paths;
  for (const auto& folder : folders) {
    const QString root = QString::fromStdString(folder.string());
    if (!QDir(root).exists()) continue;
    paths << root;
    // QFileSystemWatcher does not watch subfolders by itself, so each one is added by name.
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) paths << it.next();
  }
  if (!paths.isEmpty()) m_watcher.addPaths(paths);
}

}  // namespace patchora
