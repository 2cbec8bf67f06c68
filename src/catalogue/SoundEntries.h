#pragma once
// The sounds a file holds, read for the catalogue: every tone, performance and drum kit of an
// RS data file, a .syx backup, a raw bank file of the data folder or a library file, and every
// named multi-effect of an MFX set file (.mfx) and arpeggio set of an arpeggio set file (.arp),
// each with its place in the file, its name, its category and a hash of its sound bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"

namespace patchora {

enum class SoundKind { Tone, Performance, DrumKit, Mfx, Arpeggio };

// "tone", "performance", "drum kit", "mfx", "arpeggio"; and back (also "drum", "drumkit",
// "kit", "arp"); without case.
std::string_view SoundKindName(SoundKind kind);
bool ParseSoundKind(std::string_view text, SoundKind& kind);

// The bytes of one sound of each kind: a tone block (48); a performance common and its 16
// parts (603); a drum kit's block 0 and key blocks 1-4 (549); an MFX set entry, its name and
// MFX block (33); an arpeggio set, its name and ten settings (22).
std::size_t SoundSize(SoundKind kind);

struct CatalogueSound {
  SoundKind kind = SoundKind::Tone;
  int position = 0;   // 1-based, in the order the file holds the sounds
  std::string place;  // where in the file: "User tone 005", "Snapshot 2 part 3 tone"
  std::string name;   // the 12-character name without its trailing blanks
  // Tone category entry ("Acoustic Piano"), "Drum Kit", the MFX type ("STEREO EQ"), the
  // arpeggio style ("ARP MIX"), or empty.
  std::string category;
  std::string group;  // the category's group ("PIANOS", "DRUMS", "MFX", "ARPEGGIO"), or empty
  ByteString bytes;      // SoundSize(kind) bytes
  std::string hash;      // SoundHash(kind, bytes)
};

// A hash of a sound's bytes with its name left out, as 16 hex digits: the same sound saved
// under another name or in another file hashes the same.
std::string SoundHash(SoundKind kind, std::span<const std::uint8_t> bytes);
// The name field of a sound's bytes, trailing blanks removed.
std::string SoundName(SoundKind kind, std::span<const std::uint8_t> bytes);

// Whether the catalogue reads files of this name (by extension: rsa rpb rtb rdk rbf syx dat
// _bl rpl rtl mfx arp, without case).
bool IsCatalogueFile(const std::filesystem::path& path);

// The sounds in a file's bytes. What a file is follows from its extension and length: a
// buffer library (._bl, snapshots of 2985 bytes), a tone or performance library (.rtl, .rpl),
// a raw bank image (6144, 77184, 1098 bytes), an MFX or arpeggio set file (.mfx, .arp: whole
// records of 33 or 22 bytes, else nothing), else SysEx: every sound DT1 message, grouped
// into sounds by address. Unsound messages are passed over; a sound missing some of its
// blocks is completed with initial blocks. Bytes that hold no sound give none.
std::vector<CatalogueSound> ReadCatalogueSounds(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A hash of a whole file's bytes, to recognise a file that was moved or renamed.
std::string ContentHash(std::span<const std::uint8_t> bytes);

}  // namespace patchora
