#pragma once
// The Find window as the editor registry builds it, with the places its results go besides the
// edit buffer: a library of the tone or performance library window, and a user location
// through the write window.
class QWidget;

namespace patchora {

struct EditorContext;

QWidget* MakeFindWindowWithDestinations(EditorContext& context);

}  // namespace patchora
