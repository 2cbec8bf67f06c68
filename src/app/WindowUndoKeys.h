#pragma once
// The main window's undo and redo keys, served in every other window of the program that is
// not modal: tool windows such as Mutate and Morph, and windows of their own. A window that has
// its own command on one of these keys (a library's list undo) keeps it.
class QAction;
class QWidget;

namespace patchora {

// From now on each such window, as it is shown, gets the keys of `undo` and `redo` (actions of
// `main`), which trigger them.
void ServeUndoKeysEverywhere(QWidget& main, QAction& undo, QAction& redo);

}  // namespace patchora
