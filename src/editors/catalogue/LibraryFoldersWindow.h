#pragma once
// The window "Library Folders" (Settings menu): the folders beyond the data folder whose
// sounds the catalogue indexes, kept in the data folder's settings. Adding or removing one
// starts an index run, so the Find window shows the sounds the folders hold now.
#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace patchora {

struct AppState;
struct EditorContext;
class MainWindow;

class LibraryFoldersWindow : public QWidget {
  Q_OBJECT
 public:
  LibraryFoldersWindow(AppState& state, MainWindow* main, QWidget* parent = nullptr);

  QListWidget* list() const { return m_list; }
  QPushButton* addButton() const { return m_add; }
  QPushButton* removeButton() const { return m_remove; }
  QLabel* status() const { return m_status; }
  // The folder dialog; tests replace it. Returns an empty path when cancelled.
  std::function<QString()> chooseFolder;

 private:
  void Refresh();
  void Add();
  void Remove();
  void Changed();

  AppState& m_state;
  MainWindow* m_main;
  QListWidget* m_list;
  QPushButton* m_add;
  QPushButton* m_remove;
  QLabel* m_status;
};

QWidget* MakeLibraryFoldersWindow(EditorContext& context);

}  // namespace patchora
