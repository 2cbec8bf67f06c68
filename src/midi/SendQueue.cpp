/*
 * Fills a SendQueue with the dumps a transmit kind sends and paces their sending.
 * BuildTransmitQueue clears the queue and pushes entries through PushDump, which skips empty dumps
 * and tags entries with a part, kit or user location number. PacedSender::Send works out from the
 * clock, the string's wire time and its message count when the next entry may go, then sends.
 */
#include "midi/SendQueue.h"

#include <algorithm>

#include "core/BlockSizes.h"
#include "core/Dumps.h"
#include "core/Send.h"
#include "core/SysexCodec.h"

namespace patchora {

// Walks every entry on each call; nothing is cached.
std::size_t SendQueue::TotalBytes() const {
  std::size_t total = 0;
  for (const auto& e : m_entries) total += e.bytes.size();
  return total;
}

namespace {

// A dump that came back empty holds no data and gets no entry.
void PushDump(SendQueue& queue, ByteString bytes, int record = -1) {
  if (!bytes.empty()) queue.Push(std::move(bytes), record);
}

// The performance common entry carries -1; each part's entry carries its part number.
void PushBufferPerformance(SendQueue& queue, const Instrument& inst) {
  PushDump(queue, BuildBufferDump(inst, "perform", 0));
  for (int p = 0; p < kPartCount; ++p) PushDump(queue, BuildBufferDump(inst, "part", p), p);
}

// Each location may yield several messages; each becomes its own entry carrying that location's
// number n.
void PushUserBank(SendQueue& queue, const Instrument& inst, UserLocationKind location, int count) {
  for (int n = 0; n < count; ++n)
    for (auto& entry : BuildUserLocationDump(inst, location, n)) PushDump(queue, std::move(entry), n);
}

// Order: performance common and parts, then each part's tone, then the temporary drum kits.
void PushAllBuffer(SendQueue& queue, const Instrument& inst) {
  PushBufferPerformance(queue, inst);
  for (int p = 0; p < kPartCount; ++p) PushDump(queue, BuildBufferDump(inst, "tone", p), p);
  for (int k = 0; k < kTemporaryDrumKits; ++k) PushDump(queue, BuildBufferDump(inst, "drum", k), k);
}

}  // namespace

std::size_t BuildTransmitQueue(SendQueue& queue, const Instrument& inst, TransferKind kind) {
  queue.Clear();
  switch (kind) {
    case TransferKind::BufferPerformance: PushBufferPerformance(queue, inst); break;
    case TransferKind::AllBuffer: PushAllBuffer(queue, inst); break;
    case TransferKind::ToneBank: PushUserBank(queue, inst, UserLocationKind::Tone, kBankSize); break;
    case TransferKind::PerformanceBank: PushUserBank(queue, inst, UserLocationKind::Performance, kBankSize); break;
    case TransferKind::UserDrumKits: PushUserBank(queue, inst, UserLocationKind::DrumKit, kUserDrumKits); break;
    case TransferKind::Everything:
      // The system settings and user memory first, the edit buffer last: whatever the
      // instrument loads into its temporary area on the way is then replaced by the buffer.
      if (inst.SystemBlock.size() == kSystemBlockSize)
        queue.Push(BuildDt1(inst.DeviceId, AddressOf({BlockKind::System, 0, 0}), inst.SystemBlock));
      PushUserBank(queue, inst, UserLocationKind::Performance, kBankSize);
      PushUserBank(queue, inst, UserLocationKind::Tone, kBankSize);
      PushUserBank(queue, inst, UserLocationKind::DrumKit, kUserDrumKits);
      PushAllBuffer(queue, inst);
      break;
  }
  return queue.Size();
}

bool PacedSender::Send(const ByteString& bytes) {
  // Counts F0 bytes to know how many messages a concatenated string holds, for the per-message
  // gap.
  const auto messages = std::count(bytes.begin(), bytes.end(), kSysexStart);
  const Micros start = m_clock.Now();
  // Example: 100 bytes holding 2 messages, extra gap 10000, spacing 42000: wire time 32000 + 20000
  // = 52000 beats 42000, so the next may go 52000 after start.
  m_earliestNext = std::max<Micros>(start + WireTime(bytes.size()) + m_extraGap * static_cast<long long>(messages),
                            start + m_spacing);
  // The next time is set before sending, so it holds even when SendSysex refuses the string.
  return SendSysex(m_out, bytes);
}

}  // namespace patchora
