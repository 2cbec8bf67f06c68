#pragma once
// Keeps a window's clipboard-dependent commands in step with the program's clipboard for as
// long as the window lives, so their shortcuts work whether or not a menu was opened.
#include <QObject>
#include <functional>

#include "library/Clipboard.h"

namespace patchora {

inline void WatchClipboard(QObject* owner, Clipboard& clipboard, std::function<void(ClipKind)> changed) {
  const int id = clipboard.AddListener(std::move(changed));
  QObject::connect(owner, &QObject::destroyed, [&clipboard, id] { clipboard.RemoveListener(id); });
}

}  // namespace patchora
