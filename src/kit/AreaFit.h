#pragma once
// Editor windows inside the main window's editor area open whole in it. A window larger than the
// area is made as large as the area and its contents scroll inside it, so its caption and close
// box always show; a window placed past the area's edge is moved back into it. Each time it
// shows, a window takes its contents' size again as far as the area has room.
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace patchora {

// Moves `window`'s contents (its layout and the controls placed by hand) into a scroll area that
// fills the window below its menu bar. The scroll area asks for the room of the whole contents,
// so the window opens at its natural size; it scrolls only when the window is made smaller.
// Called once, after the window has been built and before it is shown.
void ScrollContents(QWidget& window);

// From now on `frame` is kept whole inside its area: fitted each time it shows.
void KeepInArea(QMdiSubWindow& frame);
// From now on every shown frame of `area` is fitted again whenever the area changes size.
void KeepFramesInArea(QMdiArea& area);

// `frame` made no larger than its area's view and moved so that all of it lies in the view.
void FitInArea(QMdiSubWindow& frame);

// `window`'s frame opens centred in the area and at a fixed size: the user cannot resize it.
void OpenCentredInArea(QWidget& window);

}  // namespace patchora
