#pragma once
// How a mouse position on a value control becomes a value, and a value a thumb position.
// Positions are in twips measured inside the control's picture; every result is rounded to the
// nearest integer, halves to the even neighbour, from exact fractions.
#include <cstdint>

namespace patchora {

inline constexpr int kValueSliderTravel = 1770;  // pop-up slider of the performance and part editors
inline constexpr int kBarTravel = 1350;          // bars and faders
inline constexpr int kLongBarTravel = 1770;      // the multi-effects editor's parameter bars
inline constexpr int kMouseOffset = 142;         // travel starts this far into the picture
inline constexpr int kValueSliderThumbInset = 30;
inline constexpr int kBarThumbInset = 15;
inline constexpr int kSevenBitMaximum = 127;     // 0-127 bars and the drum key fader

// numerator / denominator rounded to nearest, halves to even; denominator > 0.
std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator);

// Pop-up ValueSlider, maximum M, vertical (top = M): d = c - 142; v = M - d / (1770 / M);
// above the travel M, below it 0.
int ValueSliderValue(int maximum, int c);
// Thumb top inside the slider: 30 + (M - v) * (1770 / M).
int ValueSliderThumbTop(int maximum, int value);

// Horizontal BarSlider, maximum M (127 for the send bars; 230, 127, 40, 100 for the
// arpeggiator): v = d / (1350 / M); left of the travel 0, right of it M.
int BarSliderValue(int maximum, int c);
// Thumb left: bar left + 15 + v * (1350 / M).
int BarSliderThumbLeft(int barLeft, int maximum, int value);
// A step button: the value one unit below (direction < 0) or above, kept inside 0..M.
int BarSliderStep(int maximum, int value, int direction);

// Long horizontal bar (the multi-effects parameters), maximum M: v = d / (1770 / M); at or
// left of the travel's start 0, at or right of its end M.
int LongBarValue(int maximum, int c);
// Thumb left: bar left + 15 + v * (1770 / M).
int LongBarThumbLeft(int barLeft, int maximum, int value);

// Vertical fader, maximum M (127 for the drum key fader, any M for the mixer's FaderSlider),
// top = M: v = M - d / (1350 / M); above the travel M, below it 0.
int FaderValue(int maximum, int c);
// Thumb top: fader top + 15 + (M - v) * (1350 / M).
int FaderThumbTop(int faderTop, int maximum, int value);

}  // namespace patchora
