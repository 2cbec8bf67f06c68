#pragma once
// The mutate and morph windows as the main window opens them, and their pictures for the manual.
#include <QString>

#include "app/EditorRegistry.h"

class QWidget;

namespace patchora {

class Application;

// Opens the mutate or morph window for the request (one of each per editor; a second request
// brings the open one to the front).
void OpenSoundWindow(AppState& state, const SoundWindowRequest& request, QWidget* parent);
// "mutate" and "morph": the window for the tone editor's sound; null for any other view.
QWidget* SoundScreenshotView(const QString& view, Application& app, MainWindow* main);

}  // namespace patchora
