/*
 * Maps sync slots to the blocks they are made of and back, and moves a slot between its byte
 * image, DT1 messages and stored blocks. SlotBlocks fixes the block order, and SlotSize,
 * SlotBytes, SplitSlotBytes, SlotMessages and StoreSlot all walk that order. A slot's image is
 * therefore its blocks side by side, with the name in the first block. The remaining functions
 * turn slots into labels such as "tone U:005" and parse comma-separated location lists, which
 * SlotListHolds then tests slots against.
 */
#include "library/SyncSlots.h"

#include "core/SysexCodec.h"

#include <charconv>
#include <cstdio>

#include "core/BlockSizes.h"
#include "core/Names.h"

namespace patchora {

namespace {

// Both prefixes are two characters long; ParseSlotList relies on this when it skips either one by
// the user prefix's length.
constexpr std::string_view kUserPrefix = "U:";
constexpr std::string_view kBufferPrefix = "B:";

bool IsBufferKind(SyncSlotKind kind) {
  return kind == SyncSlotKind::BufferPerformance || kind == SyncSlotKind::BufferTone ||
         kind == SyncSlotKind::BufferDrumKit;
}

// The words a slot list names kinds with.
struct KindWord {
  std::string_view word;
  SyncSlotKind kind;
};
// The words a list item may put before '/', as in "tone/U:005"; each word maps to one kind.
constexpr KindWord kKindWords[] = {
    {"performance", SyncSlotKind::Performance},     {"tone", SyncSlotKind::Tone},
    {"drum-kit", SyncSlotKind::DrumKit},            {"buffer-performance", SyncSlotKind::BufferPerformance},
    {"buffer-tone", SyncSlotKind::BufferTone},      {"buffer-drum-kit", SyncSlotKind::BufferDrumKit},
};

}  // namespace

std::vector<SyncSlot> AreaSlots(SyncArea area) {
  std::vector<SyncSlot> slots;
  // Slot indices start at 0 within each kind.
  const auto add = [&](SyncSlotKind kind, int count) {
    for (int i = 0; i < count; ++i) slots.push_back({kind, i});
  };
  switch (area) {
    case SyncArea::UserPerformances: add(SyncSlotKind::Performance, kBankSize); break;
    case SyncArea::UserTones: add(SyncSlotKind::Tone, kBankSize); break;
    case SyncArea::UserDrumKits: add(SyncSlotKind::DrumKit, kUserDrumKits); break;
    // The edit buffer holds one performance, one tone per part and the temporary drum kits, each
    // numbered from 0.
    case SyncArea::EditBuffer:
      add(SyncSlotKind::BufferPerformance, 1);
      add(SyncSlotKind::BufferTone, kPartCount);
      add(SyncSlotKind::BufferDrumKit, kTemporaryDrumKits);
      break;
  }
  return slots;
}

SyncArea AreaOf(const SyncSlot& slot) {
  switch (slot.kind) {
    case SyncSlotKind::Performance: return SyncArea::UserPerformances;
    case SyncSlotKind::Tone: return SyncArea::UserTones;
    case SyncSlotKind::DrumKit: return SyncArea::UserDrumKits;
    default: return SyncArea::EditBuffer;
  }
}

std::string SyncAreaName(SyncArea area) {
  switch (area) {
    case SyncArea::UserPerformances: return "User performances";
    case SyncArea::UserTones: return "User tones";
    case SyncArea::UserDrumKits: return "User drum kits";
    case SyncArea::EditBuffer: return "Edit buffer";
  }
  return {};
}

std::vector<BlockRef> SlotBlocks(const SyncSlot& slot) {
  std::vector<BlockRef> blocks;
  const auto kit = [&](BlockKind kind) {
    // A kit's slot index selects the kit, and `b` selects the block within it.
    for (int b = 0; b < kDrumBlocksPerKit; ++b) blocks.push_back({kind, slot.index, b});
  };
  switch (slot.kind) {
    case SyncSlotKind::Performance:
      blocks.push_back({BlockKind::UserPerformanceCommon, slot.index, 0});
      for (int p = 0; p < kPartCount; ++p) blocks.push_back({BlockKind::UserPart, slot.index, p});
      break;
    case SyncSlotKind::Tone: blocks.push_back({BlockKind::UserTone, slot.index, 0}); break;
    case SyncSlotKind::DrumKit: kit(BlockKind::UserDrumBlock); break;
    case SyncSlotKind::BufferPerformance:
      // The buffer performance always uses index 0, and its parts carry their number in the second
      // field, whereas user parts keep the slot there and carry the part in the third.
      blocks.push_back({BlockKind::PerformanceCommon, 0, 0});
      for (int p = 0; p < kPartCount; ++p) blocks.push_back({BlockKind::Part, p, 0});
      break;
    case SyncSlotKind::BufferTone: blocks.push_back({BlockKind::PartTone, slot.index, 0}); break;
    case SyncSlotKind::BufferDrumKit: kit(BlockKind::TempDrumBlock); break;
  }
  return blocks;
}

// Goes back from a block to the slot that holds it. Every buffer performance block maps to the
// single buffer performance slot, and System blocks belong to no slot.
std::optional<SyncSlot> SlotOfBlock(const BlockRef& block) {
  switch (block.kind) {
    case BlockKind::System: return std::nullopt;
    case BlockKind::PerformanceCommon:
    case BlockKind::Part: return SyncSlot{SyncSlotKind::BufferPerformance, 0};
    case BlockKind::PartTone: return SyncSlot{SyncSlotKind::BufferTone, block.index};
    case BlockKind::TempDrumBlock: return SyncSlot{SyncSlotKind::BufferDrumKit, block.index};
    case BlockKind::UserPerformanceCommon:
    case BlockKind::UserPart: return SyncSlot{SyncSlotKind::Performance, block.index};
    case BlockKind::UserTone: return SyncSlot{SyncSlotKind::Tone, block.index};
    case BlockKind::UserDrumBlock: return SyncSlot{SyncSlotKind::DrumKit, block.index};
  }
  return std::nullopt;
}

std::size_t SlotSize(const SyncSlot& slot) {
  std::size_t size = 0;
  for (const BlockRef& block : SlotBlocks(slot)) size += BlockSize(block);
  return size;
}

ByteString SlotBytes(const Instrument& inst, const SyncSlot& slot) {
  ByteString bytes;
  for (const BlockRef& block : SlotBlocks(slot)) {
    const ByteString* data = BlockData(inst, block);
    // A missing or wrongly sized block empties the whole image, which CompareSlot then treats as
    // not held.
    if (data == nullptr || data->size() != BlockSize(block)) return {};
    bytes.insert(bytes.end(), data->begin(), data->end());
  }
  return bytes;
}

std::vector<std::pair<BlockRef, ByteString>> SplitSlotBytes(const SyncSlot& slot, const ByteString& bytes) {
  // An image of any other length gives an empty list, so SlotMessages then builds nothing and
  // StoreSlot returns false.
  if (bytes.size() != SlotSize(slot)) return {};
  std::vector<std::pair<BlockRef, ByteString>> blocks;
  std::size_t at = 0;
  for (const BlockRef& block : SlotBlocks(slot)) {
    const std::size_t size = BlockSize(block);
    // Cuts at running sums of the block sizes. For example, a performance image splits into its
    // common block and then each part in turn.
    blocks.emplace_back(block, ByteString(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(at + size)));
    at += size;
  }
  return blocks;
}

ByteString SlotMessages(const SyncSlot& slot, const ByteString& bytes, std::uint8_t deviceId) {
  ByteString messages;
  for (const auto& [block, data] : SplitSlotBytes(slot, bytes)) {
    // One DT1 per block, with the messages joined in block order.
    const ByteString message = BuildDt1(deviceId, AddressOf(block), data);
    messages.insert(messages.end(), message.begin(), message.end());
  }
  return messages;
}

bool StoreSlot(Instrument& inst, const SyncSlot& slot, const ByteString& bytes) {
  const auto blocks = SplitSlotBytes(slot, bytes);
  if (blocks.empty()) return false;
  for (const auto& [block, data] : blocks) StoreBlock(inst, block, data);
  return true;
}

BlockLocation SlotNameLocation(const SyncSlot& slot) {
  const BlockRef first = SlotBlocks(slot).front();
  switch (slot.kind) {
    case SyncSlotKind::Performance:
    case SyncSlotKind::BufferPerformance: return {first, kPerformanceNameOffset};
    case SyncSlotKind::Tone:
    case SyncSlotKind::BufferTone: return {first, kToneNameOffset};
    case SyncSlotKind::DrumKit:
    case SyncSlotKind::BufferDrumKit: return {first, kDrumNameOffset};
  }
  return {first, 0};
}

std::string SlotName(const SyncSlot& slot, const ByteString& bytes) {
  // The name lies in the first block, which starts the slot bytes.
  return NameAt(bytes, SlotNameLocation(slot).offset);
}

std::string SlotKindName(SyncSlotKind kind) {
  switch (kind) {
    case SyncSlotKind::Performance: return "performance";
    case SyncSlotKind::Tone: return "tone";
    case SyncSlotKind::DrumKit: return "drum kit";
    case SyncSlotKind::BufferPerformance: return "buffer performance";
    case SyncSlotKind::BufferTone: return "buffer tone";
    case SyncSlotKind::BufferDrumKit: return "buffer drum kit";
  }
  return {};
}

std::string SlotLocationText(const SyncSlot& slot) {
  char number[16];
  // Numbers are shown from 1 with three digits: index 4 gives "005", so buffer part tone 0 reads
  // B:001.
  std::snprintf(number, sizeof number, "%03d", slot.index + 1);
  return std::string(IsBufferKind(slot.kind) ? kBufferPrefix : kUserPrefix) + number;
}

std::string SlotText(const SyncSlot& slot) { return SlotKindName(slot.kind) + " " + SlotLocationText(slot); }

std::optional<std::vector<SlotFilterItem>> ParseSlotList(std::string_view text, std::string& error) {
  std::vector<SlotFilterItem> items;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    // An item without a comma is the last one. A trailing comma leaves empty text and ends the
    // loop, while an empty item between two commas fails as not a location.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    SlotFilterItem parsed;
    if (const std::size_t slash = item.find('/'); slash != std::string_view::npos) {
      const std::string_view word = item.substr(0, slash);
      for (const KindWord& k : kKindWords)
        if (k.word == word) parsed.kind = k.kind;
      if (!parsed.kind) {
        error = "unknown kind " + std::string(word) + " in " + std::string(item);
        return std::nullopt;
      }
      item = item.substr(slash + 1);
    }
    const bool user = item.starts_with(kUserPrefix);
    parsed.buffer = item.starts_with(kBufferPrefix);
    int number = 0;
    // Takes the digits after either prefix. For example, "B:016" gives digits "016", number 16 and
    // index 15.
    const std::string_view digits = item.size() > kUserPrefix.size() ? item.substr(kUserPrefix.size()) : std::string_view{};
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Rejects an item with neither prefix, with no digits, with characters after the number, or
    // with a number outside 1 to kBankSize.
    if ((!user && !parsed.buffer) || digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() ||
        number < 1 || number > kBankSize) {
      error = "not a location: " + std::string(item) + " (give U:001-U:128 or B:001-B:016)";
      return std::nullopt;
    }
    // A kind word must belong to the memory named: "tone/B:003" fails because tone is a user kind.
    if (parsed.kind && IsBufferKind(*parsed.kind) != parsed.buffer) {
      error = "the kind does not live at " + std::string(item);
      return std::nullopt;
    }
    parsed.index = number - 1;
    items.push_back(parsed);
  }
  // Empty text, or text made only of a single trailing comma, yields no items and this error.
  if (items.empty()) error = "no location given";
  if (items.empty()) return std::nullopt;
  return items;
}

bool SlotListHolds(const std::vector<SlotFilterItem>& list, const SyncSlot& slot) {
  // An item without a kind matches every slot of that number in its memory; "U:005", for example,
  // picks performance, tone and drum kit 5 alike.
  for (const SlotFilterItem& item : list)
    if (item.index == slot.index && item.buffer == IsBufferKind(slot.kind) && (!item.kind || *item.kind == slot.kind))
      return true;
  return false;
}

}  // namespace patchora
