#include "editors/variation/SoundWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QSpinBox>

#include "app/Application.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "app/SoundTools.h"
#include "editors/variation/MorphWindow.h"
#include "editors/variation/MutateWindow.h"

namespace patchora {

namespace {

const char* const kEditorProperty = "soundEditor";

QDialog* Existing(QWidget* parent, SoundWindowKind kind, const QString& editorId) {
  if (parent == nullptr) return nullptr;
  for (QDialog* window : parent->findChildren<QDialog*>()) {
    const bool sameKind = kind == SoundWindowKind::Mutate ? qobject_cast<MutateWindow*>(window) != nullptr
                                                          : qobject_cast<MorphWindow*>(window) != nullptr;
    if (sameKind && window->property(kEditorProperty).toString() == editorId) return window;
  }
  return nullptr;
}

}  // namespace

void OpenSoundWindow(AppState& state, const SoundWindowRequest& request, QWidget* parent) {
  QDialog* window = Existing(parent, request.kind, request.editorId);
  if (window == nullptr) {
    if (request.kind == SoundWindowKind::Mutate)
      window = new MutateWindow(state, request, parent);
    else
      window = new MorphWindow(state, request, parent);
    window->setProperty(kEditorProperty, request.editorId);
    window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

QWidget* SoundScreenshotView(const QString& view, Application& app, MainWindow* main) {
  if (main == nullptr || (view != QLatin1String("mutate") && view != QLatin1String("morph"))) return nullptr;
  main->SwitchMode(kModeTone);
  const bool mutate = view == QLatin1String("mutate");
  if (mutate)
    main->soundTools().OpenMutate(kToneEditor);
  else
    main->soundTools().OpenMorph(kToneEditor);
  QDialog* window = Existing(main, mutate ? SoundWindowKind::Mutate : SoundWindowKind::Morph, kToneEditor);
  if (auto* m = qobject_cast<MutateWindow*>(window)) {
    m->seed()->setValue(4711);
    if (QCheckBox* box = m->lock(QStringLiteral("MFX Type"))) box->setChecked(true);
    m->MutateNow();
  } else if (auto* m = qobject_cast<MorphWindow*>(window)) {
    m->bank()->setCurrentIndex(1);
    m->number()->setValue(12);
    m->position()->setValue(60);
  }
  (void)app;
  return window;
}

}  // namespace patchora
