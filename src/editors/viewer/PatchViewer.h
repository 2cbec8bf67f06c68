#pragma once
// The window "Patch View": a plain-text listing of names (the user tone bank, the user
// performance bank or a library's entries), its font and printing, and the commands that
// write the sequencer files (the patch-name script and the instrument definitions).
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "export/CubasePatchScript.h"
#include "export/PatchListing.h"

class QCheckBox;
class QFont;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace patchora {

struct AppState;
struct EditorContext;
class MainWindow;

inline const QString kPatchViewCaption = QStringLiteral("Patch View");
inline const QString kCreateCubaseScriptMenuText = QStringLiteral("Create Cubase 5.x / SX Patchname File");
inline const QString kCreateCakewalkMenuText = QStringLiteral("Create Cakewalk/Sonar Instrument Definition File");

// What a save dialog is opened with.
struct SaveDialogRequest {
  QString title;
  QString filter;         // in the form the system dialog reads: "Name (*.ext)"
  QString defaultSuffix;  // added when the typed name has none
  QString initialPath;    // folder and proposed file name
};

class PatchViewer : public QWidget {
  Q_OBJECT
 public:
  explicit PatchViewer(AppState& state, QWidget* parent = nullptr);
  ~PatchViewer() override;

  // Caption "Patch View - " + title; the text is five blanks and the title, an empty line and
  // one "number  name" line per row. Shows the window.
  void DisplayView(const QString& title, const std::vector<ListingRow>& rows);
  // The two buttons: the 128 names of the user tone or performance bank.
  void ShowToneUserBank();
  void ShowPerformanceUserBank();

  // File menu. The font dialog offers the listing's font and colour; OK applies both.
  void ChooseFont();
  void PrintSetup();
  // Prints the whole text as one job on the printer chosen in Print Setup; where none has
  // been chosen and the system knows no printer, Print Setup opens first (it offers a PDF
  // file). Returns false when nothing was printed.
  bool Print();
  void CreateCubaseScript();
  void CreateCakewalkInstrumentFile();
  // Hides the window; its text, title, font, layout choice and remembered path stay.
  void Exit();
  // Shows the window (and its frame in the main window's editor area) on top.
  void ShowOnTop();

  ScriptLayout scriptLayout() const { return m_layout; }
  QString title() const { return m_title; }
  QString text() const;
  QPlainTextEdit* textBox() const { return m_text; }
  QCheckBox* toneBanksBox() const { return m_toneBanks; }
  QCheckBox* toneInstrumentsBox() const { return m_toneInstruments; }
  QPushButton* toneUserBankButton() const { return m_toneButton; }
  QPushButton* performanceUserBankButton() const { return m_performanceButton; }
  QPushButton* cubaseButton() const { return m_cubaseButton; }
  QPushButton* cakewalkButton() const { return m_cakewalkButton; }
  QPrinter& printer() { return *m_printer; }

  // The dialogs; tests replace them. Each returns nothing (or false) when cancelled.
  std::function<QString(const SaveDialogRequest&)> chooseSaveFile;
  std::function<bool(QPrinter&)> setUpPrinter;

 protected:
  QSize sizeHint() const override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildControls();
  void ShowText(const QString& caption, const std::string& text);
  void LayoutChecked(QCheckBox* box, ScriptLayout layout, bool checked);
  QString RunSaveDialog(const SaveDialogRequest& request);

  AppState& m_state;
  QString m_title;
  ScriptLayout m_layout = ScriptLayout::ToneBanks;
  QString m_insPath;  // the instrument definitions' last path, kept while the program runs
  std::unique_ptr<QPrinter> m_printer;
  bool m_printerChosen = false;
  QPlainTextEdit* m_text = nullptr;
  QCheckBox* m_toneBanks = nullptr;
  QCheckBox* m_toneInstruments = nullptr;
  QPushButton* m_toneButton = nullptr;
  QPushButton* m_performanceButton = nullptr;
  QPushButton* m_cubaseButton = nullptr;
  QPushButton* m_cakewalkButton = nullptr;
};

// The main window's viewer, built the first time; null when the registry has none.
PatchViewer* FindPatchViewer(MainWindow& main);
// What the other windows' "Patch Viewer" entries call: the viewer shown on top, as it was.
PatchViewer* OpenPatchViewer(MainWindow& main);
// What the libraries' "Display in Patch View" calls: the viewer opens with the rows.
void DisplayInPatchView(MainWindow& main, const QString& title, const std::vector<ListingRow>& rows);
// The registry's factory of the window.
QWidget* MakePatchViewer(EditorContext& context);

}  // namespace patchora
