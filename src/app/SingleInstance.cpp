#include "app/SingleInstance.h"

#include <QDir>

namespace patchora {

SingleInstance::SingleInstance(const QString& dataFolder)
    : m_lock(std::make_unique<QLockFile>(QDir(dataFolder).filePath(kLockFileName))) {
  // Only a lock whose owner process has ended is stale; a running owner's lock never ages out.
  m_lock->setStaleLockTime(0);
}

bool SingleInstance::Acquire() { return m_lock->tryLock(0); }

}  // namespace patchora
