#pragma once
// Whether a grid's rename box (the one-line edit box over a name cell) is open: the library
// windows' commands that change the list wait until it is closed.
#include <QAbstractItemView>
#include <QWidget>

namespace patchora {

inline bool RenameBoxOpen(const QAbstractItemView* view) {
  for (const QWidget* child : view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) return true;
  return false;
}

}  // namespace patchora
