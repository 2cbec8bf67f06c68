/*
 * Turns mouse coordinates on sliders, bars and faders into values, and values back into thumb
 * positions. Products are taken in 64 bits and passed to RoundHalfEven, so each result is an exact
 * fraction rounded to nearest, with ties going to the even neighbour. The public functions differ
 * only in travel length, inset and direction. Vertical controls count from the top, so they pass
 * the maximum minus the value.
 */
#include "params/ValueArithmetic.h"

#include <algorithm>

namespace patchora {

namespace {

// The value at mouse coordinate c on a travel: M * (distance covered) / travel, rounded.
// Vertical controls (fromTop) give M at the start of the travel, bars give 0 there.
int ValueOnTravel(int maximum, int c, int travel, bool fromTop) {
  // A maximum of zero or less maps every coordinate to 0, so the division below never sees a zero
  // factor.
  if (maximum <= 0) return 0;
  const int d = c - kMouseOffset;
  if (d < 0) return fromTop ? maximum : 0;
  if (d > travel) return fromTop ? 0 : maximum;
  // With maximum 127 on a bar, c = 817 gives d = 675 and 85725 / 1350 = 63.5, which rounds to the
  // even 64.
  const std::int64_t covered = static_cast<std::int64_t>(fromTop ? travel - d : d) * maximum;
  return static_cast<int>(RoundHalfEven(covered, travel));
}

int Position(int origin, int inset, int units, int maximum, int travel) {
  // A zero maximum would make the division by maximum fail, so the thumb rests at the inset.
  if (maximum <= 0) return origin + inset;
  return origin + inset + static_cast<int>(RoundHalfEven(static_cast<std::int64_t>(units) * travel, maximum));
}

}  // namespace

std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;
  std::int64_t remainder = numerator % denominator;
  // C++ division truncates toward zero, and this step turns it into floor so the remainder lies in
  // 0..denominator-1. For -7 / 2 the quotient becomes -4 with remainder 1, and that tie then stays
  // at the even -4.
  if (remainder < 0) {  // floor division
    remainder += denominator;
    --quotient;
  }
  const std::int64_t twice = remainder * 2;
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) ++quotient;
  return quotient;
}

int ValueSliderValue(int maximum, int c) { return ValueOnTravel(maximum, c, kValueSliderTravel, true); }

int ValueSliderThumbTop(int maximum, int value) {
  return Position(0, kValueSliderThumbInset, maximum - value, maximum, kValueSliderTravel);
}

int BarSliderValue(int maximum, int c) { return ValueOnTravel(maximum, c, kBarTravel, false); }

int BarSliderThumbLeft(int barLeft, int maximum, int value) {
  return Position(barLeft, kBarThumbInset, value, maximum, kBarTravel);
}

int BarSliderStep(int maximum, int value, int direction) {
  return std::clamp(value + (direction < 0 ? -1 : 1), 0, std::max(maximum, 0));
}

int LongBarValue(int maximum, int c) { return ValueOnTravel(maximum, c, kLongBarTravel, false); }

int LongBarThumbLeft(int barLeft, int maximum, int value) {
  return Position(barLeft, kBarThumbInset, value, maximum, kLongBarTravel);
}

int FaderValue(int maximum, int c) { return ValueOnTravel(maximum, c, kBarTravel, true); }

int FaderThumbTop(int faderTop, int maximum, int value) {
  return Position(faderTop, kBarThumbInset, maximum - value, maximum, kBarTravel);
}

}  // namespace patchora
