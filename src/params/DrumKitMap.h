#pragma once
// Drum kit blocks: block 0 (kit common, 37 bytes) and the four key blocks (one byte per key
// 0-127: pitch, level, pan, reverb send).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/ByteString.h"
#include "params/ParameterMap.h"

namespace patchora {

inline constexpr std::size_t kDrumSourceGroupOffset = 0;
inline constexpr std::size_t kDrumSourceNumberOffset = 1;
inline constexpr std::size_t kDrumMfxOffset = 14;
// The kit's MFX send levels: the only bytes of block 0 outside the name, source and MFX block.
inline constexpr std::size_t kDrumSendChorusOffset = 35;
inline constexpr std::size_t kDrumSendReverbOffset = 36;
inline constexpr int kFirstKeyBlock = 1;
inline constexpr int kLastKeyBlock = 4;

std::span<const ParameterSpec> DrumCommonMap();
// The map of key block 1-4 (empty span for any other block).
std::span<const ParameterSpec> DrumKeyMap(int block);

// Source kit index 0-19 (DrumKitSourceNames) of block 0: byte 1 for group 1, byte 1 + 11 for
// any other group. Empty when the block is too short or the kit does not exist in its group.
std::optional<int> SourceKitIndex(const ByteString& block0);
// "PR: " (group 1) or "GM: " (other groups) and the source kit's entry ("PR: 04 STANDARD 3");
// "?" when SourceKitIndex is empty.
std::string DrumSourceLine(const ByteString& block0);

// What key block 1-4 holds.
struct DrumKeyBlockInfo {
  std::string_view caption;  // block list entry: "PITCH", "LEVEL", "PAN", "REVERB"
  std::string_view title;    // "Pitch", "Level", "Pan", "Reverb"
  std::uint8_t resetValue;   // 60, 100, 64, 0
  MapKind kind;
};
std::optional<DrumKeyBlockInfo> DrumKeyBlock(int block);
// Shown text of a key value: pitch value - 60, pan PanText, level and reverb the value.
std::string DrumKeyText(int block, int value);
// The 128 reset values of a key block (empty for a block outside 1-4).
ByteString DrumKeyResetBlock(int block);

}  // namespace patchora
