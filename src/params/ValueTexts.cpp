/*
 * Formats pan positions, note names and zero-padded numbers. It also packs tempo and fine tune
 * into pairs of seven-bit bytes and unpacks them again.
 */
#include "params/ValueTexts.h"

namespace patchora {

namespace {

constexpr int kPanCentre = 64;
constexpr int kSevenBitMax = 127;
constexpr int kSevenBitSpan = 128;
constexpr int kNotesPerOctave = 12;
constexpr int kFineTuneCentre = 128;
constexpr std::array<const char*, kNotesPerOctave> kPitchNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                               "F#", "G",  "G#", "A",  "A#", "B"};

}  // namespace

std::string PanText(int value) {
  if (value < 0 || value > kSevenBitMax) return kUnknownValueText;
  if (value == 0) return "Rnd";
  // Left values count down toward the centre: 1 gives "L63" and 63 gives "L1", while 65 upward
  // gives "R1" onward.
  if (value < kPanCentre) return "L" + std::to_string(kPanCentre - value);
  if (value == kPanCentre) return "CNT";
  return "R" + std::to_string(value - kPanCentre);
}

std::string NoteName(int note) {
  if (note < 0 || note > kHighestNamedNote) return {};
  // Octave numbering starts at -1: note 61 has pitch index 1 and octave 61 / 12 - 1 = 4, giving
  // "C#4".
  return std::string(kPitchNames[static_cast<std::size_t>(note % kNotesPerOctave)]) +
         std::to_string(note / kNotesPerOctave - 1);
}

std::string ThreeDigits(int value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  // The sign is placed before the zero padding, so -5 gives "-005".
  return value < 0 ? "-" + digits : digits;
}

std::string ProgramNumberText(int number) { return ThreeDigits(number + 1); }

std::vector<std::string> PanTexts() {
  std::vector<std::string> texts;
  for (int v = 0; v <= kSevenBitMax; ++v) texts.push_back(PanText(v));
  return texts;
}

std::vector<std::string> ProgramNumberTexts() {
  std::vector<std::string> texts;
  for (int n = 0; n < kSevenBitSpan; ++n) texts.push_back(ProgramNumberText(n));
  return texts;
}

int TempoFromBytes(std::uint8_t high, std::uint8_t low) { return high * kSevenBitSpan + low; }

std::array<std::uint8_t, 2> TempoBytes(int tempo) {
  // 250 BPM splits into high 1 and low 122, and TempoFromBytes(1, 122) gives back 250.
  return {static_cast<std::uint8_t>(tempo / kSevenBitSpan), static_cast<std::uint8_t>(tempo % kSevenBitSpan)};
}

std::string TempoText(int tempo) { return std::to_string(tempo) + " BPM"; }

int FineTuneFromBytes(std::uint8_t high, std::uint8_t low) { return high * kSevenBitSpan + low - kFineTuneCentre; }

std::array<std::uint8_t, 2> FineTuneBytes(int fineTune) {
  const int stored = fineTune + kFineTuneCentre;  // 28-228
  // For fine tune inside -100..100 the stored value runs 28-228, so high is 0 or 1. Fine tune 50
  // stores 178, written as high 1 and low 50, and FineTuneFromBytes(1, 50) returns 50.
  const int high = stored >= kSevenBitSpan ? 1 : 0;
  return {static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(stored - high * kSevenBitSpan)};
}

}  // namespace patchora
