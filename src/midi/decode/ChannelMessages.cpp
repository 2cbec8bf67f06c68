/*
 * Turns the status and data bytes of channel, system common and real-time MIDI messages into the
 * short names and one-line texts the decoder shows. ChannelMessageName and ChannelMessageText both
 * choose their case from the status byte's type bits. The text version starts with the one-based
 * channel and uses bank bytes that the caller keeps track of. Controller numbers are named from a
 * fixed table, and system bytes without a name fall back to their decimal value.
 */
#include "midi/decode/ChannelMessages.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/MidiStatus.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {

// Pitch bend is a 14-bit value that is shown relative to this centre, so the middle position reads
// 0.
constexpr int kPitchBendCentre = 8192;

// ControllerName searches this table linearly, so the order of entries does not matter; 122 at the
// end is still found. A controller that is not listed gets an empty name.
constexpr std::array<std::pair<int, std::string_view>, 34> kControllers{{
    {0, "Bank Select"},       {1, "Modulation"},          {2, "Breath"},
    {4, "Foot"},              {5, "Portamento Time"},     {6, "Data Entry"},
    {7, "Volume"},            {10, "Pan"},                {11, "Expression"},
    {32, "Bank Select LSB"},  {38, "Data Entry LSB"},     {64, "Sustain"},
    {65, "Portamento"},       {66, "Sostenuto"},          {67, "Soft Pedal"},
    {71, "Resonance"},        {72, "Release Time"},       {73, "Attack Time"},
    {74, "Cutoff"},           {84, "Portamento Control"}, {91, "Reverb"},
    {93, "Chorus"},           {98, "NRPN LSB"},           {99, "NRPN MSB"},
    {100, "RPN LSB"},         {101, "RPN MSB"},           {120, "All Sound Off"},
    {121, "Reset All Controllers"}, {123, "All Notes Off"}, {124, "Omni Off"},
    {125, "Omni On"},         {126, "Mono On"},           {127, "Poly On"},
    {122, "Local Control"},
}};

// The channel bits of the status are shown one-based, so channel bits 0 read as "Ch 1".
std::string Channel(std::uint8_t status) { return "Ch " + std::to_string((status & kChannelMask) + 1); }

}  // namespace

std::string ControllerName(int controller) {
  // Returns the first entry whose number matches; an unlisted controller gives an empty string.
  for (const auto& [number, name] : kControllers)
    if (number == controller) return std::string(name);
  return {};
}

std::string ChannelMessageName(std::uint8_t status, int data2) {
  switch (status & kTypeMask) {
    case kNoteOffStatus: return "Note Off";
    // A Note On with velocity 0 acts as a Note Off, so it is named as one.
    case kNoteOnStatus: return data2 == 0 ? "Note Off" : "Note On";
    case kPolyPressureStatus: return "Poly Pressure";
    case kControlChangeStatus: return "Control Change";
    case kProgramChangeStatus: return "Program Change";
    case kChannelPressureStatus: return "Channel Pressure";
    case kPitchBendStatus: return "Pitch Bend";
    // Statuses whose type bits match none of the channel types are named as system common bytes.
    default: return SystemCommonName(status);
  }
}

std::string ChannelMessageText(std::uint8_t status, int data1, int data2, int bankMsb, int bankLsb) {
  const std::string ch = Channel(status);
  switch (status & kTypeMask) {
    case kNoteOffStatus:
    case kNoteOnStatus:
      // Note Off and Note On share one format, with data2 as the velocity.
      return ch + " " + NoteName(data1) + " velocity " + std::to_string(data2);
    case kPolyPressureStatus: return ch + " " + NoteName(data1) + " pressure " + std::to_string(data2);
    case kControlChangeStatus: {
      const std::string name = ControllerName(data1);
      // An unnamed controller reads, for example, "Ch 1 controller (3) = 40".
      return ch + " " + (name.empty() ? "controller" : name) + " (" + std::to_string(data1) + ") = " +
             std::to_string(data2);
    }
    case kProgramChangeStatus:
      // The program is shown one-based (data1 0 reads "program 1"), followed by the bank MSB/LSB
      // last selected on the channel.
      return ch + " program " + std::to_string(data1 + 1) + ", bank " + std::to_string(bankMsb) + "/" +
             std::to_string(bankLsb);
    case kChannelPressureStatus: return ch + " pressure " + std::to_string(data1);
    // data1 is the LSB and data2 the MSB. For example, 0,64 gives 64*128+0-8192 = 0; 127,127 gives
    // 8191; 0,0 gives -8192.
    case kPitchBendStatus: return ch + " " + std::to_string(data2 * 128 + data1 - kPitchBendCentre);
    default: return {};
  }
}

std::string RealTimeName(std::uint8_t status) {
  switch (status) {
    case 0xF8: return "Clock";
    case 0xFA: return "Start";
    case 0xFB: return "Continue";
    case 0xFC: return "Stop";
    case 0xFE: return "Active Sensing";
    case 0xFF: return "System Reset";
    // Unnamed real-time bytes show their status in decimal.
    default: return "Real-time " + std::to_string(status);
  }
}

std::string SystemCommonName(std::uint8_t status) {
  switch (status) {
    case 0xF1: return "Time Code";
    case 0xF2: return "Song Position";
    case 0xF3: return "Song Select";
    case 0xF6: return "Tune Request";
    case 0xF7: return "End of SysEx";
    // System common statuses without a name, and any other status that reaches here, show in
    // decimal.
    default: return "Undefined " + std::to_string(status);
  }
}

}  // namespace patchora
