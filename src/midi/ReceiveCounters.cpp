/*
 * Gives each transfer kind its window caption and keeps ReceiveStats' tallies. Count sorts one
 * dispatch result into stored, ignored, partial-block or a per-reason refusal counter, and
 * PassedOver adds up everything not stored.
 */
#include "midi/ReceiveCounters.h"

#include <numeric>

namespace patchora {

std::string TransferKindCaption(TransferKind kind) {
  switch (kind) {
    case TransferKind::BufferPerformance: return "Buffer Performance + 16 Parts";
    case TransferKind::AllBuffer: return "All Buffer Data";
    case TransferKind::ToneBank: return "Tone User Bank";
    case TransferKind::PerformanceBank: return "Performance User Bank";
    case TransferKind::UserDrumKits: return "User Drum Kits";
    case TransferKind::Everything: return "Everything (Whole Instrument Backup)";
  }
  // A value outside the enumerators gets an empty caption.
  return {};
}

void ReceiveStats::Count(const DispatchResult& result) {
  switch (result.outcome) {
    case DispatchOutcome::Stored: ++m_stored; break;
    // Read-back answers are counted nowhere, so they are missing from PassedOver as well.
    case DispatchOutcome::ReadBack: break;
    case DispatchOutcome::Ignored: ++m_ignored; break;
    case DispatchOutcome::Refused:
      // A partial block is refused but counted only as partial; otherwise the refusal indexes
      // m_refused and must be below kRefusalKinds.
      if (result.partialBlock) ++m_partialBlocks;
      else ++m_refused[static_cast<std::size_t>(result.refusal)];
      break;
  }
}

int ReceiveStats::PassedOver() const {
  return m_ignored + m_partialBlocks + std::accumulate(m_refused.begin(), m_refused.end(), 0);
}

}  // namespace patchora
