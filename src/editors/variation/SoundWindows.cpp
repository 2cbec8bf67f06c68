/*
 * Opens the mutate, morph and stored-sound windows and finds them again through two dynamic
 * properties set on each: the editor id and the window kind. OpenSoundWindow reuses a matching
 * dialog among the parent's children, or else creates one, tags it and marks it to be deleted on
 * close, so a closed window is gone and the next request builds a fresh one. SoundScreenshotView
 * opens a window through the main window's sound tools, looks it up the same way and fills it with
 * fixed settings.
 */
#include "editors/variation/SoundWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QSpinBox>

#include "app/Application.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "app/SoundTools.h"
#include "editors/compare/CompareSideBox.h"
#include "editors/variation/MorphWindow.h"
#include "editors/variation/MutateWindow.h"
#include "editors/variation/StoredSoundWindow.h"

namespace patchora {

namespace {

const char* const kEditorProperty = "soundEditor";
const char* const kKindProperty = "soundWindowKind";

// findChildren searches all descendants of parent, not only direct children; with a null parent
// nothing is found, so each request then creates a new window.
QDialog* Existing(QWidget* parent, SoundWindowKind kind, const QString& editorId) {
  if (parent == nullptr) return nullptr;
  for (QDialog* window : parent->findChildren<QDialog*>()) {
    if (window->property(kKindProperty).toInt() == static_cast<int>(kind) &&
        window->property(kEditorProperty).toString() == editorId)
      return window;
  }
  return nullptr;
}

}  // namespace

void OpenSoundWindow(AppState& state, const SoundWindowRequest& request, QWidget* parent) {
  QDialog* window = Existing(parent, request.kind, request.editorId);
  if (window == nullptr) {
    switch (request.kind) {
      case SoundWindowKind::Mutate: window = new MutateWindow(state, request, parent); break;
      case SoundWindowKind::Morph: window = new MorphWindow(state, request, parent); break;
      case SoundWindowKind::StoredSound: window = new StoredSoundWindow(state, request, parent); break;
    }
    window->setProperty(kEditorProperty, request.editorId);
    window->setProperty(kKindProperty, static_cast<int>(request.kind));
    // Deleted when closed, so Existing no longer finds it and the next request starts from a new
    // window.
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  // Run for both new and found windows, so a second request brings the open one to the front.
  window->show();
  window->raise();
  window->activateWindow();
}

QWidget* SoundScreenshotView(const QString& view, Application& app, MainWindow* main) {
  // Only "mutate" and "morph" are handled; the tone mode is switched on first so the tone editor's
  // sound is the one opened.
  if (main == nullptr || (view != QLatin1String("mutate") && view != QLatin1String("morph"))) return nullptr;
  main->SwitchMode(kModeTone);
  const bool mutate = view == QLatin1String("mutate");
  if (mutate)
    main->soundTools().OpenMutate(kToneEditor);
  else
    main->soundTools().OpenMorph(kToneEditor);
  // The open calls return no window, so it is looked up here; if none is found, both casts fail
  // and null is returned.
  QDialog* window = Existing(main, mutate ? SoundWindowKind::Mutate : SoundWindowKind::Morph, kToneEditor);
  if (auto* m = qobject_cast<MutateWindow*>(window)) {
    // Fixed seed, lock, B choice, rule and position make the picture come out the same on each
    // run.
    m->seed()->setValue(4711);
    if (QCheckBox* box = m->lock(QStringLiteral("MFX Type"))) box->setChecked(true);
    m->MutateNow();
  } else if (auto* m = qobject_cast<MorphWindow*>(window)) {
    m->bSide()->Choose(ComparePlace::Preset, 11);
    emit m->bSide()->changed();
    if (QComboBox* rule = m->ruleBox(QStringLiteral("Envelope"))) rule->setCurrentIndex(1);
    m->position()->setValue(60);
  }
  (void)app;
  return window;
}

}  // namespace patchora
