#pragma once
// The simulated instrument's memory as it starts: the initial system block; in the temporary
// area the initial performance, the initial tone in every part tone and the initial parts,
// each referring to the preset tone its part tone comes from; the user banks the program
// ships; and two drum kits ("RS Pop Kit 1", "RS Pop Kit 2") both in the temporary area and in
// user memory.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/ByteString.h"
#include "core/Instrument.h"

namespace patchora {

inline constexpr std::array<std::string_view, kUserDrumKits> kSimDrumKitNames{"RS Pop Kit 1", "RS Pop Kit 2"};

// Block `block` (0-4) of the simulated drum kit `kit` (0-1). Block 0: source group 1 (the
// instrument's preset kits), source kit `kit`, the kit name, an MFX block of type 0 (through);
// blocks 1-4: per-key pitch, level, pan and reverb values that vary from key to key.
// Empty for indexes outside those ranges.
ByteString InitialSimDrumBlock(int kit, int block);

// Fills every block of the address map (the preset banks stay empty: the instrument never
// sends them). The user tone and performance banks are the ones the program ships, so each
// entry is a sound of its own.
void FillInitialMemory(Instrument& memory);

// The whole memory as DT1 messages from device `deviceId`, one message per block in address
// order (system, temporary performance, parts, part tones, temporary kits, user performances
// with their parts, user tones, user kits). A block that is not exactly its size is left out.
ByteString BuildMemoryDump(const Instrument& memory, std::uint8_t deviceId);

}  // namespace patchora
