/*
 * Maps block references onto storage in the instrument image and keeps the mirrored name fields in
 * step when blocks change. BlockDataImpl is the one lookup behind both BlockData overloads.
 * StoreBlock and StoreBytes write through it and then call RefreshNames. The remaining functions
 * convert between running preset tone numbers, bank and number places, and part tone references.
 */
#include "core/Instrument.h"

#include "core/Names.h"
#include "core/PartReference.h"

namespace patchora {

std::string DrumKitRecord::Name() const { return NameAt(Blocks[0], kDrumNameOffset); }

namespace {

// One template serves const and non-const images. The return type follows inst, so a const
// Instrument yields a const ByteString pointer.
template <typename Inst>
auto BlockDataImpl(Inst& inst, const BlockRef& b) -> decltype(&inst.SystemBlock) {
  // An invalid reference returns null before any array below is indexed.
  if (!IsValidBlock(b)) return nullptr;
  auto& buf = inst.Buffer;
  switch (b.kind) {
    case BlockKind::System: return &inst.SystemBlock;
    case BlockKind::PerformanceCommon: return &buf.PerformanceCommon;
    case BlockKind::Part: return &buf.Parts[static_cast<std::size_t>(b.index)];
    case BlockKind::PartTone: return &buf.PartTones[static_cast<std::size_t>(b.index)];
    case BlockKind::TempDrumBlock:
      // Block 1 of kit 0 lands at entry 0 + 2 = 2, and block 1 of kit 1 at entry 3.
      return &buf.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(b.index, b.sub))];
    // User blocks always come from bank 0 of the performance and tone banks. Drum kit indexes
    // address DrumKits directly, where 0-1 are the user kits.
    case BlockKind::UserPerformanceCommon: return &inst.PerformanceBanks[0][static_cast<std::size_t>(b.index)].Common;
    case BlockKind::UserPart:
      return &inst.PerformanceBanks[0][static_cast<std::size_t>(b.index)].Parts[static_cast<std::size_t>(b.sub)];
    case BlockKind::UserTone: return &inst.ToneBanks[0][static_cast<std::size_t>(b.index)].Data;
    case BlockKind::UserDrumBlock:
      return &inst.DrumKits[static_cast<std::size_t>(b.index)].Blocks[static_cast<std::size_t>(b.sub)];
  }
  return nullptr;
}

void RefreshNames(Instrument& inst, const BlockRef& b) {
  switch (b.kind) {
    case BlockKind::PartTone: RefreshPartToneName(inst.Buffer, b.index); break;
    case BlockKind::UserPerformanceCommon: {
      auto& rec = inst.PerformanceBanks[0][static_cast<std::size_t>(b.index)];
      rec.Name = NameAt(rec.Common, kPerformanceNameOffset);
      break;
    }
    case BlockKind::UserTone: {
      auto& rec = inst.ToneBanks[0][static_cast<std::size_t>(b.index)];
      rec.Name = NameAt(rec.Data, kToneNameOffset);
      break;
    }
    default: break;  // drum kit names are read from block 0 itself
  }
}

}  // namespace

ByteString* BlockData(Instrument& inst, const BlockRef& b) { return BlockDataImpl(inst, b); }
const ByteString* BlockData(const Instrument& inst, const BlockRef& b) { return BlockDataImpl(inst, b); }

bool StoreBlock(Instrument& inst, const BlockRef& b, const ByteString& data) {
  ByteString* target = BlockData(inst, b);
  // The size must match exactly. Data that is shorter or longer changes nothing and refreshes no
  // name.
  if (target == nullptr || data.size() != BlockSize(b)) return false;
  *target = data;
  RefreshNames(inst, b);
  return true;
}

bool StoreBytes(Instrument& inst, const BlockLocation& where, const ByteString& bytes) {
  ByteString* target = BlockData(inst, where.block);
  // A partial write needs the block already at full size. In a 75-byte common, 2 bytes at offset
  // 70 fit (72 ≤ 75), but 2 bytes at offset 74 do not (76 > 75).
  if (target == nullptr || bytes.empty() || target->size() != BlockSize(where.block) ||
      where.offset + bytes.size() > target->size())
    return false;
  std::copy(bytes.begin(), bytes.end(), target->begin() + static_cast<std::ptrdiff_t>(where.offset));
  // Names are refreshed after every write, whether or not it touched the name bytes.
  RefreshNames(inst, where.block);
  return true;
}

void StorePerformanceCommon(PerformanceRecord& record, const ByteString& common) {
  record.Common = common;
  record.Name = NameAt(common, kPerformanceNameOffset);
}

void StoreToneData(ToneRecord& record, const ByteString& data) {
  record.Data = data;
  record.Name = NameAt(data, kToneNameOffset);
}

void RefreshPartToneName(RsBuffer& buffer, int part) {
  if (part < 0 || part >= kPartCount) return;
  const auto p = static_cast<std::size_t>(part);
  buffer.PartToneNames[p] = NameAt(buffer.PartTones[p], kToneNameOffset);
}

std::optional<PresetTonePlace> PresetToneFromRunningNumber(int running) {
  if (running < 1 || running > kPresetToneCount) return std::nullopt;
  // Running number 129 gives bank 2, number 0, and 512 gives bank 4, number 127.
  return PresetTonePlace{(running - 1) / kBankSize + 1, (running - 1) % kBankSize};
}

// This is the inverse of PresetToneFromRunningNumber: bank 2, number 0 gives 129. The inputs are
// not range-checked here.
int RunningToneNumber(int bank, int number) { return (bank - 1) * kBankSize + number + 1; }

std::optional<PresetTonePlace> PartToneReference(const ByteString& tone) {
  // Three bytes are needed because bytes 0-1 pick the bank and byte 2 the tone number.
  if (tone.size() < 3) return std::nullopt;
  const auto bank = ToneBankOfReference(tone[0], tone[1]);
  if (!bank || *bank == 0 || tone[2] >= kBankSize) return std::nullopt;  // bank 0: a user tone
  return PresetTonePlace{*bank, tone[2]};
}

}  // namespace patchora
