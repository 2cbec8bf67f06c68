#include "app/Screenshot.h"

#include <QApplication>
#include <QDockWidget>
#include <QTimer>
#include <QWidget>

#include "app/Application.h"
#include "app/GridPanel.h"
#include "app/MainWindow.h"

namespace patchora {

namespace {
constexpr int kSettleMs = 600;

QWidget* ViewToGrab(Application& app, const QString& view) {
  MainWindow* main = app.mainWindow();
  if (view == QLatin1String("grid")) {
    main->SwitchMode(kModePerformanceGrid);
    return main;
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
