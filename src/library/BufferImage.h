#pragma once
// One snapshot of the edit buffer as the buffer library keeps it: 37 DT1 messages in a fixed
// order (performance common, parts 0-15, tones 0-15, drum kits 0 and 1 with blocks 0-4), the
// same bytes as an rbf file. The library relies only on the length and the fixed offsets.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/BlockSizes.h"
#include "core/ByteString.h"
#include "files/DataFileKinds.h"

namespace patchora {

inline constexpr std::size_t kImageCommonAt = 0;
inline constexpr std::size_t kImagePartsAt = kCommonMessage;                          // 87
inline constexpr std::size_t kImageTonesAt = kImagePartsAt + kPartCount * kPartMessage;  // 807
inline constexpr std::size_t kImageDrumKitsAt = kImageTonesAt + kPartCount * kToneMessage;  // 1767
inline constexpr std::size_t kImageDrumKitSpan = kDrumBlock0Message + 4 * kDrumKeyBlockMessage;  // 609
inline constexpr std::size_t kImageMfxTypeAt = kDt1DataStart + 28;                  // 38

constexpr std::size_t ImagePartAt(int part) { return kImagePartsAt + static_cast<std::size_t>(part) * kPartMessage; }
constexpr std::size_t ImageToneAt(int tone) { return kImageTonesAt + static_cast<std::size_t>(tone) * kToneMessage; }
constexpr std::size_t ImageDrumKitAt(int kit) { return kImageDrumKitsAt + static_cast<std::size_t>(kit) * kImageDrumKitSpan; }

// The 12-character names an image holds (empty when the image is too short).
std::string ImagePerformanceName(std::span<const std::uint8_t> image);
std::string ImageToneName(std::span<const std::uint8_t> image, int tone);
std::string ImageDrumKitName(std::span<const std::uint8_t> image, int kit);

// The message rebuilders: `name` (cut or padded with blanks to 12 characters) goes into the
// data of one message, which is returned whole with its address and a new checksum. `data` is
// the message's data bytes; a block too short for the name gives an empty result.
ByteString FixBufferPF(std::string_view name, int index, const ByteString& data, std::uint8_t deviceId);
ByteString FixBufferTN(std::string_view name, int tone, const ByteString& data, std::uint8_t deviceId);
ByteString FixBufferDR(std::string_view name, int kit, const ByteString& data, std::uint8_t deviceId);

// What a node of the contents tree names: the performance (node 1), tone t (nodes 22-37) or
// drum kit k (nodes 39 and 40). Nodes count from 1 in creation order.
enum class ImageNameKind { None, Performance, Tone, DrumKit };
struct ImageNode {
  ImageNameKind kind = ImageNameKind::None;
  int index = 0;
};
ImageNode NodeName(int node);

// Renames what `node` names inside `image` in place, rebuilding that message with the
// program's device ID. False, image untouched, for any other node or an image not of 2985 bytes.
bool RenameImageNode(ByteString& image, int node, std::string_view name, std::uint8_t deviceId);

// Why `image` (entry `number` of a list, counted from 1) is no edit buffer snapshot, as a
// sentence; nothing when it is one: each of its 37 messages whole where a snapshot has it
// (F0 first, F7 last, no other byte above 7Fh) and every name in it in the instrument's
// character set (RecordCheck).
std::optional<std::string> SnapshotFault(std::span<const std::uint8_t> image, std::size_t number);

// The data bytes of the message at `at` whose data length is `length`.
ByteString MessageData(std::span<const std::uint8_t> image, std::size_t at, std::size_t length);

}  // namespace patchora
