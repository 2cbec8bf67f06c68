#pragma once
// The parameter maps: for every block kind one entry per byte (label, range, text rule, edit
// kind, initial value). All reading, validating and formatting of block bytes goes through
// these tables and the generic functions below.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"
#include "core/SysexAddress.h"
#include "params/ChoiceMenus.h"
#include "params/ValueLists.h"

namespace patchora {

struct Instrument;

enum class MapKind {
  System,             // 27 bytes
  PerformanceCommon,  // 75 bytes
  Part,               // 33 bytes
  Tone,               // 48 bytes
  DrumCommon,         // drum kit block 0, 37 bytes
  DrumPitch,          // key block 1, 128 bytes
  DrumLevel,          // key block 2
  DrumPan,            // key block 3
  DrumReverb,         // key block 4
};

// How a parameter's stored value becomes the text a view shows.
enum class TextRule : std::uint8_t {
  Hidden,              // kept, copied and sent with the block; never shown
  Number,              // the value
  Signed,              // value - bias
  OnOff,               // "OFF" / "ON"
  List,                // entry of a value list
  Name,                // 12-character name field
  Mfx,                 // inside the block's multi-effect block
  Percent,             // value followed by " %"
  KeyVelocity,         // 0 "REAL", else the value
  TransmitChannel,     // 0-15 "Chn. " and value + 1; 16 "PART"
  ReceiveChannel,      // 0-15 value + 1; 16 and above "OFF"
  PartNumber,          // "PART " and value + 1
  Pan,                 // PanText
  Note,                // NoteName
  Tempo,               // two bytes, "124 BPM"
  FineTune,            // two bytes, -100 to 100
  PartType,            // "TN", "DR1", "DR2"
  ToneSource,          // tone bytes 0-2: preset tone the tone is based on
  PartReference,       // part bytes 0-2: the tone or kit the part plays
  DrumSource,          // drum block 0 bytes 0-1: "PR: " / "GM: " and the source kit
  MasterTune,          // "440.0" or "?"
  Favourite,           // a favourite's bank byte and number byte
  CurrentPerformance,  // bank and number of the current performance
};

// Which control edits a parameter.
enum class EditKind : std::uint8_t {
  None,           // not edited
  Rename,         // rename box
  MfxEditor,      // multi-effects editor
  BarSlider,      // horizontal bar
  BarWithArrows,  // horizontal bar with step arrows
  OnOffSwitch,
  ValueSlider,    // pop-up slider
  ChoiceMenu,
  Arpeggiator,    // the arpeggiator's linked lists
  ToneSelector,
  ScrollBar,
  FavouriteDialog,
  KeyFader,       // drum key: vertical fader with arrows
};

struct ParameterSpec {
  std::uint8_t offset = 0;
  std::uint8_t lead = 0;  // first byte of the parameter this byte belongs to (itself for one-byte ones)
  std::string_view group;  // heading the label stands under where the label alone is ambiguous
  std::string_view label;
  std::uint8_t min = 0;
  std::uint8_t max = 127;
  TextRule rule = TextRule::Hidden;
  std::int8_t bias = 0;  // Signed: shown = value - bias
  ValueList list = ValueList::ChorusType;  // List only
  EditKind edit = EditKind::None;
  std::uint8_t initial = 0;
  ChoiceMenu menu = ChoiceMenu::None;  // the pop-up menu a ChoiceMenu row of the performance is chosen from
  std::string_view caption;  // an editor window's caption, where it is not the label ("Octave Range")
};

// A value stored in two bytes from its row's lead byte: the tempo and the fine tune. Both bytes
// are one value: read, shown, checked, edited and sent together at the first byte's address.
constexpr bool IsTwoByte(const ParameterSpec& param) {
  return param.rule == TextRule::Tempo || param.rule == TextRule::FineTune;
}
// The range of a two-byte value (tempo 20-250, fine tune -100..100); the row's byte range for
// every other parameter.
struct ValueRange {
  int minimum = 0;
  int maximum = 127;
};
ValueRange ValueRangeOf(const ParameterSpec& param);
// The combined value of a two-byte parameter from its two bytes, and its two bytes for a value
// (empty for a value outside its range or a parameter of one byte).
int TwoByteValue(const ParameterSpec& param, std::uint8_t first, std::uint8_t second);
std::optional<ByteString> TwoByteBytes(const ParameterSpec& param, int value);

// The table of a block kind, entry k describing byte k.
std::span<const ParameterSpec> ParameterMapOf(MapKind kind);
std::size_t MapBlockSize(MapKind kind);
// How many bytes the value that owns `offset` spans from its lead byte: 2 for a two-byte value,
// 1 for every other (a name's characters are values of their own); 0 outside the map.
std::size_t ParameterWidth(MapKind kind, std::size_t offset);

// The map of a block of the address map (temporary or user).
MapKind MapKindOf(const BlockRef& block);

// Label as shown in a description: group and label ("Chorus Level"), or the note name of a
// drum key.
std::string ParameterLabel(MapKind kind, std::size_t offset);
// The caption an editor window writes beside the parameter's control: the map's caption where
// it has one ("MFX Master Switch" for "MFX Master Sw.", "Style" for "Arpeggio Style"), else the
// label.
std::string ParameterCaption(MapKind kind, std::size_t offset);

// The block a new or missing block starts from.
ByteString InitialBlock(MapKind kind);
// Block check: a block of any other length than its kind's (also an empty one) is replaced in
// place by the initial block. Returns true when it was replaced.
bool EnsureBlock(MapKind kind, ByteString& block);

// The stored value of the parameter that owns `offset`: the two-byte tempo and fine tune
// combined, otherwise the byte. Empty when the block is not of its kind's length.
std::optional<int> StoredValue(MapKind kind, const ByteString& block, std::size_t offset);
// Shown number of a one-byte value: value - bias for signed parameters, else the value.
int ShownValue(const ParameterSpec& param, int value);

// How the pop-up slider's positions relate to a parameter's values: position 0..maximum,
// value = position + base. The value is the stored byte, or the tempo (20-250) and the fine
// tune (-100..100) for the two-byte parameters.
struct SliderDomain {
  int maximum = 0;
  int base = 0;
  // The value of a slider position; a position outside 0..maximum is taken as the nearer end.
  int ValueAt(int position) const { return std::clamp(position, 0, maximum) + base; }
  int PositionOf(int value) const { return value - base; }
  friend bool operator==(const SliderDomain&, const SliderDomain&) = default;
};
// The domain of the parameter that owns `offset`, from its map row's range (either byte of a
// two-byte value gives the whole value's range). Empty for a parameter the pop-up slider does
// not edit.
std::optional<SliderDomain> SliderDomainOf(MapKind kind, std::size_t offset);

// True when the byte at `offset` lies inside its range and the parameter it belongs to is
// sound as a whole (tempo 20-250, fine tune -100..100, a source kit that exists).
bool IsValidParameter(MapKind kind, const ByteString& block, std::size_t offset);
// Every offset whose byte is not valid; all of them for a block of the wrong length.
std::vector<std::size_t> InvalidOffsets(MapKind kind, const ByteString& block);

// The text a view shows for the parameter that owns `offset`. Names of tones, performances
// and user kits are taken from `names` when given; without it, references show no name.
// Hidden bytes give an empty text; the MFX type byte its type name, the other MFX bytes
// (described by the MFX catalogue) an empty text.
std::string ShownText(MapKind kind, const ByteString& block, std::size_t offset, const Instrument* names = nullptr);

}  // namespace patchora
