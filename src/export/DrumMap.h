#pragma once
// The sequencer drum map (.drm): the byte image of the file, its three templates, parsing an
// image back, the texts of its codes and note names, and the edits the drum map window makes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteString.h"

namespace patchora {

inline constexpr std::size_t kDrumMapHeaderSize = 10;
inline constexpr std::size_t kDrumMapRecordSize = 24;
inline constexpr std::size_t kDrumMapOrderHeaderSize = 10;  // "D200", 0, 1, 0, 0, 0, N
inline constexpr std::size_t kDrumMapTailSize = 10;         // "S000" and six zero bytes
inline constexpr std::size_t kDrumMapSoundLength = 11;
inline constexpr int kDrumMapSmallRecords = 64;
inline constexpr int kDrumMapLargeRecords = 128;

// Byte positions inside a record.
inline constexpr std::size_t kDrumRecordPort = 0;
inline constexpr std::size_t kDrumRecordChannel = 1;
inline constexpr std::size_t kDrumRecordOutputNote = 2;
inline constexpr std::size_t kDrumRecordLength = 3;
inline constexpr std::size_t kDrumRecordQuantize = 4;
inline constexpr std::size_t kDrumRecordLevel4 = 5;
inline constexpr std::size_t kDrumRecordLevel1 = 6;
inline constexpr std::size_t kDrumRecordLevel2 = 7;
inline constexpr std::size_t kDrumRecordLevel3 = 8;
inline constexpr std::size_t kDrumRecordInputNote = 9;
inline constexpr std::size_t kDrumRecordInstrument = 10;
inline constexpr std::size_t kDrumRecordName = 12;

inline constexpr int kDrumMapPorts = 12;
inline constexpr int kMidiChannels = 16;

using DrumMapRecord = std::array<std::uint8_t, kDrumMapRecordSize>;

enum class DrumMapTemplate { Gm64, Gm88, Expanded };

struct DrumMap {
  ByteString Header;                   // the 10 header bytes, kept as read
  std::vector<DrumMapRecord> Records;  // N records, record 0 first
  ByteString OrderBlock;               // the "D200" header and the N display order bytes
  ByteString Tail;                     // everything after the order block ("S000" ...)

  int RecordCount() const { return static_cast<int>(Records.size()); }
  // Display order entry j: the record shown in row j.
  int OrderAt(int row) const;
};

// The template for `soundNames` (128 names indexed by note, cut or padded to 11 characters here)
// with every record on MIDI channel `channel` (0-15).
DrumMap BuildDrumMapTemplate(DrumMapTemplate kind, const std::array<std::string, 128>& soundNames,
                             int channel);
// The 128 sound names of preset kit `kit` (0-19), each cut or padded to 11 characters.
std::array<std::string, 128> DrumMapSoundNames(int kit);

// The file image: header, records, order block, tail.
ByteString SerializeDrumMap(const DrumMap& map);
// Reads an image back. Empty when the image is not a drum map: shorter than its header, no
// "D200" tag on a record boundary, too short for the order bytes, or an order entry that names
// no record.
std::optional<DrumMap> ParseDrumMap(const ByteString& image);

// The records shown, row by row. The 88-note template shows the records of display positions
// 0-42 and then records 64-108; the others show every record in display order.
std::vector<int> ShownDrumMapRows(const DrumMap& map, DrumMapTemplate kind);
std::vector<int> ShownDrumMapRows(const DrumMap& map);

// The "Len" and "Q" texts of a length or quantize code; empty for codes without a text.
std::string_view DrumMapCodeText(int code);
// "C-2" for note 0, "C3" for note 60; note 127 reads "off".
std::string DrumMapNoteName(int note);
// The 11 sound characters of a record, as stored.
std::string DrumMapSoundName(const DrumMapRecord& record);

// Edits. The sound name is cut or padded with blanks to 11 characters.
void SetDrumMapSoundName(DrumMapRecord& record, std::string_view text);

enum class DrumMapLevel { Level1, Level2, Level3, Level4 };
std::size_t DrumMapLevelByte(DrumMapLevel level);

// A typed level: its leading integer (0 for text that is no number); above 127 the text becomes
// "127" and 127 is stored, below 0 it becomes "0" and 0 is stored. Returns the text the cell
// shows afterwards.
std::string ApplyDrumMapLevelText(DrumMapRecord& record, DrumMapLevel level, std::string_view text);

// Output port entry 1-12 stores port - 1; channel entry 1-16 stores channel - 1. The "all"
// forms change the records of rows `fromRow` to the last shown row. Entries out of range are
// ignored (returns false).
bool SetDrumMapPort(DrumMapRecord& record, int portEntry);
bool SetDrumMapChannel(DrumMapRecord& record, int channelEntry);
bool SetDrumMapPortFrom(DrumMap& map, const std::vector<int>& shownRows, int fromRow, int portEntry);
bool SetDrumMapChannelFrom(DrumMap& map, const std::vector<int>& shownRows, int fromRow,
                           int channelEntry);

// The note-on and note-off that audition a record at velocity `velocity`.
struct DrumMapAudition {
  std::array<std::uint8_t, 3> NoteOn;
  std::array<std::uint8_t, 3> NoteOff;
};
DrumMapAudition AuditionDrumMapRecord(const DrumMapRecord& record, std::uint8_t velocity);

}  // namespace patchora
