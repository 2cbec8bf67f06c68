/*
 * Turns a stored multi-effect parameter value into the text shown for it, chosen by a numbered
 * rule. MfxValueText switches on the rule and takes one of three paths. It may compute a number
 * from the value with a linear formula, hand the value to a piecewise helper for a frequency, time
 * or rate scale, or look it up in a fixed text list through Pick. Tenths and Hundredths format
 * fixed-point counts, and WithUnit appends a unit that already holds its leading blank. The
 * functions share no state.
 */
#include "params/MfxValueText.h"

#include <array>
#include <string_view>

namespace patchora {
namespace {

// Units carry their leading blank.
constexpr std::string_view kHz = " Hz";
constexpr std::string_view kDb = " dB";
constexpr std::string_view kMs = " mS";
constexpr std::string_view kPercent = " %";
constexpr std::string_view kCent = " c";
constexpr std::string_view kDegree = " \xC2\xBA";  // blank and the masculine ordinal sign, UTF-8
constexpr std::string_view kNoteValue = "Note Val.";

// Rate steps at and above this value name a note value (1-10) instead of a frequency or time.
constexpr int kFirstNoteValue = 116;

// Indexed by the stored value 0-16. EqFrequency treats value 17, one past the end, as BYPASS.
constexpr std::array<std::string_view, 17> kEqFrequencies = {
    "200",  "250",  "315",  "400",  "500",  "630",  "800",  "1000", "1250",
    "1600", "2000", "2500", "3150", "4000", "5000", "6300", "8000"};
constexpr std::string_view kBypass = "BYPASS";
constexpr std::array<std::string_view, 5> kQ = {"0.5", "1.0", "2.0", "4.0", "8.0"};
constexpr std::array<std::string_view, 4> kAmpTypes = {"SMALL", "BUILD-IN", "2-STACK",
                                                       "3-STACK"};
constexpr std::array<std::string_view, 2> kWahFilters = {"LPF", "BPF"};
constexpr std::array<std::string_view, 2> kPolarities = {"DOWN", "UP"};
constexpr std::array<std::string_view, 2> kRotarySpeeds = {"SLOW", "FAST"};
constexpr std::array<std::string_view, 4> kRatios = {"1.5:1", "2:1", "4:1", "100:1"};
constexpr std::array<std::string_view, 3> kFilterTypes = {"OFF", "LPF", "HPF"};
constexpr std::array<std::string_view, 2> kFeedbackModes = {"NORMAL", "CROSS"};
constexpr std::array<std::string_view, 2> kPhases = {"NORMAL", "INVERT"};
constexpr std::array<std::string_view, 6> kReverbTypes = {"ROOM 1",  "ROOM 2", "STAGE 1",
                                                          "STAGE 2", "HALL 1", "HALL 2"};
constexpr std::array<std::string_view, 4> kGateTypes = {"NORMAL", "REVERSE", "SWEEP 1",
                                                        "SWEEP 2"};
constexpr std::array<std::string_view, 2> kOutputs = {"MONO", "STEREO"};
constexpr std::array<std::string_view, 2> kOffOn = {"OFF", "ON"};
// The two lower rates start with a blank, so all four texts are six characters long.
constexpr std::array<std::string_view, 4> kSampleRates = {"32 kHz", "16 kHz", " 8 kHz",
                                                          " 4 kHz"};

template <std::size_t N>
std::string Pick(const std::array<std::string_view, N>& texts, int value) {
  // A value outside the list gives an empty text, which is how a listed rule reports a value it
  // has no case for.
  if (value < 0 || static_cast<std::size_t>(value) >= N) return {};
  return std::string(texts[static_cast<std::size_t>(value)]);
}

// Negative numbers keep the minus sign from std::to_string. For example, rule 2 with value 0 gives
// "-15 dB".
std::string WithUnit(int number, std::string_view unit) {
  return std::to_string(number).append(unit);
}

// A count of tenths written with only the decimals it needs: 10 -> "1", 15 -> "1.5".
std::string Tenths(int tenths, std::string_view unit) {
  // Whole part first, then one decimal only when the count is not a multiple of ten. For example,
  // 2 gives "0" then ".2", which makes "0.2".
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text.append(".").append(std::to_string(tenths % 10));
  return text.append(unit);
}

// A count of hundredths written with exactly two decimals: 5 -> "0.05", 1000 -> "10.00".
std::string Hundredths(int hundredths, std::string_view unit) {
  const int cents = hundredths % 100;
  std::string text = std::to_string(hundredths / 100).append(".");
  // Pads a single-digit remainder so there are always two decimals. For example, 105 gives "1." +
  // "0" + "5", which makes "1.05".
  if (cents < 10) text.append("0");
  return text.append(std::to_string(cents)).append(unit);
}

// Steps 116-125 name note values 1-10.
std::string NoteValue(int value) {
  // Counts from the first note step. For example, 116 gives "Note Val.1" and 125 gives "Note
  // Val.10".
  return std::string(kNoteValue).append(std::to_string(value - kFirstNoteValue + 1));
}

std::string Balance(char dry, char wet, int value) {
  // The value is the second side's share and the first side shows 100 minus it. For example, 'D',
  // 'W' and 30 give "D70 : 30W".
  return std::string(1, dry) + std::to_string(100 - value) + " : " + std::to_string(value) + wet;
}

std::string EqFrequency(int value) {
  // Value 17 is BYPASS. Values 18 and above fall through to Pick and come back empty.
  if (value == static_cast<int>(kEqFrequencies.size())) return std::string(kBypass);
  std::string text = Pick(kEqFrequencies, value);
  return text.empty() ? text : text.append(kHz);
}

std::string PanText(int value) {
  constexpr int kCenter = 64;
  constexpr int kRight = 127;
  if (value == 0) return "L64";
  // Below the centre the text counts leftward, so 1 gives "L63". Above it the text counts
  // rightward up to 127, which gives "R63". Anything past 127 is empty.
  if (value < kCenter) return "L" + std::to_string(kCenter - value);
  if (value == kCenter) return "CNT";
  if (value <= kRight) return "R" + std::to_string(value - kCenter);
  return {};
}

std::string PhaserManual(int value) {
  // Three linear segments. Steps 0-19 run from 100 Hz in 10 Hz steps (19 gives 290 Hz). Steps
  // 20-54 go in 20 Hz steps (20 gives 300 Hz, 54 gives 980 Hz). Steps 55-125 go in 100 Hz steps
  // (55 gives 1000 Hz, 125 gives 8000 Hz).
  if (value <= 19) return WithUnit(value * 10 + 100, kHz);
  if (value <= 54) return WithUnit(value * 20 - 100, kHz);
  if (value <= 125) return WithUnit(value * 100 - 4500, kHz);
  return {};
}

std::string ModulationRate(int value) {
  // Works in hundredths of a hertz. Steps 0-99 give 0.05-5.00 Hz, 100-119 give 5.10-7.00 Hz, and
  // 120-125 give 7.50-10.00 Hz.
  if (value <= 99) return Hundredths(5 * (value + 1), kHz);
  if (value <= 119) return Hundredths(500 + 10 * (value - 99), kHz);
  if (value <= 125) return Hundredths(700 + 50 * (value - 119), kHz);
  return {};
}

std::string PreDelay(int value) {
  // Steps 0-9 are written by hand, because Tenths(0) would give "0" rather than "0.0". The
  // segments that follow give 1-4.9 mS, then 5-9.5 mS in half steps, then 10-49 mS, and finally
  // 50-100 mS in 2 mS steps (125 gives 1000 tenths, which is "100 mS").
  if (value <= 9) return "0." + std::to_string(value).append(kMs);
  if (value <= 49) return Tenths(value, kMs);
  if (value <= 59) return Tenths((value - 40) * 5, kMs);
  if (value <= 99) return Tenths((value - 50) * 10, kMs);
  if (value <= 125) return Tenths((value * 2 - 150) * 10, kMs);
  return {};
}

std::string StepRate(int value) {
  // Steps 0-79 give 0.1-8 Hz and 80-108 give 8.2-13.8 Hz in 0.2 Hz steps. Steps 109-115 give whole
  // hertz from 14 to 20, and 116-125 name note values.
  if (value <= 79) return Tenths(value + 1, kHz);
  if (value <= 108) return Tenths((value - 39) * 2, kHz);
  if (value <= 115) return WithUnit(value - 95, kHz);
  if (value <= 125) return NoteValue(value);
  return {};
}

std::string DelayTime(int value) {
  // Steps 0-59 give 0-9.5 mS in tenths and 60-89 give 10-39 mS. Steps 90-115 give 40-290 mS, and
  // 116-126 give 300-500 mS in 20 mS steps.
  if (value <= 49) return Tenths(value, kMs);
  if (value <= 59) return Tenths((value - 40) * 5, kMs);
  if (value <= 89) return WithUnit(value - 50, kMs);
  if (value <= 115) return WithUnit(value * 10 - 860, kMs);
  if (value <= 126) return WithUnit(value * 20 - 2020, kMs);
  return {};
}

std::string TapDelayTime(int value) {
  // Steps 0-69 give 200-545 mS in 5 mS steps. Steps 70-115 give 550-1000 mS in 10 mS steps, and
  // the steps after that name note values.
  if (value <= 69) return WithUnit(value * 5 + 200, kMs);
  if (value < kFirstNoteValue) return WithUnit(value * 10 - 150, kMs);
  if (value <= 125) return NoteValue(value);
  return {};
}

std::string SlicerRate(int value) {
  // Steps 0-79 give 0.05-4.00 Hz and 80-109 give 4.10-7.00 Hz. Steps 110-115 give 7.50-10.00 Hz,
  // and 116-125 name note values.
  if (value <= 79) return Hundredths(5 * (value + 1), kHz);
  if (value <= 109) return Hundredths(400 + 10 * (value - 79), kHz);
  if (value < kFirstNoteValue) return Hundredths(700 + 50 * (value - 109), kHz);
  if (value <= 125) return NoteValue(value);
  return {};
}

}  // namespace

std::string MfxValueText(int rule, int value) {
  // Rejecting negatives here means every rule and helper below only sees values of 0 and up.
  if (value < 0) return {};
  // Rules 0-3, 13, 16-18, 20, 26-28, 33 and 35 compute a text for any value of 0 and up. Every
  // other rule returns empty outside its listed or piecewise cases.
  switch (rule) {
    case 0: return std::to_string(value);
    case 1: return WithUnit(value * 200 + 200, kHz);
    case 2: return WithUnit(value - 15, kDb);
    case 3: return WithUnit(value * 4000 + 4000, kHz);
    case 4: return EqFrequency(value);
    case 5: return Pick(kQ, value);
    case 6: return Pick(kAmpTypes, value);
    case 7: return PanText(value);
    case 8: return PhaserManual(value);
    case 9: return ModulationRate(value);
    case 10: return Pick(kWahFilters, value);
    case 11: return Pick(kPolarities, value);
    case 12: return Pick(kRotarySpeeds, value);
    case 13: return WithUnit(value * 6, kDb);
    case 14: return Pick(kRatios, value);
    case 15: return PreDelay(value);
    case 16: return std::to_string(value - 20);
    case 17: return Balance('D', 'W', value);
    case 18: return WithUnit(value * 2, kDegree);
    case 19: return Pick(kFilterTypes, value);
    // The value is centred on 49, so 49 gives "0 %", 0 gives "-98 %" and 99 gives "100 %".
    case 20: return WithUnit(value * 2 - 98, kPercent);
    case 21: return StepRate(value);
    case 22: return DelayTime(value);
    case 23: return Pick(kFeedbackModes, value);
    case 24: return Pick(kPhases, value);
    case 25: return TapDelayTime(value);
    case 26: return std::to_string(value + 1);
    case 27: return std::to_string(value - 24);
    // The value is centred on 50 in 2-cent steps. For example, 50 gives "0 c" and 0 gives "-100
    // c".
    case 28: return WithUnit(value * 2 - 100, kCent);
    case 29: return Pick(kReverbTypes, value);
    case 30: return Pick(kGateTypes, value);
    case 31: return Pick(kOutputs, value);
    case 32: return Pick(kOffOn, value);
    case 33: return WithUnit(value * 5 + 5, kMs);
    case 34: return SlicerRate(value);
    case 35: return Balance('A', 'B', value);
    case 36: return Pick(kSampleRates, value);
    default: return {};
  }
}

}  // namespace patchora
