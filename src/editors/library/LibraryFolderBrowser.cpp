/*
 * Browses folders for library files with three lists that Refresh refills from the one stored
 * folder, m_folder. Choosing a drive or activating a folder row calls SetFolder, which stores the
 * absolute path, rereads the disk and signals when the folder really changed. Every row keeps its
 * full path in item data, so the shown text, which is indented or has its extension cut off, is
 * never parsed. Clicks on file rows only emit that stored path; what happens next is up to the
 * listener.
 */
#include "editors/library/LibraryFolderBrowser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

#include "kit/Twips.h"

namespace patchora {
namespace {

// Item data role holding each row's absolute path, in the drive combo as well as in the folder and
// file lists.
constexpr int kPathRole = Qt::UserRole;
// Matched case-insensitively and cut from the shown file names.
const QString kLibraryExtension = QStringLiteral("._bl");

}  // namespace

LibraryFolderBrowser::LibraryFolderBrowser(QWidget* parent)
    : QWidget(parent), m_drives(new QComboBox(this)), m_folders(new QListWidget(this)), m_files(new QListWidget(this)) {
  m_drives->setObjectName(QStringLiteral("driveList"));
  m_drives->setAccessibleName(QStringLiteral("Drives"));
  m_drives->setToolTip(QStringLiteral("Drives"));
  m_folders->setObjectName(QStringLiteral("folderList"));
  m_folders->setAccessibleName(QStringLiteral("Folders"));
  m_folders->setToolTip(QStringLiteral("Folders"));
  m_files->setObjectName(QStringLiteral("fileList"));
  m_files->setAccessibleName(QStringLiteral("Library files"));
  m_files->setToolTip(QStringLiteral("Library files"));

  connect(m_drives, &QComboBox::activated, this, [this](int index) { SetFolder(m_drives->itemData(index).toString()); });
  connect(m_folders, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { SetFolder(item->data(kPathRole).toString()); });
  connect(m_files, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { emit fileClicked(PathOf(item)); });
  connect(m_files, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { emit fileDoubleClicked(PathOf(item)); });

  // The bar between folders and files takes effect on release; the folder list keeps at
  // least 990 twips.
  auto* split = new QSplitter(Qt::Vertical, this);
  split->setObjectName(QStringLiteral("folderFileBar"));
  // While dragging, only the bar's outline moves, and the sizes change when the bar is released.
  split->setOpaqueResize(false);
  // Neither list can be dragged to zero height; the folder list's minimum height is the 990-twip
  // floor.
  split->setChildrenCollapsible(false);
  m_folders->setMinimumHeight(TwipsToPixels(this, 990));
  split->addWidget(m_folders);
  split->addWidget(m_files);
  // Extra height when the browser grows goes to the file list.
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_drives);
  layout->addWidget(split, 1);
  setMinimumWidth(TwipsToPixels(this, 2000));
}

bool LibraryFolderBrowser::SetFolder(const QString& folder) {
  const QFileInfo info(folder);
  // An empty or non-folder path changes nothing: no refresh and no signal.
  if (folder.isEmpty() || !info.isDir()) return false;
  const QString path = info.absoluteFilePath();
  // Setting the same folder again still rereads the disk but emits no folderChanged.
  const bool changed = path != m_folder;
  m_folder = path;
  Refresh();
  if (changed) emit folderChanged(m_folder);
  return true;
}

void LibraryFolderBrowser::Refresh() {
  m_drives->clear();
  const QString root = QDir(m_folder).rootPath();
  for (const QFileInfo& drive : QDir::drives()) {
    m_drives->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()), drive.absoluteFilePath());
    // The drive whose root equals the current folder's root becomes the combo's current entry.
    if (QDir(drive.absoluteFilePath()).rootPath() == root) m_drives->setCurrentIndex(m_drives->count() - 1);
  }

  // The folders from the drive down to the current one, then the ones inside it.
  m_folders->clear();
  QStringList chain;
  // Walks up with cdUp until it reaches the root or cannot go further, prepending each step so the
  // root comes first: /a/b gives "/", "/a", "/a/b".
  for (QDir dir(m_folder);; ) {
    chain.prepend(dir.absolutePath());
    if (dir.isRoot() || !dir.cdUp()) break;
  }
  int depth = 0;
  for (const QString& folder : chain) {
    const QString name = QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
    // Each level is indented two more spaces: "/" 0, "a" 2, "b" 4. After the loop, depth equals
    // the chain length, so subfolders sit one level below the current folder.
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, m_folders);
    item->setData(kPathRole, folder);
    ++depth;
  }
  // Marks the current folder, the last chain row, before its subfolders are appended.
  m_folders->setCurrentRow(m_folders->count() - 1);
  const QDir current(m_folder);
  // Subfolders are sorted by name ignoring case, without "." and "..".
  for (const QFileInfo& sub : current.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub.fileName(), m_folders);
    item->setData(kPathRole, sub.absoluteFilePath());
  }

  m_files->clear();
  for (const QFileInfo& file : current.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    if (!file.fileName().endsWith(kLibraryExtension, Qt::CaseInsensitive)) continue;
    // The row shows the name without ._bl; the full path stays in the item data.
    auto* item = new QListWidgetItem(file.fileName().chopped(kLibraryExtension.size()), m_files);
    item->setData(kPathRole, file.absoluteFilePath());
  }
}

QString LibraryFolderBrowser::PathOf(const QListWidgetItem* item) const {
  return item == nullptr ? QString() : item->data(kPathRole).toString();
}

int LibraryFolderBrowser::RowOf(const QString& path) const {
  // Made absolute so relative paths can be found, then compared as exact text with the stored
  // paths.
  const QString wanted = QFileInfo(path).absoluteFilePath();
  for (int r = 0; r < m_files->count(); ++r)
    if (PathOf(m_files->item(r)) == wanted) return r;
  return -1;
}

}  // namespace patchora
