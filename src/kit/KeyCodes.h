#pragma once
// The key codes the computer-keyboard player takes, from Qt's key events.
#include <QKeyEvent>

namespace patchora {

// Letters and digits as upper-case ASCII, the number pad's * / + - as codes of their own;
// Shift with a digit gives the digit (US layout symbols). 0 for keys the player ignores.
int PlayerKeyCode(const QKeyEvent& event);

}  // namespace patchora
