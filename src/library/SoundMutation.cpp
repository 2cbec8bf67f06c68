/*
 * Randomly mutates, morphs and writes edit-buffer blocks that are described by parameter maps. The
 * lead spec of each parameter decides how it moves. Mutation walks a block's map and moves
 * numbers, choices and the multi-effect within their ranges. Its draws depend only on the seed,
 * the block number, the byte offset and the purpose of the draw, so repeating a call repeats the
 * result. MorphBlock blends two blocks. ChangedPatches and WriteChangedBytes turn a new block into
 * model edits. MutateTargetOf fixes which blocks and groups a sound choice covers, and
 * ApplyMutation runs them all inside one "Mutate" step.
 */
#include "library/SoundMutation.h"

#include <algorithm>
#include <cmath>

#include "params/Arpeggio.h"
#include "params/MfxCatalogue.h"
#include "params/ParameterGroups.h"
#include "params/PerformanceMap.h"

namespace patchora {

namespace {

// How a parameter moves: as a number inside its range, as a choice among its values, or not.
enum class Nature { Fixed, Number, Choice, Mfx };

// Rules not listed are Fixed: mutation leaves them alone, and MorphBlock switches them at the
// middle.
Nature NatureOf(const ParameterSpec& lead) {
  switch (lead.rule) {
    case TextRule::Number:
    case TextRule::Signed:
    case TextRule::Percent:
    case TextRule::KeyVelocity:
    case TextRule::Pan:
    case TextRule::Note:
    case TextRule::Tempo:
    case TextRule::FineTune: return Nature::Number;
    case TextRule::OnOff:
    case TextRule::List:
    case TextRule::TransmitChannel:
    case TextRule::ReceiveChannel:
    case TextRule::PartNumber: return Nature::Choice;
    case TextRule::Mfx: return Nature::Mfx;
    default: return Nature::Fixed;
  }
}

// A value of 64 bits that depends only on the seed, the block, the byte and what it is drawn for,
// so that one parameter's draw does not depend on which other groups are locked.
std::uint64_t Scramble(std::uint64_t x) {
  // Mixes the bits so that nearby inputs give unrelated outputs; the same input always gives the
  // same output.
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30U)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27U)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31U);
}

class Draws {
 public:
  // Mixing in blockNumber + 1 gives each block its own stream for the same seed.
  Draws(std::uint32_t seed, int blockNumber)
      : m_base(Scramble(Scramble(seed) ^ static_cast<std::uint64_t>(blockNumber + 1) * 0x100000001B3ULL)) {}
  // A whole number in 0..count-1 (count > 0) for the draw `what` of byte `offset`.
  int Below(std::size_t offset, int what, int count) const {
    // offset * 16 + what keeps the three draws of one byte (what 0..2) apart from each other and
    // from other bytes' draws.
    const std::uint64_t r = Scramble(m_base ^ Scramble(offset * 16U + static_cast<std::uint64_t>(what)));
    return static_cast<int>(r % static_cast<std::uint64_t>(count));
  }

 private:
  std::uint64_t m_base;
};

enum Draw { kChance = 0, kPick = 1, kMove = 2 };

// The values a choice may take: its range, cut to the list's length for a list, and for the
// arpeggio's motif and beat pattern those the block's style offers.
std::vector<int> ChoiceValues(MapKind kind, const ParameterSpec& lead, const ByteString& block) {
  // The offered values depend on the style byte in the block being mutated, so they follow any
  // style change already made earlier in this run.
  if (kind == MapKind::PerformanceCommon && lead.offset == kCommonArpMotifOffset)
    return OfferedMotifs(block[kCommonArpStyleOffset]);
  if (kind == MapKind::PerformanceCommon && lead.offset == kCommonArpBeatPatternOffset)
    return OfferedBeatPatterns(block[kCommonArpStyleOffset]);
  int last = lead.max;
  // A list parameter is cut to the last entry its list holds.
  if (lead.rule == TextRule::List) last = std::min(last, static_cast<int>(ValueListSize(lead.list)) - 1);
  std::vector<int> values;
  for (int v = lead.min; v <= last; ++v) values.push_back(v);
  return values;
}

// A number moved by at most `amount` % of its range, uniformly among the values that far.
int MoveNumber(int value, int minimum, int maximum, int amount, const Draws& draws, std::size_t offset) {
  // Example: range 0..127, amount 10 gives reach 12.7, rounded to 13. For value 120 that means low
  // 107 and high 127, so one of 21 values is drawn, possibly the same value. Amount 0 gives reach
  // 0, and the value stays.
  const int reach = static_cast<int>(std::lround((maximum - minimum) * amount / 100.0));
  const int low = std::max(minimum, value - reach);
  const int high = std::min(maximum, value + reach);
  if (high <= low) return value;
  return low + draws.Below(offset, kMove, high - low + 1);
}

class Mutation {
 public:
  Mutation(MapKind kind, const MutateSettings& settings, int blockNumber)
      : m_kind(kind), m_map(ParameterMapOf(kind)), m_settings(settings), m_draws(settings.seed, blockNumber),
        m_amount(std::clamp(settings.amount, 0, kMutateAmountMax)) {}

  void Run(ByteString& out) const {
    for (std::size_t k = 0; k < m_map.size(); ++k) {
      const ParameterSpec& lead = m_map[k];
      // Only lead bytes are handled. A two-byte value's second byte and the multi-effect's
      // parameters are moved through their lead.
      if (lead.lead != k) continue;
      switch (NatureOf(lead)) {
        case Nature::Fixed: break;
        case Nature::Number:
          // Numbers move whenever their group may change, without a Chance roll. Choices and the
          // multi-effect check their groups themselves.
          if (lead.edit != EditKind::None && MayChange(k)) MutateNumber(lead, out);
          break;
        case Nature::Choice:
          if (lead.edit != EditKind::None) MutateChoice(lead, out);
          break;
        case Nature::Mfx: MutateMfx(k, out); break;
      }
    }
  }

 private:
  bool MayChange(std::size_t offset) const {
    const std::string_view group = ParameterGroupOf(m_kind, offset);
    // Ungrouped bytes never change, and a locked group stays fixed even when `only` names it.
    if (group.empty()) return false;
    const auto named = [&](const std::vector<std::string>& names) {
      return std::find(names.begin(), names.end(), group) != names.end();
    };
    if (named(m_settings.locked)) return false;
    return m_settings.only.empty() || named(m_settings.only);
  }
  // The draw lies in 0..kMutateAmountMax-1, so amount kMutateAmountMax always passes and 0 never
  // does.
  bool Chance(std::size_t offset) const { return m_draws.Below(offset, kChance, kMutateAmountMax) < m_amount; }

  void MutateNumber(const ParameterSpec& lead, ByteString& out) const {
    const std::size_t k = lead.offset;
    if (IsTwoByte(lead)) {
      const ValueRange range = ValueRangeOf(lead);
      const int value = TwoByteValue(lead, out[k], out[k + 1]);
      // A stored value outside its range is left as it is.
      if (value < range.minimum || value > range.maximum) return;
      const auto bytes = TwoByteBytes(lead, MoveNumber(value, range.minimum, range.maximum, m_amount, m_draws, k));
      if (bytes) std::copy(bytes->begin(), bytes->end(), out.begin() + static_cast<std::ptrdiff_t>(k));
      return;
    }
    if (out[k] < lead.min || out[k] > lead.max) return;
    out[k] = static_cast<std::uint8_t>(MoveNumber(out[k], lead.min, lead.max, m_amount, m_draws, k));
  }

  void MutateChoice(const ParameterSpec& lead, ByteString& out) const {
    const std::size_t k = lead.offset;
    const std::vector<int> values = ChoiceValues(m_kind, lead, out);
    if (values.empty()) return;
    const auto at = std::find(values.begin(), values.end(), static_cast<int>(out[k]));
    const bool may = MayChange(k);
    // A value its style does not offer is replaced by an offered one whenever the group may
    // change, without a Chance roll.
    if (at == values.end()) {
      // A motif or beat pattern its (new) style does not offer: one it offers instead.
      if (may)
        out[k] = static_cast<std::uint8_t>(values[static_cast<std::size_t>(m_draws.Below(k, kPick, static_cast<int>(values.size())))]);
      return;
    }
    if (!may || values.size() < 2 || !Chance(k)) return;
    const auto index = static_cast<int>(at - values.begin());
    // Step lies in 1..size-1, so the new value always differs. With 4 values, index 2 and step 3,
    // the result is values[(2+3) % 4] = values[1].
    const int step = 1 + m_draws.Below(k, kPick, static_cast<int>(values.size()) - 1);
    out[k] = static_cast<std::uint8_t>(values[static_cast<std::size_t>((index + step) % static_cast<int>(values.size()))]);
  }

  // The multi-effect block from `o`: the type is a choice of its own group; a new type starts
  // from its initial block; the parameters the type uses move inside the type's ranges.
  void MutateMfx(std::size_t o, ByteString& out) const {
    int type = out[o];
    // An unknown type leaves the whole multi-effect untouched.
    if (type >= kMfxTypeCount) return;
    if (MayChange(o) && Chance(o)) {
      // Adding 1..kMfxTypeCount-1 modulo the count always picks another type. The type byte and
      // kMfxMaxParameters parameter bytes from the initial block then replace the old ones.
      type = (type + 1 + m_draws.Below(o, kPick, kMfxTypeCount - 1)) % kMfxTypeCount;
      const MfxBlock initial = InitialMfxBlock(type);
      std::copy(initial.begin(), initial.begin() + 1 + kMfxMaxParameters, out.begin() + static_cast<std::ptrdiff_t>(o));
    }
    // The parameters' group is checked at the first parameter byte. Parameters move even when the
    // type stays, and a new type's initial values move too.
    if (!MayChange(o + kMfxFirstParameterOffset)) return;
    for (int j = 1; j <= MfxParameterCount(type); ++j) {
      const auto param = MfxParameterDescriptor(type, j);
      const std::size_t k = o + static_cast<std::size_t>(j);
      // Parameters without a descriptor, or above their maximum, are skipped; the others move
      // within 0..maximum.
      if (!param || out[k] > param->maximum) continue;
      out[k] = static_cast<std::uint8_t>(MoveNumber(out[k], 0, param->maximum, m_amount, m_draws, k));
    }
  }

  MapKind m_kind;
  std::span<const ParameterSpec> m_map;
  const MutateSettings& m_settings;
  Draws m_draws;
  int m_amount;
};

// Rounds half away from zero: 10 to 20 at t = 0.25 gives 12.5, which becomes 13.
int Between(int a, int b, double t) { return static_cast<int>(std::lround(a + (b - a) * t)); }

}  // namespace

ByteString MutateBlock(MapKind kind, const ByteString& block, const MutateSettings& settings, int blockNumber) {
  // A block of the wrong size comes back unchanged.
  if (block.size() != MapBlockSize(kind)) return block;
  ByteString out = block;
  Mutation(kind, settings, blockNumber).Run(out);
  return out;
}

ByteString MorphBlock(MapKind kind, const ByteString& a, const ByteString& b, double t) {
  const auto map = ParameterMapOf(kind);
  if (a.size() != map.size() || b.size() != map.size()) return {};
  t = std::clamp(t, 0.0, 1.0);
  // The copy starts from the nearer side, so every byte that is not interpolated switches at t =
  // 0.5.
  ByteString out = t < 0.5 ? a : b;
  for (std::size_t k = 0; k < map.size(); ++k) {
    const ParameterSpec& lead = map[k];
    if (lead.lead != k) continue;
    const Nature nature = NatureOf(lead);
    if (nature == Nature::Mfx) {
      // With equal types, only the parameters that type uses are interpolated.
      if (a[k] != b[k]) continue;  // another type: the whole block switches at the middle
      for (int j = 1; j <= MfxParameterCount(a[k]); ++j) {
        const std::size_t p = k + static_cast<std::size_t>(j);
        out[p] = static_cast<std::uint8_t>(Between(a[p], b[p], t));
      }
    } else if (nature == Nature::Number && IsTwoByte(lead)) {
      const auto bytes = TwoByteBytes(lead, Between(TwoByteValue(lead, a[k], a[k + 1]), TwoByteValue(lead, b[k], b[k + 1]), t));
      // If TwoByteBytes fails, the bytes stay as copied from the nearer side.
      if (bytes) std::copy(bytes->begin(), bytes->end(), out.begin() + static_cast<std::ptrdiff_t>(k));
    } else if (nature == Nature::Number) {
      out[k] = static_cast<std::uint8_t>(Between(a[k], b[k], t));
    }
  }
  return out;
}

std::vector<BytePatch> ChangedPatches(MapKind kind, const ByteString& before, const ByteString& after) {
  const auto map = ParameterMapOf(kind);
  std::vector<BytePatch> patches;
  if (before.size() != map.size() || after.size() != map.size()) return patches;
  for (std::size_t k = 0; k < map.size(); ++k) {
    // Each byte looks up its lead. The second byte of a two-byte value is skipped because it goes
    // out with its lead as one 2-byte patch: for a value at offset 10, offset 10 compares bytes
    // 10-11 and offset 11 is skipped.
    const ParameterSpec& lead = map[map[k].lead];
    if (lead.offset != k && IsTwoByte(lead)) continue;  // sent with its lead
    const auto first = static_cast<std::ptrdiff_t>(k);
    const auto last = first + (IsTwoByte(lead) ? 2 : 1);
    if (!std::equal(after.begin() + first, after.begin() + last, before.begin() + first))
      patches.push_back(BytePatch{k, ByteString(after.begin() + first, after.begin() + last)});
  }
  return patches;
}

bool WriteChangedBytes(EditModel& model, const BlockRef& block, const ByteString& after, Origin origin,
                       std::string_view what) {
  const MapKind kind = MapKindOf(block);
  const auto map = ParameterMapOf(kind);
  if (after.size() != map.size() || model.Block(block).size() != map.size()) return false;
  model.BeginStep(what);
  bool ok = true;
  // A new multi-effect type makes the instrument set the type's initial values by itself: the
  // image takes them with the type, and the values that differ from them follow as changes.
  const auto mfx = std::find_if(map.begin(), map.end(),
                                [](const ParameterSpec& p) { return p.rule == TextRule::Mfx && p.lead == p.offset; });
  // Only the first multi-effect lead in the map is handled.
  if (mfx != map.end()) {
    const std::size_t o = mfx->offset;
    // Setting the type first updates the image with the type's initial values. The patches below
    // are then computed against that updated image, so only values that differ from the initial
    // ones are sent.
    if (model.Block(block)[o] != after[o]) {
      const MfxBlock initial = InitialMfxBlock(after[o]);
      if (initial.size() == kMfxBlockSize) ok = model.SetWithFollowers(ParamRef{block, o}, initial, origin, what);
    }
  }
  const auto patches = ChangedPatches(kind, model.Block(block), after);
  // Nothing more is sent once the type write was refused.
  if (ok && !patches.empty()) ok = model.Apply(block, patches, origin, what);
  model.EndStep();
  return ok;
}

MutateTarget MutateTargetOf(MutateSound sound, int currentPart, int currentDrumKit, MfxOwner mfxOwner) {
  MutateTarget target;
  switch (sound) {
    case MutateSound::Tone: target.blocks = {BlockRef{BlockKind::PartTone, currentPart, 0}}; break;
    case MutateSound::Mfx:
      // The owner's block, limited to the multi-effect's type and parameter groups.
      target.blocks = {MfxOwnerPlaceOf(mfxOwner, currentPart, currentDrumKit).block};
      target.only = {"MFX Type", "MFX"};
      break;
    case MutateSound::Performance:
      target.blocks = {BlockRef{BlockKind::PerformanceCommon, 0, 0}};
      for (int p = 0; p < kPartCount; ++p) target.blocks.push_back(BlockRef{BlockKind::Part, p, 0});
      break;
    case MutateSound::DrumKit:
      // All of the current kit's blocks, one for each sub index.
      for (int b = 0; b < kDrumBlocksPerKit; ++b) target.blocks.push_back(BlockRef{BlockKind::TempDrumBlock, currentDrumKit, b});
      break;
    case MutateSound::Arpeggio:
      target.blocks = {BlockRef{BlockKind::PerformanceCommon, 0, 0}};
      target.only = {"Arpeggio"};
      break;
  }
  return target;
}

std::vector<std::string> MutateGroupNames(MutateSound sound) {
  // The group names depend only on the blocks' map kinds, so part 0 and kit 0 serve for any
  // current part or kit.
  const MutateTarget target = MutateTargetOf(sound, 0, 0);
  std::vector<MapKind> kinds;
  for (const BlockRef& block : target.blocks) kinds.push_back(MapKindOf(block));
  std::vector<std::string> names;
  for (const std::string_view name : GroupNames(kinds))
    if (target.only.empty() || std::find(target.only.begin(), target.only.end(), name) != target.only.end())
      names.emplace_back(name);
  return names;
}

std::vector<ByteString> TargetBlocks(const EditModel& model, const MutateTarget& target) {
  std::vector<ByteString> blocks;
  for (const BlockRef& block : target.blocks) blocks.push_back(model.Block(block));
  return blocks;
}

bool ApplyMutation(EditModel& model, const MutateTarget& target, const std::vector<ByteString>& start,
                   const MutateSettings& settings, Origin origin) {
  if (start.size() != target.blocks.size()) return false;
  MutateSettings used = settings;
  // The target's own groups replace the caller's `only`, so an arpeggio target changes only
  // arpeggio bytes; the caller's locked groups still apply.
  if (!target.only.empty()) used.only = target.only;
  bool wrote = false;
  model.BeginStep("Mutate");
  for (std::size_t i = 0; i < target.blocks.size(); ++i) {
    const BlockRef& block = target.blocks[i];
    const MapKind kind = MapKindOf(block);
    // Blocks whose start or image size does not match are skipped.
    if (start[i].size() != MapBlockSize(kind) || model.Block(block).size() != start[i].size()) continue;
    // The block's position serves as the block number, so each block draws its own values.
    const ByteString mutated = MutateBlock(kind, start[i], used, static_cast<int>(i));
    // Compared with the current image rather than with `start`, so a mutation equal to the image
    // writes nothing. The result is true when at least one block was written.
    if (mutated != model.Block(block) && WriteChangedBytes(model, block, mutated, origin, "Mutate")) wrote = true;
  }
  model.EndStep();
  return wrote;
}

}  // namespace patchora
