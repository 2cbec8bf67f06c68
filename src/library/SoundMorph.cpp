#include "library/SoundMorph.h"

#include <algorithm>

#include "params/ParameterGroups.h"

namespace patchora {

namespace {

const ByteString* StoredBlock(const Instrument& inst, const BlockRef& block, const SoundLocation& where) {
  if (where.number < 0 || (where.number >= kBankSize && block.kind != BlockKind::TempDrumBlock)) return nullptr;
  switch (block.kind) {
    case BlockKind::PartTone:
      if (where.bank < 0 || where.bank >= kToneBankCount) return nullptr;
      return &inst.ToneBanks[static_cast<std::size_t>(where.bank)][static_cast<std::size_t>(where.number)].Data;
    case BlockKind::PerformanceCommon:
    case BlockKind::Part: {
      if (where.bank < 0 || where.bank >= kPerformanceBankCount) return nullptr;
      const PerformanceRecord& record =
          inst.PerformanceBanks[static_cast<std::size_t>(where.bank)][static_cast<std::size_t>(where.number)];
      return block.kind == BlockKind::Part ? &record.Parts[static_cast<std::size_t>(block.index)] : &record.Common;
    }
    case BlockKind::TempDrumBlock:
      if (where.number >= kDrumKitCount) return nullptr;
      return &inst.DrumKits[static_cast<std::size_t>(where.number)].Blocks[static_cast<std::size_t>(block.sub)];
    default: return nullptr;
  }
}

}  // namespace

std::optional<std::vector<ByteString>> StoredSoundBlocks(const Instrument& inst, const MutateTarget& target,
                                                         const SoundLocation& where) {
  std::vector<ByteString> blocks;
  for (const BlockRef& block : target.blocks) {
    const ByteString* stored = StoredBlock(inst, block, where);
    if (stored == nullptr || stored->size() != BlockSize(block)) return std::nullopt;
    blocks.push_back(*stored);
  }
  return blocks;
}

std::string StoredSoundName(const Instrument& inst, const MutateTarget& target, const SoundLocation& where) {
  if (target.blocks.empty()) return {};
  const BlockRef& first = target.blocks.front();
  const ByteString* stored = StoredBlock(inst, first, where);
  if (stored == nullptr || stored->size() != BlockSize(first)) return {};
  switch (first.kind) {
    case BlockKind::PartTone:
      return inst.ToneBanks[static_cast<std::size_t>(where.bank)][static_cast<std::size_t>(where.number)].Name;
    case BlockKind::TempDrumBlock: return inst.DrumKits[static_cast<std::size_t>(where.number)].Name();
    default:
      return inst.PerformanceBanks[static_cast<std::size_t>(where.bank)][static_cast<std::size_t>(where.number)].Name;
  }
}

std::vector<ByteString> MorphSound(const MutateTarget& target, const std::vector<ByteString>& a,
                                   const std::vector<ByteString>& b, double t) {
  if (a.size() != target.blocks.size() || b.size() != target.blocks.size()) return {};
  std::vector<ByteString> out;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const MapKind kind = MapKindOf(target.blocks[i]);
    ByteString morphed = MorphBlock(kind, a[i], b[i], t);
    if (morphed.empty()) return {};
    if (!target.only.empty())
      for (std::size_t k = 0; k < morphed.size(); ++k) {
        const std::string group(ParameterGroupOf(kind, k));
        if (std::find(target.only.begin(), target.only.end(), group) == target.only.end()) morphed[k] = a[i][k];
      }
    out.push_back(std::move(morphed));
  }
  return out;
}

int WriteSound(EditModel& model, const MutateTarget& target, const std::vector<ByteString>& blocks, Origin origin,
               std::string_view what) {
  if (blocks.size() != target.blocks.size()) return -1;
  int messages = 0;
  model.BeginStep(what);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const BlockRef& block = target.blocks[i];
    const auto patches = ChangedPatches(MapKindOf(block), model.Block(block), blocks[i]);
    if (patches.empty()) continue;
    if (!WriteChangedBytes(model, block, blocks[i], origin, what)) {
      messages = -1;
      break;
    }
    messages += static_cast<int>(patches.size());
  }
  model.EndStep();
  return messages;
}

}  // namespace patchora
