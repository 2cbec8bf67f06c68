#pragma once
// The "Find" window: every sound on disk one search away. A search field (name, category,
// file name or tag), a kind and a tag filter, and the views "Results", "Favourites" and
// "Duplicates"; a result goes to the edit buffer (one undo step) or into the compare window
// beside the edit buffer's sound, is pasted into a tone or performance library or written to
// a user location, gets tags (or loses them) or a favourite mark, or leads to the sounds most
// similar to it, shown with their distance. The catalogue is
// brought up to date in the background when the window opens and whenever the indexed
// folders change.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/Catalogue.h"
#include "kit/MenuTable.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace patchora {

struct AppState;
struct EditorContext;
class MainWindow;
class CatalogueIndexer;
class CatalogueResultsModel;

// A library a result can be pasted into: its row in its window's list and its name.
struct LibraryChoice {
  int row = -1;
  QString name;
  bool current = false;  // the library the window shows
};

// Where a result goes beyond the edit buffer and Compare, given by the librarian windows
// (they build on this window's catalogue marks, so it does not reach them itself).
struct ResultDestinations {
  // The libraries listed in the library window of a tone or performance; none for other kinds.
  std::function<std::vector<LibraryChoice>(SoundKind)> libraries;
  // Appends the sound to library `row` of that window (-1: a new library) as one step of its
  // undo and shows the window; the status line's text, empty when nothing was pasted.
  std::function<QString(SoundKind, int row, const ByteString& sound)> pasteIntoLibrary;
  // Opens the write window for the sound: a user location chosen, the name typed, the
  // replace question, one undo step.
  std::function<void(SoundKind, const ByteString& sound, const QString& name)> writeToUserLocation;
};

class FindWindow : public QWidget {
  Q_OBJECT
 public:
  enum class View { Results, Favourites, Duplicates, Similar };

  // Without a main window (a window built on its own) a result cannot be opened in Compare.
  explicit FindWindow(AppState& state, MainWindow* main = nullptr, QWidget* parent = nullptr);
  ~FindWindow() override;

  // Shows the results for `text` (the main window's search field).
  Q_INVOKABLE void Search(const QString& text);
  // Shows the sounds nearest to the edit buffer's sound of `kind` (the current part's tone, the
  // performance, the current kit).
  void SimilarToBuffer(SoundKind kind);
  // The library folders' setting changed: the new folders are watched and indexed.
  void FoldersChanged();
  // A tag or favourite mark was given elsewhere: the results are read again.
  void CatalogueChanged() { Refresh(); }
  void SetDestinations(ResultDestinations destinations) { m_destinations = std::move(destinations); }

  QLineEdit* searchBox() const { return m_search; }
  QTableView* results() const { return m_table; }
  CatalogueResultsModel* resultsModel() const { return m_model; }
  CatalogueIndexer* indexer() const { return m_indexer; }
  QString statusText() const;
  View view() const { return m_view; }
  // How many sounds shown, how many the catalogue holds (the status line's figures).
  int shownCount() const;

 signals:
  // An index run ended and the results were read again.
  void indexed();

 protected:
  void showEvent(QShowEvent* event) override;
  QSize sizeHint() const override;

 private:
  void Refresh();
  void SetView(View view);
  std::optional<CatalogueEntry> Current() const;
  void SendToBuffer();
  void FindSimilar();
  void ShowSimilar();
  void ToggleFavourite();
  void AddTags();
  void RemoveTags();
  void OpenInCompare();
  // The libraries of the chosen result's kind and "New Library", each pasting the result.
  void FillLibraryMenu(QMenu* menu);
  void PasteIntoLibrary(int row);
  // Into the library the kind's library window shows (a new one when it lists none).
  void PasteIntoShownLibrary();
  void WriteToUserLocation();
  // The result's commands that suit its kind.
  void UpdateActions();
  void AddFolder();
  void WatchFolders();
  void ShowContextMenu(const QPoint& at);
  void SetStatus(const QString& text);

  AppState& m_state;
  MainWindow* m_main = nullptr;
  std::unique_ptr<Catalogue> m_catalogue;
  CatalogueIndexer* m_indexer = nullptr;
  View m_view = View::Results;
  std::int64_t m_similarTo = 0;  // the entry similar sounds are shown for; 0: the bytes below
  SoundKind m_similarKind = SoundKind::Tone;
  ByteString m_similarBytes;     // the edit buffer's sound similar sounds are shown for
  QString m_notice;
  ResultDestinations m_destinations;

  QLineEdit* m_search;
  QComboBox* m_kind;
  QLineEdit* m_tagFilter;
  QAbstractButton* m_resultsButton;
  QAbstractButton* m_favouritesButton;
  QAbstractButton* m_duplicatesButton;
  QTableView* m_table;
  CatalogueResultsModel* m_model;
  QSortFilterProxyModel* m_proxy;
  QPushButton* m_send;
  QPushButton* m_similar;
  QPushButton* m_favourite;
  QLineEdit* m_tags;
  QPushButton* m_addTags;
  QPushButton* m_removeTags;
  QPushButton* m_compare;
  QPushButton* m_paste;
  QPushButton* m_write;
  QPushButton* m_addFolder;
  QLabel* m_status;
  QProgressBar* m_progress;
};

QWidget* MakeFindWindow(EditorContext& context);
// The editors' menu entry "Find Similar": the Find window with the sounds nearest to the edit
// buffer's sound of `kind`.
MenuItem FindSimilarMenuItem(MainWindow& main, SoundKind kind);

}  // namespace patchora
