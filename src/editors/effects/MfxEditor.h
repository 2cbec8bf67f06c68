#pragma once
// The "Multi-Effects" window: the MFX of the performance, of the tone of the current part or of
// the current temporary drum kit. It shows a working copy of the owner's 21-byte MFX block,
// taken when the window becomes active and kept equal to the owner: every edit goes through
// the editing model at once (a type change stores the type's initial block and sends only
// the type byte, a bar sends its parameter byte), and changes from elsewhere are taken
// again. Beside it the list of MFX sets, loaded from and saved to .mfx files or taken from
// the bank files.
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/EditorRegistry.h"
#include "kit/ValueGestures.h"
#include "library/MfxSets.h"
#include "model/EditModel.h"
#include "params/MfxOwner.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QMdiSubWindow;

namespace patchora {

class CopyWindow;
class MfxSetGrid;
class PasteWindow;
class ThumbHighlight;
class ValueControl;

class MfxEditor : public QWidget {
  Q_OBJECT
 public:
  explicit MfxEditor(EditorContext& context, QWidget* parent = nullptr);
  ~MfxEditor() override;

  // Opens the window for `owner` and makes it active.
  void OpenFor(MfxOwner owner);
  MfxOwner owner() const { return m_owner; }
  // 0 closed, 1 open, 2 active.
  int openState() const { return m_openState; }
  const MfxBlock& workingCopy() const { return m_working; }

  // Becoming active: the owner (the one the current mode gives, unless the window was opened
  // or switched for another), its label, the working copy taken from it (21 zero bytes when
  // its block is empty), the type and the rows shown. Losing activation: the working copy is
  // the owner's already, since every edit went to it at once; an empty owner stays empty.
  void Activate();
  void Deactivate();

  // The user picks a type / drags bar j (1-12) to `value`, as the widgets report them; an
  // edit is true when it changed the parameter.
  void ChooseType(int type);
  bool EditParameter(int number, int value);

  // The set list: an entry applied to the owner; files loaded and saved as the menus do.
  void ApplyMfxSetEntry(const MfxSetEntry& entry);
  bool LoadSets(const QString& path);
  bool SaveSets(const QString& path);
  // "&Copy Effect": the copy window offering the owner's name and the working copy as one
  // multi-effect entry. "&Paste Effect": the paste window for multi-effects, pasting into the
  // owner.
  CopyWindow* CopyEffect();
  PasteWindow* PasteEffect();
  const MfxSetList& sets() const { return m_sets; }

  QLabel* ownerLabel() const { return m_ownerLabel; }
  QListWidget* typeList() const { return m_types; }
  QLabel* caption(int number) const { return m_rows.at(static_cast<std::size_t>(number - 1)).caption; }
  QLabel* valueText(int number) const { return m_rows.at(static_cast<std::size_t>(number - 1)).value; }
  ValueControl* bar(int number) const { return m_rows.at(static_cast<std::size_t>(number - 1)).bar; }
  MfxSetGrid* setGrid() const { return m_grid; }
  QWidget* masterSwitch() const { return m_master; }

  // Chooses a file for loading or saving sets; empty when cancelled. Replaced by tests;
  // defaults to the system dialog, MIDI input suspended while it is open.
  std::function<QString(bool save)> chooseFile;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct Row {
    QLabel* caption = nullptr;
    QLabel* value = nullptr;
    ValueControl* bar = nullptr;
    int rule = 0;
  };
  void BuildMenus(QMenuBar* bar);
  QWidget* BuildRows();
  QWidget* BuildSetPanel();
  MfxOwnerPlace Place() const;
  // The owner's block made whole before an edit (from its initial record, holding the working
  // copy) as part of the user's step `what`; false when it cannot be, and the edit is then
  // ignored.
  bool EnsureOwner(std::string_view what);
  void TakeWorkingCopy();
  void ShowWorkingCopy();
  void SetUpRows(int type);
  void ShowParameter(int number);
  // What the value gestures of bar `number` know of its parameter; none while the type has no
  // such parameter.
  std::optional<ValueGestures::Facts> ParameterFacts(int number) const;
  void OnModelChange(const Change& change);
  void HideWindow();
  void HookSubWindow();
  // Activation inside the editor area: active while its frame is the area's active window.
  void FollowActivation();
  void ChooseAndLoad();
  void ChooseAndSave();
  void LoadBankFile(const QString& fileName);
  QString DefaultChooseFile(bool save);

  EditorContext m_context;
  EditModel& m_model;
  MfxOwner m_owner = MfxOwner::Performance;
  int m_seenTarget = -1;
  int m_openState = 0;
  bool m_suppress = false;
  MfxBlock m_working;
  int m_rowsType = -1;
  QLabel* m_ownerLabel = nullptr;
  QListWidget* m_types = nullptr;
  std::array<Row, 12> m_rows{};
  QLabel* m_noParameters = nullptr;  // shown for a type without parameters
  QWidget* m_master = nullptr;
  MfxSetGrid* m_grid = nullptr;
  QMenu* m_editMenu = nullptr;
  QAction* m_saveAs = nullptr;
  QMdiSubWindow* m_hooked = nullptr;
  ThumbHighlight* m_highlight = nullptr;
  QString m_lastFolder;
  MfxSetList m_sets;
  Subscription m_watch;
};

// The owners' way to their effect: the main window's multi-effects editor, built the first
// time, shown in front for `owner`. Null when the registry has no such window.
MfxEditor* OpenMfxEditor(MainWindow& main, MfxOwner owner);

// The registry's factory of the window.
QWidget* MakeMfxEditor(EditorContext& context);

}  // namespace patchora
