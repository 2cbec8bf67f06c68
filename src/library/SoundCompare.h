#pragma once
// Two sounds of one kind side by side: every parameter by its label with the value texts of
// both, the rows that differ marked. A sound is a list of blocks (a tone is one block, a
// performance its common block and its parts, a drum kit its five blocks), so a comparison is
// a list of compared blocks in the same order.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/ByteString.h"
#include "params/ParameterMap.h"

namespace patchora {

struct Instrument;

// One block of a sound as it is compared: its title ("Part 3"), its map and its bytes (empty:
// the block is not held).
struct SoundBlock {
  std::string title;
  MapKind kind = MapKind::Tone;
  ByteString bytes;
};

struct Sound {
  std::string kind;   // "tone", "performance", "drum kit", ...: only sounds of one kind compare
  std::string title;  // "User tone 5 Dark Choir"
  std::vector<SoundBlock> blocks;
  const Instrument* names = nullptr;  // where tone, kit and performance names are read from
};

struct CompareRow {
  std::size_t offset = 0;  // first byte of the parameter inside its block
  std::string label;
  std::string textA;  // "-" where the block is not held on that side
  std::string textB;
  bool differs = false;
};

struct ComparedBlock {
  std::string title;
  std::vector<CompareRow> rows;
  std::size_t differences = 0;  // rows that differ
};

struct Comparison {
  std::vector<ComparedBlock> blocks;
  std::size_t Differences() const;
};

// Compares `a` and `b` parameter by parameter. Two blocks differ exactly when their bytes
// differ: a difference in bytes no parameter shows (hidden bytes) gives a row of its own, so an
// equal comparison means equal bytes. Sounds of different kinds, or with a different number of
// blocks, are refused: the result is empty and `error` says why.
std::optional<Comparison> CompareSounds(const Sound& a, const Sound& b, std::string* error = nullptr);

}  // namespace patchora
