/*
 * Builds the two sides of a comparison from an Instrument and copies chosen differences into the
 * edit buffer. SideOf turns a kind, place and index into a CompareSide: the sound's blocks with
 * their titles and map kinds, the BlockRef each would be written to, and, for a multi-effect or
 * arpeggio kind, the stretch of the owner block that counts. CompareSides hands both sounds to
 * CompareSounds and trims the rows to that stretch. DifferingRows and CopyAcross turn selected
 * rows into byte patches applied as one undo step. LoadCompareFile fills an Instrument from a data
 * file or a raw SysEx backup so it can serve as a side.
 */
#include "library/CompareSources.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "core/Names.h"
#include "core/SysexCodec.h"
#include "files/AtomicFile.h"
#include "files/DataFileKinds.h"
#include "files/DataFiles.h"
#include "midi/Receiver.h"
#include "model/ViewSink.h"
#include "params/BlockDescription.h"
#include "params/DrumKitMap.h"
#include "params/MfxCatalogue.h"
#include "params/ParameterMap.h"
#include "params/PerformanceMap.h"
#include "params/ToneMap.h"
#include "params/Arpeggio.h"

namespace patchora {

namespace {

// Indexed by drum block number 0..4: block 0 is the kit common and 1..4 follow in this order.
constexpr MapKind kDrumBlockKinds[kDrumBlocksPerKit] = {MapKind::DrumCommon, MapKind::DrumPitch, MapKind::DrumLevel,
                                                        MapKind::DrumPan, MapKind::DrumReverb};
// A SysEx backup may hold every block of the instrument as separate messages: room for a few
// times the longest data file.
constexpr std::size_t kLongestSysexBackup = 4 * kLongestDataFileLength;

// Shown numbers count from 1: index 0 is "1".
std::string Number(int index) { return std::to_string(index + 1); }

std::string WithName(std::string title, const std::string& name) {
  return name.empty() ? title : title + " " + name;
}

// The kind a comparison is refused by: the three multi-effects compare only with their own kind.
std::string SoundKindName(CompareKind kind) { return CompareKindName(kind); }

// Where the compared stretch of a kind lies inside its owner block (count 0: the whole block).
std::pair<std::size_t, std::size_t> StretchOf(CompareKind kind) {
  switch (kind) {
    case CompareKind::ToneMfx: return {kToneMfxOffset, kMfxBlockSize};
    case CompareKind::PerformanceMfx: return {kCommonMfxOffset, kMfxBlockSize};
    case CompareKind::DrumKitMfx: return {kDrumMfxOffset, kMfxBlockSize};
    case CompareKind::Arpeggio: return {kCommonArpeggioOffset, kArpeggioSettingsSize};
    default: return {0, 0};
  }
}

// The kind of sound whose blocks a kind takes: a multi-effect or an arpeggio set lies in its owner.
CompareKind OwnerOf(CompareKind kind) {
  switch (kind) {
    case CompareKind::ToneMfx: return CompareKind::Tone;
    case CompareKind::PerformanceMfx:
    case CompareKind::Arpeggio: return CompareKind::Performance;
    case CompareKind::DrumKitMfx: return CompareKind::DrumKit;
    default: return kind;
  }
}

// Keeps side.sound.blocks and side.blocks in step, so entry i of both describes the same block.
// CompareSides and CopyAcross index them by that same i.
struct Builder {
  CompareSide side;
  void Add(const std::string& title, MapKind kind, const ByteString& bytes, BlockRef where) {
    side.sound.blocks.push_back({title, kind, bytes});
    side.blocks.push_back(where);
  }
  void AddPerformance(const ByteString& common, const std::array<ByteString, kPartCount>& parts,
                      bool buffer, int index, bool withParts) {
    // Edit-buffer blocks carry no index. A preset side passes -1 as its index.
    Add("Common", MapKind::PerformanceCommon, common,
        buffer ? BlockRef{BlockKind::PerformanceCommon} : BlockRef{BlockKind::UserPerformanceCommon, index});
    if (!withParts) return;
    for (int p = 0; p < kPartCount; ++p)
      Add("Part " + Number(p), MapKind::Part, parts[static_cast<std::size_t>(p)],
          buffer ? BlockRef{BlockKind::Part, p} : BlockRef{BlockKind::UserPart, index, p});
  }
  void AddDrumKit(const auto& blockOf, bool buffer, int index, bool whole) {
    // Without `whole`, only block 0, the kit common that holds the drum kit's multi-effect, is
    // added.
    for (int b = 0; b < (whole ? kDrumBlocksPerKit : 1); ++b)
      Add(b == 0 ? "Kit common" : "Key block " + std::to_string(b), kDrumBlockKinds[b], blockOf(b),
          BlockRef{buffer ? BlockKind::TempDrumBlock : BlockKind::UserDrumBlock, index, b});
  }
};

std::size_t StretchEnd(const ByteString& bytes, std::size_t first, std::size_t count) {
  // The end is clamped to the block: size 48, first 40, count 20 gives 48, and count 0 gives the
  // whole block.
  return count == 0 ? bytes.size() : std::min(bytes.size(), first + count);
}

bool InStretch(std::size_t offset, std::size_t first, std::size_t count) {
  return count == 0 || (offset >= first && offset < first + count);
}

// The shown parameters of a block: their first bytes and widths (every byte led by the first:
// a name's twelve characters, a tone reference's three bytes, a whole multi-effect by its type).
std::map<std::size_t, std::size_t> ShownParameters(const SoundBlock& block) {
  const auto map = ParameterMapOf(block.kind);
  std::map<std::size_t, std::size_t> shown;
  for (const ParameterLine& line : DescribeBlock(block.kind, block.bytes)) {
    std::size_t width = 1;
    while (line.offset + width < map.size() && map[line.offset + width].lead == line.offset) ++width;
    shown[line.offset] = width;
  }
  return shown;
}

// npos for kinds that hold no multi-effect, which CompareGroupOf and CopyPatches test against.
std::size_t MfxOffsetOf(MapKind kind) {
  switch (kind) {
    case MapKind::Tone: return kToneMfxOffset;
    case MapKind::PerformanceCommon: return kCommonMfxOffset;
    case MapKind::DrumCommon: return kDrumMfxOffset;
    default: return std::string::npos;
  }
}

}  // namespace

std::string CompareKindName(CompareKind kind) {
  switch (kind) {
    case CompareKind::Tone: return "Tone";
    case CompareKind::Performance: return "Performance";
    case CompareKind::DrumKit: return "Drum kit";
    case CompareKind::ToneMfx: return "MFX set of a tone";
    case CompareKind::PerformanceMfx: return "MFX set of a performance";
    case CompareKind::DrumKitMfx: return "MFX set of a drum kit";
    case CompareKind::Arpeggio: return "Arpeggio set";
    case CompareKind::System: return "System settings";
  }
  return {};
}

std::string ComparePlaceName(ComparePlace place) {
  switch (place) {
    case ComparePlace::EditBuffer: return "Edit buffer";
    case ComparePlace::User: return "User";
    case ComparePlace::Preset: return "Preset";
  }
  return {};
}

// A place with no sources gives 0, and SideOf then refuses every index there. System settings
// exist only in the edit buffer.
int CompareSourceCount(CompareKind kind, ComparePlace place) {
  switch (OwnerOf(kind)) {
    case CompareKind::Tone:
      return place == ComparePlace::EditBuffer ? kPartCount : place == ComparePlace::User ? kBankSize : kPresetToneCount;
    case CompareKind::Performance: return place == ComparePlace::EditBuffer ? 1 : kBankSize;
    case CompareKind::DrumKit:
      return place == ComparePlace::EditBuffer ? kTemporaryDrumKits
             : place == ComparePlace::User     ? kUserDrumKits
                                               : kPresetDrumKits;
    case CompareKind::System: return place == ComparePlace::EditBuffer ? 1 : 0;
    default: return 0;
  }
}

bool CompareSide::Held() const {
  // True when at least one block holds bytes; a side whose blocks are all empty is not held.
  return std::any_of(sound.blocks.begin(), sound.blocks.end(), [](const SoundBlock& b) { return !b.bytes.empty(); });
}

std::optional<CompareSide> SideOf(const Instrument& inst, CompareKind kind, ComparePlace place, int index) {
  // The range check also refuses every index of a place whose count is 0.
  if (index < 0 || index >= CompareSourceCount(kind, place)) return std::nullopt;
  Builder b;
  b.side.sound.kind = SoundKindName(kind);
  b.side.sound.names = &inst;
  b.side.editBuffer = place == ComparePlace::EditBuffer;
  std::tie(b.side.first, b.side.count) = StretchOf(kind);
  const bool buffer = place == ComparePlace::EditBuffer;
  const auto n = static_cast<std::size_t>(index);
  std::string& title = b.side.sound.title;
  switch (OwnerOf(kind)) {
    case CompareKind::Tone:
      if (buffer) {
        title = WithName("Edit buffer tone of part " + Number(index), inst.Buffer.PartToneNames[n]);
        b.Add("Tone", MapKind::Tone, inst.Buffer.PartTones[n], BlockRef{BlockKind::PartTone, index});
      } else if (place == ComparePlace::User) {
        title = WithName("User tone " + Number(index), inst.ToneBanks[0][n].Name);
        b.Add("Tone", MapKind::Tone, inst.ToneBanks[0][n].Data, BlockRef{BlockKind::UserTone, index});
      } else {
        // Preset tones are found by running number from 1. A number with no preset place gives no
        // side.
        const auto presetPlace = PresetToneFromRunningNumber(index + 1);
        if (!presetPlace) return std::nullopt;
        const ToneRecord& r = inst.ToneBanks[static_cast<std::size_t>(presetPlace->bank)][static_cast<std::size_t>(presetPlace->number)];
        title = WithName("Preset tone " + Number(index), r.Name);
        b.Add("Tone", MapKind::Tone, r.Data, BlockRef{BlockKind::UserTone, -1});
      }
      break;
    case CompareKind::Performance: {
      // Only the whole Performance kind adds the parts. The performance MFX and arpeggio kinds
      // compare the common block alone.
      const bool parts = kind == CompareKind::Performance;
      if (buffer) {
        title = WithName("Edit buffer performance", NameAt(inst.Buffer.PerformanceCommon, kPerformanceNameOffset));
        b.AddPerformance(inst.Buffer.PerformanceCommon, inst.Buffer.Parts, true, 0, parts);
      } else {
        const PerformanceRecord& r = inst.PerformanceBanks[place == ComparePlace::User ? 0 : 1][n];
        title = WithName(ComparePlaceName(place) + " performance " + Number(index), r.Name);
        b.AddPerformance(r.Common, r.Parts, false, place == ComparePlace::User ? index : -1, parts);
      }
      break;
    }
    case CompareKind::DrumKit: {
      const bool whole = kind == CompareKind::DrumKit;
      if (buffer) {
        title = WithName("Edit buffer drum kit " + Number(index),
                         NameAt(inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(index, 0))], kDrumNameOffset));
        b.AddDrumKit([&](int block) -> const ByteString& {
          return inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(index, block))];
        }, true, index, whole);
      } else {
        // Preset drum kits are stored after the user kits, so preset kit 2 is record kUserDrumKits
        // + 2.
        const int record = place == ComparePlace::User ? index : kUserDrumKits + index;
        const DrumKitRecord& r = inst.DrumKits[static_cast<std::size_t>(record)];
        title = WithName(ComparePlaceName(place) + " drum kit " + Number(index), r.Name());
        b.AddDrumKit([&](int block) -> const ByteString& { return r.Blocks[static_cast<std::size_t>(block)]; },
                     false, place == ComparePlace::User ? index : -1, whole);
      }
      break;
    }
    case CompareKind::System:
      title = "System settings";
      b.Add("System", MapKind::System, inst.SystemBlock, BlockRef{BlockKind::System});
      break;
    default:
      return std::nullopt;
  }
  // A stretch kind prefixes its own name, for example "Arpeggio set: Edit buffer performance"
  // followed by the name.
  if (kind != OwnerOf(kind)) title = CompareKindName(kind) + ": " + title;
  return b.side;
}

std::optional<Comparison> CompareSides(const CompareSide& a, const CompareSide& b, std::string* error) {
  auto comparison = CompareSounds(a.sound, b.sound, error);
  // Returned unchanged when neither side has a stretch. Below, only side a's stretch is applied to
  // both blocks.
  if (!comparison || (a.count == 0 && b.count == 0)) return comparison;
  // A stretch of a block: only its rows, and a hidden-bytes row of its own.
  for (std::size_t i = 0; i < comparison->blocks.size(); ++i) {
    ComparedBlock& block = comparison->blocks[i];
    const SoundBlock& blockA = a.sound.blocks[i];
    // Rows outside the stretch are dropped and the differences recounted from the rows that
    // remain.
    std::erase_if(block.rows, [&](const CompareRow& row) { return !InStretch(row.offset, a.first, a.count); });
    block.differences = static_cast<std::size_t>(std::count_if(block.rows.begin(), block.rows.end(),
                                                                [](const CompareRow& r) { return r.differs; }));
    const ByteString& bytesA = blockA.bytes;
    const ByteString& bytesB = b.sound.blocks[i].bytes;
    std::size_t differing = 0;
    // Hidden bytes are counted only when both blocks have the same size.
    if (bytesA.size() == bytesB.size())
      for (std::size_t k = a.first; k < StretchEnd(bytesA, a.first, a.count); ++k) differing += bytesA[k] != bytesB[k] ? 1 : 0;
    // Added only when no shown row differs. Its offset, just past the stretch, is the marker
    // CopyPatches reads as "the hidden bytes".
    if (differing > 0 && block.differences == 0) {
      const std::string count = std::to_string(differing) + (differing == 1 ? " byte differs" : " bytes differ");
      block.rows.push_back({a.first + a.count, "Hidden bytes", count, count, true});
      block.differences = 1;
    }
  }
  return comparison;
}

std::vector<BytePatch> CopyPatches(const SoundBlock& from, const ByteString& to, const std::vector<std::size_t>& offsets,
                                   std::size_t first, std::size_t count) {
  // Returns nothing when the source is empty or the two blocks differ in size.
  if (from.bytes.empty() || from.bytes.size() != to.size()) return {};
  const std::size_t end = StretchEnd(from.bytes, first, count);
  const auto shown = ShownParameters(from);
  const std::size_t mfx = MfxOffsetOf(from.kind);
  // The bytes to take, as stretches by first byte; overlapping stretches are merged below.
  std::map<std::size_t, std::size_t> wanted;
  for (std::size_t offset : offsets) {
    // Any offset at or past the stretch end stands for the hidden-bytes row.
    if (offset >= end) {
      // The hidden bytes: every differing byte no shown parameter covers.
      for (std::size_t k = first; k < end; ++k) {
        // upper_bound finds the first shown parameter after k, and the one before it covers k when
        // k lies inside its width. For example, with shown {0:12, 12:1}, k=5 is covered by the
        // name.
        auto it = shown.upper_bound(k);
        const bool covered = it != shown.begin() && k < std::prev(it)->first + std::prev(it)->second;
        if (!covered && from.bytes[k] != to[k]) wanted[k] = std::max<std::size_t>(wanted[k], 1);
      }
      continue;
    }
    const auto it = shown.find(offset);
    std::size_t width = it != shown.end() ? it->second : 1;
    // A row at the multi-effect's first byte takes the whole MFX block, so every setting comes
    // with its type.
    if (offset == mfx) width = std::max(width, kMfxBlockSize);
    // The width is clipped to the stretch end, and the widest wins when an offset is asked for
    // twice.
    wanted[offset] = std::max(wanted[offset], std::min(width, end - offset));
  }
  std::vector<BytePatch> patches;
  std::size_t covered = 0;
  for (const auto& [offset, width] : wanted) {
    if (offset < covered) continue;  // inside a multi-effect taken whole
    // The map is ordered by offset, so `covered` marks how far the previous patch reaches.
    covered = offset + width;
    const auto begin = from.bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    ByteString bytes(begin, begin + static_cast<std::ptrdiff_t>(width));
    // A stretch that already matches the target adds no patch: an identical 12-byte name gives
    // nothing.
    if (!std::equal(bytes.begin(), bytes.end(), to.begin() + static_cast<std::ptrdiff_t>(offset)))
      patches.push_back({offset, std::move(bytes)});
  }
  return patches;
}

// Groups rows by the offset they lie at: bytes inside the multi-effect are "MFX", the arpeggio
// stretch of a performance common is "Arpeggio", and anything else has no group.
std::string CompareGroupOf(MapKind kind, std::size_t offset) {
  const std::size_t mfx = MfxOffsetOf(kind);
  if (mfx != std::string::npos && offset >= mfx && offset < mfx + kMfxBlockSize) return "MFX";
  if (kind == MapKind::PerformanceCommon && offset >= kCommonArpeggioOffset &&
      offset < kCommonArpeggioOffset + kArpeggioSettingsSize)
    return "Arpeggio";
  return {};
}

std::vector<CompareRowRef> DifferingRows(const Comparison& comparison) {
  std::vector<CompareRowRef> rows;
  for (std::size_t i = 0; i < comparison.blocks.size(); ++i)
    for (const CompareRow& row : comparison.blocks[i].rows)
      if (row.differs) rows.push_back({i, row.offset});
  return rows;
}

std::size_t CopyAcross(EditModel& model, const CompareSide& from, const CompareSide& to,
                       const std::vector<CompareRowRef>& rows, Origin origin, std::string_view what) {
  // Copies only into the edit buffer, and only when both sides list the same number of blocks.
  if (!to.editBuffer || from.sound.blocks.size() != to.blocks.size()) return 0;
  std::map<std::size_t, std::vector<std::size_t>> byBlock;
  for (const CompareRowRef& row : rows)
    if (row.block < to.blocks.size()) byBlock[row.block].push_back(row.offset);
  std::vector<std::pair<BlockRef, std::vector<BytePatch>>> writes;
  std::size_t written = 0;
  for (const auto& [block, offsets] : byBlock) {
    const ByteString& target = model.Block(to.blocks[block]);
    // A target block that is not held stops the whole copy before anything is written.
    if (target.empty()) return 0;
    // The target side's stretch limits which bytes are taken.
    auto patches = CopyPatches(from.sound.blocks[block], target, offsets, to.first, to.count);
    if (patches.empty()) continue;
    written += patches.size();
    writes.emplace_back(to.blocks[block], std::move(patches));
  }
  if (writes.empty()) return 0;
  model.BeginStep(what);
  for (const auto& [block, patches] : writes)
    if (!model.Apply(block, patches, origin, what)) written -= patches.size();
  model.EndStep();
  return written;
}

// Chooses the layout by length alone: a tone, a five-block drum kit, or a performance with its
// parts. These are stored as user tone 0, user drum kit 0 or user performance 0 of a fresh
// Instrument; any other length gives nullopt.
std::optional<Instrument> EntryImage(const ByteString& entry) {
  Instrument image;
  if (entry.size() == kToneSize) {
    StoreBlock(image, {BlockKind::UserTone, 0}, entry);
    return image;
  }
  const auto slice = [&](std::size_t first, std::size_t size) {
    return ByteString(entry.begin() + static_cast<std::ptrdiff_t>(first), entry.begin() + static_cast<std::ptrdiff_t>(first + size));
  };
  if (entry.size() == kDrumBlock0Size + (kDrumBlocksPerKit - 1) * kDrumKeyBlockSize) {
    std::size_t first = 0;
    for (int b = 0; b < kDrumBlocksPerKit; ++b) {
      image.DrumKits[0].Blocks[static_cast<std::size_t>(b)] = slice(first, DrumBlockSize(b));
      first += DrumBlockSize(b);
    }
    return image;
  }
  if (entry.size() != kPerformanceCommonSize + kPartCount * kPartSize) return std::nullopt;
  StoreBlock(image, {BlockKind::UserPerformanceCommon, 0}, slice(0, kPerformanceCommonSize));
  for (int p = 0; p < kPartCount; ++p)
    StoreBlock(image, {BlockKind::UserPart, 0, p}, slice(kPerformanceCommonSize + static_cast<std::size_t>(p) * kPartSize, kPartSize));
  return image;
}

std::optional<std::string> LoadCompareFile(const std::filesystem::path& path, Instrument& inst) {
  ReadRefusal refusal = ReadRefusal::None;
  // Reads no more than kLongestSysexBackup bytes. A longer file is reported as too long rather
  // than as unreadable.
  const auto bytes = ReadFileUpTo(path, kLongestSysexBackup, &refusal);
  if (!bytes) return refusal == ReadRefusal::TooLong ? std::string("is too long for an RS data file or backup")
                                                     : std::string("cannot be read");
  ViewSink quiet;
  DiscardingOutput none;
  // Messages are dispatched through a Receiver into a model over `inst`, so whatever they store
  // lands in the caller's Instrument.
  EditModel model(inst, none);
  Receiver receiver(model, quiet);
  const auto dispatch = [&](std::span<const std::uint8_t> m) { receiver.DispatchIncomingSysex(m); };
  // A data-file load is tried first. A length matching a known data-file kind that still fails to
  // load reports why, instead of being tried as SysEx.
  if (bytes->size() <= kLongestDataFileLength) {
    const DataFileLoadResult result = LoadDataImage(*bytes, inst, dispatch);
    if (result.loaded) return std::nullopt;
    if (!DataFileKindOfLength(bytes->size()).empty()) return DescribeNotLoaded(result);
  }
  // A raw SysEx file: its DT1 messages in any number and order.
  std::size_t stored = 0;
  // Counts every Bytes change; any one means the file held sound data. An empty file leaves 0 and
  // ends with "holds no sound data (0 bytes)".
  const Subscription watch = model.Observe([&](const Change& change) { stored += change.kind == Change::Kind::Bytes ? 1 : 0; });
  for (const ByteString& message : SplitSysex(*bytes)) dispatch(message);
  if (stored > 0) return std::nullopt;
  return "holds no sound data (" + std::to_string(bytes->size()) + " bytes)";
}

}  // namespace patchora
