#include "params/BlockDescription.h"

#include "params/MfxCatalogue.h"

namespace patchora {

namespace {

ParameterLines Describe(MapKind kind, const ByteString& block, const Instrument* names) {
  ParameterLines lines;
  const auto map = ParameterMapOf(kind);
  if (block.size() != map.size()) return lines;
  for (const auto& spec : map) {
    if (spec.lead != spec.offset || spec.rule == TextRule::Hidden) continue;
    if (spec.rule == TextRule::Mfx) {
      if (spec.offset + kMfxBlockSize > block.size()) continue;
      const ByteString mfx(block.begin() + spec.offset, block.begin() + spec.offset + kMfxBlockSize);
      for (auto line : DescribeMfxBlock(mfx)) {
        line.offset += spec.offset;
        lines.push_back(std::move(line));
      }
      continue;
    }
    lines.push_back({spec.offset, ParameterLabel(kind, spec.offset), ShownText(kind, block, spec.offset, names)});
  }
  return lines;
}

}  // namespace

ParameterLines DescribeBlock(MapKind kind, const ByteString& block) { return Describe(kind, block, nullptr); }

ParameterLines DescribeBlock(MapKind kind, const ByteString& block, const Instrument& inst) {
  return Describe(kind, block, &inst);
}

}  // namespace patchora
