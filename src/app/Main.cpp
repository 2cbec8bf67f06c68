// The windowed program: the intro's single-instance check, then the start-up sequence.
#include <QApplication>
#include <QIcon>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Resources.h"
#include "app/Screenshot.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Patchora"));
  QApplication::setApplicationVersion(QStringLiteral(PATCHORA_VERSION));
  // Registered before the window icon below, whose ":/patchora/" path is read from these
  // resources.
  patchora::RegisterResources();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/patchora/patchora.svg")));

  patchora::Application app(patchora::ParseProgramOptions(QApplication::arguments()));
  // A false Acquire ends the program with exit code 1, before any screenshot arrangement or
  // start-up.
  if (!app.Acquire()) return 1;
  patchora::ArrangeScreenshot(app);
  app.StartLater();
  // The event loop's result becomes the program's exit code.
  return QApplication::exec();
}
