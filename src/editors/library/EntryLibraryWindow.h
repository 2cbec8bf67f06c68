#pragma once
// "Performance Library" and "Tone Library": several library files listed at the top (new rows
// on top), the entries of the current one below with a filter box, the File and Edit menus,
// and sending entries into the edit buffer through the editing model, each send one undo
// step. The list of library files is kept in pf_lib.ini / tn_lib.ini of the data folder, the
// dates the entries were added beside it (pf_lib_dates.ini / tn_lib_dates.ini), the order the
// entries are shown in in library_view.ini. Unsaved libraries go to the session journal.
#include <QWidget>
#include <optional>
#include <functional>
#include <utility>

#include "app/EditorTable.h"
#include "app/AppState.h"
#include "app/UnsavedWork.h"
#include "export/PatchListing.h"
#include "library/LibraryList.h"

class QAction;
class QLabel;
class QLineEdit;
class QTableView;
class QTableWidget;

namespace patchora {

struct SoundOnDisk;

class EntryLibraryModel;




class EntryLibraryWindow : public QWidget, public UnsavedWork {
  Q_OBJECT
 public:
  EntryLibraryWindow(AppState& state, EntryKind kind, QWidget* parent = nullptr);
  ~EntryLibraryWindow() override;

  LibraryList& list() { return m_list; }
  EntryLibraryModel* model() const { return m_model; }
  QTableWidget* libraryGrid() const { return m_libraries; }
  QTableView* entryGrid() const { return m_entries; }
  QLineEdit* filterBox() const { return m_filter; }
  QLabel* statusLine() const { return m_status; }
  QLabel* fileLine() const { return m_fileLine; }

  // The shared file dialogs: a path, empty when cancelled; the save dialog also gives the
  // chosen filter (1 library, 2 bank file, 3 raw SysEx).
  std::function<QString(const QString& title, const QString& filter)> chooseLoadPath;
  std::function<std::pair<QString, int>(const QString& title, const QString& filter, const QString& name)> chooseSavePath;
  // Told a dropped file's path followed by " Loaded." or " Not Loaded." (the main window's
  // fourth status panel).
  std::function<void(const QString&)> dropStatus;
  // The patch viewer opened with a title and rows (the main window's viewer).
  std::function<void(const QString& title, const std::vector<ListingRow>& rows)> displayInPatchView;
  // "Compare...": the selected entry beside the edit buffer, under the entry's name.
  std::function<void(const ByteString& entry, const QString& name)> compareWithBuffer;

  void New();
  void Load();
  bool LoadFile(const QString& path);
  bool SaveCurrent();
  void RemoveLibrary();
  void SelectLibrary(int row);
  void Copy();
  void Paste();
  // Appends `entries` to library `row` (made current first; -1: a new library on top) as one
  // step of its undo; the library then shows unsaved changes. The pasted entries, selected.
  EntryRange PasteInto(int row, const std::vector<ByteString>& entries);
  void Cut();
  void Delete();
  // The current library's own edits since it was read, made or saved (the edit buffer's undo
  // is the main window's).
  void Undo();
  void Redo();
  // Sends the selected entry: the common; part p (0-15); the common and all 16 parts; the tone
  // to the current part.
  void SendPerformance();
  void SendPart(int part);
  void SendPerformanceAndParts();
  void SendTone(int entry);
  void DropFile(const QString& path);
  // "Display in Patch View": the entry grid's rows under the caption and the library's name.
  void ShowInPatchView();

  // The order the entries are shown in: a step of the window's undo, kept across starts.
  void SetSort(EntrySort sort);
  // A click on a column header: its order, rising; the column already in force turns round.
  void SortByColumn(int column);

  QStringList UnsavedItems() const override;
  bool SaveUnsaved() override;

  void SelectEntries(int first, int count);
  int SelectedEntry() const;
  EntryRange SelectedRange() const;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  std::vector<MenuItem> SortRows();
  void RefreshLibraries();
  void RefreshEntries();
  void RefreshActions();
  const ByteString* Selected() const;
  // The selected entry as its saved library file holds it, for the catalogue; none for a
  // library never saved.
  std::optional<SoundOnDisk> OnDisk() const;
  QString SettingsPath() const;
  QString DatesPath() const;
  QString JournalName() const;
  // After every change of the list: the file line, the marks of unsaved libraries and the
  // session journal.
  void ListChanged();
  void ShowSort();
  ClipKind Kind() const { return m_list.Kind() == EntryKind::Performance ? ClipKind::PerformanceParts : ClipKind::Tone; }

  AppState& m_state;
  LibraryList m_list;
  EntryLibraryModel* m_model;
  QTableWidget* m_libraries;
  QTableView* m_entries;
  QLineEdit* m_filter;
  QLabel* m_status;
  QLabel* m_fileLine;
  MenuTable* m_menus = nullptr;
  QAction* m_undo = nullptr;
  QAction* m_redo = nullptr;
};

}  // namespace patchora
