#pragma once
// How the simulated instrument reads the addresses of its own memory. It is written from the
// instrument's address table, row by row, and shares no code with the program's address map,
// so that a mistake in either shows up as a disagreement between them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/SysexAddress.h"

namespace patchora {

// The rows of the instrument's address table.
enum class SimArea {
  System,         // 00 00 00 00
  TempCommon,     // 01 00 00 00
  TempPart,       // 01 00 (10h+p) 00
  TempTone,       // 02 p 00 00
  TempDrum,       // 03 k b 00
  UserCommon,     // 04 n 00 00
  UserPart,       // 04 n (10h+p) 00
  UserTone,       // 05 n 00 00
  UserDrum,       // 06 k b 00
};

// A byte of the instrument's memory: the area, the number in it (part, performance, tone or
// kit), the block under that number (part of a user performance, block of a drum kit; 0 for
// the others), the offset in the block and the block's size.
struct SimCell {
  SimArea area = SimArea::System;
  int number = 0;
  int block = 0;
  std::size_t offset = 0;
  std::size_t blockSize = 0;
};

using SimAddress = std::array<std::uint8_t, 4>;

// The cell where `length` bytes addressed to `address` begin; empty when the address names no
// block or the bytes would run past its end.
std::optional<SimCell> DecodeSimAddress(const SimAddress& address, std::size_t length);

// The address of the first byte of a block; empty for a block the instrument does not have.
std::optional<SimAddress> EncodeSimAddress(SimArea area, int number, int block);

// Where the instrument keeps a cell's block in its memory image.
BlockLocation SimStorageOf(const SimCell& cell);

}  // namespace patchora
