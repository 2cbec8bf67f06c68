#pragma once
// One running program per data folder: a lock file that a crashed run leaves behind is
// recognised as stale (its process is gone) and taken over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace patchora {

inline const QString kAlreadyRunning = QStringLiteral("PATCHORA IS ALREADY RUNNING!");
inline const QString kLockFileName = QStringLiteral("Patchora.lock");

class SingleInstance {
 public:
  explicit SingleInstance(const QString& dataFolder);
  // True when this process now holds the lock; false when another live process holds it.
  bool Acquire();

 private:
  std::unique_ptr<QLockFile> m_lock;
};

}  // namespace patchora
