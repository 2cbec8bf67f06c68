#pragma once
// Names of the MIDI messages that are not SysEx: channel messages with their controllers,
// system common and real-time bytes, as the MIDI monitor and the command line show them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace patchora {

// "Note On", "Note Off" (also a note on with velocity 0), "Control Change", "Program
// Change", "Pitch Bend", ...
std::string ChannelMessageName(std::uint8_t status, int data2);
// The rest of the line: "Ch 1 C4 velocity 100", "Ch 10 Volume (7) = 100", "Ch 1 program 5,
// bank 81/0". `bankMsb` and `bankLsb` are the bank last selected on the channel.
std::string ChannelMessageText(std::uint8_t status, int data1, int data2, int bankMsb, int bankLsb);

// The standard controller names ("Modulation", "Volume", "Sustain", "All Notes Off"); empty
// for a controller without one.
std::string ControllerName(int controller);

std::string RealTimeName(std::uint8_t status);      // "Clock", "Active Sensing", ...
std::string SystemCommonName(std::uint8_t status);  // "Song Position", "Tune Request", ...

}  // namespace patchora
