/*
 * Decodes one MIDI message at a time into a DecodedMessage. Decode passes F0-led bytes to
 * DecodeSysex, which tells universal, Roland DT1, RQ1 and other SysEx apart; everything else goes
 * to DecodeShort. A DT1 is located in the parameter map by its address and length. It is then
 * described as a whole block, as named parameters inside a copy of its surrounding block, or as a
 * byte range. Every DT1 without a problem is written into m_seen, so later partial writes are read
 * against the block as earlier ones left it. DecodeShort keeps per-channel bank bytes in the same
 * way, and SplitMessages cuts a raw stream into the single messages Decode expects.
 */
#include "midi/decode/MessageDecoder.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/BlockSizes.h"
#include "core/Dumps.h"
#include "core/Instrument.h"
#include "core/Names.h"
#include "core/SysexCodec.h"
#include "core/MidiStatus.h"
#include "midi/decode/ChannelMessages.h"
#include "model/UserMemoryWrite.h"
#include "params/BlockDescription.h"
#include "params/ParameterMap.h"

namespace patchora {

namespace {

// DT1: F0 41 dev 00 3C 12, four address bytes, data, checksum, F7.
constexpr std::size_t kRolandHeaderBytes = 6;
constexpr std::size_t kAddressBytes = 4;
constexpr std::size_t kDataStart = kRolandHeaderBytes + kAddressBytes;
// The shortest DT1 is 10 header and address bytes, one data byte, the checksum and F7, which is 13
// bytes.
constexpr std::size_t kDt1MinimumBytes = kDataStart + 3;  // one data byte, checksum, F7
// An RQ1 is 10 header and address bytes, 4 size bytes, the checksum and F7, which is 16 bytes.
constexpr std::size_t kRq1Bytes = kDataStart + kAddressBytes + 2;
// A DT1 of at most this many bytes is read parameter by parameter; a longer one as its block.
constexpr std::size_t kParameterDetailBytes = 8;
// At most this many parameters are named in one line.
constexpr std::size_t kLinesNamed = 4;

// Two uppercase hex digits; the 4-byte buffer holds them plus the terminator.
std::string Hex(std::uint8_t byte) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

std::string HexRun(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const auto byte : bytes) {
    if (!text.empty()) text += ' ';
    text += Hex(byte);
  }
  return text;
}

// Joins 7-bit groups with the most significant first: size bytes 00 00 01 00 give 128.
int SevenBitNumber(std::span<const std::uint8_t> bytes) {
  int value = 0;
  for (const auto byte : bytes) value = value * 128 + (byte & 0x7F);
  return value;
}

// A name as the editors show it, trailing blanks dropped.
std::string Quoted(const std::string& name) {
  // High bits are ignored on each byte, so 00 00 81 00 also gives 128.
  std::string text = CleanName(name);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return "\"" + text + "\"";
}

// The offset of the block's 12-character name, when its kind has one.
std::optional<std::size_t> NameOffset(MapKind kind) {
  // Takes the first parameter of the kind's map with the Name rule; a map without one gives
  // nullopt.
  for (const auto& param : ParameterMapOf(kind))
    if (param.rule == TextRule::Name) return param.offset;
  return std::nullopt;
}

std::string WholeBlockText(const BlockRef& block, const ByteString& data) {
  const MapKind kind = MapKindOf(block);
  const auto nameAt = NameOffset(kind);
  // The name is quoted only when the kind has one and the data holds all of its bytes; otherwise
  // the line just says "whole block".
  if (!nameAt || *nameAt + kNameLength > data.size()) return BlockText(block) + ": whole block";
  return BlockText(block) + ": whole block " + Quoted(NameAt(data, *nameAt));
}

// block is taken by value. The written bytes are copied over it at offset, so DescribeBlock reads
// the new values within the rest of the block. This relies on offset plus the data size fitting
// inside block.
std::string ParameterText(const Instrument* context, ByteString block, const BlockRef& where, std::size_t offset,
                          std::span<const std::uint8_t> data) {
  const MapKind kind = MapKindOf(where);
  std::copy(data.begin(), data.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
  const auto lines = context ? DescribeBlock(kind, block, *context) : DescribeBlock(kind, block);
  std::vector<std::string> named;
  std::size_t more = 0;
  for (const auto& line : lines) {
    // Keeps only lines whose offset lies inside the written range: offset 10 with 2 bytes keeps
    // the lines at 10 and 11.
    if (line.offset < offset || line.offset >= offset + data.size()) continue;
    // After four labels the rest are only counted, so six lines read "A, B, C, D and 2 more".
    if (named.size() == kLinesNamed) {
      ++more;
      continue;
    }
    named.push_back(line.text.empty() ? line.label : line.label + " " + line.text);
  }
  const auto nameAt = NameOffset(kind);
  const bool inName = nameAt && offset >= *nameAt && offset < *nameAt + kNameLength;
  std::string text = BlockText(where) + ": ";
  // A write inside the name is reported as one character when no label covers it or when it does
  // not start at the name. For example, the name at 0 and a write at 3 gives "Name character 4 of
  // ...", quoting the name with that byte applied.
  if (inName && (named.empty() || offset != *nameAt)) {
    // Names go one character a message: say which one and the name it makes.
    text += "Name character " + std::to_string(offset - *nameAt + 1) + " of " + Quoted(NameAt(block, *nameAt));
    return text;
  }
  // When no described parameter covers the bytes, the offset and raw hex are shown instead.
  if (named.empty()) return text + "byte " + std::to_string(offset) + " = " + HexRun(data);
  for (std::size_t i = 0; i < named.size(); ++i) text += (i ? ", " : "") + named[i];
  if (more > 0) text += " and " + std::to_string(more) + " more";
  return text;
}

// inner excludes F0 and any final F7, so those status bytes never trigger this.
bool AnyByteAbove7F(std::span<const std::uint8_t> inner) {
  return std::any_of(inner.begin(), inner.end(), [](std::uint8_t b) { return b > kMaxDataByte; });
}

}  // namespace

// m starts F0 41 dev followed by the model and DT1 bytes; whole is false when the final F7 is
// missing, which is reported as truncated.
DecodedMessage MessageDecoder::DecodeDt1(std::span<const std::uint8_t> m, bool whole) {
  DecodedMessage out;
  out.kind = DecodedKind::Dt1;
  out.kindText = "DT1";
  out.deviceId = m[2];
  if (!whole || m.size() < kDt1MinimumBytes) {
    out.problem = DecodeProblem::Truncated;
    out.text = std::to_string(m.size()) + " bytes";
    return out;
  }
  const SysexAddress address{m[6], m[7], m[8], m[9]};
  // data lies between the address and the checksum/F7; checked is the address plus the data, which
  // are the bytes the Roland checksum covers.
  const auto data = m.subspan(kDataStart, m.size() - kDataStart - 2);
  const auto checked = m.subspan(kRolandHeaderBytes, m.size() - kRolandHeaderBytes - 2);
  const auto location = LocateAddress(address, data.size());
  if (!location) {
    out.problem = DecodeProblem::UnknownAddress;
    out.text = "address " + HexRun(address) + ", " + std::to_string(data.size()) + " bytes";
    return out;
  }
  out.block = location->block;
  out.offset = location->offset;
  out.length = data.size();
  // A bad checksum is recorded but the message is still described.
  if (RolandChecksum(checked) != m[m.size() - 2]) out.problem = DecodeProblem::BadChecksum;
  // The message is treated as a whole block only when it starts at offset 0 and carries exactly
  // the block's size.
  const bool wholeBlock = location->offset == 0 && data.size() == BlockSize(location->block);
  if (wholeBlock)
    out.text = WholeBlockText(location->block, ByteString(data.begin(), data.end()));
  else if (data.size() <= kParameterDetailBytes)
    out.text = ParameterText(m_context, SurroundingBlock(location->block), location->block, location->offset, data);
  else
    out.text = BlockText(location->block) + ": bytes " + std::to_string(location->offset) + "-" +
               std::to_string(location->offset + data.size() - 1);
  // Only messages without a problem update m_seen, so a corrupt write never changes how later
  // messages are read.
  if (out.problem == DecodeProblem::None) Remember(location->block, location->offset, data);
  return out;
}

// Source order: the block as earlier decoded messages left it, then the context's copy if its size
// matches the map's block size, else the initial record.
ByteString MessageDecoder::SurroundingBlock(const BlockRef& block) const {
  const MapKind kind = MapKindOf(block);
  if (const auto seen = m_seen.find(Key(block)); seen != m_seen.end()) return seen->second;
  if (m_context != nullptr) {
    const ByteString* held = BlockData(*m_context, block);
    if (held != nullptr && held->size() == MapBlockSize(kind)) return *held;
  }
  return InitialBlock(kind);
}

void MessageDecoder::Remember(const BlockRef& block, std::size_t offset, std::span<const std::uint8_t> data) {
  ByteString whole = SurroundingBlock(block);
  // Writes that would run past the block are not remembered.
  if (offset + data.size() > whole.size()) return;
  std::copy(data.begin(), data.end(), whole.begin() + static_cast<std::ptrdiff_t>(offset));
  m_seen[Key(block)] = std::move(whole);
}

namespace {

// An RQ1 must be exactly 16 bytes; anything else is reported as truncated with its size.
DecodedMessage DecodeRq1(std::span<const std::uint8_t> m, bool whole) {
  DecodedMessage out;
  out.kind = DecodedKind::Rq1;
  out.kindText = "RQ1";
  out.deviceId = m[2];
  if (!whole || m.size() != kRq1Bytes) {
    out.problem = DecodeProblem::Truncated;
    out.text = std::to_string(m.size()) + " bytes";
    return out;
  }
  const SysexAddress address{m[6], m[7], m[8], m[9]};
  const SysexAddress size{m[10], m[11], m[12], m[13]};
  // The checksum covers the four address and four size bytes and is compared with m[14].
  if (RolandChecksum(m.subspan(kRolandHeaderBytes, 2 * kAddressBytes)) != m[14])
    out.problem = DecodeProblem::BadChecksum;
  const int count = SevenBitNumber(size);
  // A whole user drum kit is asked for at once: its five blocks.
  const auto kit = LocateAddress(address, 1);
  // A whole-kit request starts at offset 0 of key-block 0 (the common block) and asks for exactly
  // kWholeDrumKitRequestSize.
  if (kit && kit->block.kind == BlockKind::UserDrumBlock && kit->block.sub == 0 && kit->offset == 0 &&
      size == kWholeDrumKitRequestSize) {
    out.block = kit->block;
    out.length = static_cast<std::size_t>(count);
    out.text = "request " + UserLocationText(UserLocationKind::DrumKit, kit->block.index) + " whole drum kit";
    return out;
  }
  // A zero size is never located and is reported as an unknown address.
  const auto location = count > 0 ? LocateAddress(address, static_cast<std::size_t>(count)) : std::nullopt;
  if (!location) {
    // A bad checksum found earlier takes precedence over the unknown address.
    if (out.problem == DecodeProblem::None) out.problem = DecodeProblem::UnknownAddress;
    out.text = "request address " + HexRun(address) + ", size " + HexRun(size);
    return out;
  }
  out.block = location->block;
  out.offset = location->offset;
  out.length = static_cast<std::size_t>(count);
  out.text = "request " + BlockText(location->block);
  // Partial requests show their byte range, for example "bytes 0-11", plus "(name)" when they
  // cover exactly the name.
  if (location->offset != 0 || out.length != BlockSize(location->block)) {
    out.text += " bytes " + std::to_string(location->offset) + "-" + std::to_string(location->offset + out.length - 1);
    const auto nameAt = NameOffset(MapKindOf(location->block));
    if (nameAt && location->offset == *nameAt && out.length == kNameLength) out.text += " (name)";
  }
  return out;
}

// m[1] is the universal ID, m[2] the device and m[3]/m[4] the sub-IDs; sub-IDs beyond the end read
// as 0.
DecodedMessage DecodeUniversal(std::span<const std::uint8_t> m, bool whole) {
  DecodedMessage out;
  out.deviceId = m[2];
  const std::uint8_t id = m[1];
  const std::uint8_t sub1 = m.size() > 3 ? m[3] : 0;
  const std::uint8_t sub2 = m.size() > 4 ? m[4] : 0;
  if (id == kUniversalNonRealTime && sub1 == kGeneralInformationId && sub2 == kIdentityRequestId) {
    out.kind = DecodedKind::IdentityRequest;
    out.kindText = "Identity Request";
  } else if (id == kUniversalNonRealTime && sub1 == kGeneralInformationId && sub2 == kIdentityReplyId) {
    out.kind = DecodedKind::IdentityReply;
    out.kindText = "Identity Reply";
    // In an Identity Reply, m[5] is the manufacturer ID.
    if (m.size() > 5) out.text = m[5] == kRolandId ? "Roland" : "maker " + Hex(m[5]) + "h";
  } else if (id == kUniversalNonRealTime && sub1 == kGeneralMidiId) {
    out.kind = DecodedKind::GeneralMidi;
    out.kindText = "GM";
    out.text = sub2 == kGeneralMidi1OnId   ? "General MIDI 1 ON"
               : sub2 == kGeneralMidiOffId ? "General MIDI OFF"
               : sub2 == kGeneralMidi2OnId ? "General MIDI 2 ON"
                                           : "sub-ID " + Hex(sub2) + "h";
  } else if (id == kUniversalRealTime && sub1 == kDeviceControlId && sub2 == kMasterVolumeId && m.size() >= 8) {
    out.kind = DecodedKind::MasterVolume;
    out.kindText = "Master Volume";
    // Universal master volume is F0 7F dev 04 01 LSB MSB F7, so m[6] is the MSB; the size check
    // ensures it exists.
    out.text = std::to_string(m[6]);
  } else {
    out.kind = DecodedKind::OtherSysex;
    out.kindText = "SysEx";
    out.text = "universal " + Hex(sub1) + " " + Hex(sub2) + ", " + std::to_string(m.size()) + " bytes";
  }
  // The problem is set after the kind is chosen, so a truncated universal message keeps its name.
  if (!whole) out.problem = DecodeProblem::Truncated;
  return out;
}

}  // namespace

std::string ProblemText(DecodeProblem problem) {
  switch (problem) {
    case DecodeProblem::None: return "";
    case DecodeProblem::BadChecksum: return "bad checksum";
    case DecodeProblem::Truncated: return "truncated";
    case DecodeProblem::UnknownAddress: return "unknown address";
    case DecodeProblem::ByteAbove7F: return "data byte above 7Fh";
    case DecodeProblem::Stray: return "bytes outside any message";
  }
  return "";
}

// index is shown one-based; for drum blocks, sub 0 is the common block and other subs are numbered
// key blocks.
std::string BlockText(const BlockRef& block) {
  const std::string n = std::to_string(block.index + 1);
  const auto keyBlock = [&] { return block.sub == 0 ? std::string(" common") : " key block " + std::to_string(block.sub); };
  switch (block.kind) {
    case BlockKind::System: return "System";
    case BlockKind::PerformanceCommon: return "Performance common";
    case BlockKind::Part: return "Part " + n;
    case BlockKind::PartTone: return "Part " + n + " tone";
    case BlockKind::TempDrumBlock: return "Drum kit " + n + keyBlock();
    case BlockKind::UserPerformanceCommon:
      return "User performance " + UserLocationText(UserLocationKind::Performance, block.index) + " common";
    case BlockKind::UserPart:
      // The user part number is the sub index shown one-based.
      return "User performance " + UserLocationText(UserLocationKind::Performance, block.index) + " part " +
             std::to_string(block.sub + 1);
    case BlockKind::UserTone: return "User tone " + UserLocationText(UserLocationKind::Tone, block.index);
    case BlockKind::UserDrumBlock:
      return "User drum kit " + UserLocationText(UserLocationKind::DrumKit, block.index) + keyBlock();
  }
  return "";
}

DecodedMessage MessageDecoder::Decode(std::span<const std::uint8_t> message) {
  // An empty span has no status byte to dispatch on, so it becomes an empty stray message.
  if (message.empty()) {
    DecodedMessage out;
    out.kind = DecodedKind::Stray;
    out.problem = DecodeProblem::Truncated;
    out.kindText = "Empty";
    return out;
  }
  if (message[0] == kSysexStart) return DecodeSysex(message);
  return DecodeShort(message);
}

DecodedMessage MessageDecoder::DecodeSysex(std::span<const std::uint8_t> m) {
  // For a message ending in F7, inner drops F0 and F7; otherwise only F0. A lone F0 gives an empty
  // inner.
  const bool whole = m.size() >= 2 && m.back() == kSysexEnd;
  const auto inner = m.subspan(1, m.size() - (whole ? 2 : 1));
  DecodedMessage out;
  // Universal SysEx needs at least 3 bytes because DecodeUniversal reads the device at m[2].
  if (m.size() >= 3 && (m[1] == kUniversalNonRealTime || m[1] == kUniversalRealTime))
    out = DecodeUniversal(m, whole);
  else if (m.size() >= kRolandHeaderBytes && m[1] == kRolandId && m[3] == kModelIdHigh && m[4] == kModelIdLow &&
           m[5] == kCommandDt1)
    out = DecodeDt1(m, whole);
  else if (m.size() >= kRolandHeaderBytes && m[1] == kRolandId && m[3] == kModelIdHigh && m[4] == kModelIdLow &&
           m[5] == kCommandRq1)
    out = DecodeRq1(m, whole);
  else {
    out.kind = DecodedKind::OtherSysex;
    out.kindText = "SysEx";
    out.text = (m.size() > 1 ? "maker " + Hex(m[1]) + "h, " : std::string()) + std::to_string(m.size()) + " bytes";
    if (!whole) out.problem = DecodeProblem::Truncated;
  }
  // A byte above 7Fh inside the message makes everything read from it doubtful.
  if (out.problem == DecodeProblem::None && AnyByteAbove7F(inner)) out.problem = DecodeProblem::ByteAbove7F;
  return out;
}

DecodedMessage MessageDecoder::DecodeShort(std::span<const std::uint8_t> m) {
  DecodedMessage out;
  const std::uint8_t status = m[0];
  // A data byte with no status is stray; at most the first eight bytes are shown, followed by
  // "..." when there are more.
  if (status < kStatusBit) {
    out.kind = DecodedKind::Stray;
    out.problem = DecodeProblem::Stray;
    out.kindText = "Data";
    out.text = std::to_string(m.size()) + " bytes: " + HexRun(m.first(std::min<std::size_t>(m.size(), 8))) +
               (m.size() > 8 ? " ..." : "");
    return out;
  }
  // Real-time statuses carry no data, so only their name is given.
  if (status >= kFirstRealTimeStatus) {
    out.kind = DecodedKind::RealTime;
    out.kindText = RealTimeName(status);
    return out;
  }
  // A short message is still described when truncated, with missing data bytes read as 0.
  const std::size_t needed = 1 + MidiDataBytes(status);
  if (m.size() < needed) out.problem = DecodeProblem::Truncated;
  const int d1 = m.size() > 1 ? m[1] : 0;
  const int d2 = m.size() > 2 ? m[2] : 0;
  out.kind = DecodedKind::Channel;
  // System common messages get a name only, with no text.
  if (status >= kFirstSystemStatus) {
    out.kindText = SystemCommonName(status);
    return out;
  }
  const int channel = status & kChannelMask;
  const int type = status & kTypeMask;
  // Bank select (CC 0 and CC 32) is stored before the text is built, so a later program change on
  // the channel shows it.
  if (type == kControlChangeStatus && d1 == 0) m_bankMsb[channel] = static_cast<std::uint8_t>(d2);
  if (type == kControlChangeStatus && d1 == 32) m_bankLsb[channel] = static_cast<std::uint8_t>(d2);
  out.kindText = ChannelMessageName(status, d2);
  out.text = ChannelMessageText(status, d1, d2, m_bankMsb[channel], m_bankLsb[channel]);
  return out;
}

std::string DecodedLine(const DecodedMessage& message) {
  std::string line = message.kindText;
  if (!message.text.empty()) line += " " + message.text;
  // The device is shown only for Roland DT1 and RQ1 that do not use the default device ID.
  if (message.deviceId && *message.deviceId != kDefaultDeviceId &&
      (message.kind == DecodedKind::Dt1 || message.kind == DecodedKind::Rq1))
    line += " [device " + Hex(*message.deviceId) + "h]";
  if (!message.sound()) line += " (" + ProblemText(message.problem) + ")";
  return line;
}

// A small state machine: In tracks whether bytes go to a SysEx, a short message awaiting needed
// data bytes, or a stray run. running holds the last channel status for running status.
std::vector<ByteString> SplitMessages(std::span<const std::uint8_t> bytes) {
  std::vector<ByteString> out;
  ByteString current;
  std::uint8_t running = 0;
  enum class In { Nothing, Sysex, Short, Stray } in = In::Nothing;
  std::size_t needed = 0;
  const auto flush = [&] {
    if (!current.empty()) out.push_back(std::move(current));
    current.clear();
    in = In::Nothing;
  };
  for (const auto byte : bytes) {
    // Real-time bytes are emitted without flushing, so a message they interrupt continues around
    // them.
    if (byte >= kFirstRealTimeStatus) {  // real-time bytes stand alone, even inside a message
      out.push_back(ByteString{byte});
      continue;
    }
    // F7 closes a SysEx only while inside one; elsewhere it is treated as a status byte below.
    if (byte == kSysexEnd && in == In::Sysex) {
      current.push_back(byte);
      flush();
      continue;
    }
    if (byte >= kStatusBit) {
      // Any status byte ends the current message, so a SysEx interrupted by a status comes out
      // without F7.
      flush();
      current.push_back(byte);
      if (byte == kSysexStart) {
        in = In::Sysex;
        running = 0;
        continue;
      }
      // Only channel statuses set running status; SysEx and system common statuses clear it.
      running = byte < kFirstSystemStatus ? byte : 0;
      needed = MidiDataBytes(byte);
      in = In::Short;
      // Statuses with no data bytes are complete at once.
      if (needed == 0) flush();
      continue;
    }
    // A data byte.
    if (in == In::Sysex || in == In::Stray) {
      current.push_back(byte);
      continue;
    }
    // For example, 90 3C 64 3C 00 splits into 90 3C 64 and 90 3C 00.
    if (in == In::Nothing && running != 0) {  // running status: the status is implied
      current.push_back(running);
      needed = MidiDataBytes(running);
      in = In::Short;
    }
    if (in == In::Short) {
      current.push_back(byte);
      // The message is complete once it holds the status plus its needed data bytes.
      if (current.size() == 1 + needed) flush();
      continue;
    }
    in = In::Stray;
    current.push_back(byte);
  }
  // The final flush emits any unfinished message, such as a SysEx without F7.
  flush();
  return out;
}

}  // namespace patchora
