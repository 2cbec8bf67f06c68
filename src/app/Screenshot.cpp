#include "app/Screenshot.h"

#include <QApplication>
#include <QDockWidget>
#include <QTimer>
#include <QWidget>

#include "app/Application.h"
#include "app/GridPanel.h"
#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "app/MidiSetupWindow.h"
#include "app/EditorTable.h"
#include "core/Names.h"
#include "editors/BufferLibraryModel.h"
#include "editors/BufferLibraryWindow.h"
#include "editors/EntryLibraryWindow.h"
#include "files/DataFiles.h"
#include "app/TransferWindow.h"
#include "midi/ReceiveCounters.h"

namespace patchora {

namespace {
constexpr int kSettleMs = 600;

QWidget* ViewToGrab(Application& app, const QString& view) {
  MainWindow* main = app.mainWindow();
  if (view == QLatin1String("grid") || view == QLatin1String("main")) {
    main->SwitchMode(kModePerformanceGrid);
    return main;
  }
  if (view == QLatin1String("organizer")) {
    main->SwitchMode(kModeToneGrid);
    main->gridPanel()->FillOrganizerList("EP");
    return main;
  }
  if (view == QLatin1String("help")) {
    main->ShowHelp();
    return main->findChild<HelpWindow*>();
  }
  if (view == QLatin1String("setup")) {
    app.midiSetup()->show();
    return app.midiSetup();
  }
  if (view == QLatin1String("receive")) {
    TransferWindow* window = app.OpenReceiveWindow(TransferKind::AllBuffer, false, false);
    window->Start();
    return window;
  }
  if (view == QLatin1String("transmit")) {
    TransferWindow* window = app.OpenTransmitWindow(TransferKind::ToneBank, false);
    window->Start();
    return window;
  }
  if (view == QLatin1String("buffer-library")) {
    main->ShowEditorWindow(kBufferLibrary);
    auto* window = qobject_cast<BufferLibraryWindow*>(main->editorWindow(kBufferLibrary));
    Instrument snapshot = app.state().instrument;
    for (const char* name : {"Grand Stage", "Jazz Trio", "Pad Heaven", "Synth Brass", "Strings Live", "Techno Kit"}) {
      SetName(snapshot.Buffer.PerformanceCommon, kPerformanceNameOffset, name);
      window->library().PasteAdd(BuildFileImage(snapshot, "rbf"), -1);
    }
    window->library().Sort();
    window->model()->Reset();
    window->SelectEntry(2);
    return window->parentWidget();
  }
  if (view == QLatin1String("tone-library")) {
    main->ShowEditorWindow(kToneLibrary);
    auto* window = qobject_cast<EntryLibraryWindow*>(main->editorWindow(kToneLibrary));
    std::vector<ByteString> tones;
    for (int n = 0; n < 12; ++n) tones.push_back(app.state().instrument.ToneBanks[1][static_cast<std::size_t>(n * 9)].Data);
    app.state().clipboard.Replace(ClipKind::Tone, tones);
    window->Paste();
    return window->parentWidget();
  }
  return main;
}
}  // namespace

void ArrangeScreenshot(Application& app) {
  const QString path = app.options().screenshotPath;
  if (path.isEmpty()) return;
  QObject::connect(&app, &Application::started, &app, [&app, path] {
    QWidget* target = ViewToGrab(app, app.options().screenshotView);
    QTimer::singleShot(kSettleMs, &app, [target, path] {
      target->grab().save(path);
      QApplication::quit();
    });
  });
}

}  // namespace patchora
