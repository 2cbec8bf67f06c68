// The windowed program: the frame composed with the editor windows, the intro's
// single-instance check, then the start-up sequence.
#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Resources.h"
#include "app/Screenshot.h"
#include "editors/EditorWindows.h"

int main(int argc, char** argv) {
  // --help and --version answer on the terminal and end before anything starts: no window,
  // no data folder, no settings written.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const patchora::ProgramOptions asked = patchora::ParseProgramOptions(arguments);
  if (!asked.error.isEmpty() && !asked.help) {
    std::fputs((asked.error + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    return 2;
  }
  if (asked.help || asked.version) {
    const QString text = asked.help ? patchora::ProgramUsageText()
                                    : QStringLiteral("patchora " PATCHORA_VERSION "\n");
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
  }

  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Patchora"));
  QApplication::setApplicationVersion(QStringLiteral(PATCHORA_VERSION));
  patchora::RegisterResources();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/patchora/patchora.svg")));

  patchora::Application app(patchora::ParseProgramOptions(QApplication::arguments()), patchora::EditorWindows());
  if (!app.Acquire()) return 1;
  patchora::ArrangeScreenshot(app);
  if (app.options().quitWhenStarted)
    QObject::connect(&app, &patchora::Application::started, &app, [] { QTimer::singleShot(0, qApp, &QApplication::quit); });
  app.StartLater();
  return QApplication::exec();
}
