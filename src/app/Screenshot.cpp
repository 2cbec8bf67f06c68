#include "app/Screenshot.h"

#include <QApplication>
#include <QDockWidget>
#include <QTimer>
#include <QWidget>

#include "app/Application.h"
#include "app/GridPanel.h"
#include "app/HelpWindow.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "app/MidiSetupWindow.h"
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
  if (view == QLatin1String("performance") || view == QLatin1String("mixer")) {
    main->resize(1240, 780);
    main->SwitchMode(kModePerformance);
    if (view == QLatin1String("mixer")) {
      main->ToggleMixer();
      return main;
    }
    return main->editorWindow(kPerformanceEditor);
  }
  if (view == QLatin1String("parts")) {
    main->resize(1240, 780);
    QWidget* parts = main->editorWindow(kPartEditor);
    if (parts == nullptr) return main;
    if (auto* frame = parts->parentWidget()) {
      frame->show();
      frame->adjustSize();
    }
    parts->show();
    return parts;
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
