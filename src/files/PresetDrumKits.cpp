/*
 * Turns an entry of PresetKitTable into a drum kit's five blocks. Block 0 is a zeroed common block
 * given a source, a name and the sends; blocks 1-4 are per-key values copied from the table's
 * text. BuildPresetDrumKit puts a row into the Instrument. EnsurePresetDrumKit builds a row only
 * while it is unfilled, and its EditModel form then touches the blocks of a built user row so that
 * observers learn of it.
 */
#include "files/PresetDrumKits.h"

#include "core/Names.h"
#include "core/PartReference.h"
#include "files/PresetDrumKitTables.h"

namespace patchora {
namespace {

constexpr std::uint8_t kChorusSend = 40;
constexpr std::uint8_t kChorusSendPopKit2 = 45;
constexpr std::uint8_t kReverbSend = 0;
constexpr int kPopKit2 = 1;

// Rows 0 and 1 repeat preset kits P01 and P02; row r >= 2 is preset kit r - 2.
int KitOfRow(int row) { return row < kUserDrumKits ? row : row - kUserDrumKits; }

// Each character becomes one byte, with its character code as the value.
ByteString KeyBlock(KeyText text) { return ByteString(text.begin(), text.end()); }

}  // namespace

std::optional<DrumKitRecord> PresetDrumKitRow(int row) {
  if (row < 0 || row >= kPresetDrumKitRows) return std::nullopt;
  const int kit = KitOfRow(row);
  const PresetKitData& data = PresetKitTable()[static_cast<std::size_t>(kit)];

  DrumKitRecord record;
  ByteString common(kDrumBlock0Size, 0);  // the MfxBlock stays all zero: type "THROUGH"
  // The kit names itself as its source, as a part playing it would name it.
  const PartReferenceBytes source = *PartReferenceOfDrumRow(kFirstPresetKitRow + kit);
  common[kDrumSourceGroupOffset] = source.group;
  common[kDrumSourceNumberOffset] = source.number;
  SetName(common, kDrumNameOffset, data.name);
  // Kit index 1 (P02) gets chorus send 45 and every other kit 40. User row 1 maps to kit 1 too, so
  // it also gets 45.
  common[kDrumSendChorusOffset] = kit == kPopKit2 ? kChorusSendPopKit2 : kChorusSend;
  common[kDrumSendReverbOffset] = kReverbSend;
  record.Blocks[0] = std::move(common);
  record.Blocks[1] = KeyBlock(data.pitch);
  record.Blocks[2] = KeyBlock(data.level);
  record.Blocks[3] = KeyBlock(data.pan);
  record.Blocks[4] = KeyBlock(data.reverb);
  return record;
}

bool BuildPresetDrumKit(Instrument& inst, int row) {
  std::optional<DrumKitRecord> record = PresetDrumKitRow(row);
  if (!record) return false;
  inst.DrumKits[static_cast<std::size_t>(row)] = std::move(*record);
  return true;
}

bool EnsurePresetDrumKit(Instrument& inst, int row) {
  if (row < 0 || row >= kPresetDrumKitRows) return false;
  // One short block is enough to rebuild all five; empty, never-built blocks count as short. False
  // means the row is already built or out of range, not that building failed.
  for (const ByteString& block : inst.DrumKits[static_cast<std::size_t>(row)].Blocks)
    if (block.size() < kDrumBlock0Size) return BuildPresetDrumKit(inst, row);
  return false;
}

bool EnsurePresetDrumKit(EditModel& model, int row, Origin origin) {
  if (!EnsurePresetDrumKit(model.image(), row)) return false;
  // Only user rows are touched, each of their blocks with the caller's origin.
  if (row < kUserDrumKits)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) model.Touch(BlockRef{BlockKind::UserDrumBlock, row, b}, origin);
  return true;
}

}  // namespace patchora
