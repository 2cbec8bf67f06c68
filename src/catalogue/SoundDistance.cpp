/*
 * Measures how far apart two sounds of one kind are, from 0 for the same bytes up to 1. Each
 * parameter block is compared through a plan that is built once per map kind from the parameter
 * maps. A plan sorts the compared parameters into groups, weights each group (sources 3,
 * multi-effect 2, any other 1) and shares that weight equally among the group's parameters, so the
 * shares add up to 1. Performances and drum kits are split into blocks whose distances are
 * averaged, while named multi-effects and arpeggio sets have comparisons of their own.
 */
#include "catalogue/SoundDistance.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/BlockSizes.h"
#include "params/Arpeggio.h"
#include "params/MfxCatalogue.h"
#include "params/ParameterMap.h"
#include "params/PerformanceMap.h"

namespace patchora {

namespace {

constexpr std::string_view kSourceGroup = "Source";
constexpr std::string_view kMfxGroup = "MFX";

// Numeric scales the difference by the range, and Category counts any difference as 1. MfxType
// marks whether the effect types differ, and MfxParameter counts as 1 whenever they do.
enum class Compare : std::uint8_t { Numeric, Category, MfxType, MfxParameter };

// One compared parameter of a block: its lead byte, width, how it compares, its range, its
// group inside the block's plan, and its share of the block's distance (the group's weight
// shared among the group's parameters, over the weight of all groups).
struct PlannedParameter {
  std::size_t offset;
  std::size_t width;
  Compare compare;
  double span;  // maximum - minimum, at least 1
  std::size_t group;
  double share = 0;
};

// groupWeights and groupSizes are indexed by group number, in the order the groups were first met;
// totalWeight is the sum of groupWeights.
struct BlockPlan {
  std::vector<PlannedParameter> parameters;
  std::vector<double> groupWeights;
  std::vector<std::size_t> groupSizes;
  double totalWeight = 0;
};

bool IsReference(TextRule rule) {
  return rule == TextRule::ToneSource || rule == TextRule::PartReference || rule == TextRule::DrumSource;
}

// Walks the map by offset and skips hidden bytes, name bytes and non-lead bytes, but keeps
// multi-effect bytes. Example: Source weight 3, MFX weight 2 and one other group of weight 1 give
// a total of 6, so each of two Source parameters gets a share of 3 / 2 / 6 = 0.25.
BlockPlan MakePlan(MapKind kind) {
  BlockPlan plan;
  std::vector<std::string> names;
  // Searches the groups in order and returns an existing group's index; otherwise it appends the
  // group with its weight and a count of zero.
  auto groupIndex = [&](std::string name) {
    for (std::size_t g = 0; g < names.size(); ++g)
      if (names[g] == name) return g;
    names.push_back(name);
    plan.groupWeights.push_back(GroupWeight(name));
    plan.groupSizes.push_back(0);
    return names.size() - 1;
  };
  const auto map = ParameterMapOf(kind);
  for (std::size_t offset = 0; offset < map.size(); ++offset) {
    const ParameterSpec& param = map[offset];
    if (param.rule == TextRule::Hidden || param.rule == TextRule::Name) continue;
    // The bytes of a multi-effect block all name the type byte as their lead; every other
    // value is compared at its lead byte alone.
    if (param.lead != offset && param.rule != TextRule::Mfx) continue;
    PlannedParameter p{offset, ParameterWidth(kind, offset), Compare::Numeric, 1.0, 0};
    const ValueRange range = ValueRangeOf(param);
    // A span of at least 1 keeps the Numeric division defined even for a parameter with a single
    // value.
    p.span = std::max(1, range.maximum - range.minimum);
    std::string group;
    if (IsReference(param.rule)) {
      p.compare = Compare::Category;
      group = kSourceGroup;
      // The reference spans the bytes joined to its lead.
      std::size_t end = offset + 1;
      while (end < map.size() && map[end].lead == offset) ++end;
      p.width = end - offset;
    } else if (param.rule == TextRule::Mfx) {
      // The lead byte is the effect type, and the bytes that name it as their lead are its
      // parameters.
      p.compare = param.lead == offset ? Compare::MfxType : Compare::MfxParameter;
      group = kMfxGroup;
    } else {
      if (param.rule == TextRule::List || param.rule == TextRule::OnOff || param.rule == TextRule::PartType)
        p.compare = Compare::Category;
      group = !param.group.empty() ? std::string(param.group) : std::string(param.label);
      // The key blocks of a drum kit: the whole block is one group.
      if (kind == MapKind::DrumPitch || kind == MapKind::DrumLevel || kind == MapKind::DrumPan ||
          kind == MapKind::DrumReverb)
        group = "Keys";
    }
    p.group = groupIndex(group);
    ++plan.groupSizes[p.group];
    plan.parameters.push_back(p);
  }
  for (double w : plan.groupWeights) plan.totalWeight += w;
  // Because the shares add up to 1 and each parameter's distance is clamped to 0..1, a block's
  // distance stays within 0..1.
  for (auto& p : plan.parameters)
    p.share = plan.groupWeights[p.group] / static_cast<double>(plan.groupSizes[p.group]) / plan.totalWeight;
  return plan;
}

const BlockPlan& PlanOf(MapKind kind) {
  // All nine plans are built together the first time any plan is asked for, and they are then
  // reused.
  static const auto plans = [] {
    std::array<BlockPlan, 9> p;
    for (int k = 0; k < 9; ++k) p[static_cast<std::size_t>(k)] = MakePlan(static_cast<MapKind>(k));
    return p;
  }();
  return plans[static_cast<std::size_t>(kind)];
}

int ValueAt(std::span<const std::uint8_t> block, const PlannedParameter& p) {
  // A two-byte value uses 7 bits per byte, so bytes 1 and 5 give 1 * 128 + 5 = 133.
  if (p.width == 2) return block[p.offset] * 128 + block[p.offset + 1];
  return block[p.offset];
}

double BlockDistance(MapKind kind, std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  // Identical blocks return 0 at once, without walking the plan.
  if (std::equal(a.begin(), a.end(), b.begin(), b.end())) return 0;
  const BlockPlan& plan = PlanOf(kind);
  double total = 0;
  // Set by the MfxType entry and read by the MfxParameter entries that come after it in the plan's
  // order.
  bool mfxTypesDiffer = false;
  for (const auto& p : plan.parameters) {
    double d = 0;
    switch (p.compare) {
      case Compare::MfxType:
        mfxTypesDiffer = a[p.offset] != b[p.offset];
        d = mfxTypesDiffer ? 1 : 0;
        break;
      case Compare::MfxParameter:
        // A parameter difference is scaled by the full 7-bit range, not by the parameter's own
        // span.
        d = mfxTypesDiffer ? 1 : std::abs(a[p.offset] - b[p.offset]) / 127.0;
        break;
      case Compare::Category:
        // Compares every byte of the parameter's width, so a reference that spans several bytes
        // matches only when all of them match.
        d = std::equal(a.begin() + static_cast<std::ptrdiff_t>(p.offset),
                       a.begin() + static_cast<std::ptrdiff_t>(p.offset + p.width),
                       b.begin() + static_cast<std::ptrdiff_t>(p.offset))
                ? 0
                : 1;
        break;
      case Compare::Numeric:
        // Clamped to 1; with a span of 127, values 10 and 74 give 64 / 127, about 0.50.
        d = std::min(1.0, std::abs(ValueAt(a, p) - ValueAt(b, p)) / p.span);
        break;
    }
    total += p.share * d;
  }
  return total;
}

// Two named multi-effects: apart as far as can be when their types differ, else the mean of
// the type's parameters, each over its own range.
double MfxDistance(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  // The name bytes come first. The type sits at kNameLength + kMfxTypeOffset, and parameter j is
  // the byte at kNameLength + j.
  const std::size_t at = kNameLength;
  const int type = a[at + kMfxTypeOffset];
  if (type != b[at + kMfxTypeOffset]) return 1;
  const int count = MfxParameterCount(type);
  // A type with no parameters makes two effects of that same type 0 apart.
  if (count == 0) return 0;
  double total = 0;
  for (int j = 1; j <= count; ++j) {
    const auto parameter = MfxParameterDescriptor(type, j);
    // The range comes from the descriptor's maximum (at least 1), or 127 when there is no
    // descriptor.
    const double span = parameter ? std::max(1, parameter->maximum) : 127.0;
    const std::size_t offset = at + static_cast<std::size_t>(j);
    total += std::min(1.0, std::abs(a[offset] - b[offset]) / span);
  }
  return total / count;
}

// Two arpeggio sets: the ten settings as the performance common's arpeggio parameters, each
// counting the same (style, motif, beat pattern and sync source as categories).
double ArpeggioDistance(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  // Built once from the performance common's arpeggio bytes, with offsets moved to follow the
  // name. Each setting counts equally, so share is not used here.
  static const std::vector<PlannedParameter> plan = [] {
    std::vector<PlannedParameter> parameters;
    const auto map = ParameterMapOf(MapKind::PerformanceCommon);
    for (std::size_t offset = kCommonArpeggioOffset; offset < kCommonArpeggioOffset + kArpeggioSettingsSize; ++offset) {
      const ParameterSpec& param = map[offset];
      if (param.lead != offset || param.rule == TextRule::Hidden) continue;
      PlannedParameter p{kNameLength + offset - kCommonArpeggioOffset, ParameterWidth(MapKind::PerformanceCommon, offset),
                         Compare::Numeric, 1.0, 0};
      const ValueRange range = ValueRangeOf(param);
      p.span = std::max(1, range.maximum - range.minimum);
      if (param.rule == TextRule::List || param.rule == TextRule::OnOff) p.compare = Compare::Category;
      parameters.push_back(p);
    }
    return parameters;
  }();
  // An empty plan makes every pair of arpeggio sets 0 apart.
  if (plan.empty()) return 0;
  double total = 0;
  for (const auto& p : plan) {
    if (p.compare == Compare::Category) total += ValueAt(a, p) == ValueAt(b, p) ? 0 : 1;
    else total += std::min(1.0, std::abs(ValueAt(a, p) - ValueAt(b, p)) / p.span);
  }
  return total / static_cast<double>(plan.size());
}

}  // namespace

// Source references weigh three times and the multi-effect twice as much as any other group.
double GroupWeight(std::string_view group) {
  if (group == kSourceGroup) return 3;
  if (group == kMfxGroup) return 2;
  return 1;
}

double SoundDistance(SoundKind kind, std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  const std::size_t size = SoundSize(kind);
  // Bytes that are not a whole sound of the kind are counted as far apart as possible.
  if (a.size() != size || b.size() != size) return 1;
  switch (kind) {
    case SoundKind::Tone: return BlockDistance(MapKind::Tone, a, b);
    case SoundKind::Performance: {
      // The common block weighs as much as the 16 parts together.
      const double common = BlockDistance(MapKind::PerformanceCommon, a.first(kPerformanceCommonSize),
                                          b.first(kPerformanceCommonSize));
      double parts = 0;
      for (int p = 0; p < kPartCount; ++p) {
        const std::size_t at = kPerformanceCommonSize + static_cast<std::size_t>(p) * kPartSize;
        parts += BlockDistance(MapKind::Part, a.subspan(at, kPartSize), b.subspan(at, kPartSize));
      }
      // Example: a common distance of 0.2 and parts that add up to 1.6 give a parts mean of 0.1,
      // so the result is (0.2 + 0.1) / 2 = 0.15.
      return (common + parts / kPartCount) / 2;
    }
    case SoundKind::DrumKit: {
      static constexpr std::array<MapKind, 4> kKeys{MapKind::DrumPitch, MapKind::DrumLevel, MapKind::DrumPan,
                                                     MapKind::DrumReverb};
      double total = BlockDistance(MapKind::DrumCommon, a.first(kDrumBlock0Size), b.first(kDrumBlock0Size));
      for (std::size_t k = 0; k < kKeys.size(); ++k) {
        const std::size_t at = kDrumBlock0Size + k * kDrumKeyBlockSize;
        total += BlockDistance(kKeys[k], a.subspan(at, kDrumKeyBlockSize), b.subspan(at, kDrumKeyBlockSize));
      }
      // The common block and the four key blocks are averaged as five equal blocks.
      return total / (1 + kKeys.size());
    }
    case SoundKind::Mfx: return MfxDistance(a, b);
    case SoundKind::Arpeggio: return ArpeggioDistance(a, b);
  }
  // Reached only for a kind that the switch does not list.
  return 1;
}

}  // namespace patchora
