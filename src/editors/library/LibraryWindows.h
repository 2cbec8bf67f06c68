#pragma once
// The librarian windows as the editor registry builds them, and the librarian's parts of the
// main window.
#include "app/EditorRegistry.h"

class QWidget;

namespace patchora {

QWidget* MakeBufferLibraryWindow(EditorContext& context);
QWidget* MakePerformanceLibraryWindow(EditorContext& context);
QWidget* MakeToneLibraryWindow(EditorContext& context);
// The Edit menu's Copy and Paste windows, the bank grids' row menus and the windows'
// pictures for the manual.
LibrarianHooks LibrarianParts();

}  // namespace patchora
