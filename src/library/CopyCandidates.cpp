/*
 * Builds what each copy command offers from the instrument image: every builder fills a
 * CopyCandidates with per-kind entry lists and picks the kind ticked first, and CopyTo later
 * pushes the ticked kinds' lists onto the clipboard. Entries are cut from the edit buffer's blocks
 * by small helpers that return an empty string when a block is missing or not whole. Add then
 * keeps an entry only when its length is exactly that kind's clipboard size, so the size check is
 * the single gate for broken or partial data.
 */
#include "library/CopyCandidates.h"

#include "files/DataFiles.h"
#include "params/Arpeggio.h"
#include "params/MfxCatalogue.h"
#include "params/PerformanceMap.h"

namespace patchora {

// Kinds are handled in the order ticked, and within a kind the entries go in list order; a kind
// ticked twice is pushed twice.
void CopyCandidates::CopyTo(Clipboard& clipboard, const std::vector<ClipKind>& ticked) const {
  for (ClipKind kind : ticked) {
    for (const ByteString& entry : List(kind)) clipboard.PutFront(kind, entry);
  }
}

namespace {

// Entries of any other length, such as the empty results the helpers return on failure, are
// dropped without notice.
void Add(CopyCandidates& out, ClipKind kind, ByteString entry) {
  if (entry.size() == ClipEntrySize(kind)) out.List(kind).push_back(std::move(entry));
}

// The entry is the first kNameLength bytes of the common followed by its arpeggio settings. The
// exact-size check guarantees both slices lie inside the common.
ByteString ArpeggioEntry(const ByteString& common) {
  if (common.size() != kPerformanceCommonSize) return {};
  ByteString arpeggio(common.begin(), common.begin() + static_cast<std::ptrdiff_t>(kNameLength));
  const auto from = common.begin() + static_cast<std::ptrdiff_t>(kCommonArpeggioOffset);
  arpeggio.insert(arpeggio.end(), from, from + static_cast<std::ptrdiff_t>(kArpeggioSettingsSize));
  return arpeggio;
}

// The result is the common followed by the parts in buffer order. Only the common's length is
// checked here; a short part gives a total that Add rejects.
ByteString CommonWithParts(const Instrument& inst) {
  ByteString withParts = inst.Buffer.PerformanceCommon;
  if (withParts.size() != kPerformanceCommonSize) return {};
  for (const ByteString& part : inst.Buffer.Parts) withParts.insert(withParts.end(), part.begin(), part.end());
  return withParts;
}

// The common, the common with its parts, the common for chorus and reverb.
void AddPerformance(CopyCandidates& out, const Instrument& inst) {
  Add(out, ClipKind::Performance, inst.Buffer.PerformanceCommon);
  Add(out, ClipKind::PerformanceParts, CommonWithParts(inst));
  // The chorus-and-reverb kind carries the very same common bytes as the performance kind.
  Add(out, ClipKind::ChorusReverb, inst.Buffer.PerformanceCommon);
}

}  // namespace

CopyCandidates MainWindowCopyCandidates(const Instrument& inst) {
  CopyCandidates out;
  out.defaultKind = ClipKind::AllBuffer;
  AddPerformance(out, inst);
  Add(out, ClipKind::Arpeggio, ArpeggioEntry(inst.Buffer.PerformanceCommon));
  Add(out, ClipKind::AllBuffer, BuildFileImage(inst, "rbf"));
  return out;
}

// The owner and the current part or kit decide which block holds the effect and where in it. The
// block must be held at full size and both the name and the kMfxBlockSize stretch must fit inside
// it before anything is sliced.
ByteString MfxClipEntry(const Instrument& inst, MfxOwner owner, int currentPart, int currentDrumKit) {
  const MfxOwnerPlace place = MfxOwnerPlaceOf(owner, currentPart, currentDrumKit);
  const ByteString* block = BlockData(inst, place.block);
  const std::size_t nameAt = MfxOwnerNameOffset(owner);
  if (block == nullptr || block->size() != BlockSize(place.block) || place.offset + kMfxBlockSize > block->size() ||
      nameAt + kNameLength > block->size())
    return {};
  ByteString entry(block->begin() + static_cast<std::ptrdiff_t>(nameAt),
                   block->begin() + static_cast<std::ptrdiff_t>(nameAt + kNameLength));
  const auto from = block->begin() + static_cast<std::ptrdiff_t>(place.offset);
  entry.insert(entry.end(), from, from + static_cast<std::ptrdiff_t>(kMfxBlockSize));
  return entry;
}

ByteString PartClipEntry(const Instrument& inst, int part, const std::string& label) {
  if (part < 0 || part >= kPartCount) return {};
  const ByteString& block = inst.Buffer.Parts[static_cast<std::size_t>(part)];
  if (block.size() != kPartSize) return {};
  // A label longer than kPartLabelLength keeps only its first kPartLabelLength characters; a
  // shorter one such as "Bass" is padded with blanks up to that length.
  std::string text = label.substr(0, kPartLabelLength);
  text.resize(kPartLabelLength, ' ');
  ByteString entry(text.begin(), text.end());
  entry.insert(entry.end(), block.begin(), block.end());
  return entry;
}

CopyCandidates PerformanceEditorCopyCandidates(const Instrument& inst, int clipboardPart, const std::string& partLabel) {
  CopyCandidates out;
  out.defaultKind = ClipKind::Performance;
  AddPerformance(out, inst);
  Add(out, ClipKind::AllBuffer, BuildFileImage(inst, "rbf"));
  Add(out, ClipKind::Part, PartClipEntry(inst, clipboardPart, partLabel));
  Add(out, ClipKind::MultiEffect, MfxClipEntry(inst, MfxOwner::Performance, 0, 0));
  Add(out, ClipKind::Arpeggio, ArpeggioEntry(inst.Buffer.PerformanceCommon));
  return out;
}

CopyCandidates PartEditorCopyCandidates(const Instrument& inst, int part, const std::string& partLabel) {
  CopyCandidates out;
  out.defaultKind = ClipKind::Part;
  AddPerformance(out, inst);
  Add(out, ClipKind::Part, PartClipEntry(inst, part, partLabel));
  Add(out, ClipKind::MultiEffect, MfxClipEntry(inst, MfxOwner::Performance, 0, 0));
  return out;
}

// An out-of-range part still gives a result with the tone kind ticked first, but with no entries.
CopyCandidates ToneEditorCopyCandidates(const Instrument& inst, int part) {
  CopyCandidates out;
  out.defaultKind = ClipKind::Tone;
  if (part < 0 || part >= kPartCount) return out;
  Add(out, ClipKind::Tone, inst.Buffer.PartTones[static_cast<std::size_t>(part)]);
  Add(out, ClipKind::MultiEffect, MfxClipEntry(inst, MfxOwner::Tone, part, 0));
  return out;
}

std::optional<CopyCandidates> DrumKitCopyCandidates(const Instrument& inst, int kit) {
  if (kit < 0 || kit >= kTemporaryDrumKits) return std::nullopt;
  ByteString blocks;
  // The kit's kDrumBlocksPerKit blocks are joined in block order. Any missing or short block gives
  // nullopt rather than a partial entry.
  for (int b = 0; b < kDrumBlocksPerKit; ++b) {
    const BlockRef ref{BlockKind::TempDrumBlock, kit, b};
    const ByteString* block = BlockData(inst, ref);
    if (block == nullptr || block->size() != BlockSize(ref)) return std::nullopt;
    blocks.insert(blocks.end(), block->begin(), block->end());
  }
  CopyCandidates out;
  out.defaultKind = ClipKind::DrumKit;
  Add(out, ClipKind::DrumKit, std::move(blocks));
  Add(out, ClipKind::MultiEffect, MfxClipEntry(inst, MfxOwner::DrumKit, 0, kit));
  return out;
}

// The caller's entry already holds the name and the working block; only the size check applies.
CopyCandidates MfxEditorCopyCandidates(const ByteString& entry) {
  CopyCandidates out;
  out.defaultKind = ClipKind::MultiEffect;
  Add(out, ClipKind::MultiEffect, entry);
  return out;
}

CopyCandidates ArpeggiatorCopyCandidates(const Instrument& inst) {
  CopyCandidates out;
  out.defaultKind = ClipKind::Arpeggio;
  Add(out, ClipKind::Arpeggio, ArpeggioEntry(inst.Buffer.PerformanceCommon));
  return out;
}

}  // namespace patchora
