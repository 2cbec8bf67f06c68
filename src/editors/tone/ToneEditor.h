#pragma once
// The tone editor "Tones": the tone of the current part, byte by byte. Bars for the two MFX
// sends, bars with step arrows for the LFO, filter and envelope offsets, the LFO filter switch,
// the part's MFX switch and the three master switches, the name with its rename box, the source
// preset tone, the MFX type, the envelope diagram, and the menus that reach the transfers and
// the other editors. Every edit goes through the editing model.
#include <QWidget>
#include <map>

#include "app/EditorRegistry.h"
#include "kit/StepArrows.h"
#include "kit/ValueControl.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace patchora {

class EditorOpenState;
class EnvelopeDiagram;
class OnOffSwitch;

class ToneEditor : public QWidget {
  Q_OBJECT
 public:
  explicit ToneEditor(EditorContext& context, QWidget* parent = nullptr);
  ~ToneEditor() override;

  // Fills the editor from the current part's tone; an empty tone becomes the initial tone.
  void ShowTone();

  StepRepeat& repeat() { return *m_repeat; }
  ArrowBarField* offsetField(std::size_t byte) const;
  QLabel* partNumber() const { return m_partNumber; }
  QLabel* namePanel() const { return m_name; }
  QLineEdit* renameBox() const { return m_renameBox; }
  QLabel* sourcePanel() const { return m_source; }
  QLabel* mfxLabel() const { return m_mfx; }
  QPushButton* selectButton() const { return m_select; }
  QLabel* drumKitLabel() const { return m_drumKit; }
  // The "&LIBRARIAN" entry of the menu bar, hidden while the part plays a drum kit.
  QAction* librarianEntry() const { return m_librarian; }
  QMenu* channelModeMenu() const { return m_channelMode; }
  EnvelopeDiagram* envelope() const { return m_envelope; }
  EditorOpenState* openState() const { return m_openState; }
  QMenuBar* menuBar() const { return m_menuBar; }
  // Starts the rename box over the name panel, as a double click on it does.
  void StartNameEdit();
  QPushButton* writeButton() const { return m_write; }

  // The commands that reach other windows: the copy window with the tone and its effect, the
  // paste window for a tone, the write window for a tone, the effect editor for the tone.
  void CopyTone();
  void PasteTone();
  void WriteTone();
  void OpenEffect();
  // The tone library, brought back when minimised.
  void OpenLibrarian();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildHead();
  QWidget* BuildSwitches();
  QWidget* BuildBars();
  void BuildMenus();
  void CommitRename();
  void ShowPartType();
  // An empty tone of the current part becomes the initial tone, kept in the buffer.
  void EnsureTone();
  int CurrentPartType() const;

  EditorContext m_context;
  StepRepeat* m_repeat;
  ThumbHighlight m_highlight;
  std::map<std::size_t, ArrowBarField*> m_offsets;
  QLabel* m_partNumber = nullptr;
  QLabel* m_name = nullptr;
  QLineEdit* m_renameBox = nullptr;
  QLabel* m_source = nullptr;
  QLabel* m_mfx = nullptr;
  QPushButton* m_select = nullptr;
  QLabel* m_drumKit = nullptr;
  QAction* m_librarian = nullptr;
  QPushButton* m_write = nullptr;
  QMenu* m_channelMode = nullptr;
  QMenuBar* m_menuBar = nullptr;
  EnvelopeDiagram* m_envelope = nullptr;
  EditorOpenState* m_openState = nullptr;
  Subscription m_watch;
  bool m_closing = false;
};

QWidget* MakeToneEditor(EditorContext& context);

}  // namespace patchora
