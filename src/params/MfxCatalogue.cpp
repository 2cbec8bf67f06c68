/*
 * Answers questions about an MFX type by indexing the type tables with the type byte, once TableOf
 * has rejected any type outside 0 to kMfxTypeCount - 1. Parameter j of a type's list lives at
 * block byte j, so InitialMfxBlock and DescribeMfxBlock both walk the list while stepping the
 * offset up from byte 1.
 */
#include "params/MfxCatalogue.h"

#include <string>

#include "params/MfxTypeTables.h"
#include "params/MfxValueText.h"

namespace patchora {
namespace {

constexpr std::string_view kTypeLabel = "MFX Type";

const MfxTypeTable* TableOf(int type) {
  if (type < 0 || type >= kMfxTypeCount) return nullptr;
  return &MfxTypeTables()[static_cast<std::size_t>(type)];
}

}  // namespace

std::string_view MfxTypeName(int type) {
  const MfxTypeTable* table = TableOf(type);
  return table ? table->name : std::string_view{};
}

int MfxParameterCount(int type) {
  const MfxTypeTable* table = TableOf(type);
  return table ? static_cast<int>(table->parameters.size()) : 0;
}

std::optional<MfxParameter> MfxParameterDescriptor(int type, int number) {
  const MfxTypeTable* table = TableOf(type);
  if (!table || number < 1 || number > static_cast<int>(table->parameters.size())) {
    return std::nullopt;
  }
  // Numbers are 1-based like their block bytes, so parameter 1 is list entry 0.
  return table->parameters[static_cast<std::size_t>(number - 1)];
}

MfxBlock InitialMfxBlock(int type) {
  const MfxTypeTable* table = TableOf(type);
  if (!table) return {};
  // Every byte after the type's last parameter stays 0, the reserved bytes 13-20 included.
  MfxBlock block(kMfxBlockSize, 0);
  block[kMfxTypeOffset] = static_cast<std::uint8_t>(type);
  std::size_t offset = kMfxFirstParameterOffset;
  for (const MfxParameter& parameter : table->parameters) {
    block[offset++] = static_cast<std::uint8_t>(parameter.initial);
  }
  return block;
}

ParameterLines DescribeMfxBlock(const ByteString& mfx) {
  ParameterLines lines;
  // The length check comes first, so the fixed offsets read below stay inside the block.
  if (mfx.size() != kMfxBlockSize) return lines;
  const int type = mfx[kMfxTypeOffset];
  const MfxTypeTable* table = TableOf(type);
  if (!table) {
    // A type byte of 50 reads "unknown type 50" and gets no parameter lines.
    lines.push_back({kMfxTypeOffset, std::string(kTypeLabel),
                     "unknown type " + std::to_string(type)});
    return lines;
  }
  lines.push_back({kMfxTypeOffset, std::string(kTypeLabel), std::string(table->name)});
  std::size_t offset = kMfxFirstParameterOffset;
  for (const MfxParameter& parameter : table->parameters) {
    lines.push_back({offset, std::string(parameter.label),
                     MfxValueText(parameter.textRule, mfx[offset])});
    ++offset;
  }
  return lines;
}

}  // namespace patchora
