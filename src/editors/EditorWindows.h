#pragma once
// The editor registry with every window of src/editors: the rows of the editor table, each
// given the factory of its window, and the librarian's parts of the main window. The program
// (and a test that runs it whole) starts from this registry.
#include "app/EditorRegistry.h"

namespace patchora {

EditorRegistry EditorWindows();

}  // namespace patchora
