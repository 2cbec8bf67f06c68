#pragma once
// The hidden --screenshot option: after start-up, shows one view, grabs it into a PNG file
// and ends the program. Used to make the pictures of the manual.
class QString;
class QWidget;

namespace patchora {

class Application;
class MainWindow;
void ArrangeScreenshot(Application& app);
// The librarian windows' views (defined beside those windows); null for any other view.
QWidget* LibraryScreenshotView(const QString& view, Application& app, MainWindow* main);

}  // namespace patchora
