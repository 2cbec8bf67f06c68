/*
 * Moves a catalogued sound between its byte form and the edit buffer's blocks. BufferStretches
 * maps each byte range of a sound of one kind to a buffer block, and both directions use that map.
 * Sending splits the bytes into blocks and replaces them inside one model step. Reading joins the
 * buffer's blocks back into one byte string.
 */
#include "catalogue/SoundToBuffer.h"

#include <vector>

#include "core/BlockSizes.h"
#include "files/RawBankImages.h"
#include "params/ParameterMap.h"

namespace patchora {

std::string SoundToBufferStepName(const std::string& name) { return "Catalogue: " + name; }

namespace {

// Where each stretch of a sound's bytes lies in the edit buffer: the current part's tone, the
// performance common and its parts, the current temporary kit's blocks.
struct Stretch {
  BlockRef block;
  std::size_t at = 0;
  std::size_t size = 0;
};

std::vector<Stretch> BufferStretches(const Selections& current, SoundKind kind) {
  std::vector<Stretch> stretches;
  switch (kind) {
    // A tone goes to the tone of whichever part is current when called.
    case SoundKind::Tone: stretches.push_back({{BlockKind::PartTone, current.CurrentPart, 0}, 0, kToneSize}); break;
    case SoundKind::Performance:
      stretches.push_back({{BlockKind::PerformanceCommon, 0, 0}, 0, kPerformanceCommonSize});
      for (int p = 0; p < kPartCount; ++p)
        stretches.push_back({{BlockKind::Part, p, 0}, kPerformanceCommonSize + static_cast<std::size_t>(p) * kPartSize, kPartSize});
      break;
    case SoundKind::DrumKit: {
      // Drum blocks differ in size, so each offset is the running sum of the sizes before it.
      std::size_t at = 0;
      for (int b = 0; b < kDrumBlocksPerKit; ++b) {
        stretches.push_back({{BlockKind::TempDrumBlock, current.CurrentDrumKit, b}, at, DrumBlockSize(b)});
        at += DrumBlockSize(b);
      }
      break;
    }
    case SoundKind::Mfx:
    case SoundKind::Arpeggio: break;  // sets of the librarian windows, no sound of the edit buffer
  }
  return stretches;
}

}  // namespace

bool SendSoundToBuffer(EditModel& model, SoundKind kind, std::span<const std::uint8_t> bytes, const std::string& name,
                       Origin origin) {
  if (bytes.size() != SoundSize(kind)) return false;
  for (std::uint8_t b : bytes)
    if (b > 0x7F) return false;
  // Every block is cut out before the step begins, so a kind with no stretches returns before the
  // model is touched.
  std::vector<std::pair<BlockRef, ByteString>> blocks;
  for (const Stretch& s : BufferStretches(model.image().Current, kind))
    blocks.emplace_back(s.block, ByteString(bytes.begin() + static_cast<std::ptrdiff_t>(s.at),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(s.at + s.size)));
  if (blocks.empty()) return false;
  const std::string what = SoundToBufferStepName(name);
  model.BeginStep(what);
  bool ok = true;
  // ReplaceBlock is called before the && so every block is still attempted after a failure; the
  // result is false if any failed, and the step is ended either way.
  for (const auto& [ref, data] : blocks) ok = model.ReplaceBlock(ref, data, origin, what) && ok;
  model.EndStep();
  return ok;
}

ByteString BufferSoundBytes(const Instrument& inst, SoundKind kind) {
  ByteString bytes;
  if (BufferStretches(inst.Current, kind).empty()) return bytes;
  for (const Stretch& s : BufferStretches(inst.Current, kind)) {
    const ByteString* block = BlockData(inst, s.block);
    // A block that is missing or not held at its full size makes the whole result empty, never a
    // partial sound.
    if (block == nullptr || block->size() != s.size) return {};
    bytes.insert(bytes.end(), block->begin(), block->end());
  }
  return bytes;
}

}  // namespace patchora
