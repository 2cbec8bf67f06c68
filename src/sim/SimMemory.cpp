#include "sim/SimMemory.h"

#include <algorithm>

#include "core/InitialRecords.h"
#include "core/PartReference.h"
#include "core/Names.h"
#include "core/SysexCodec.h"
#include "files/PresetBankImages.h"
#include "files/RawBankImages.h"
#include "sim/SimAddressDecoder.h"

namespace patchora {
namespace {

constexpr std::uint8_t kPresetKitGroup = 1;
constexpr std::size_t kSourceGroupOffset = 0;
constexpr std::size_t kSourceKitOffset = 1;

// Key block values: a pattern per block that stays in the block's usual range and differs
// between neighbouring keys and between the two kits.
std::uint8_t KeyValue(int kit, int block, int key) {
  switch (block) {
    case 1: return static_cast<std::uint8_t>(56 + (key * 7 + kit) % 9);     // pitch 56-64 (-4..+4)
    case 2: return static_cast<std::uint8_t>(80 + (key * 13 + kit) % 40);   // level 80-119
    case 3: return static_cast<std::uint8_t>(34 + (key * 11 + kit) % 61);   // pan 34-94
    default: return static_cast<std::uint8_t>((key * 5 + kit) % 41);        // reverb 0-40
  }
}

}  // namespace

ByteString InitialSimDrumBlock(int kit, int block) {
  if (kit < 0 || kit >= kUserDrumKits || block < 0 || block >= kDrumBlocksPerKit) return {};
  if (block == 0) {
    ByteString common(kDrumBlock0Size, 0);  // MFX type 0 with all parameters 0
    common[kSourceGroupOffset] = kPresetKitGroup;
    common[kSourceKitOffset] = static_cast<std::uint8_t>(kit);
    SetName(common, kDrumNameOffset, kSimDrumKitNames[static_cast<std::size_t>(kit)]);
    return common;
  }
  ByteString keys(kDrumKeyBlockSize);
  for (int key = 0; key < static_cast<int>(kDrumKeyBlockSize); ++key)
    keys[static_cast<std::size_t>(key)] = KeyValue(kit, block, key);
  return keys;
}

void FillInitialMemory(Instrument& memory) {
  memory.SystemBlock = InitialSystemBlock();

  RsBuffer& buffer = memory.Buffer;
  buffer.PerformanceCommon = InitialPerformanceCommon();
  for (int p = 0; p < kPartCount; ++p) {
    // Each part plays the tone it holds: its reference (part bytes 0-2) names the preset tone
    // the part tone comes from (the tone's own bytes 0-2), as the instrument's temporary area
    // holds after it loaded a part's tone.
    const auto part = static_cast<std::size_t>(p);
    buffer.PartTones[part] = InitialTone();
    buffer.Parts[part] = InitialPart();
    std::copy_n(buffer.PartTones[part].begin(), kPartReferenceLength, buffer.Parts[part].begin());
    RefreshPartToneName(buffer, p);
  }
  for (int k = 0; k < kTemporaryDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b)
      buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(k, b))] = InitialSimDrumBlock(k, b);

  // The user banks the program ships: 128 performances and 128 tones, each with its own name
  // and source, as a real instrument's memory holds distinct sounds.
  const ByteString performances = UserPerformanceBankSeedImage();
  const ByteString tones = UserToneBankSeedImage();
  ReadPerformanceBankImage(performances, memory.PerformanceBanks[0]);
  ReadToneBankImage(tones, memory.ToneBanks[0]);
  for (int k = 0; k < kUserDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b)
      memory.DrumKits[static_cast<std::size_t>(k)].Blocks[static_cast<std::size_t>(b)] = InitialSimDrumBlock(k, b);
}

ByteString BuildMemoryDump(const Instrument& memory, std::uint8_t deviceId) {
  ByteString dump;
  const auto add = [&](SimArea area, int number, int block) {
    const auto address = EncodeSimAddress(area, number, block);
    const auto cell = address ? DecodeSimAddress(*address, 1) : std::nullopt;
    if (!cell) return;
    const ByteString* data = BlockData(memory, SimStorageOf(*cell).block);
    if (data == nullptr || data->size() != cell->blockSize) return;
    const ByteString message = BuildDt1(deviceId, *address, *data);
    dump.insert(dump.end(), message.begin(), message.end());
  };
  add(SimArea::System, 0, 0);
  add(SimArea::TempCommon, 0, 0);
  for (int p = 0; p < kPartCount; ++p) add(SimArea::TempPart, p, 0);
  for (int p = 0; p < kPartCount; ++p) add(SimArea::TempTone, p, 0);
  for (int k = 0; k < kTemporaryDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) add(SimArea::TempDrum, k, b);
  for (int n = 0; n < kBankSize; ++n) {
    add(SimArea::UserCommon, n, 0);
    for (int p = 0; p < kPartCount; ++p) add(SimArea::UserPart, n, p);
  }
  for (int n = 0; n < kBankSize; ++n) add(SimArea::UserTone, n, 0);
  for (int k = 0; k < kUserDrumKits; ++k)
    for (int b = 0; b < kDrumBlocksPerKit; ++b) add(SimArea::UserDrum, k, b);
  return dump;
}

}  // namespace patchora
