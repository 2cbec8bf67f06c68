/*
 * Reads stored sounds out of an Instrument image by location and checks chosen sounds against a
 * MutateTarget. It also morphs block lists and writes them back. StoredBlock finds one stored
 * block, and StoredSoundBlocks and StoredSoundName build on it. MorphSound runs MorphBlock on each
 * block, then applies the target's groups and the per-group rules, then keeps each multi-effect
 * consistent with its type. ChooseStoredSound gives the result of a full morph (t = 1) to
 * SoundReference. WriteSound sends the changed bytes through the model inside one step.
 */
#include "library/SoundMorph.h"

#include <algorithm>

#include "params/MfxCatalogue.h"
#include "params/ParameterGroups.h"

namespace patchora {

namespace {

const ByteString* StoredBlock(const Instrument& inst, const BlockRef& block, const SoundLocation& where) {
  // Non-drum numbers must lie below kBankSize. Drum kit numbers are checked against kDrumKitCount
  // below, and each kind checks its own bank range. The pointer points into `inst`.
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
      // A Part block uses block.index as the part slot in the record; the common block uses the
      // record's common bytes.
      return block.kind == BlockKind::Part ? &record.Parts[static_cast<std::size_t>(block.index)] : &record.Common;
    }
    case BlockKind::TempDrumBlock:
      if (where.number >= kDrumKitCount) return nullptr;
      // block.sub selects which of the kit's blocks is returned.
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
    // One missing block or one block of the wrong size empties the whole result, so a partial list
    // is never returned.
    if (stored == nullptr || stored->size() != BlockSize(block)) return std::nullopt;
    blocks.push_back(*stored);
  }
  return blocks;
}

std::string StoredSoundName(const Instrument& inst, const MutateTarget& target, const SoundLocation& where) {
  if (target.blocks.empty()) return {};
  const BlockRef& first = target.blocks.front();
  const ByteString* stored = StoredBlock(inst, first, where);
  // StoredBlock returned non-null, so bank and number passed its range checks, and the indexing
  // below stays in range.
  if (stored == nullptr || stored->size() != BlockSize(first)) return {};
  switch (first.kind) {
    case BlockKind::PartTone:
      return inst.ToneBanks[static_cast<std::size_t>(where.bank)][static_cast<std::size_t>(where.number)].Name;
    case BlockKind::TempDrumBlock: return inst.DrumKits[static_cast<std::size_t>(where.number)].Name();
    default:
      // The remaining kinds are performance common and part blocks, both named by their
      // performance record.
      return inst.PerformanceBanks[static_cast<std::size_t>(where.bank)][static_cast<std::size_t>(where.number)].Name;
  }
}

CompareKind MorphKindOf(const MutateTarget& target) {
  // An empty target counts as a performance.
  if (target.blocks.empty()) return CompareKind::Performance;
  const auto only = [&](std::string_view group) {
    return std::find(target.only.begin(), target.only.end(), group) != target.only.end();
  };
  const bool mfx = only("MFX");
  switch (target.blocks.front().kind) {
    case BlockKind::PartTone: return mfx ? CompareKind::ToneMfx : CompareKind::Tone;
    case BlockKind::TempDrumBlock: return mfx ? CompareKind::DrumKitMfx : CompareKind::DrumKit;
    default:
      // The arpeggio check applies only to performance blocks and comes before the multi-effect
      // check; for tones and kits only MFX matters.
      if (only("Arpeggio")) return CompareKind::Arpeggio;
      return mfx ? CompareKind::PerformanceMfx : CompareKind::Performance;
  }
}

std::optional<std::vector<ByteString>> SideSoundBlocks(const MutateTarget& target, const CompareSide& side) {
  // A side fits only when its block count, the map kind of each block and each block's size all
  // match the target.
  if (side.sound.blocks.size() != target.blocks.size()) return std::nullopt;
  std::vector<ByteString> blocks;
  for (std::size_t i = 0; i < target.blocks.size(); ++i) {
    const SoundBlock& block = side.sound.blocks[i];
    if (block.kind != MapKindOf(target.blocks[i]) || block.bytes.size() != BlockSize(target.blocks[i]))
      return std::nullopt;
    blocks.push_back(block.bytes);
  }
  return blocks;
}

std::string MorphRuleName(MorphRule rule) {
  switch (rule) {
    case MorphRule::Interpolate: return "Interpolate";
    case MorphRule::SwitchAtMiddle: return "Switch at the middle";
    case MorphRule::KeepA: return "Keep A";
    case MorphRule::TakeB: return "Take B";
  }
  // Reached only for a value outside the enumeration.
  return {};
}

namespace {

MorphRule RuleOf(const MorphRules& rules, std::string_view group) {
  for (const MorphGroupRule& rule : rules)
    if (rule.group == group) return rule.rule;
  // The first rule naming the group wins.
  return MorphRule::Interpolate;
}

// A multi-effect whose type differs between A and B takes its parameters from the side whose
// type the result holds: another type's values mean nothing to it.
void KeepMfxWhole(MapKind kind, const ByteString& a, const ByteString& b, ByteString& out) {
  // Handles each multi-effect lead whose type byte differs between A and B. The rules may have set
  // the type byte to either side: KeepA on the type at t = 0.8 keeps A's type. The parameter bytes
  // are then copied from that same side, up to kMfxBlockSize bytes and within the block.
  const auto map = ParameterMapOf(kind);
  for (std::size_t k = 0; k < map.size(); ++k) {
    const ParameterSpec& lead = map[k];
    if (lead.lead != k || lead.rule != TextRule::Mfx || a[k] == b[k]) continue;
    const ByteString& from = out[k] == a[k] ? a : b;
    for (std::size_t p = k + 1; p < k + kMfxBlockSize && p < out.size(); ++p) out[p] = from[p];
  }
}

}  // namespace

std::vector<ByteString> MorphSound(const MutateTarget& target, const std::vector<ByteString>& a,
                                   const std::vector<ByteString>& b, double t, const MorphRules& rules) {
  // The lists must match the target block for block; otherwise the result is empty.
  if (a.size() != target.blocks.size() || b.size() != target.blocks.size()) return {};
  std::vector<ByteString> out;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const MapKind kind = MapKindOf(target.blocks[i]);
    ByteString morphed = MorphBlock(kind, a[i], b[i], t);
    // MorphBlock returns empty when a block's size does not fit its map.
    if (morphed.empty()) return {};
    for (std::size_t k = 0; k < morphed.size(); ++k) {
      const std::string_view group = ParameterGroupOf(kind, k);
      // Bytes outside the target's groups go back to A, even where MorphBlock switched them to B
      // at t ≥ 0.5.
      if (!target.only.empty() && std::find(target.only.begin(), target.only.end(), group) == target.only.end()) {
        morphed[k] = a[i][k];
        continue;
      }
      // Ungrouped bytes keep MorphBlock's choice: A below 0.5, B from 0.5.
      if (group.empty()) continue;  // names, hidden bytes, references: switch at the middle
      switch (RuleOf(rules, group)) {
        case MorphRule::Interpolate: break;
        // For example, t = 0.5 takes B's byte.
        case MorphRule::SwitchAtMiddle: morphed[k] = t < 0.5 ? a[i][k] : b[i][k]; break;
        case MorphRule::KeepA: morphed[k] = a[i][k]; break;
        case MorphRule::TakeB: morphed[k] = b[i][k]; break;
      }
    }
    // Runs after the rules so that it sees the type byte the rules left.
    KeepMfxWhole(kind, a[i], b[i], morphed);
    out.push_back(std::move(morphed));
  }
  return out;
}

bool ChooseStoredSound(SoundReference& reference, const EditModel& model, const MutateTarget& target,
                       const std::vector<ByteString>& chosen) {
  std::vector<ByteString> before;
  for (const BlockRef& block : target.blocks) {
    const ByteString* stored = reference.Of(block);
    // For each block the base is the stored reference when it exists and has the right size, and
    // the current image otherwise.
    before.push_back(stored != nullptr && stored->size() == BlockSize(block) ? *stored : model.Block(block));
  }
  // At t = 1 with default rules, every byte in the target's groups becomes `chosen`'s, because
  // interpolation at 1 gives B exactly. Bytes outside those groups keep the base's values; with
  // the arpeggio target only the arpeggio bytes change.
  const auto taken = MorphSound(target, before, chosen, 1.0);
  if (taken.empty()) return false;
  for (std::size_t i = 0; i < taken.size(); ++i) reference.Set(target.blocks[i], taken[i]);
  return true;
}

int WriteSound(EditModel& model, const MutateTarget& target, const std::vector<ByteString>& blocks, Origin origin,
               std::string_view what) {
  // -1 for a list that does not fit the target.
  if (blocks.size() != target.blocks.size()) return -1;
  int messages = 0;
  // All blocks go into one model step. WriteChangedBytes opens its own step inside it.
  model.BeginStep(what);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const BlockRef& block = target.blocks[i];
    const auto patches = ChangedPatches(MapKindOf(block), model.Block(block), blocks[i]);
    // Blocks that do not change send nothing and add nothing to the count.
    if (patches.empty()) continue;
    if (!WriteChangedBytes(model, block, blocks[i], origin, what)) {
      messages = -1;
      break;
    }
    // The count is the number of patches found before the write.
    messages += static_cast<int>(patches.size());
  }
  // Reached after a refusal too, so every BeginStep has its EndStep.
  model.EndStep();
  return messages;
}

}  // namespace patchora
