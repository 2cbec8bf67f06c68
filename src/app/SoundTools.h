#pragma once
// Mutate, morph and A/B for the editors: which sound an editor edits and where it lies, the
// mutate and morph windows opened for it, and the instrument switched between the edit (A)
// and the stored sound it came from (B). The editor's window caption shows which one sounds.
#include <QObject>
#include <QString>
#include <optional>

#include "app/EditorRegistry.h"
#include "library/SoundAB.h"
#include "library/SoundMutation.h"

namespace patchora {

struct AppState;
class MainWindow;

class SoundTools : public QObject {
 public:
  SoundTools(AppState& state, MainWindow& main);

  // The editor the main window's Edit menu works for: the sound editor in front (the active
  // editor window when it edits a sound, else the shown sound editor last active), else the
  // editor of the current mode; empty when none is shown. The editors' own Edit menus offer
  // the same entries whenever they are shown, so both menus follow one rule.
  QString ActiveEditor() const;
  std::optional<MutateSound> SoundOf(const QString& editorId) const;
  // The blocks the editor's sound lies in now (current part, kit, the effect's owner).
  MutateTarget TargetOf(const QString& editorId) const;

  void OpenMutate(const QString& editorId);
  void OpenMorph(const QString& editorId);
  // The window choosing the stored sound A/B switches to.
  void OpenStoredSound(const QString& editorId);
  // A when B sounds; else B for the editor's sound. False when there is no stored sound that
  // differs (the status bar says so).
  bool ToggleCompare(const QString& editorId);
  bool InB() const { return m_ab.InB(); }
  SoundReference& reference() { return m_reference; }

 private:
  void Open(SoundWindowKind kind, const QString& editorId);
  void MarkEditor(bool inB);

  AppState& m_state;
  MainWindow& m_main;
  SoundReference m_reference;
  SoundAB m_ab;
  QString m_abEditor;
};

}  // namespace patchora
