#pragma once
// The main window "PATCHORA": menus, the tool bar with the mode buttons and the part tabs,
// the status bar's four panels, the bank grid panel on the left, and the editors as child
// windows. Files dropped on it are loaded.
#include <QMainWindow>
#include <QMap>
#include <array>
#include <functional>
#include <vector>

#include "app/AppState.h"
#include "app/BankGridModel.h"
#include "app/EditorRegistry.h"
#include "files/DataFiles.h"
#include "midi/StatusPanels.h"

class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;

namespace patchora {

class GridPanel;
class PartTabs;
class SoundTools;

// The keys of Edit > Mutate and Compare A/B, served by the main window for the active editor.
inline constexpr auto kMutateKey = Qt::CTRL | Qt::Key_M;
inline constexpr auto kCompareABKey = Qt::CTRL | Qt::Key_B;

// The offset of the MFX type in the block the multi-effects editor edits.
inline constexpr int kMfxTargetPerformance = 28;
inline constexpr int kMfxTargetTone = 16;
inline constexpr int kMfxTargetDrumKit = 14;

enum Mode {
  kModeSystem = 0,
  kModeTone = 1,
  kModePerformance = 2,
  kModeDrumKit = 3,
  kModePerformanceGrid = 4,
  kModeToneGrid = 5,
  kModeDrumGrid = 6,
  kModeToneOverview = 11,
  kModeArpeggiator = 12,
};

inline constexpr int kStatusPanels = 4;

class MainWindow : public QMainWindow, public StatusPanels {
  Q_OBJECT
 public:
  // The View menu, the mode buttons and the mode switch come from `editors`.
  explicit MainWindow(AppState& state, EditorRegistry editors = DefaultEditorRegistry(), QWidget* parent = nullptr);

  // Status-bar panel 1-4: connection, incoming MIDI, keyboard player, last dropped file.
  void SetStatus(int panel, const QString& text);
  QString status(int panel) const;
  void SetStatusPanel(int panel, const std::string& text) override { SetStatus(panel, QString::fromStdString(text)); }

  PartTabs* partTabs() const { return m_tabs; }
  GridPanel* gridPanel() const { return m_grid; }
  QDockWidget* gridDock() const { return m_gridDock; }
  QMdiArea* editorArea() const { return m_area; }
  const EditorRegistry& editorRegistry() const { return m_registry; }
  // The editor's window, built by its factory the first time; null while it has none.
  QWidget* editorWindow(const QString& id);
  // The editor's window if it was built, without building it.
  QWidget* builtEditorWindow(const QString& id) const { return m_editorWindows.value(id); }
  // Puts a window into an editor's place (tests, windows built elsewhere).
  void SetEditorWindow(const QString& id, QWidget* window) { m_editorWindows[id] = window; }
  int mfxTarget() const { return m_mfxTarget; }
  // Shows an editor's window (built the first time) in front of the others, without a mode
  // switch: the librarian windows.
  void ShowEditorWindow(const QString& id) { ShowEditor(editorWindow(id)); }
  // The Find window, shown and active, searching for `text` (the tool bar's search field).
  void ShowFind(const QString& text);
  QLineEdit* findField() const { return m_findField; }

  void SwitchMode(int mode);
  void SelectPart(int part);
  void SetPartType(int type);
  // Edit > Undo and Redo: the newest user edit's bytes put back in the image and sent; the
  // status bar says what was undone.
  void UndoEdit();
  void RedoEdit();
  // Edit > Mutate, Morph and Compare A/B for the active editor's sound (see SoundTools).
  void MutateActiveSound();
  void MorphActiveSound();
  void CompareActiveSound();
  SoundTools& soundTools() const { return *m_soundTools; }
  // Part tab p: colour by the part type byte, tooltip "p+1 name".
  void RefreshPartTab(int part);
  void RefreshPartTabToolTips();

  // Loads a dropped file or the command-line file; panel 4 shows the result.
  std::function<DataFileLoadResult(const QString& path)> loadFile;
  // The files for File > Recent Files: per kind, its caption and the paths, latest first.
  std::function<std::vector<std::pair<QString, QStringList>>()> recentFiles;
  // The window title names the file loaded or saved last ("name.rbf - PATCHORA").
  void ShowFileInTitle(const QString& path);
  // Writes the settings and buffer.dat; runs once when the window closes.
  std::function<void()> onShutdown;
  // The program ends without asking about unsaved work (a picture taken on the command line).
  void EndWithoutQuestions() { m_askAboutUnsavedWork = false; }
  // Passes a key to the computer-keyboard player; true when it used the key.
  std::function<bool(int key, bool shift)> keyPressed;
  std::function<void(int key)> keyReleased;
  // The mixer panel across the top: built from its registry row the first time, then shown
  // or hidden. Null until then.
  void ToggleMixer();
  QWidget* mixerPanel() const { return m_mixer; }

  void LoadDroppedFile(const QString& path);
  // Help Contents: the user manual in its own window.
  void ShowHelp();

 signals:
  void loadRsFileRequested();
  void saveRsFileRequested();
  void midiSetupRequested();
  void settingsRequested();
  // The receive and transmit windows, reached from the View menu until the editors' own
  // "Receive RS Data" / "Transmit RS Data" items exist.
  void receiveRequested();
  void transmitRequested();
  // File > Back Up Instrument... and Restore Instrument... (also on the tool bar).
  void backUpRequested();
  void restoreRequested();
  // A part was chosen and its tone should be shown by the tone editor.
  void partSelected(int part);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Before the end: the windows' unsaved changes listed in one question (Save All, Discard,
  // Cancel); false when the program is to keep running.
  bool AskAboutUnsavedWork();
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolBar();
  void BuildStatusBar();
  void BuildGridPanel();
  void ShowAbout();
  void ShowEditor(QWidget* editor);
  static void HideEditor(QWidget* editor);
  void ToggleGridPanel(GridKind kind);
  // The View menu's entries from the editor table: menu text, key and mode of each row.
  std::vector<MenuItem> ViewMenuItems();
  // The Window menu's fixed entries, and the list of open editors after them.
  std::vector<MenuItem> WindowMenuItems();
  void BuildOpenWindowList(QMenu* menu);
  // The frames of the editors shown in the area, in the order they were made.
  QList<QMdiSubWindow*> OpenEditorFrames() const;
  void GiveEditorsTheRoom(QEvent* event);
  // Scrolls the editor area so that `control`, inside one of its editors, shows whole.
  void ScrollIntoView(QWidget* control);
  void OnModelChange(const Change& change);
  void RefreshUndoActions();
  // Whether the editor in front edits a sound Mutate, Morph and Compare A/B work on.
  bool HasActiveSound() const;
  // File > Recent Files, before `before` (the buffer library's entry).
  void BuildRecentFilesMenu(QAction* before);

  AppState& m_state;
  QMdiArea* m_area;
  PartTabs* m_tabs = nullptr;
  GridPanel* m_grid = nullptr;
  QDockWidget* m_gridDock = nullptr;
  QDockWidget* m_mixerDock = nullptr;
  QWidget* m_mixer = nullptr;
  std::array<QLabel*, kStatusPanels> m_panels{};
  EditorRegistry m_registry;
  QMap<QString, QWidget*> m_editorWindows;
  bool m_askAboutUnsavedWork = true;
  QLineEdit* m_findField = nullptr;
  QAction* m_undo = nullptr;
  QAction* m_backUp = nullptr;
  QMenu* m_recent = nullptr;
  QAction* m_restore = nullptr;
  QAction* m_redo = nullptr;
  SoundTools* m_soundTools = nullptr;
  Subscription m_modelWatch;
  int m_mfxTarget = kMfxTargetPerformance;
  bool m_shutDown = false;
  bool m_undoLimitTold = false;
};

}  // namespace patchora
