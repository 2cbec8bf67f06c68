#pragma once
// What the accessibility bus (screen readers, automation) reads of the editor kit's controls,
// and how it sets a value. A value control (a bar, a fader, a pop-up slider, a value label
// that opens the pop-up slider) exposes its current value, range and step and, as its value
// text, the text the window shows with its unit ("124 BPM", "R63"). Setting a value over the
// bus is one edit, as one drag of the control is: sent once and undone in one step. A choice
// control (menu button, choice label) and a bar's number are buttons whose name carries the
// entry they show; a drum pad drawn as a label is a button. The buttons Qt puts inside text
// boxes (clear) and tables (select all) are named for what they do, scroll bars after their
// direction.
#include <QPointer>

class QLabel;
class QWidget;

namespace patchora {

class ParameterBinding;

// Gives the kit's controls their accessible interfaces. The composition root calls it once;
// a later call replaces the factory with itself.
void InstallControlAccessibility();

// `control` shows `binding`'s parameter: the bus reads the parameter's value, range and text
// (ParameterBinding::Describe calls it for every bound control).
void ExposeBinding(QWidget* control, ParameterBinding* binding);
// A ValueControl without a binding (its value is its position): `label` shows its value text.
void ExposeValueText(QWidget* control, QLabel* label);
// The bus reads `label` (a value the window shows as a text) by its accessible name, with the
// text it shows as its value and description.
void ExposeShownValue(QLabel* label);
// The bus reads `control` (a label the window draws as a pad) as a push button.
void ExposeAsButton(QWidget* control);
// Tells the bus that `control`'s value (or, for a button, the text its name carries) changed.
void AnnounceValue(QWidget* control);

}  // namespace patchora
