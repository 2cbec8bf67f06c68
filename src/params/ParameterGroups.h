#pragma once
// The parameter groups of each block kind: the sections a musician thinks of (a tone's LFO,
// its filter, its envelope, its multi-effect), each a run of lead offsets of the block. Mutation
// locks and changes parameters group by group.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "params/ParameterMap.h"

namespace patchora {

struct ParameterGroup {
  std::string_view name;
  std::size_t first = 0;  // first and last byte of the run; a group may have several runs
  std::size_t last = 0;
};

// The runs of every group of a block kind, in block order. The system block has none.
std::span<const ParameterGroup> ParameterGroupsOf(MapKind kind);
// The group byte `offset` of a block of `kind` belongs to; empty when it belongs to none.
std::string_view ParameterGroupOf(MapKind kind, std::size_t offset);
// The names of the groups of the kinds given, each once, in the order they first appear.
std::vector<std::string_view> GroupNames(std::span<const MapKind> kinds);

}  // namespace patchora
