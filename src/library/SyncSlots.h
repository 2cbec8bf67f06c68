#pragma once
// The slots that sync compares between the instrument and a file: a user performance with its
// 16 parts, a user tone, a user drum kit with its five blocks, and the edit buffer's
// performance, part tones and temporary drum kits. A slot is the blocks it is made of; its
// bytes are those blocks side by side.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "core/Instrument.h"
#include "core/SysexAddress.h"

namespace patchora {

enum class SyncSlotKind { Performance, Tone, DrumKit, BufferPerformance, BufferTone, BufferDrumKit };

struct SyncSlot {
  SyncSlotKind kind = SyncSlotKind::Tone;
  int index = 0;  // 0-based: user location, part, kit
  friend bool operator==(const SyncSlot&, const SyncSlot&) = default;
};

// The memory areas sync works over, one or all at a time.
enum class SyncArea { UserPerformances, UserTones, UserDrumKits, EditBuffer };
inline constexpr SyncArea kSyncAreas[] = {SyncArea::UserPerformances, SyncArea::UserTones, SyncArea::UserDrumKits,
                                          SyncArea::EditBuffer};

// Every slot of an area in address order (128 performances, 128 tones, 2 kits; the buffer's
// performance, 16 part tones and 2 kits).
std::vector<SyncSlot> AreaSlots(SyncArea area);
SyncArea AreaOf(const SyncSlot& slot);
// "User performances", "User tones", "User drum kits", "Edit buffer".
std::string SyncAreaName(SyncArea area);

// The blocks of a slot in the order they are sent: a performance's common then its parts, a
// kit's block 0 then blocks 1-4.
std::vector<BlockRef> SlotBlocks(const SyncSlot& slot);
// The slot a block belongs to; empty for the system block.
std::optional<SyncSlot> SlotOfBlock(const BlockRef& block);
// The bytes of every block of the slot in `inst`, side by side; empty when any block of the
// slot is not held whole.
ByteString SlotBytes(const Instrument& inst, const SyncSlot& slot);
// Puts slot bytes (as SlotBytes gives them) block by block into `inst`; false, changing
// nothing, when the length is not the slot's.
bool StoreSlot(Instrument& inst, const SyncSlot& slot, const ByteString& bytes);
// The slot's blocks cut from slot bytes; empty when the length is not the slot's.
std::vector<std::pair<BlockRef, ByteString>> SplitSlotBytes(const SyncSlot& slot, const ByteString& bytes);
// The DT1 messages that write slot bytes to the instrument, block by block, side by side; empty
// when the length is not the slot's.
ByteString SlotMessages(const SyncSlot& slot, const ByteString& bytes, std::uint8_t deviceId);
std::size_t SlotSize(const SyncSlot& slot);

// The block that holds the slot's 12-character name and the name's offset in it.
BlockLocation SlotNameLocation(const SyncSlot& slot);
// The name in slot bytes (12 characters); empty when the bytes are empty.
std::string SlotName(const SyncSlot& slot, const ByteString& bytes);

// "performance", "tone", "drum kit"; the edit buffer's slots say so: "buffer tone".
std::string SlotKindName(SyncSlotKind kind);
// The place as the instrument's panel numbers it: "U:010" for user location 10, "B:003" for
// the edit buffer's part 3 tone or kit 3, "B:001" for the buffer's performance.
std::string SlotLocationText(const SyncSlot& slot);
// "tone U:010".
std::string SlotText(const SyncSlot& slot);

// A list of slots as the command line takes it: locations separated by commas, each "U:010"
// (every kind at that place) or KIND/LOCATION ("tone/U:010", "performance/U:001",
// "drum-kit/U:002", "buffer-tone/B:003"). Empty with `error` set when an item is not one.
struct SlotFilterItem {
  std::optional<SyncSlotKind> kind;
  bool buffer = false;
  int index = 0;
};
std::optional<std::vector<SlotFilterItem>> ParseSlotList(std::string_view text, std::string& error);
bool SlotListHolds(const std::vector<SlotFilterItem>& list, const SyncSlot& slot);

}  // namespace patchora
