#pragma once
// Small formatting rules shared by every view: pan positions, note names, record numbers,
// the two-byte tempo and fine-tune values.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace patchora {

// The highest note NoteName names (B9).
inline constexpr int kHighestNamedNote = 131;

// Shown when a stored value lies outside the range its parameter allows.
inline constexpr const char* kUnknownValueText = "?";

// 0 "Rnd"; 1-63 "L63" to "L1"; 64 "CNT"; 65-127 "R1" to "R63"; "?" outside 0-127.
std::string PanText(int value);

// Pitch name and octave: 0 "C-1", 60 "C4", 131 "B9"; empty outside 0-131.
std::string NoteName(int note);

// `value` written with at least three digits: 9 "009", 128 "128".
std::string ThreeDigits(int value);

// ProgramNumberTexts entry: number 0-127 shown 1-based, "001" to "128".
std::string ProgramNumberText(int number);

// The 128 pan texts and the 128 program number texts, index = value.
std::vector<std::string> PanTexts();
std::vector<std::string> ProgramNumberTexts();

// Tempo (20-250 BPM) as stored in two bytes: high * 128 + low.
inline constexpr int kTempoMin = 20;
inline constexpr int kTempoMax = 250;
int TempoFromBytes(std::uint8_t high, std::uint8_t low);
std::array<std::uint8_t, 2> TempoBytes(int tempo);  // the caller keeps tempo inside 20-250
std::string TempoText(int tempo);                   // "124 BPM"

// Fine tune (-100 to 100) as stored in two bytes: high * 128 + low - 128 (stored pair 28-228).
inline constexpr int kFineTuneMin = -100;
inline constexpr int kFineTuneMax = 100;
int FineTuneFromBytes(std::uint8_t high, std::uint8_t low);
std::array<std::uint8_t, 2> FineTuneBytes(int fineTune);  // the caller keeps it inside -100..100

}  // namespace patchora
