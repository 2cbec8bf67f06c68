/*
 * Plays the instrument at the far end of a MIDI cable: bytes pass the receive buffer model, are
 * assembled into system exclusive messages and are dispatched by their second byte to the
 * universal or Roland handlers, each outcome landing in a counter. Data sets are stored where the
 * instrument's own address reading puts them, and some writes also set MFX defaults or load a part
 * tone. Requests and identity requests queue replies due after the reply latency. Replies leave
 * only through Deliver, which Receive and Advance both call. The fault options can drop a numbered
 * message, or drop, delay, corrupt or precede a numbered reply.
 */
#include "sim/SimulatedInstrument.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "core/InitialRecords.h"
#include "core/PartReference.h"
#include "core/SysexCodec.h"
#include "params/DrumKitMap.h"
#include "params/MfxCatalogue.h"
#include "params/PartMap.h"
#include "params/PerformanceMap.h"
#include "params/ToneMap.h"
#include "sim/SimAddressDecoder.h"
#include "sim/SimMemory.h"

namespace patchora {
namespace {

// Six bytes is the shortest message handled at all, so the dispatch and universal handlers can
// read bytes 1 to 5 without further checks.
constexpr std::size_t kShortUniversalLength = 6;   // F0 7E dev 06 01 F7, F0 7E dev 09 nn F7
constexpr std::size_t kMasterVolumeLength = 8;     // F0 7F dev 04 01 ll mm F7
// In F0 7F dev 04 01 ll mm F7 this is mm, so only the coarse byte of the volume is kept.
constexpr std::size_t kMasterVolumeMsbIndex = 6;
constexpr std::size_t kRolandHeaderLength = 6;     // F0 41 dev 00 3C command
constexpr std::size_t kDeviceIdIndex = 2;
constexpr std::uint8_t kMaxDeviceId = 0x7F;

constexpr std::array<std::uint8_t, 4> kDefaultVersion{0x01, 0x00, 0x02, 0x00};  // "10.20"

// A foreign device on the same cable: Roland, but another model.
constexpr std::uint8_t kForeignModelHigh = 0x00;
constexpr std::uint8_t kForeignModelLow = 0x2B;
constexpr std::uint8_t kForeignFill = 0x2A;
// After F0, 41, device, two model bytes and the command, the address starts at byte 6.
constexpr std::size_t kAddressIndex = 6;
constexpr std::size_t kAddressLength = 4;
// A request of 00 00 05 00 bytes at a kit's block 0 asks for the kit's five blocks.
constexpr std::size_t kWholeKitRequest = 5 * 0x80;


// Succeeds only when the whole token is one unsigned number in `base` no greater than `max`;
// trailing text, a sign or an empty token give nothing.
std::optional<std::uint8_t> ParseByte(std::string_view token, int base, std::uint8_t max) {
  unsigned value = 0;
  const auto* end = token.data() + token.size();
  const auto [ptr, ec] = std::from_chars(token.data(), end, value, base);
  if (token.empty() || ec != std::errc() || ptr != end || value > max) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

// A well-formed Roland data set of another model, `length` bytes long, addressed like the
// reply it precedes (so a receiver that looks only at the length and address would take it).
ByteString ForeignMessage(const ByteString& reply, std::uint8_t deviceId) {
  // At least one data byte, even when the reply it imitates is shorter than a data set.
  const std::size_t length = std::max(reply.size(), kDt1Overhead + 1);
  ByteString address(kAddressLength, 0);
  // The reply's address is copied only from a Roland message long enough to hold it; otherwise the
  // address stays zero.
  if (reply.size() > kAddressIndex + kAddressLength && reply[1] == kRolandId)
    std::copy_n(reply.begin() + kAddressIndex, kAddressLength, address.begin());
  ByteString msg{kSysexStart, kRolandId, deviceId, kForeignModelHigh, kForeignModelLow, kCommandDt1};
  msg.insert(msg.end(), address.begin(), address.end());
  // Pads with fill bytes, or cuts, to two short of `length`, leaving room for the checksum and F7
  // so the message ends up exactly `length` long.
  msg.resize(length - 2, kForeignFill);
  // The checksum covers the address and the data, as in any data set.
  msg.push_back(RolandChecksum(std::span<const std::uint8_t>(msg).subspan(kAddressIndex)));
  msg.push_back(kSysexEnd);
  return msg;
}

// A tone is stored only at its exact size and with every byte below 80h.
bool IsSoundTone(const ByteString& tone) {
  return tone.size() == kToneSize && std::all_of(tone.begin(), tone.end(), [](auto b) { return b < 0x80; });
}

}  // namespace

// Example: "12.34" gives 01 02 03 04 and " 01 00 02 00 " gives the same bytes as the default.
// "1.234" is five characters without the dot at index 2, so it is read as hex and refused.
std::optional<std::array<std::uint8_t, 4>> SoftwareVersionBytes(std::string_view text) {
  if (text.empty()) return kDefaultVersion;
  std::array<std::uint8_t, 4> out{};
  // "dd.dd": one decimal digit per byte.
  if (text.size() == 5 && text[2] == '.') {
    const std::array<std::size_t, 4> positions{0, 1, 3, 4};
    for (std::size_t i = 0; i < out.size(); ++i) {
      const auto digit = ParseByte(text.substr(positions[i], 1), 10, 9);
      if (!digit) return std::nullopt;
      out[i] = *digit;
    }
    return out;
  }
  // Four hex bytes separated by blanks.
  std::size_t count = 0;
  while (!text.empty()) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    // The token runs to the next blank or the end of the text.
    const auto stop = std::min(text.find(' '), text.size());
    // A fifth token is refused before it is parsed.
    if (count == out.size()) return std::nullopt;
    // Each hex byte must be a 7-bit value, 7F at most.
    const auto value = ParseByte(text.substr(0, stop), 16, kMaxDeviceId);
    if (!value) return std::nullopt;
    out[count++] = *value;
    text.remove_prefix(stop);
  }
  // Fewer than four tokens is refused; trailing blanks just end the loop at the find above.
  if (count != out.size()) return std::nullopt;
  return out;
}

// The buffer is built from the moved-into m_options, not from the moved-from parameter. Both
// checks throw before any memory is filled.
SimulatedInstrument::SimulatedInstrument(SimOptions options)
    : m_options(std::move(options)), m_buffer(m_options.wireModel, m_options.receiveBufferSize) {
  if (m_options.deviceId > kMaxDeviceId) throw std::invalid_argument("device ID above 7F");
  const auto version = SoftwareVersionBytes(m_options.softwareVersion);
  if (!version) throw std::invalid_argument("software version is neither dd.dd nor four hex bytes");
  m_version = *version;
  FillInitialMemory(m_memory);
  m_memory.DeviceId = m_options.deviceId;
}

ByteString SimulatedInstrument::IdentityReply() const {
  return {kSysexStart, kUniversalNonRealTime, m_options.deviceId, kGeneralInformationId, kIdentityReplyId,
          kRolandId,   kModelIdLow,           kModelIdHigh,        0x00,                0x00,
          m_version[0], m_version[1],         m_version[2],        m_version[3],        kSysexEnd};
}

void SimulatedInstrument::SetReplySink(ReplySink sink) { m_sink = std::move(sink); }

std::optional<Micros> SimulatedInstrument::NextReplyDue() const {
  if (m_replies.empty()) return std::nullopt;
  return m_replies.front().due;
}

// All bytes of one call arrive at the same `now`, so with the wire model on a long call overflows.
// With capacity 4, six bytes at time 0 see occupancy 0, 1, 2, 3, 4, 4, so the last two are lost
// and never reach the assembler. Feeding the assembler one byte at a time handles each message as
// its F7 arrives.
void SimulatedInstrument::Receive(std::span<const std::uint8_t> bytes, Micros now) {
  m_now = std::max(m_now, now);
  std::vector<MidiMessage> messages;
  for (const auto byte : bytes) {
    if (!m_buffer.Accept(now)) continue;
    m_assembler.Feed(std::span<const std::uint8_t>(&byte, 1), messages);
    for (const auto& message : messages)
      if (!message.sysex.empty()) HandleMessage(message.sysex, now);  // channel messages play nothing here
    messages.clear();
  }
  // Assigned, not added, because the assembler keeps its own running total.
  m_counters.sysexDropped = m_assembler.DroppedSysexCount();
  // Delivering here lets replies with zero latency go out within the same call.
  Deliver();
}

// Moves the clock only forward and sends what has come due; nothing is received.
void SimulatedInstrument::Advance(Micros now) {
  m_now = std::max(m_now, now);
  Deliver();
}

void SimulatedInstrument::HandleMessage(const ByteString& message, Micros now) {
  ++m_counters.messagesReceived;
  // The count is raised first, so it is at least 1 here and a dropMessage of 0 never matches.
  if (m_options.faults.dropMessage == m_counters.messagesReceived) {
    ++m_counters.messagesDropped;
    return;
  }
  if (message.size() < kShortUniversalLength) {
    ++m_counters.ignored;
    return;
  }
  switch (message[1]) {
    case kUniversalNonRealTime:
    case kUniversalRealTime: HandleUniversal(message, now); break;
    case kRolandId: HandleRoland(message, now); break;
    default: ++m_counters.ignored; break;
  }
}

void SimulatedInstrument::HandleUniversal(const ByteString& m, Micros now) {
  const std::uint8_t device = m[kDeviceIdIndex];
  // Universal messages take the instrument's own ID or the broadcast ID.
  if (device != m_options.deviceId && device != kBroadcastDeviceId) {
    ++m_counters.ignored;
    return;
  }
  // Identity and General MIDI messages are recognised only in their six-byte form; other lengths
  // fall through to ignored.
  if (m[1] == kUniversalNonRealTime && m.size() == kShortUniversalLength) {
    if (m[3] == kGeneralInformationId && m[4] == kIdentityRequestId) {
      ++m_counters.identityRequests;
      QueueReply(IdentityReply(), now);
      return;
    }
    const bool gmMessage = m[4] == kGeneralMidi1OnId || m[4] == kGeneralMidiOffId || m[4] == kGeneralMidi2OnId;
    if (m[3] == kGeneralMidiId && gmMessage) {
      m_gmMode = m[4] == kGeneralMidi1OnId ? GmMode::Gm1 : m[4] == kGeneralMidi2OnId ? GmMode::Gm2 : GmMode::Off;
      ++m_counters.generalMidi;
      return;
    }
  }
  if (m[1] == kUniversalRealTime && m.size() == kMasterVolumeLength && m[3] == kDeviceControlId &&
      m[4] == kMasterVolumeId) {
    m_masterVolume = m[kMasterVolumeMsbIndex];
    ++m_counters.masterVolume;
    return;
  }
  ++m_counters.ignored;
}

void SimulatedInstrument::HandleRoland(const ByteString& m, Micros now) {
  // Roland messages need the exact device ID; broadcast is not accepted, unlike the universal
  // ones.
  if (m.size() < kRolandHeaderLength || m[3] != kModelIdHigh || m[4] != kModelIdLow ||
      m[kDeviceIdIndex] != m_options.deviceId) {
    ++m_counters.ignored;
    return;
  }
  switch (m[5]) {
    case kCommandDt1: HandleDataSet(m); break;
    case kCommandRq1: HandleRequest(m, now); break;
    default: ++m_counters.ignored; break;
  }
}

namespace {

// The offset of the MFX block in a block that holds one; nothing for other blocks.
std::optional<std::size_t> MfxOffsetOf(const BlockRef& block) {
  switch (block.kind) {
    case BlockKind::PerformanceCommon:
    case BlockKind::UserPerformanceCommon: return kCommonMfxOffset;
    case BlockKind::PartTone:
    case BlockKind::UserTone: return kToneMfxOffset;
    case BlockKind::TempDrumBlock:
    case BlockKind::UserDrumBlock:
      // In a drum kit only block 0 holds an MFX block.
      if (block.sub == 0) return kDrumMfxOffset;
      break;
    default: break;
  }
  return std::nullopt;
}

}  // namespace

// Runs only when a write starts exactly at the MFX type byte. It then overwrites the rest of the
// MFX block with the new type's defaults, leaving byte 0, the type just written, alone. It does
// nothing when InitialMfxBlock gives a block of another size.
void SimulatedInstrument::TakeMfxDefaults(const BlockLocation& where) {
  // A new MFX type alone makes the instrument start its parameters from the type's defaults.
  const auto offset = MfxOffsetOf(where.block);
  if (!offset || where.offset != *offset) return;
  const ByteString* data = BlockData(m_memory, where.block);
  if (data == nullptr || where.offset >= data->size()) return;
  const MfxBlock initial = InitialMfxBlock((*data)[where.offset]);
  if (initial.size() != kMfxBlockSize) return;
  StoreBytes(m_memory, BlockLocation{where.block, where.offset + 1}, ByteString(initial.begin() + 1, initial.end()));
}

void SimulatedInstrument::HandleDataSet(const ByteString& m) {
  // The frame and checksum as any DT1; where the bytes go, by the instrument's own reading.
  const Dt1Message dt1 = ParseDt1(m);
  // ParseDt1 is used for the frame and checksum only. A message its map places outside still goes
  // on to DecodeSimAddress, so the two readings of an address can disagree.
  if (!dt1.ok() && dt1.refusal != Dt1Refusal::OutsideMap) {
    ++m_counters.refused;
    return;
  }
  const auto cell = DecodeSimAddress(dt1.address, dt1.data.size());
  if (!cell) {
    ++m_counters.ignored;
    return;
  }
  const BlockLocation where = SimStorageOf(*cell);
  const ByteString* block = BlockData(m_memory, where.block);
  // The stored block must already have the size the address table gives before any byte is
  // written.
  if (block == nullptr || block->size() != cell->blockSize || !StoreBytes(m_memory, where, dt1.data)) {
    ++m_counters.ignored;
    return;
  }
  ++m_counters.dataStored;
  // Only a single-byte write takes MFX defaults, so a full block written at once keeps its own
  // parameters.
  if (dt1.data.size() == 1) TakeMfxDefaults(where);
  // A write touching bytes 0-2 of a temporary part, its tone reference, reloads that part's tone;
  // user parts load nothing.
  if (cell->area == SimArea::TempPart && cell->offset < kPartReferenceLength) LoadPartTone(cell->number);
}

void SimulatedInstrument::HandleRequest(const ByteString& m, Micros now) {
  const Rq1Message rq = ParseRq1(m);
  if (!rq.ok) {
    ++m_counters.refused;
    return;
  }
  const std::uint8_t device = m_options.deviceId;
  // The size is four 7-bit bytes: 00 00 05 00 gives 5 << 7 = 640, the whole-kit request.
  const std::size_t size = (std::size_t{rq.size[0]} << 21) | (std::size_t{rq.size[1]} << 14) |
                           (std::size_t{rq.size[2]} << 7) | rq.size[3];
  // A whole drum kit: its five blocks in order, each its own DT1.
  if (size == kWholeKitRequest) {
    // Decoded with length 1 because 640 bytes would run past block 0; the address must be the
    // start of block 0 of a kit.
    const auto first = DecodeSimAddress(rq.address, 1);
    const bool kitBlock0 = first && first->offset == 0 && first->block == 0 &&
                           (first->area == SimArea::UserDrum || first->area == SimArea::TempDrum);
    if (!kitBlock0) {
      ++m_counters.ignored;
      return;
    }
    for (int b = 0; b < kDrumBlocksPerKit; ++b) {
      const auto address = EncodeSimAddress(first->area, first->number, b);
      const auto cell = address ? DecodeSimAddress(*address, 1) : std::nullopt;
      // A block that cannot be found is left out, and the request still counts once as answered.
      if (!cell) continue;
      const ByteString* data = BlockData(m_memory, SimStorageOf(*cell).block);
      if (data == nullptr || data->size() != cell->blockSize) continue;  // emptied by a test
      QueueReply(BuildDt1(device, *address, *data), now);
    }
    ++m_counters.requestsAnswered;
    return;
  }
  // Anything else: the bytes asked for, when they lie inside one block.
  const auto cell = DecodeSimAddress(rq.address, size);
  const ByteString* data = cell ? BlockData(m_memory, SimStorageOf(*cell).block) : nullptr;
  // data is null whenever cell is empty, so the size comparison runs only with a cell.
  if (data == nullptr || data->size() != cell->blockSize) {
    ++m_counters.ignored;
    return;
  }
  const auto begin = data->begin() + static_cast<std::ptrdiff_t>(cell->offset);
  // The reply carries the requested address, not the start of the block.
  QueueReply(BuildDt1(device, rq.address, ByteString(begin, begin + static_cast<std::ptrdiff_t>(size))), now);
  ++m_counters.requestsAnswered;
}

void SimulatedInstrument::LoadPartTone(int part) {
  const ByteString& block = m_memory.Buffer.Parts[static_cast<std::size_t>(part)];
  // A non-zero type byte marks a drum part, whose reference names a kit, so no tone is loaded.
  if (block.size() != kPartSize || block[kPartTypeOffset] != 0) return;  // a drum part names a kit
  const auto bank = ToneBankOfReference(block[0], block[1]);
  const std::uint8_t number = block[2];
  if (!bank || number >= kBankSize) return;
  ByteString tone;
  // Bank 0 is the user tone bank; other banks are preset tones, taken from the presetTones
  // callback when one is set. Without it the initial tone is used, stamped with the reference in
  // its bytes 0-2 so that it names its source as the part does.
  if (*bank == 0) {
    tone = m_memory.ToneBanks[0][number].Data;
  } else {
    const ByteString reference{block[0], block[1], number};
    const auto place = PartToneReference(reference);
    if (!place) return;
    if (m_options.presetTones) {
      tone = m_options.presetTones(*place);
    } else {
      tone = InitialTone();
      std::copy(reference.begin(), reference.end(), tone.begin());
    }
  }
  // A tone of the wrong size or with a byte of 80h or more leaves the part tone as it was.
  if (!IsSoundTone(tone)) return;
  StoreBlock(m_memory, BlockRef{BlockKind::PartTone, part, 0}, tone);
  ++m_counters.toneLoads;
}

void SimulatedInstrument::QueueReply(ByteString reply, Micros now) {
  // Replies are numbered from 1, and every queued reply counts, including a dropped one. A foreign
  // message takes no number.
  const std::size_t number = ++m_replyNumber;
  const FaultOptions& faults = m_options.faults;
  const Micros due = now + m_options.replyLatency + (faults.delayReply == number ? faults.delayBy : Micros{0});
  // The foreign message is queued before the reply, with the same due time, even when the reply
  // itself is then dropped.
  if (faults.foreignBeforeReply == number)
    m_replies.push_back({due, ForeignMessage(reply, m_options.deviceId), true});
  if (faults.dropReply == number) {
    ++m_counters.repliesDropped;
    return;
  }
  // Example: a checksum of 7F becomes 00, still a data byte but no longer matching.
  if (faults.corruptChecksumReply == number && reply.size() >= 2) {
    auto& checksum = reply[reply.size() - 2];
    checksum = static_cast<std::uint8_t>((checksum + 1) & 0x7F);
  }
  m_replies.push_back({due, std::move(reply), false});
}

void SimulatedInstrument::Deliver() {
  // A sink that calls Receive lands here; the loop already running sends the replies that call
  // queued.
  if (m_delivering) return;  // a sink called Receive: the outer loop sends the new replies
  // The guard clears the flag however the loop ends, including when a sink throws.
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{m_delivering};
  m_delivering = true;
  // Replies go in queue order and the loop stops at the first one not yet due, so a delayed reply
  // holds back those queued after it.
  while (!m_replies.empty() && m_replies.front().due <= m_now) {
    PendingReply reply = std::move(m_replies.front());
    m_replies.pop_front();
    // Foreign messages go to the sink but do not count as replies sent.
    if (!reply.foreign) ++m_counters.repliesSent;
    // A copy, so that a sink may replace itself from inside the call.
    if (const ReplySink sink = m_sink) sink(reply.bytes);
  }
}

}  // namespace patchora
