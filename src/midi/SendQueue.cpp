#include "midi/SendQueue.h"

#include <algorithm>

#include "core/Dumps.h"
#include "core/Send.h"
#include "core/SysexCodec.h"

namespace patchora {

std::size_t SendQueue::TotalBytes() const {
  std::size_t total = 0;
  for (const auto& e : m_entries) total += e.bytes.size();
  return total;
}

namespace {

void PushDump(SendQueue& queue, ByteString bytes, int record = -1) {
  if (!bytes.empty()) queue.Push(std::move(bytes), record);
}

void PushBufferPerformance(SendQueue& queue, const Instrument& inst) {
  PushDump(queue, BuildBufferDump(inst, "perform", 0));
  for (int p = 0; p < kPartCount; ++p) PushDump(queue, BuildBufferDump(inst, "part", p), p);
}

}  // namespace

std::size_t BuildTransmitQueue(SendQueue& queue, const Instrument& inst, TransferKind kind) {
  queue.Clear();
  switch (kind) {
    case TransferKind::BufferPerformance: PushBufferPerformance(queue, inst); break;
    case TransferKind::AllBuffer:
      PushBufferPerformance(queue, inst);
      for (int p = 0; p < kPartCount; ++p) PushDump(queue, BuildBufferDump(inst, "tone", p), p);
      for (int k = 0; k < kTemporaryDrumKits; ++k) PushDump(queue, BuildBufferDump(inst, "drum", k), k);
      break;
    case TransferKind::ToneBank:
    case TransferKind::PerformanceBank: {
      const auto location = kind == TransferKind::ToneBank ? UserLocationKind::Tone : UserLocationKind::Performance;
      for (int n = 0; n < kBankSize; ++n)
        for (auto& entry : BuildUserLocationDump(inst, location, n)) PushDump(queue, std::move(entry), n);
      break;
    }
    case TransferKind::UserDrumKits:
      for (int k = 0; k < kUserDrumKits; ++k)
        for (auto& entry : BuildUserLocationDump(inst, UserLocationKind::DrumKit, k)) PushDump(queue, std::move(entry), k);
      break;
  }
  return queue.Size();
}

bool PacedSender::Send(const ByteString& bytes) {
  const auto messages = std::count(bytes.begin(), bytes.end(), kSysexStart);
  const Micros start = m_clock.Now();
  m_earliestNext = std::max<Micros>(start + WireTime(bytes.size()) + m_extraGap * static_cast<long long>(messages),
                            start + m_spacing);
  return SendSysex(m_out, bytes);
}

}  // namespace patchora
