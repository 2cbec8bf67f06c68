#include "kit/KeyCodes.h"

#include "midi/KeyboardPlayer.h"

namespace patchora {

int PlayerKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  if (event.modifiers() & Qt::KeypadModifier) {
    switch (key) {
      case Qt::Key_Asterisk:
        return keys::kPadMultiply;
      case Qt::Key_Slash:
        return keys::kPadDivide;
      case Qt::Key_Plus:
        return keys::kPadAdd;
      case Qt::Key_Minus:
        return keys::kPadSubtract;
      default:
        return 0;
    }
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  if (key == Qt::Key_Space || key == Qt::Key_Comma || key == Qt::Key_Period) return key;
  // Shifted digits and note keys arrive as their symbols; the note keys must still be known
  // when Shift went down while they were held, or their release would leave the note sounding.
  static constexpr struct {
    int symbol;
    int digit;
  } kShifted[] = {{Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},        {Qt::Key_NumberSign, '3'},
                  {Qt::Key_Dollar, '4'},     {Qt::Key_Percent, '5'},   {Qt::Key_AsciiCircum, '6'},
                  {Qt::Key_Ampersand, '7'},  {Qt::Key_Asterisk, '8'},  {Qt::Key_ParenLeft, '9'},
                  {Qt::Key_ParenRight, '0'}, {Qt::Key_Less, ','},   {Qt::Key_Greater, '.'}};
  if (event.modifiers() & Qt::ShiftModifier)
    for (const auto& s : kShifted)
      if (s.symbol == key) return s.digit;
  return 0;
}

}  // namespace patchora
