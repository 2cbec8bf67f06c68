#include "catalogue/SoundToBuffer.h"

#include <vector>

#include "core/BlockSizes.h"
#include "files/RawBankImages.h"
#include "params/ParameterMap.h"

namespace patchora {

std::string SoundToBufferStepName(const std::string& name) { return "Catalogue: " + name; }

bool SendSoundToBuffer(EditModel& model, SoundKind kind, std::span<const std::uint8_t> bytes, const std::string& name,
                       Origin origin) {
  if (bytes.size() != SoundSize(kind)) return false;
  for (std::uint8_t b : bytes)
    if (b > 0x7F) return false;
  const Selections& current = model.image().Current;
  std::vector<std::pair<BlockRef, ByteString>> blocks;
  auto take = [&](BlockRef ref, std::size_t at, std::size_t size) {
    blocks.emplace_back(ref, ByteString(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(at + size)));
  };
  switch (kind) {
    case SoundKind::Tone: take({BlockKind::PartTone, current.CurrentPart, 0}, 0, kToneSize); break;
    case SoundKind::Performance:
      take({BlockKind::PerformanceCommon, 0, 0}, 0, kPerformanceCommonSize);
      for (int p = 0; p < kPartCount; ++p)
        take({BlockKind::Part, p, 0}, kPerformanceCommonSize + static_cast<std::size_t>(p) * kPartSize, kPartSize);
      break;
    case SoundKind::DrumKit: {
      std::size_t at = 0;
      for (int b = 0; b < kDrumBlocksPerKit; ++b) {
        const std::size_t size = DrumBlockSize(b);
        take({BlockKind::TempDrumBlock, current.CurrentDrumKit, b}, at, size);
        at += size;
      }
      break;
    }
  }
  const std::string what = SoundToBufferStepName(name);
  model.BeginStep(what);
  bool ok = true;
  for (const auto& [ref, data] : blocks) ok = model.ReplaceBlock(ref, data, origin, what) && ok;
  model.EndStep();
  return ok;
}

}  // namespace patchora
