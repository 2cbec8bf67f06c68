#pragma once
// The sync window as the program builds it: its link to the program's receiver, output,
// paced send window and data folder.
class QWidget;

namespace patchora {

struct EditorContext;

QWidget* MakeSyncWindow(EditorContext& context);

}  // namespace patchora
