#pragma once
// Roland SysEx for the RS instrument: header, DT1/RQ1 messages, checksum, the universal
// messages, and the parser that every receiving path uses.
#include <cstdint>
#include <span>
#include <string>

#include "core/ByteString.h"
#include "core/SysexAddress.h"

namespace patchora {

inline constexpr std::uint8_t kSysexStart = 0xF0;
inline constexpr std::uint8_t kSysexEnd = 0xF7;
inline constexpr std::uint8_t kRolandId = 0x41;
inline constexpr std::uint8_t kModelIdHigh = 0x00;
inline constexpr std::uint8_t kModelIdLow = 0x3C;
inline constexpr std::uint8_t kCommandDt1 = 0x12;
inline constexpr std::uint8_t kCommandRq1 = 0x11;
inline constexpr std::uint8_t kBroadcastDeviceId = 0x7F;
// The largest data byte a MIDI message may carry.
inline constexpr std::uint8_t kMaxDataByte = 0x7F;

// Universal SysEx: F0, the universal ID, the device ID, sub-ID 1, sub-ID 2.
inline constexpr std::uint8_t kUniversalNonRealTime = 0x7E;
inline constexpr std::uint8_t kUniversalRealTime = 0x7F;
inline constexpr std::uint8_t kGeneralInformationId = 0x06;  // non-real-time sub-ID 1
inline constexpr std::uint8_t kIdentityRequestId = 0x01;     // its sub-ID 2
inline constexpr std::uint8_t kIdentityReplyId = 0x02;
inline constexpr std::uint8_t kGeneralMidiId = 0x09;         // non-real-time sub-ID 1
inline constexpr std::uint8_t kGeneralMidi1OnId = 0x01;      // its sub-ID 2
inline constexpr std::uint8_t kGeneralMidiOffId = 0x02;
inline constexpr std::uint8_t kGeneralMidi2OnId = 0x03;
inline constexpr std::uint8_t kDeviceControlId = 0x04;       // real-time sub-ID 1
inline constexpr std::uint8_t kMasterVolumeId = 0x01;        // its sub-ID 2

// F0 41 deviceId 00 3C.
ByteString SysexHeader(std::uint8_t deviceId);

// 128 - (sum mod 128), and 0 where that gives 128.
std::uint8_t RolandChecksum(std::span<const std::uint8_t> bytes);

ByteString BuildDt1(std::uint8_t deviceId, const SysexAddress& address, const ByteString& data);
ByteString BuildRq1(std::uint8_t deviceId, const SysexAddress& address, const SysexAddress& size);

// Universal messages.
ByteString IdentityRequest();                  // F0 7E 7F 06 01 F7
ByteString GeneralMidiOff();                   // F0 7E 7F 09 02 F7
ByteString GeneralMidi1On();                   // F0 7E 7F 09 01 F7
ByteString GeneralMidi2On();                   // F0 7E 7F 09 03 F7
ByteString MasterVolume(std::uint8_t volume);  // F0 7F 7F 04 01 00 vv F7

// Why a message was refused as a DT1 for this instrument.
enum class Dt1Refusal {
  None,
  TooShort,        // fewer than 13 bytes (a DT1 carries at least one data byte)
  NoStart,         // first byte is not F0
  NotRoland,       // manufacturer is not 41h
  DeviceIdHigh,    // device ID byte above 7Fh
  WrongModel,      // model is not 00 3C
  NotDt1,          // command is not 12h
  NoEnd,           // last byte is not F7
  ByteAbove7F,     // an address, data or checksum byte above 7Fh
  BadChecksum,
  OutsideMap,      // the address and length are not inside one block of the map
};
std::string RefusalText(Dt1Refusal refusal);

struct Dt1Message {
  Dt1Refusal refusal = Dt1Refusal::None;
  std::uint8_t deviceId = 0;
  SysexAddress address{};
  ByteString data;
  BlockLocation location;  // valid when refusal == None
  bool ok() const { return refusal == Dt1Refusal::None; }
};

// Accepts a message only when it is one whole and sound DT1 for the RS instrument (any
// device ID) whose bytes land inside one block of the address map.
Dt1Message ParseDt1(std::span<const std::uint8_t> message);

// An RQ1 as the instrument receives it (used by the simulated instrument).
struct Rq1Message {
  bool ok = false;
  std::uint8_t deviceId = 0;
  SysexAddress address{};
  SysexAddress size{};
};
Rq1Message ParseRq1(std::span<const std::uint8_t> message);

// Splits a concatenation of SysEx messages (F0 ... F7 each) into whole messages; bytes
// outside a message and an unterminated tail are dropped.
std::vector<ByteString> SplitSysex(std::span<const std::uint8_t> bytes);

}  // namespace patchora
