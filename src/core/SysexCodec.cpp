/*
 * Builds and parses the instrument's SysEx messages. DT1 and RQ1 share one frame of header,
 * command, address, body, checksum and F7, both when built and when checked. A few fixed universal
 * messages are built whole, and SplitSysex cuts a byte stream into separate F0...F7 messages.
 */
#include "core/SysexCodec.h"

#include "core/BlockSizes.h"

namespace patchora {

ByteString SysexHeader(std::uint8_t deviceId) {
  return {kSysexStart, kRolandId, deviceId, kModelIdHigh, kModelIdLow};
}

std::uint8_t RolandChecksum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (auto b : bytes) sum += b;
  // The checksum brings the sum up to a multiple of 128: a sum of 300 leaves 44, giving 84. The
  // outer modulo turns a sum already divisible by 128 into 0 rather than 128.
  return static_cast<std::uint8_t>((128 - sum % 128) % 128);
}

namespace {

ByteString BuildRoland(std::uint8_t deviceId, std::uint8_t command, const SysexAddress& address,
                       std::span<const std::uint8_t> body) {
  ByteString msg = SysexHeader(deviceId);
  msg.reserve(kDt1Overhead + body.size());
  msg.push_back(command);
  msg.insert(msg.end(), address.begin(), address.end());
  msg.insert(msg.end(), body.begin(), body.end());
  // Summing starts at index 6, after F0, the manufacturer byte, the device ID, two model bytes and
  // the command. So only the address and the body are covered, taken before the checksum and F7
  // are appended.
  const std::span<const std::uint8_t> summed(msg.data() + 6, msg.size() - 6);
  msg.push_back(RolandChecksum(summed));
  msg.push_back(kSysexEnd);
  return msg;
}

}  // namespace

ByteString BuildDt1(std::uint8_t deviceId, const SysexAddress& address, const ByteString& data) {
  return BuildRoland(deviceId, kCommandDt1, address, data);
}

ByteString BuildRq1(std::uint8_t deviceId, const SysexAddress& address, const SysexAddress& size) {
  return BuildRoland(deviceId, kCommandRq1, address, size);
}

ByteString IdentityRequest() {
  return {kSysexStart, kUniversalNonRealTime, kBroadcastDeviceId, kGeneralInformationId, kIdentityRequestId, kSysexEnd};
}
ByteString GeneralMidiOff() {
  return {kSysexStart, kUniversalNonRealTime, kBroadcastDeviceId, kGeneralMidiId, kGeneralMidiOffId, kSysexEnd};
}
ByteString GeneralMidi1On() {
  return {kSysexStart, kUniversalNonRealTime, kBroadcastDeviceId, kGeneralMidiId, kGeneralMidi1OnId, kSysexEnd};
}
ByteString GeneralMidi2On() {
  return {kSysexStart, kUniversalNonRealTime, kBroadcastDeviceId, kGeneralMidiId, kGeneralMidi2OnId, kSysexEnd};
}
ByteString MasterVolume(std::uint8_t volume) {
  // Only the top volume byte carries the value; the byte before it is fixed at 0.
  const auto msb = static_cast<std::uint8_t>(volume & 0x7F);
  return {kSysexStart, kUniversalRealTime, kBroadcastDeviceId, kDeviceControlId, kMasterVolumeId, 0x00, msb, kSysexEnd};
}

std::string RefusalText(Dt1Refusal r) {
  switch (r) {
    case Dt1Refusal::None: return "sound";
    case Dt1Refusal::TooShort: return "too short for a data set message";
    case Dt1Refusal::NoStart: return "does not start with F0";
    case Dt1Refusal::NotRoland: return "not a Roland message";
    case Dt1Refusal::DeviceIdHigh: return "device ID above 7F";
    case Dt1Refusal::WrongModel: return "not for this instrument model";
    case Dt1Refusal::NotDt1: return "not a data set message";
    case Dt1Refusal::NoEnd: return "does not end with F7";
    case Dt1Refusal::ByteAbove7F: return "a data byte above 7F";
    case Dt1Refusal::BadChecksum: return "wrong checksum";
    case Dt1Refusal::OutsideMap: return "address outside the instrument's memory map";
  }
  // Reached only for a value that matches none of the enumerators.
  return "unknown";
}

namespace {

// Checks the framing shared by DT1 and RQ1; returns None or the first fault.
Dt1Refusal CheckRolandFrame(std::span<const std::uint8_t> m, std::size_t minLength, std::uint8_t command) {
  if (m.size() < minLength) return Dt1Refusal::TooShort;
  if (m[0] != kSysexStart) return Dt1Refusal::NoStart;
  if (m[1] != kRolandId) return Dt1Refusal::NotRoland;
  if (m[2] > 0x7F) return Dt1Refusal::DeviceIdHigh;
  if (m[3] != kModelIdHigh || m[4] != kModelIdLow) return Dt1Refusal::WrongModel;
  if (m[5] != command) return Dt1Refusal::NotDt1;
  if (m.back() != kSysexEnd) return Dt1Refusal::NoEnd;
  for (std::size_t i = 6; i + 1 < m.size(); ++i)
    if (m[i] > 0x7F) return Dt1Refusal::ByteAbove7F;
  // The checksum sits just before F7, so the summed bytes are the m.size() - 8 after the six
  // leading bytes.
  const auto summed = m.subspan(6, m.size() - 8);
  if (RolandChecksum(summed) != m[m.size() - 2]) return Dt1Refusal::BadChecksum;
  return Dt1Refusal::None;
}

}  // namespace

Dt1Message ParseDt1(std::span<const std::uint8_t> m) {
  Dt1Message out;
  out.refusal = CheckRolandFrame(m, kDt1Overhead + 1, kCommandDt1);
  // On a framing fault only `refusal` is set; the address, data and location keep their defaults.
  if (!out.ok()) return out;
  out.deviceId = m[2];
  std::copy(m.begin() + 6, m.begin() + 10, out.address.begin());
  // The data runs from after the address up to the checksum, and its length decides whether the
  // write fits in its block.
  out.data.assign(m.begin() + 10, m.end() - 2);
  const auto where = LocateAddress(out.address, out.data.size());
  if (!where) {
    out.refusal = Dt1Refusal::OutsideMap;
    return out;
  }
  out.location = *where;
  return out;
}

Rq1Message ParseRq1(std::span<const std::uint8_t> m) {
  Rq1Message out;
  // An RQ1 has exactly one length, so any other is rejected; every failure leaves `ok` false
  // without saying why.
  if (m.size() != kRq1Length || CheckRolandFrame(m, kRq1Length, kCommandRq1) != Dt1Refusal::None) return out;
  out.ok = true;
  out.deviceId = m[2];
  std::copy(m.begin() + 6, m.begin() + 10, out.address.begin());
  std::copy(m.begin() + 10, m.begin() + 14, out.size.begin());
  return out;
}

std::vector<ByteString> SplitSysex(std::span<const std::uint8_t> bytes) {
  std::vector<ByteString> out;
  ByteString current;
  bool inside = false;
  for (auto b : bytes) {
    if (b == kSysexStart) {
      // A new F0 starts over and drops any unfinished message before it; bytes outside F0...F7 are
      // ignored.
      current.assign(1, b);
      inside = true;
    } else if (inside) {
      current.push_back(b);
      if (b == kSysexEnd) {
        out.push_back(std::move(current));
        current.clear();
        inside = false;
      }
    }
  }
  // A trailing message that never saw its F7 is not returned.
  return out;
}

}  // namespace patchora
