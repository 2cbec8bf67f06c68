/*
 * Turns one clipboard entry into whole-block replacements for the edit buffer and applies them as
 * one undo step. Replacements chooses the target blocks from the entry's kind and the PasteTarget.
 * Kinds that fill only part of a block start from the model's current block and overwrite a
 * stretch of it. PasteClipEntry checks the entry's size and then every block before BeginStep, so
 * a bad block stops the paste before anything is written.
 */
#include "library/ClipboardPaste.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/BlockSizes.h"
#include "core/SysexCodec.h"
#include "params/Arpeggio.h"
#include "params/DrumKitMap.h"
#include "params/MfxCatalogue.h"
#include "params/PerformanceMap.h"
#include "params/ToneMap.h"

namespace patchora {
namespace {

using Replacement = std::pair<BlockRef, ByteString>;

// Does no bounds check of its own. Its callers only run after PasteClipEntry has matched the
// entry's size to its kind.
ByteString Slice(const ByteString& bytes, std::size_t at, std::size_t length) {
  return ByteString(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
}

// The held block with `length` bytes of `entry` from `from` written at `at`; empty when the
// block is not held whole.
ByteString Patched(const EditModel& model, const BlockRef& block, std::size_t at, const ByteString& entry,
                   std::size_t from, std::size_t length) {
  ByteString data = model.Block(block);
  // A block the model does not hold whole yields an empty result, which PasteClipEntry then
  // rejects by size.
  if (data.size() != BlockSize(block) || at + length > data.size()) return {};
  std::copy_n(entry.begin() + static_cast<std::ptrdiff_t>(from), length, data.begin() + static_cast<std::ptrdiff_t>(at));
  return data;
}

std::vector<Replacement> Replacements(const EditModel& model, ClipKind kind, const ByteString& entry,
                                      const PasteTarget& target) {
  const BlockRef common{BlockKind::PerformanceCommon, 0, 0};
  switch (kind) {
    // A performance entry is exactly one common block and is written whole.
    case ClipKind::Performance: return {{common, entry}};
    case ClipKind::PerformanceParts: {
      // The common block comes first, then the parts laid end to end: part p starts at
      // kPerformanceCommonSize + p * kPartSize.
      std::vector<Replacement> out{{common, Slice(entry, 0, kPerformanceCommonSize)}};
      for (int p = 0; p < kPartCount; ++p) {
        out.push_back({BlockRef{BlockKind::Part, p, 0},
                       Slice(entry, kPerformanceCommonSize + static_cast<std::size_t>(p) * kPartSize, kPartSize)});
      }
      return out;
    }
    case ClipKind::AllBuffer: {
      std::vector<Replacement> out;
      // The buffer image is a series of SysEx messages. Each one must be a well-formed DT1 that
      // writes a whole temporary block from offset 0; any other message empties the result, so
      // nothing is pasted.
      for (const ByteString& message : SplitSysex(entry)) {
        const Dt1Message dt1 = ParseDt1(message);
        const BlockKind where = dt1.location.block.kind;
        const bool temporary = where == BlockKind::PerformanceCommon || where == BlockKind::Part ||
                               where == BlockKind::PartTone || where == BlockKind::TempDrumBlock;
        if (!dt1.ok() || !temporary || dt1.location.offset != 0 || dt1.data.size() != BlockSize(dt1.location.block)) {
          return {};
        }
        out.push_back({dt1.location.block, dt1.data});
      }
      return out;
    }
    // A tone entry replaces the tone of the current part.
    case ClipKind::Tone: return {{BlockRef{BlockKind::PartTone, target.part, 0}, entry}};
    case ClipKind::DrumKit: {
      std::vector<Replacement> out;
      std::size_t at = 0;
      // Drum blocks differ in size, so `at` advances by each block's own size as the kit's five
      // blocks are sliced in order.
      for (int b = 0; b < kDrumBlocksPerKit; ++b) {
        out.push_back({BlockRef{BlockKind::TempDrumBlock, target.drumKit, b}, Slice(entry, at, DrumBlockSize(b))});
        at += DrumBlockSize(b);
      }
      return out;
    }
    case ClipKind::Part:
      // The 20-character label is skipped; only the part block is written, into the clipboard
      // part.
      return {{BlockRef{BlockKind::Part, target.clipboardPart, 0}, Slice(entry, kPartLabelLength, kPartSize)}};
    case ClipKind::MultiEffect: {
      BlockRef block = common;
      std::size_t at = kCommonMfxOffset;
      // The multi-effect goes into the block of its owner, at that owner's MFX offset. Its name
      // (the first kNameLength bytes of the entry) is not written.
      if (target.mfxOwner == MfxOwner::Tone) {
        block = {BlockKind::PartTone, target.part, 0};
        at = kToneMfxOffset;
      } else if (target.mfxOwner == MfxOwner::DrumKit) {
        block = {BlockKind::TempDrumBlock, target.drumKit, 0};
        at = kDrumMfxOffset;
      }
      return {{block, Patched(model, block, at, entry, kNameLength, kMfxBlockSize)}};
    }
    case ClipKind::ChorusReverb:
      // The entry is a whole common block, so the chorus and reverb bytes sit at the same offset
      // in the entry and in the target.
      return {{common, Patched(model, common, kCommonChorusReverb.first, entry, kCommonChorusReverb.first,
                               kCommonChorusReverb.size())}};
    case ClipKind::Arpeggio:
      // The 12-character name is skipped, and only the arpeggio settings are written into the
      // common block.
      return {{common, Patched(model, common, kCommonArpeggioOffset, entry, kNameLength, kArpeggioSettingsSize)}};
  }
  return {};
}

}  // namespace

bool PasteClipEntry(EditModel& model, ClipKind kind, const ByteString& entry, const PasteTarget& target,
                    Origin origin) {
  // Checked first because Slice trusts the entry's length.
  if (entry.size() != ClipEntrySize(kind)) return false;
  const std::vector<Replacement> blocks = Replacements(model, kind, entry, target);
  if (blocks.empty()) return false;
  for (const auto& [block, data] : blocks) {
    // Every block is checked before BeginStep, so a refusal here leaves the model unchanged.
    if (!IsValidBlock(block) || data.size() != BlockSize(block)) return false;
  }
  const std::string what = "Paste " + std::string(PasteCaption(kind));
  model.BeginStep(what);
  bool all = true;
  // ReplaceBlock is called before `&& all`, so every block is tried even after one is refused.
  // Earlier blocks then stay replaced and the result is false.
  for (const auto& [block, data] : blocks) all = model.ReplaceBlock(block, data, origin, what) && all;
  model.EndStep();
  return all;
}

}  // namespace patchora
