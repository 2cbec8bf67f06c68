/*
 * Finds the editor the Edit menu's sound tools work for, the sound it edits and the blocks that
 * sound lies in, and opens the librarian's mutate, morph and stored-sound windows for it. SoundOf
 * reads the editor's row in the main window's editor registry, and TargetOf turns that sound into
 * blocks from the current part, drum kit and the main window's effect target. Open switches the
 * instrument back to A and loads every target block before a window opens. ToggleCompare remembers
 * the editor whose caption MarkEditor marks each time SoundAB reports a switch through the
 * callback given to OnSwitch.
 */
#include "app/SoundTools.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include "app/AppState.h"
#include "app/MainWindow.h"

namespace patchora {

namespace {

// Maps the main window's effect target to the owner of its multi-effect: the tone and drum-kit
// targets map to their own owners, any other value to Performance.
MfxOwner OwnerOf(int mfxTarget) {
  if (mfxTarget == kMfxTargetTone) return MfxOwner::Tone;
  if (mfxTarget == kMfxTargetDrumKit) return MfxOwner::DrumKit;
  return MfxOwner::Performance;
}

// Caption suffixes that MarkEditor appends and chops off again; both begin with two spaces so they
// stand apart from the title.
const QString kShowsA = QStringLiteral("  [A: edit]");
const QString kShowsB = QStringLiteral("  [B: stored]");

}  // namespace

// m_reference must exist before m_ab takes it; members are built in declaration order and
// m_reference is declared first. The main window is the parent, so Qt deletes this object with it.
SoundTools::SoundTools(AppState& state, MainWindow& main)
    : QObject(&main), m_state(state), m_main(main), m_reference(state.model), m_ab(state.model, m_reference) {
  m_ab.OnSwitch([this](bool inB) { MarkEditor(inB); });
}

// An editor's id is its widget's objectName; a window counts only when that id has a sound row in
// the registry.
QString SoundTools::ActiveEditor() const {
  QMdiArea* area = m_main.editorArea();
  if (QMdiSubWindow* active = area->activeSubWindow(); active && active->widget())
    if (const QString id = active->widget()->objectName(); SoundOf(id)) return id;
  // Another window is in front (a part editor, the system window, a tool window): the sound
  // editor shown that was active last.
  const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::ActivationHistoryOrder);
  // The history list is walked from its end, meeting the most recently active window first; hidden
  // windows and windows without a widget are passed over.
  for (auto it = windows.crbegin(); it != windows.crend(); ++it)
    if ((*it)->isVisible() && (*it)->widget())
      if (const QString id = (*it)->widget()->objectName(); SoundOf(id)) return id;
  // With no sound editor window shown, the editor of the selected mode is used, but only when its
  // row edits a sound; otherwise the result is empty.
  const EditorEntry* row = m_main.editorRegistry().ForMode(m_state.model.Selected(Selection::EditorMode));
  return row != nullptr && row->sound ? row->id : QString();
}

// An id missing from the registry and a registered editor without a sound both give nullopt.
std::optional<MutateSound> SoundTools::SoundOf(const QString& editorId) const {
  const EditorEntry* row = m_main.editorRegistry().Find(editorId);
  return row != nullptr ? row->sound : std::nullopt;
}

MutateTarget SoundTools::TargetOf(const QString& editorId) const {
  const auto sound = SoundOf(editorId);
  if (!sound) return {};
  // Recomputed from the current selections on every call, so the target follows part, kit and
  // effect-owner changes made after the editor opened.
  return MutateTargetOf(*sound, m_state.model.Selected(Selection::CurrentPart),
                        m_state.model.Selected(Selection::CurrentDrumKit), OwnerOf(m_main.mfxTarget()));
}

void SoundTools::OpenMutate(const QString& editorId) { Open(SoundWindowKind::Mutate, editorId); }
void SoundTools::OpenMorph(const QString& editorId) { Open(SoundWindowKind::Morph, editorId); }
void SoundTools::OpenStoredSound(const QString& editorId) { Open(SoundWindowKind::StoredSound, editorId); }

void SoundTools::Open(SoundWindowKind kind, const QString& editorId) {
  const auto sound = SoundOf(editorId);
  // Nothing opens when the editor has no sound or no window opener is registered with the
  // librarian.
  const auto& open = m_main.editorRegistry().librarian().openSoundWindow;
  if (!sound || !open) return;
  // Switching to A first makes the window work on the edit rather than on the stored sound B put
  // in the instrument.
  m_ab.ToA();
  // row is not null here: SoundOf already found this id in the registry.
  const EditorEntry* row = m_main.editorRegistry().Find(editorId);
  SoundWindowRequest request{kind, editorId, row->caption, *sound, TargetOf(editorId), &m_reference};
  // Every block the window writes must be whole.
  for (const BlockRef& block : request.target.blocks) m_state.model.EnsureBlock(block, this);
  open(m_state, request, &m_main);
}

// Leaving B needs no editor check. Entering B first remembers the editor so that the switch
// callback marks that window's caption; ToB gets the editor's current blocks and returns false
// when there is nothing different to switch to.
bool SoundTools::ToggleCompare(const QString& editorId) {
  if (m_ab.InB()) {
    m_ab.ToA();
    return true;
  }
  if (!SoundOf(editorId)) return false;
  m_abEditor = editorId;
  if (m_ab.ToB(TargetOf(editorId).blocks)) return true;
  m_main.statusBar()->showMessage(QStringLiteral("Compare: the edit equals the stored sound"), 4000);
  return false;
}

void SoundTools::MarkEditor(bool inB) {
  // Returns quietly when no built window exists for the remembered editor id.
  QWidget* editor = m_main.builtEditorWindow(m_abEditor);
  if (editor == nullptr) return;
  QString title = editor->windowTitle();
  // Any earlier mark is stripped first, so repeated switches never stack marks on the caption.
  for (const QString& mark : {kShowsA, kShowsB})
    if (title.endsWith(mark)) title.chop(mark.size());
  editor->setWindowTitle(title + (inB ? kShowsB : kShowsA));
  m_main.statusBar()->showMessage(inB ? QStringLiteral("Compare: B, the stored sound, sounds")
                          : QStringLiteral("Compare: A, the edit, sounds"), 4000);
}

}  // namespace patchora
