#pragma once
// The hidden --screenshot option: after start-up, shows one view, grabs it into a PNG file
// and ends the program. Used to make the pictures of the manual.
class QString;
class QWidget;

namespace patchora {

class Application;
class MainWindow;
void ArrangeScreenshot(Application& app);

}  // namespace patchora
