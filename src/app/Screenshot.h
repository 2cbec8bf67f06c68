#pragma once
// The hidden --screenshot option: after start-up, shows one view, grabs it into a PNG file
// and ends the program. Used to make the pictures of the manual. --screenshot-view without
// --screenshot shows the view and leaves the program running.
class QString;
class QWidget;

namespace patchora {

class Application;
class MainWindow;
void ArrangeScreenshot(Application& app);

}  // namespace patchora
