/*
 * Reads the sounds a file holds for the catalogue, picking a reader by extension, then by length
 * and first byte. Library entries, set files and raw bank images are cut into fixed-size records.
 * SysEx messages are sorted by address into pending sounds whose blocks are joined, with absent
 * blocks filled by initial blocks. Every reader hands each sound to Finish, which numbers, names,
 * hashes and categorises it in file order. The hashes hide names so that renamed copies match.
 */
#include "catalogue/SoundEntries.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>

#include "core/AsciiCase.h"
#include "core/BlockSizes.h"
#include "core/Instrument.h"
#include "core/PartReference.h"
#include "core/SysexCodec.h"
#include "files/DataFileKinds.h"
#include "files/RawBankImages.h"
#include "library/EntryLibraryFiles.h"
#include "library/MfxSets.h"
#include "library/SoundCategory.h"
#include "params/Arpeggio.h"
#include "params/MfxCatalogue.h"
#include "params/ValueLists.h"
#include "params/ParameterMap.h"
#include "params/PartMap.h"
#include "params/names/ToneCategories.h"

namespace patchora {

namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

// One hash step: xor the byte in, then multiply; the product wraps modulo 2^64 because the type is
// unsigned 64-bit.
std::uint64_t Fnv(std::uint64_t h, std::uint8_t byte) { return (h ^ byte) * kFnvPrime; }

std::string Hex(std::uint64_t value) {
  // Sixteen hex digits plus the terminator; zero padding keeps every hash the same length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Where the name field starts in a sound's bytes; SoundName and SoundHash both rely on it.
std::size_t NameOffset(SoundKind kind) {
  switch (kind) {
    case SoundKind::Tone: return kToneNameOffset;
    case SoundKind::Performance: return kPerformanceNameOffset;
    case SoundKind::DrumKit: return kDrumNameOffset;
    case SoundKind::Mfx:
    case SoundKind::Arpeggio: return 0;  // the set's name leads its record
  }
  return 0;
}

std::string ThreeDigits(int n) {
  // Three digits at least: 5 gives "005", 1234 stays "1234".
  char text[16];  // room for any int
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

// A type name without its number ("05 STEREO EQ" gives "STEREO EQ").
std::string WithoutNumber(std::string_view name) {
  const std::size_t blank = name.find(' ');
  // A name with no blank is kept whole.
  return std::string(blank == std::string_view::npos ? name : name.substr(blank + 1));
}

// A tone takes the category of the preset tone it derives from; a performance that of the
// first tone part playing a preset tone; a drum kit is a drum kit; a multi-effect is of its
// type, an arpeggio set of its style.
void Categorise(CatalogueSound& sound) {
  if (sound.kind == SoundKind::DrumKit) {
    sound.category = "Drum Kit";
    sound.group = "DRUMS";
    return;
  }
  if (sound.kind == SoundKind::Mfx) {
    sound.category = WithoutNumber(MfxTypeName(sound.bytes[kNameLength + kMfxTypeOffset]));
    sound.group = "MFX";
    return;
  }
  if (sound.kind == SoundKind::Arpeggio) {
    // Built once on first use and shared by later calls.
    static const std::vector<std::string> styles = ArpStyleNames();
    const std::size_t style = sound.bytes[kNameLength + kArpSettingsStyle];
    // A style number past the list leaves the category empty, but the group is still set.
    if (style < styles.size()) sound.category = styles[style];
    sound.group = "ARPEGGIO";
    return;
  }
  // A null category, when no preset tone is found, leaves both category and group empty.
  const ToneCategory* category =
      sound.kind == SoundKind::Tone ? CategoryOfTone(sound.bytes) : CategoryOfPerformance(sound.bytes);
  if (category != nullptr) {
    sound.category = std::string(category->entry);
    sound.group = std::string(category->group);
  }
}

// Position, name and hash must be taken before the move empties the sound. Because position counts
// what is already in out, numbering runs on across calls that share out, such as several
// snapshots.
void Finish(CatalogueSound& sound, std::vector<CatalogueSound>& out) {
  sound.position = static_cast<int>(out.size()) + 1;
  sound.name = SoundName(sound.kind, sound.bytes);
  sound.hash = SoundHash(sound.kind, sound.bytes);
  Categorise(sound);
  out.push_back(std::move(sound));
}

// Blocks of one sound in a SysEx file, gathered by address.
struct PendingSound {
  SoundKind kind;
  std::string place;
  std::vector<ByteString> blocks;  // performance 17, drum kit 5, tone 1
};

// Which parameter map describes block `block` of a sound: a performance's block 0 is its common
// and blocks 1-16 are parts; a drum kit's five blocks each have their own map.
MapKind MapOfBlock(SoundKind kind, std::size_t block) {
  if (kind == SoundKind::Tone) return MapKind::Tone;
  if (kind == SoundKind::Performance) return block == 0 ? MapKind::PerformanceCommon : MapKind::Part;
  static constexpr std::array<MapKind, 5> kDrum{MapKind::DrumCommon, MapKind::DrumPitch, MapKind::DrumLevel,
                                                 MapKind::DrumPan, MapKind::DrumReverb};
  return kDrum[block];
}

std::size_t BlockCount(SoundKind kind) {
  return kind == SoundKind::Tone ? 1 : kind == SoundKind::Performance ? 1 + kPartCount : kDrumBlocksPerKit;
}

// Blocks no message delivered are still empty here, so their size differs from the map size and an
// initial block takes their place; the joined bytes thus always cover every block.
ByteString Join(SoundKind kind, std::vector<ByteString>& blocks) {
  ByteString bytes;
  bytes.reserve(SoundSize(kind));
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    auto& block = blocks[b];
    if (block.size() != MapBlockSize(MapOfBlock(kind, b))) block = InitialBlock(MapOfBlock(kind, b));
    bytes.insert(bytes.end(), block.begin(), block.end());
  }
  return bytes;
}

// Where a block belongs: the sound's key (kind, area, index), the place text and the block's
// number inside the sound. Empty for the system block.
struct BlockPlace {
  SoundKind kind;
  int key;
  std::string place;
  std::size_t block;
};

// Keys add 1000 per area so that equal indexes in different areas never merge: a part tone with
// index 2 gets key 1002 and the place "Part 3 tone". The buffer performance's common and parts
// share key 0, so they gather into one sound. Part blocks add 1 to their number because block 0 is
// the common.
std::optional<BlockPlace> PlaceOf(const BlockRef& ref, const std::string& prefix) {
  switch (ref.kind) {
    case BlockKind::System: return std::nullopt;
    case BlockKind::PerformanceCommon: return BlockPlace{SoundKind::Performance, 0, prefix + "Buffer performance", 0};
    case BlockKind::Part:
      return BlockPlace{SoundKind::Performance, 0, prefix + "Buffer performance", static_cast<std::size_t>(ref.index) + 1};
    case BlockKind::PartTone:
      return BlockPlace{SoundKind::Tone, 1000 + ref.index, prefix + "Part " + std::to_string(ref.index + 1) + " tone", 0};
    case BlockKind::TempDrumBlock:
      return BlockPlace{SoundKind::DrumKit, 2000 + ref.index, prefix + "Buffer drum kit " + std::to_string(ref.index + 1),
                        static_cast<std::size_t>(ref.sub)};
    case BlockKind::UserPerformanceCommon:
      return BlockPlace{SoundKind::Performance, 3000 + ref.index, prefix + "Performance " + ThreeDigits(ref.index + 1), 0};
    case BlockKind::UserPart:
      return BlockPlace{SoundKind::Performance, 3000 + ref.index, prefix + "Performance " + ThreeDigits(ref.index + 1),
                        static_cast<std::size_t>(ref.sub) + 1};
    case BlockKind::UserTone:
      return BlockPlace{SoundKind::Tone, 4000 + ref.index, prefix + "Tone " + ThreeDigits(ref.index + 1), 0};
    case BlockKind::UserDrumBlock:
      return BlockPlace{SoundKind::DrumKit, 5000 + ref.index, prefix + "Drum kit U" + std::to_string(ref.index + 1),
                        static_cast<std::size_t>(ref.sub)};
  }
  return std::nullopt;
}

// Only whole blocks count: a message must start at offset 0 of its block and carry exactly that
// block's size. A later message for the same block overwrites an earlier one. Sounds come out in
// the order their first block appeared, because pending keeps that order and the map only finds
// entries in it.
void ReadSysexSounds(std::span<const std::uint8_t> bytes, const std::string& prefix, std::vector<CatalogueSound>& out) {
  std::vector<PendingSound> pending;
  std::map<int, std::size_t> byKey;
  for (const auto& message : SplitSysex(bytes)) {
    const Dt1Message dt1 = ParseDt1(message);
    if (!dt1.ok() || dt1.location.offset != 0) continue;
    const auto place = PlaceOf(dt1.location.block, prefix);
    if (!place) continue;
    const std::size_t expected = MapBlockSize(MapOfBlock(place->kind, place->block));
    if (dt1.data.size() != expected) continue;
    auto [it, added] = byKey.try_emplace(place->key, pending.size());
    if (added) pending.push_back({place->kind, place->place, std::vector<ByteString>(BlockCount(place->kind))});
    pending[it->second].blocks[place->block] = dt1.data;
  }
  for (auto& p : pending) {
    CatalogueSound sound;
    sound.kind = p.kind;
    sound.place = p.place;
    sound.bytes = Join(p.kind, p.blocks);
    Finish(sound, out);
  }
}

// Records of one size back to back, placed by number from `firstNumber` on (a bank's records
// from 1, a set file's from 0 as its grid shows them).
void ReadRecords(SoundKind kind, std::span<const std::uint8_t> bytes, std::string_view placeWord,
                 std::vector<CatalogueSound>& out, int firstNumber = 1) {
  // The loop stops at the last whole record, so trailing bytes shorter than a record are ignored.
  const std::size_t size = SoundSize(kind);
  for (std::size_t k = 0; (k + 1) * size <= bytes.size(); ++k) {
    const auto record = bytes.subspan(k * size, size);
    // A record with a byte above 0x7F is skipped, yet k still advances, so later records keep
    // their slot numbers: if slot 1 is skipped, the next record is still "Tone 002".
    if (HasByteAbove7F(record)) continue;
    CatalogueSound sound;
    sound.kind = kind;
    sound.place = std::string(placeWord) + " " + ThreeDigits(static_cast<int>(k) + firstNumber);
    sound.bytes.assign(record.begin(), record.end());
    Finish(sound, out);
  }
}

}  // namespace

std::string_view SoundKindName(SoundKind kind) {
  switch (kind) {
    case SoundKind::Tone: return "tone";
    case SoundKind::Performance: return "performance";
    case SoundKind::DrumKit: return "drum kit";
    case SoundKind::Mfx: return "mfx";
    case SoundKind::Arpeggio: return "arpeggio";
  }
  return "";
}

// On no match, kind is left as it was and false is returned.
bool ParseSoundKind(std::string_view text, SoundKind& kind) {
  const std::string t = LowerAscii(text);
  if (t == "tone") kind = SoundKind::Tone;
  else if (t == "performance" || t == "perf") kind = SoundKind::Performance;
  else if (t == "drum kit" || t == "drum" || t == "drumkit" || t == "drum-kit" || t == "kit") kind = SoundKind::DrumKit;
  else if (t == "mfx") kind = SoundKind::Mfx;
  else if (t == "arpeggio" || t == "arp") kind = SoundKind::Arpeggio;
  else return false;
  return true;
}

std::size_t SoundSize(SoundKind kind) {
  switch (kind) {
    case SoundKind::Tone: return kToneRecordSize;
    case SoundKind::Performance: return kPerformanceRecordSize;
    case SoundKind::DrumKit: return kDrumKitRecordSize;
    case SoundKind::Mfx: return kMfxSetEntrySize;
    case SoundKind::Arpeggio: return kArpeggioSetSize;
  }
  return 0;
}

// The kind is hashed first, so equal bytes of different kinds hash apart. Every byte outside the
// name field is hashed, in order.
std::string SoundHash(SoundKind kind, std::span<const std::uint8_t> bytes) {
  const std::size_t nameAt = NameOffset(kind);
  std::uint64_t h = Fnv(kFnvOffset, static_cast<std::uint8_t>(kind));
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (i < nameAt || i >= nameAt + kNameLength) h = Fnv(h, bytes[i]);
  return Hex(h);
}

std::string SoundName(SoundKind kind, std::span<const std::uint8_t> bytes) {
  const std::size_t at = NameOffset(kind);
  // Bytes too short to hold the name field give an empty name.
  if (bytes.size() < at + kNameLength) return {};
  std::string name(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + kNameLength));
  // Bytes outside printable ASCII become blanks. Trailing blanks are then removed, but leading
  // ones are kept.
  for (char& ch : name)
    if (ch < 32 || ch > 126) ch = ' ';
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

bool IsCatalogueFile(const std::filesystem::path& path) {
  static constexpr std::array<std::string_view, 12> kExtensions{".rsa", ".rpb", ".rtb", ".rdk", ".rbf", ".syx",
                                                                ".dat", "._bl", ".rpl", ".rtl", ".mfx", ".arp"};
  const std::string ext = LowerAscii(path.extension().string());
  return std::find(kExtensions.begin(), kExtensions.end(), ext) != kExtensions.end();
}

std::vector<CatalogueSound> ReadCatalogueSounds(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::vector<CatalogueSound> out;
  const std::string ext = LowerAscii(path.extension().string());
  if (ext == "._bl") {
    // A buffer library that is not a whole number of snapshots gives no sounds at all. Each
    // snapshot is read as its own SysEx stream, so blocks from different snapshots never merge
    // into one sound.
    if (bytes.size() % kBufferImageLength != 0) return out;
    for (std::size_t k = 0; k * kBufferImageLength < bytes.size(); ++k)
      ReadSysexSounds(bytes.subspan(k * kBufferImageLength, kBufferImageLength),
                      "Snapshot " + std::to_string(k + 1) + " ", out);
    return out;
  }
  if (ext == ".rtl" || ext == ".rpl") {
    const EntryKind entryKind = ext == ".rtl" ? EntryKind::Tone : EntryKind::Performance;
    const SoundKind kind = ext == ".rtl" ? SoundKind::Tone : SoundKind::Performance;
    int k = 0;
    for (auto& entry : ReadEntries(entryKind, bytes)) {
      // Counted before the checks, so skipped entries keep their numbers and later places still
      // match entry order.
      ++k;
      if (entry.size() != SoundSize(kind) || HasByteAbove7F(entry)) continue;
      CatalogueSound sound;
      sound.kind = kind;
      sound.place = "Entry " + ThreeDigits(k);
      sound.bytes = std::move(entry);
      Finish(sound, out);
    }
    return out;
  }
  if (ext == ".mfx" || ext == ".arp") {
    // A set file holds whole records back to back and nothing else.
    const SoundKind kind = ext == ".mfx" ? SoundKind::Mfx : SoundKind::Arpeggio;
    if (bytes.size() % SoundSize(kind) != 0) return out;
    ReadRecords(kind, bytes, "Set", out, 0);
    return out;
  }
  // Data not starting with 0xF0 is taken as a raw bank image when its length matches one; any
  // other length gives nothing. Everything else, empty input included, is read as SysEx.
  if (!bytes.empty() && bytes.front() != 0xF0) {
    if (bytes.size() == kToneBankImageSize) ReadRecords(SoundKind::Tone, bytes, "Tone", out);
    else if (bytes.size() == kPerformanceBankImageSize) ReadRecords(SoundKind::Performance, bytes, "Performance", out);
    else if (bytes.size() == kDrumKitBankImageSize) ReadRecords(SoundKind::DrumKit, bytes, "Drum kit", out);
    return out;
  }
  ReadSysexSounds(bytes, "", out);
  return out;
}

std::string ContentHash(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = kFnvOffset;
  for (std::uint8_t b : bytes) h = Fnv(h, b);
  // The length is appended to the hash, as in "…-2985", so files of different sizes never give the
  // same text.
  return Hex(h) + "-" + std::to_string(bytes.size());
}

}  // namespace patchora
