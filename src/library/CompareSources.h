#pragma once
// The sides the compare window and `diff` set against each other: a kind of sound (a tone, a
// performance with its parts, a drum kit, a multi-effect of a tone, performance or kit, an
// arpeggio set, the system settings) taken from a place of an image: the edit buffer, a user
// or a preset location. A data file or a SysEx backup is loaded into an image of its own and
// offers the same places.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Instrument.h"
#include "library/SoundCompare.h"
#include "model/EditModel.h"

namespace patchora {

enum class CompareKind { Tone, Performance, DrumKit, ToneMfx, PerformanceMfx, DrumKitMfx, Arpeggio, System };
inline constexpr CompareKind kCompareKinds[] = {CompareKind::Tone,       CompareKind::Performance,
                                                CompareKind::DrumKit,    CompareKind::ToneMfx,
                                                CompareKind::PerformanceMfx, CompareKind::DrumKitMfx,
                                                CompareKind::Arpeggio,   CompareKind::System};

enum class ComparePlace { EditBuffer, User, Preset };

// "Tone", "Performance", "MFX set of a tone", ...
std::string CompareKindName(CompareKind kind);
// "Edit buffer", "User", "Preset".
std::string ComparePlaceName(ComparePlace place);

// How many sounds of the kind a place holds (0: none, as for preset system settings): the
// edit buffer's 16 part tones or 2 temporary kits, 128 user tones, 512 preset tones, ...
int CompareSourceCount(CompareKind kind, ComparePlace place);

// One side of a comparison: the sound, where each of its blocks lives in the image, and the
// bytes of each block that are compared (a multi-effect or an arpeggio set is a stretch of its
// owner's block).
struct CompareSide {
  Sound sound;
  std::vector<BlockRef> blocks;  // one per sound block
  std::size_t first = 0;         // compared bytes of every block: first..first+count
  std::size_t count = 0;         // 0: the whole block
  bool editBuffer = false;       // the side is the program's edit buffer: values may be copied into it
  bool Held() const;             // at least one block is held
};

// The side `index` (0-based: part, kit, location; a preset tone by its running number - 1)
// of `place` in `inst`; empty when the place holds no such sound.
std::optional<CompareSide> SideOf(const Instrument& inst, CompareKind kind, ComparePlace place, int index);

// Compares two sides block by block, only the bytes each compares. Refused as CompareSounds
// refuses (different kinds, different blocks), with `error` saying why.
std::optional<Comparison> CompareSides(const CompareSide& a, const CompareSide& b, std::string* error = nullptr);

// A row of a comparison to copy: its block (by position in the sound) and its parameter.
struct CompareRowRef {
  std::size_t block = 0;
  std::size_t offset = 0;
  friend bool operator==(const CompareRowRef&, const CompareRowRef&) = default;
};

// The bytes that give block `to` the values `from` holds for the parameters at `offsets`, one
// patch per parameter (its whole width); parameters already equal give none. An offset at or
// past the compared stretch's end is the hidden-bytes row: every differing byte of the stretch
// that no shown parameter covers. A multi-effect's type takes its whole multi-effect along, as
// the instrument resets the parameters after a type change. Empty when a block is not whole.
std::vector<BytePatch> CopyPatches(const SoundBlock& from, const ByteString& to, const std::vector<std::size_t>& offsets,
                                   std::size_t first = 0, std::size_t count = 0);

// The group a parameter stands in inside its block, copied together: "MFX" for the bytes of
// a multi-effect, "Arpeggio" for a performance's arpeggio settings, empty for the rest.
std::string CompareGroupOf(MapKind kind, std::size_t offset);

// Every differing row of a comparison, as rows to copy.
std::vector<CompareRowRef> DifferingRows(const Comparison& comparison);

// Copies the rows' values of `from` into `to`, which must be the edit buffer: written and sent
// through the model, one undo step named `what`. Returns the number of parameters written; 0
// (nothing changed) when `to` is not the edit buffer, a target block is not held, or every row
// is equal already.
std::size_t CopyAcross(EditModel& model, const CompareSide& from, const CompareSide& to,
                       const std::vector<CompareRowRef>& rows, Origin origin, std::string_view what);

// An image holding a library entry (a 48-byte tone, a 603-byte performance with its parts or a
// 549-byte drum kit: block 0 and the key blocks) at user location 1, so that it compares as
// any other side; empty for any other length.
std::optional<Instrument> EntryImage(const ByteString& entry);

// Loads a data file of any RS kind, or a raw SysEx file of DT1 messages (a .syx backup), into
// `inst`; every message goes through the receiver's validation. Empty when it loaded, else
// why not ("is not an RS data file (100 bytes)", "holds no sound data").
std::optional<std::string> LoadCompareFile(const std::filesystem::path& path, Instrument& inst);

}  // namespace patchora
