#pragma once
// "RS-Buffer Library": the list of edit buffer snapshots in a grid with a filter box, the
// contents tree of the selected entry, and the File and Edit menus. Sending an entry puts its
// performance, parts, tones and drum kit 0 through the quick send window and then stores
// them through the editing model as what the instrument now holds. Closing only hides it.
#include <QWidget>
#include <functional>

#include "app/EditorTable.h"
#include "app/AppState.h"
#include "library/BufferLibrary.h"
#include "midi/SendQueue.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QMenu;
class QTableView;

namespace patchora {

class BufferContentsTree;
class BufferLibraryModel;
class LibraryFolderBrowser;



class BufferLibraryWindow : public QWidget {
  Q_OBJECT
 public:
  explicit BufferLibraryWindow(AppState& state, QWidget* parent = nullptr);
  ~BufferLibraryWindow() override;

  BufferLibrary& library() { return m_library; }
  BufferLibraryModel* model() const { return m_model; }
  QTableView* grid() const { return m_grid; }
  BufferContentsTree* tree() const { return m_tree; }
  QLineEdit* filterBox() const { return m_filter; }
  QLabel* statusLine() const { return m_status; }
  QAction* autoSaveAction() const { return m_autoSave; }
  LibraryFolderBrowser* browser() const { return m_browser; }

  // The file dialogs and the save question; replaced in tests. A dialog returns an empty
  // path when cancelled; the question returns true for "OK".
  std::function<QString(const QString& title, const QString& filter, const QString& folder)> chooseLoadPath;
  std::function<QString(const QString& title, const QString& filter, const QString& folder)> chooseSavePath;
  std::function<bool(const QString& text)> askSave;

  // The menu commands.
  void New();
  void Load();
  void LoadFile(const QString& path);
  bool Save();
  bool SaveAs();
  void Copy();
  void PasteAdd();
  void Cut();
  void Delete();
  // The list's own edits since it was loaded, made new or saved (the edit buffer's undo is
  // the main window's).
  void Undo();
  void Redo();
  void ReceiveAndAdd();
  void Sort();
  // Sends entry `entry` to the instrument: four strings through the quick send window, then
  // the same messages stored as the edit buffer's content.
  void SendEntry(int entry);
  // A click on a file of the folder list: the save question, then the file is loaded and its
  // date, time and size are shown.
  void OpenListedFile(const QString& path);
  // A double click on it: the "Rename File" window (modal, not blocking); the list's file
  // follows a rename of its file.
  void RenameListedFile(const QString& path);
  // Selects and shows an entry (-1: none).
  void SelectEntry(int entry);
  // The entry of the current row, -1 when none; the selected entries in list order.
  int SelectedEntry() const;
  std::vector<int> SelectedEntries() const;

  // The strings a send queues: common (87 bytes), parts (720), tones (960), drum kit 0 (609).
  static SendQueue SendStrings(const ByteString& image);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus(QMenuBar* bar);
  void RefreshEditMenu();
  // Reads the menus' rules again: copy, cut and delete while an entry is selected, paste
  // while the clipboard holds a buffer.
  void RefreshCommands();
  void Refresh(int selectEntry);
  void UpdateCaption();
  void AskToSave();
  void AfterChange();
  bool RenameNode(int node, const QString& name);
  void OfferSend(int entry, const QPoint& where);
  QString Folder() const;
  QString SettingsPath() const;
  void Remember(const QString& path);

  AppState& m_state;
  BufferLibrary m_library;
  BufferLibraryModel* m_model;
  QTableView* m_grid;
  BufferContentsTree* m_tree;
  QLineEdit* m_filter;
  QLabel* m_status;
  LibraryFolderBrowser* m_browser;
  MenuTable* m_menus = nullptr;
  QMenu* m_editMenu = nullptr;
  QAction* m_autoSave = nullptr;
  QAction* m_undo = nullptr;
  QAction* m_redo = nullptr;
  bool m_autoSaveOn = false;
  int m_dragFrom = -1;
  QString m_folder;  // the folder the browser shows; kept in bf_lib.ini
};

}  // namespace patchora
