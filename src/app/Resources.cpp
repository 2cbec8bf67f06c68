#include "app/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterPatchoraResources() {
  Q_INIT_RESOURCE(patchora);
  Q_INIT_RESOURCE(manual);
}

namespace patchora {

void RegisterResources() {
  static const bool registered = [] {
    RegisterPatchoraResources();
    return true;
  }();
  (void)registered;
}

}  // namespace patchora
