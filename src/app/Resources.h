#pragma once
// The program's built-in files (manual, pictures, icon) live in a static library, so they are
// registered explicitly before the first window looks for them.
namespace patchora {

void RegisterResources();

}  // namespace patchora
