/*
 * Works out which blocks each kind of transfer covers and writes them into a LastKnownState with a
 * timestamp. TransferBlocks builds the ordered block list. RecordReceived hands that list, with
 * the received image, to the state. RecordVerified records instead the block data a send
 * verification read back.
 */
#include "midi/KnownStateRecording.h"

#include "core/BlockSizes.h"

namespace patchora {

// The lambda appends to the local vector, so the list comes out in the order the cases add to it.
std::vector<BlockRef> TransferBlocks(TransferKind kind) {
  std::vector<BlockRef> blocks;
  auto add = [&](BlockKind k, int index, int sub) { blocks.push_back({k, index, sub}); };
  switch (kind) {
    case TransferKind::BufferPerformance:
    case TransferKind::AllBuffer:
      add(BlockKind::PerformanceCommon, 0, 0);
      for (int p = 0; p < kPartCount; ++p) add(BlockKind::Part, p, 0);
      // BufferPerformance and AllBuffer share the common block and the kPartCount part blocks.
      // Only AllBuffer goes on to add the part tones and then kDrumBlocksPerKit blocks for each
      // temporary kit.
      if (kind == TransferKind::BufferPerformance) break;
      for (int p = 0; p < kPartCount; ++p) add(BlockKind::PartTone, p, 0);
      for (int k = 0; k < kTemporaryDrumKits; ++k)
        for (int b = 0; b < kDrumBlocksPerKit; ++b) add(BlockKind::TempDrumBlock, k, b);
      break;
    case TransferKind::ToneBank:
      for (int n = 0; n < kBankSize; ++n) add(BlockKind::UserTone, n, 0);
      break;
    case TransferKind::PerformanceBank:
      // Each bank slot n gives its common block followed by its parts, indexed (n, p). A slot's
      // blocks therefore stay together rather than all commons coming first.
      for (int n = 0; n < kBankSize; ++n) {
        add(BlockKind::UserPerformanceCommon, n, 0);
        for (int p = 0; p < kPartCount; ++p) add(BlockKind::UserPart, n, p);
      }
      break;
    case TransferKind::UserDrumKits:
      for (int k = 0; k < kUserDrumKits; ++k)
        for (int b = 0; b < kDrumBlocksPerKit; ++b) add(BlockKind::UserDrumBlock, k, b);
      break;
    case TransferKind::Everything:
      add(BlockKind::System, 0, 0);
      // The system block leads, then each stage's own list in kEverythingStages order, built by
      // the same function.
      for (TransferKind stage : kEverythingStages)
        for (const BlockRef& block : TransferBlocks(stage)) blocks.push_back(block);
      break;
  }
  return blocks;
}

int RecordReceived(LastKnownState& state, const Instrument& image, TransferKind kind, KnownTime when) {
  const std::vector<BlockRef> blocks = TransferBlocks(kind);
  // The count returned is whatever RecordFromImage reports for this kind's block list.
  return state.RecordFromImage(image, blocks, when);
}

int RecordVerified(LastKnownState& state, const VerifyOutcome& outcome, KnownTime when) {
  int recorded = 0;
  for (const auto& [block, data] : outcome.held)
    if (state.Record(block, data, when)) ++recorded;
  return recorded;
}

}  // namespace patchora
