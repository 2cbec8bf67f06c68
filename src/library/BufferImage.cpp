/*
 * Reads and rewrites the names inside an edit buffer snapshot, and tells why a byte image is not
 * one. A name lies at its message's start plus kDt1DataStart plus the name's offset in that
 * block's data. A rename takes the data bytes out, writes the name into a copy, rebuilds the whole
 * DT1 message, and copies it back over the old bytes.
 */
#include "library/BufferImage.h"

#include <algorithm>

#include "core/Names.h"
#include "core/SysexAddress.h"
#include "core/SysexCodec.h"
#include "files/DataFiles.h"
#include "files/RecordCheck.h"

namespace patchora {
namespace {

// Returns an empty string rather than part of a name when the image ends before all kNameLength
// bytes.
std::string NameInImage(std::span<const std::uint8_t> image, std::size_t at) {
  if (image.size() < at + kNameLength) return {};
  return std::string(image.begin() + static_cast<std::ptrdiff_t>(at),
                     image.begin() + static_cast<std::ptrdiff_t>(at + kNameLength));
}

// `data` holds only the block's data bytes; the name goes into a copy, and BuildDt1 wraps that
// copy with the address and device ID.
ByteString Rebuild(std::string_view name, std::size_t nameOffset, const ByteString& data, const SysexAddress& address,
                   std::uint8_t deviceId) {
  if (data.size() < nameOffset + kNameLength) return {};
  ByteString named = data;
  const std::string padded = CleanName(name, kNameLength);
  std::copy(padded.begin(), padded.end(), named.begin() + static_cast<std::ptrdiff_t>(nameOffset));
  return BuildDt1(deviceId, address, named);
}

}  // namespace

std::string ImagePerformanceName(std::span<const std::uint8_t> image) {
  return NameInImage(image, kImageCommonAt + kDt1DataStart + kPerformanceNameOffset);
}

std::string ImageToneName(std::span<const std::uint8_t> image, int tone) {
  if (tone < 0 || tone >= kPartCount) return {};
  return NameInImage(image, ImageToneAt(tone) + kDt1DataStart + kToneNameOffset);
}

std::string ImageDrumKitName(std::span<const std::uint8_t> image, int kit) {
  if (kit < 0 || kit >= kTemporaryDrumKits) return {};
  return NameInImage(image, ImageDrumKitAt(kit) + kDt1DataStart + kDrumNameOffset);
}

ByteString FixBufferPF(std::string_view name, int, const ByteString& data, std::uint8_t deviceId) {
  return Rebuild(name, kPerformanceNameOffset, data, AddressOf({BlockKind::PerformanceCommon, 0, 0}), deviceId);
}

ByteString FixBufferTN(std::string_view name, int tone, const ByteString& data, std::uint8_t deviceId) {
  // A tone outside 0 to kPartCount-1 gives an empty message, so RenameImageNode refuses the
  // rename.
  if (tone < 0 || tone >= kPartCount) return {};
  return Rebuild(name, kToneNameOffset, data, AddressOf({BlockKind::PartTone, tone, 0}), deviceId);
}

ByteString FixBufferDR(std::string_view name, int kit, const ByteString& data, std::uint8_t deviceId) {
  if (kit < 0 || kit >= kTemporaryDrumKits) return {};
  return Rebuild(name, kDrumNameOffset, data, AddressOf({BlockKind::TempDrumBlock, kit, 0}), deviceId);
}

ImageNode NodeName(int node) {
  if (node == 1) return {ImageNameKind::Performance, 0};
  // Example: node 25 gives tone 3 and node 40 gives drum kit 1; node 38 and every other unlisted
  // node give the default None.
  if (node >= 22 && node <= 37) return {ImageNameKind::Tone, node - 22};
  if (node == 39 || node == 40) return {ImageNameKind::DrumKit, node - 39};
  return {};
}

ByteString MessageData(std::span<const std::uint8_t> image, std::size_t at, std::size_t length) {
  if (image.size() < at + kDt1DataStart + length) return {};
  const auto first = image.begin() + static_cast<std::ptrdiff_t>(at + kDt1DataStart);
  return ByteString(first, first + static_cast<std::ptrdiff_t>(length));
}

bool RenameImageNode(ByteString& image, int node, std::string_view name, std::uint8_t deviceId) {
  // The exact length is needed because every message start below is a fixed offset into a whole
  // snapshot.
  if (image.size() != kBufferImageLength) return false;
  const ImageNode which = NodeName(node);
  std::size_t at = 0;
  ByteString message;
  switch (which.kind) {
    case ImageNameKind::Performance:
      at = kImageCommonAt;
      message = FixBufferPF(name, 0, MessageData(image, at, kPerformanceCommonSize), deviceId);
      break;
    case ImageNameKind::Tone:
      at = ImageToneAt(which.index);
      message = FixBufferTN(name, which.index, MessageData(image, at, kToneSize), deviceId);
      break;
    case ImageNameKind::DrumKit:
      at = ImageDrumKitAt(which.index);
      message = FixBufferDR(name, which.index, MessageData(image, at, kDrumBlock0Size), deviceId);
      break;
    case ImageNameKind::None:
      return false;
  }
  // An empty rebuild (data too short for the name, or an index out of range) leaves the image
  // untouched; otherwise the new message is written over the old one from its first byte.
  if (message.empty()) return false;
  std::copy(message.begin(), message.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

std::optional<std::string> SnapshotFault(std::span<const std::uint8_t> image, std::size_t number) {
  // The message lengths are worked out once, on the first call, and every later call reuses them.
  static const std::vector<std::size_t> kLengths = MessageLengths(kBufferImageLength);
  const std::string entry = "Entry " + std::to_string(number);
  if (image.size() != kBufferImageLength) return entry + " is not " + std::to_string(kBufferImageLength) + " bytes long.";
  std::size_t at = 0;
  // Each message must start with F0, end with F7 and hold no byte above 7Fh in between; the walk
  // stops at the first message that fails.
  for (const std::size_t length : kLengths) {
    const auto message = image.subspan(at, length);
    at += length;
    if (message.front() != kSysexStart || message.back() != kSysexEnd ||
        std::any_of(message.begin() + 1, message.end() - 1, [](std::uint8_t b) { return b > 0x7F; }))
      return entry + " holds no edit buffer snapshot: its messages are not where a snapshot has them.";
  }
  struct Named {
    std::size_t at;
    std::size_t nameAt;
  };
  // Each view runs from a block's data start to the end of its name, with the name's offset inside
  // it, so RecordFault judges only that name; the first fault is returned.
  std::vector<Named> names{{kImageCommonAt + kDt1DataStart, kPerformanceNameOffset}};
  for (int t = 0; t < kPartCount; ++t) names.push_back({ImageToneAt(t) + kDt1DataStart, kToneNameOffset});
  for (int k = 0; k < 2; ++k) names.push_back({ImageDrumKitAt(k) + kDt1DataStart, kDrumNameOffset});
  for (const Named& n : names) {
    if (auto fault = RecordFault(RecordView{image.subspan(n.at, n.nameAt + kNameLength), n.nameAt}, number)) return fault;
  }
  return std::nullopt;
}

}  // namespace patchora
