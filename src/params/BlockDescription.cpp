/*
 * Builds one line for each shown parameter of a block by walking the block's parameter map. An MFX
 * parameter expands into the lines of its MFX sub-block, with their offsets moved into the block.
 * The two public overloads differ only in whether an instrument is passed to ShownText for names.
 */
#include "params/BlockDescription.h"

#include "params/MfxCatalogue.h"

namespace patchora {

namespace {

ParameterLines Describe(MapKind kind, const ByteString& block, const Instrument* names) {
  ParameterLines lines;
  const auto map = ParameterMapOf(kind);
  // A block whose length differs from its map gets no lines.
  if (block.size() != map.size()) return lines;
  for (const auto& param : map) {
    // Only the lead byte of each parameter yields a line, and hidden parameters yield none.
    if (param.lead != param.offset || param.rule == TextRule::Hidden) continue;
    if (param.rule == TextRule::Mfx) {
      if (param.offset + kMfxBlockSize > block.size()) continue;
      const ByteString mfx(block.begin() + param.offset, block.begin() + param.offset + kMfxBlockSize);
      for (auto line : DescribeMfxBlock(mfx)) {
        line.offset += param.offset;
        lines.push_back(std::move(line));
      }
      continue;
    }
    lines.push_back({param.offset, ParameterLabel(kind, param.offset), ShownText(kind, block, param.offset, names)});
  }
  return lines;
}

}  // namespace

ParameterLines DescribeBlock(MapKind kind, const ByteString& block) { return Describe(kind, block, nullptr); }

ParameterLines DescribeBlock(MapKind kind, const ByteString& block, const Instrument& inst) {
  return Describe(kind, block, &inst);
}

}  // namespace patchora
