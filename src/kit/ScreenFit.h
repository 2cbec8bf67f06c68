#pragma once
// Window sizes and places that follow the screen: the main window's first size as a share of
// the screen, any window kept whole on its screen, and dialogs placed beside their parents.
#include <QRect>

class QTableView;
class QWidget;

namespace patchora {

// The share of the available screen the main window takes when it opens for the first time.
inline constexpr double kFirstWindowShare = 0.85;

// The main window's first place: `share` of `available` in each direction, centred on it.
QRect FirstWindowGeometry(const QRect& available, double share = kFirstWindowShare);

// `window` made no larger than `available` and moved so that all of it lies on `available`;
// a window that already lies whole on it keeps its place and size.
QRect ClampToScreen(const QRect& window, const QRect& available);

// A window of `size` beside `parent` (both in screen coordinates): right of it with the same
// top, else left of it, else over its right edge; always whole on `available`.
QRect BesideParent(const QSize& size, const QRect& parent, const QRect& available);

// A window of `size` centred over `over` (both in screen coordinates), whole on `available`.
QRect CentredOver(const QSize& size, const QRect& over, const QRect& available);

// The available area of the screen `widget` is on (the primary screen when it has none yet).
QRect AvailableScreenArea(const QWidget& widget);

// Makes the top-level `window` (with its frame, once the window system gave it one) lie whole on
// its screen; a maximised or full-screen window is left alone.
void KeepWholeOnScreen(QWidget& window);

// Moves the top-level `window` beside its parent window, on the parent's screen; a window
// without a parent is kept whole on its screen.
void PlaceBesideParent(QWidget& window);

// Moves the top-level `window` to the middle of the window it belongs to: its parent's window,
// else the program's main window; a window with neither is centred on its screen.
void PlaceOverParent(QWidget& window);

// From now on every dialog window the program shows (message boxes, file dialogs, the program's
// own dialogs) opens centred over the window it belongs to unless its code
// placed it itself. Installed once on the application; later calls do nothing.
void InstallDialogPlacement();

// The room `table` needs to show all its columns (as wide as they are now, with the style and
// font in use) beside a vertical scroll bar, and `rows` rows of its default height: what a table
// asks of its layout so that its window opens showing every column.
QSize TableRoom(const QTableView& table, int rows);

}  // namespace patchora
