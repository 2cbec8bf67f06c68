/*
 * Tests the arithmetic between mouse coordinates, values and thumb positions for value sliders,
 * bars, faders and long bars, plus round-half-even division and step buttons. The expected numbers
 * imply a travel of 1770 for value sliders and long bars and 1350 for bars and faders, with the
 * top of a value slider or fader standing for the maximum.
 */
#include <gtest/gtest.h>

#include "params/ValueArithmetic.h"

namespace patchora {
namespace {

// c is the mouse coordinate inside the control; the travel starts 142 twips in.
constexpr int At(int d) { return d + kMouseOffset; }

TEST(ValueArithmetic, ValuesFromMousePositions) {
  struct Case { const char* control; int value; int expected; };
  // Middle points divide the travel in half: 885 of 1770 on a 72 slider gives 36; 675 of 1350 on a
  // 127 bar gives 63.5, which rounds to 64; 1000 of 1770 on a 30-step long bar gives 16.95, so 17.
  // Coordinates past either end clamp to 0 or the maximum.
  const Case cases[] = {
      {"ValueSlider 72 middle", ValueSliderValue(72, At(885)), 36},
      {"ValueSlider above travel", ValueSliderValue(72, At(-1)), 72},
      {"ValueSlider below travel", ValueSliderValue(72, At(1771)), 0},
      {"ValueSlider end of travel", ValueSliderValue(127, At(1770)), 0},
      {"Bar 63.5 -> 64", BarSliderValue(127, At(675)), 64},
      {"Bar right of travel", BarSliderValue(127, At(1400)), 127},
      {"Bar left of travel", BarSliderValue(127, At(-10)), 0},
      {"Bar tempo end", BarSliderValue(230, At(1350)), 230},
      {"Fader 200 middle", FaderValue(200, At(675)), 100},
      {"Fader above travel", FaderValue(127, At(-5)), 127},
      {"Fader below travel", FaderValue(127, At(1351)), 0},
      {"Zero maximum", BarSliderValue(0, At(600)), 0},
      {"Long bar 63.5 -> 64", LongBarValue(127, At(885)), 64},
      {"Long bar 0.5 -> 0", LongBarValue(1, At(885)), 0},
      {"Long bar 30 steps", LongBarValue(30, At(1000)), 17},  // 16.95
      {"Long bar start", LongBarValue(127, At(0)), 0},
      {"Long bar far left", LongBarValue(127, 0), 0},
      {"Long bar end", LongBarValue(17, At(1770)), 17},
      {"Long bar right of travel", LongBarValue(125, At(2000)), 125},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.control;
}

TEST(ValueArithmetic, HalvesRoundToTheEvenNeighbour) {
  // 2.5 rounds to 2, 3.5 to 4 and -2.5 to -2; 8 / 3 = 2.67 is no half and rounds to the nearest,
  // 3.
  EXPECT_EQ(RoundHalfEven(5, 2), 2);
  EXPECT_EQ(RoundHalfEven(7, 2), 4);
  EXPECT_EQ(RoundHalfEven(-5, 2), -2);
  EXPECT_EQ(RoundHalfEven(8, 3), 3);
  // (72 - 54) * 1770 / 72 = 442.5 rounds down to 442; (72 - 66) * 1770 / 72 = 147.5 up to 148.
  EXPECT_EQ(ValueSliderThumbTop(72, 54), 30 + 442);
  EXPECT_EQ(ValueSliderThumbTop(72, 66), 30 + 148);
}

TEST(ValueArithmetic, ThumbPositionsFollowTheValue) {
  EXPECT_EQ(ValueSliderThumbTop(72, 72), 30);
  EXPECT_EQ(ValueSliderThumbTop(72, 0), 30 + 1770);
  // A bar thumb sits at left + 15 + value * 1350 / maximum.
  EXPECT_EQ(BarSliderThumbLeft(1000, 127, 0), 1015);
  EXPECT_EQ(BarSliderThumbLeft(1000, 127, 127), 1000 + 15 + 1350);
  EXPECT_EQ(BarSliderThumbLeft(0, 127, 64), 15 + 680);  // 64 * 10.6299 = 680.31
  // Fader thumbs measure down from the top, so the maximum sits at top + 15.
  EXPECT_EQ(FaderThumbTop(200, 127, 127), 215);
  EXPECT_EQ(FaderThumbTop(200, 200, 100), 200 + 15 + 675);
  EXPECT_EQ(LongBarThumbLeft(100, 30, 30), 100 + 15 + 1770);
  // 1 * 1770 / 4 = 442.5 rounds to 442.
  EXPECT_EQ(LongBarThumbLeft(0, 4, 1), 15 + 442);  // 442.5 to the even neighbour
  // A thumb placed from a value gives that value back when the mouse is there.
  for (int v = 0; v <= 127; ++v) {
    // Subtracting kBarThumbInset and adding the mouse offset turns a thumb position back into a
    // mouse coordinate, so every value 0-127 must survive the round trip on each control.
    EXPECT_EQ(BarSliderValue(127, At(BarSliderThumbLeft(0, 127, v) - kBarThumbInset)), v);
    EXPECT_EQ(FaderValue(127, At(FaderThumbTop(0, 127, v) - kBarThumbInset)), v);
    EXPECT_EQ(LongBarValue(127, At(LongBarThumbLeft(0, 127, v) - kBarThumbInset)), v);
  }
}

TEST(ValueArithmetic, StepButtonsStayInsideTheBar) {
  // Steps clamp at 0 and at the bar's maximum.
  EXPECT_EQ(BarSliderStep(230, 230, +1), 230);
  EXPECT_EQ(BarSliderStep(230, 0, -1), 0);
  EXPECT_EQ(BarSliderStep(40, 10, +1), 11);
  EXPECT_EQ(BarSliderStep(40, 10, -1), 9);
}

}  // namespace
}  // namespace patchora
