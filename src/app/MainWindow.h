#pragma once
// The main window "PATCHORA": menus, the tool bar with the mode buttons and the part tabs,
// the status bar's four panels, the bank grid panel on the left, and the editors as child
// windows. Files dropped on it are loaded.
#include <QMainWindow>
#include <array>
#include <functional>

#include "app/AppState.h"
#include "app/BankGridModel.h"
#include "files/DataFiles.h"
#include "midi/StatusPanels.h"

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QToolButton;

namespace patchora {

class GridPanel;
class PartTabs;

// The editor windows SwitchMode shows and hides; a slot stays empty until its window exists.
struct EditorWindows {
  QWidget* system = nullptr;
  QWidget* tone = nullptr;
  QWidget* performance = nullptr;
  QWidget* drumKit = nullptr;
  QWidget* part = nullptr;
  QWidget* toneSelector = nullptr;
  QWidget* toneOverview = nullptr;
};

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
};

inline constexpr int kStatusPanels = 4;

class MainWindow : public QMainWindow, public StatusPanels {
  Q_OBJECT
 public:
  explicit MainWindow(AppState& state, QWidget* parent = nullptr);

  // Status-bar panel 1-4: connection, incoming MIDI, keyboard player, last dropped file.
  void SetStatus(int panel, const QString& text);
  QString status(int panel) const;
  void SetStatusPanel(int panel, const std::string& text) override { SetStatus(panel, QString::fromStdString(text)); }

  PartTabs* partTabs() const { return m_tabs; }
  GridPanel* gridPanel() const { return m_grid; }
  QDockWidget* gridDock() const { return m_gridDock; }
  QMdiArea* editorArea() const { return m_area; }
  EditorWindows& editors() { return m_editors; }
  int mfxTarget() const { return m_mfxTarget; }

  void SwitchMode(int mode);
  void SelectPart(int part);
  void SetPartType(int type);
  // Part tab p: colour by part byte 32, tooltip "p+1 name".
  void RefreshPartTab(int part);
  void RefreshPartTabToolTips();

  // Loads a dropped file or the command-line file; panel 4 shows the result.
  std::function<DataFileLoadResult(const QString& path)> loadFile;
  // Writes the settings and buffer.dat; runs once when the window closes.
  std::function<void()> onShutdown;
  // Passes a key to the computer-keyboard player; true when it used the key.
  std::function<bool(int key, bool shift)> keyPressed;
  std::function<void(int key)> keyReleased;

  void LoadDroppedFile(const QString& path);
  // Help Contents: the user manual in its own window.
  void ShowHelp();

 signals:
  void loadRsFileRequested();
  void saveRsFileRequested();
  void midiSetupRequested();
  // The receive and transmit windows, reached from the View menu until the editors' own
  // "Receive RS Data" / "Transmit RS Data" items exist.
  void receiveRequested();
  void transmitRequested();
  // A part was chosen and its tone should be shown by the tone editor.
  void partSelected(int part);

 protected:
  void closeEvent(QCloseEvent* event) override;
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

  AppState& m_state;
  QMdiArea* m_area;
  PartTabs* m_tabs = nullptr;
  GridPanel* m_grid = nullptr;
  QDockWidget* m_gridDock = nullptr;
  std::array<QLabel*, kStatusPanels> m_panels{};
  EditorWindows m_editors;
  int m_mfxTarget = kMfxTargetPerformance;
  bool m_shutDown = false;
};

}  // namespace patchora
