/*
 * Checks MfxValueText, which turns a rule number and a stored value into the text shown for that
 * value. One parameterised test runs over tables of (rule, value, expected text) rows, grouped by
 * kind of rule: stepped ranges, rates with two decimals, numbers with only the decimals they need,
 * offsets with units, listed texts, and input outside every rule. Many rows probe the first value
 * past a rule's range, where the expected result is the empty string. An empty text is therefore
 * the agreed answer for "no text", not an error.
 */
#include "params/MfxValueText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace patchora {
namespace {

// One row of the tables.
struct TextCase {
  // Rule selector. The suites use 0 through 36 and expect -1 and 37 to have no text.
  int rule;
  // Held as int, not as a byte, so rows can state -1 and 128 and check that both give no text.
  int value;
  // Expected text, compared whole, so a stray blank or a wrong decimal fails the row. An empty
  // string means the pair has no text.
  const char* text;
};

// gtest uses this to print the parameter of a failing instance, so the report names the row by its
// rule and value.
std::ostream& operator<<(std::ostream& out, const TextCase& c) {
  return out << "rule " << c.rule << " value " << c.value;
}

// A fixture without state. Each INSTANTIATE_TEST_SUITE_P below runs the single test over its own
// rows.
class MfxValueTextCases : public ::testing::TestWithParam<TextCase> {};

// Runs once per row of every suite. For rule 7, for example, 64 must read CNT, 63 L1 and 65 R1, so
// an off-by-one between the left and right halves fails at once.
TEST_P(MfxValueTextCases, ShowsTheStoredValueAsTheRuleSays) {
  const TextCase& c = GetParam();
  // The expected text can be empty; for rule 4 that is value 18, one past BYPASS at 17.
  EXPECT_EQ(MfxValueText(c.rule, c.value), c.text);
}

// Boundaries between the steps of the stepped rules, where an off-by-one shows first.
INSTANTIATE_TEST_SUITE_P(SteppedRules, MfxValueTextCases, ::testing::Values(
    TextCase{4, 0, "200 Hz"}, TextCase{4, 7, "1000 Hz"}, TextCase{4, 16, "8000 Hz"},
    TextCase{4, 17, "BYPASS"}, TextCase{4, 18, ""},
    TextCase{7, 0, "L64"}, TextCase{7, 1, "L63"}, TextCase{7, 63, "L1"}, TextCase{7, 64, "CNT"},
    TextCase{7, 65, "R1"}, TextCase{7, 127, "R63"}, TextCase{7, 128, ""},
    TextCase{8, 19, "290 Hz"}, TextCase{8, 20, "300 Hz"}, TextCase{8, 54, "980 Hz"},
    TextCase{8, 55, "1000 Hz"}, TextCase{8, 125, "8000 Hz"}, TextCase{8, 126, ""},
    TextCase{25, 0, "200 mS"}, TextCase{25, 69, "545 mS"}, TextCase{25, 70, "550 mS"},
    TextCase{25, 115, "1000 mS"}, TextCase{25, 116, "Note Val.1"},
    TextCase{25, 125, "Note Val.10"}, TextCase{25, 126, ""}));

// Two decimals always, whatever the step.
INSTANTIATE_TEST_SUITE_P(RatesWithTwoDecimals, MfxValueTextCases, ::testing::Values(
    TextCase{9, 0, "0.05 Hz"}, TextCase{9, 1, "0.10 Hz"}, TextCase{9, 19, "1.00 Hz"},
    TextCase{9, 20, "1.05 Hz"}, TextCase{9, 99, "5.00 Hz"}, TextCase{9, 100, "5.10 Hz"},
    TextCase{9, 118, "6.90 Hz"}, TextCase{9, 119, "7.00 Hz"}, TextCase{9, 120, "7.50 Hz"},
    TextCase{9, 125, "10.00 Hz"}, TextCase{9, 126, ""},
    TextCase{34, 0, "0.05 Hz"}, TextCase{34, 79, "4.00 Hz"}, TextCase{34, 80, "4.10 Hz"},
    TextCase{34, 89, "5.00 Hz"}, TextCase{34, 109, "7.00 Hz"}, TextCase{34, 110, "7.50 Hz"},
    TextCase{34, 115, "10.00 Hz"}, TextCase{34, 116, "Note Val.1"},
    TextCase{34, 125, "Note Val.10"}, TextCase{34, 126, ""}));

// Only the decimals a number needs; rule 15 alone writes "0.0".
INSTANTIATE_TEST_SUITE_P(DecimalsOnlyAsNeeded, MfxValueTextCases, ::testing::Values(
    TextCase{15, 0, "0.0 mS"}, TextCase{15, 5, "0.5 mS"}, TextCase{15, 9, "0.9 mS"},
    TextCase{15, 10, "1 mS"}, TextCase{15, 11, "1.1 mS"}, TextCase{15, 49, "4.9 mS"},
    TextCase{15, 50, "5 mS"}, TextCase{15, 55, "7.5 mS"}, TextCase{15, 59, "9.5 mS"},
    TextCase{15, 60, "10 mS"}, TextCase{15, 99, "49 mS"}, TextCase{15, 100, "50 mS"},
    TextCase{15, 125, "100 mS"}, TextCase{15, 126, ""},
    TextCase{21, 0, "0.1 Hz"}, TextCase{21, 9, "1 Hz"}, TextCase{21, 79, "8 Hz"},
    TextCase{21, 80, "8.2 Hz"}, TextCase{21, 108, "13.8 Hz"}, TextCase{21, 109, "14 Hz"},
    TextCase{21, 115, "20 Hz"}, TextCase{21, 116, "Note Val.1"}, TextCase{21, 126, ""},
    TextCase{22, 0, "0 mS"}, TextCase{22, 1, "0.1 mS"}, TextCase{22, 49, "4.9 mS"},
    TextCase{22, 50, "5 mS"}, TextCase{22, 51, "5.5 mS"}, TextCase{22, 59, "9.5 mS"},
    TextCase{22, 60, "10 mS"}, TextCase{22, 89, "39 mS"}, TextCase{22, 90, "40 mS"},
    TextCase{22, 115, "290 mS"}, TextCase{22, 116, "300 mS"}, TextCase{22, 126, "500 mS"},
    TextCase{22, 127, ""}));

// Offsets, units (with their blank) and the balance texts.
INSTANTIATE_TEST_SUITE_P(FormulasAndUnits, MfxValueTextCases, ::testing::Values(
    TextCase{0, 127, "127"}, TextCase{1, 1, "400 Hz"}, TextCase{2, 0, "-15 dB"},
    TextCase{2, 30, "15 dB"}, TextCase{3, 0, "4000 Hz"}, TextCase{13, 3, "18 dB"},
    TextCase{16, 0, "-20"}, TextCase{18, 90, "180 \xC2\xBA"}, TextCase{20, 0, "-98 %"},
    TextCase{20, 98, "98 %"}, TextCase{26, 0, "1"}, TextCase{27, 0, "-24"},
    TextCase{27, 36, "12"}, TextCase{28, 0, "-100 c"}, TextCase{28, 100, "100 c"},
    TextCase{33, 99, "500 mS"},
    TextCase{17, 0, "D100 : 0W"}, TextCase{17, 50, "D50 : 50W"}, TextCase{17, 100, "D0 : 100W"},
    TextCase{35, 0, "A100 : 0B"}, TextCase{35, 70, "A30 : 70B"}));

// Listed texts, including each list's last entry and the first value past it.
INSTANTIATE_TEST_SUITE_P(ListedTexts, MfxValueTextCases, ::testing::Values(
    TextCase{5, 0, "0.5"}, TextCase{5, 4, "8.0"}, TextCase{5, 5, ""},
    TextCase{6, 1, "BUILD-IN"}, TextCase{6, 4, ""}, TextCase{10, 1, "BPF"},
    TextCase{11, 1, "UP"}, TextCase{12, 1, "FAST"}, TextCase{14, 0, "1.5:1"},
    TextCase{14, 3, "100:1"}, TextCase{19, 2, "HPF"}, TextCase{19, 3, ""},
    TextCase{23, 1, "CROSS"}, TextCase{24, 1, "INVERT"}, TextCase{29, 5, "HALL 2"},
    TextCase{29, 6, ""}, TextCase{30, 3, "SWEEP 2"}, TextCase{31, 1, "STEREO"},
    TextCase{32, 0, "OFF"}, TextCase{32, 2, ""}, TextCase{36, 0, "32 kHz"},
    TextCase{36, 2, " 8 kHz"}, TextCase{36, 3, " 4 kHz"}, TextCase{36, 4, ""}));

// Neither an unknown rule nor a negative value has a text.
INSTANTIATE_TEST_SUITE_P(OutsideEveryRule, MfxValueTextCases, ::testing::Values(
    TextCase{-1, 0, ""}, TextCase{37, 0, ""}, TextCase{0, -1, ""}, TextCase{2, -1, ""},
    TextCase{17, -5, ""}));

}  // namespace
}  // namespace patchora
