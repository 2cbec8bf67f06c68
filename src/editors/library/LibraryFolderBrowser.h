#pragma once
// The buffer library's file browser: a drive list, a folder list (the folders above the
// current one and the folders in it) and the list of the library files (._bl) of the current
// folder, shown without their extension. A bar between the folder and the file lists sets the
// folder list's height when it is released, never below 990 twips.
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace patchora {

class LibraryFolderBrowser : public QWidget {
  Q_OBJECT
 public:
  explicit LibraryFolderBrowser(QWidget* parent = nullptr);

  QComboBox* driveList() const { return m_drives; }
  QListWidget* folderList() const { return m_folders; }
  QListWidget* fileList() const { return m_files; }

  QString Folder() const { return m_folder; }
  // Shows `folder` (a missing folder changes nothing: false).
  bool SetFolder(const QString& folder);
  // Reads the drives, folders and files again.
  void Refresh();
  // The full path of a file list row.
  QString PathOf(const QListWidgetItem* item) const;
  // The file list row of a path, -1 when it is not listed.
  int RowOf(const QString& path) const;

 signals:
  void folderChanged(const QString& folder);
  void fileClicked(const QString& path);
  void fileDoubleClicked(const QString& path);

 private:
  QComboBox* m_drives;
  QListWidget* m_folders;
  QListWidget* m_files;
  QString m_folder;
};

}  // namespace patchora
