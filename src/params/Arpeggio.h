#pragma once
// Arpeggio data: the ten arpeggio bytes of a performance common, named arpeggio sets and the
// set file's records, and which motifs and beat patterns each style offers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/BlockSizes.h"
#include "core/ByteString.h"

namespace patchora {

inline constexpr std::size_t kArpeggioSettingsSize = 10;  // performance common bytes 62-71
inline constexpr std::size_t kArpeggioSetSize = kNameLength + kArpeggioSettingsSize;  // name + settings, 22
inline constexpr std::size_t kArpSettingsStyle = 0;
inline constexpr std::size_t kArpSettingsMotif = 1;
inline constexpr std::size_t kArpSettingsBeatPattern = 2;
inline constexpr std::size_t kArpSettingsTempoHigh = 3;
inline constexpr std::size_t kArpSettingsTempoLow = 4;
inline constexpr int kArpStyleCount = 45;

// Style, motif, beat pattern, tempo high, tempo low, octave range, key velocity, shuffle rate,
// accent rate, sync source.
using ArpeggioSettings = std::array<std::uint8_t, kArpeggioSettingsSize>;

struct ArpeggioSet {
  std::string Name;  // 12 characters, blank padded
  ArpeggioSettings Settings{};
  friend bool operator==(const ArpeggioSet&, const ArpeggioSet&) = default;
};

// Bytes 62-71 of a performance common; empty when the block is not 75 bytes long.
std::optional<ArpeggioSettings> ArpeggioSettingsOf(const ByteString& common);
// Writes the settings into bytes 62-71; a block that is not 75 bytes long is left alone.
bool ApplyArpeggioSettings(ByteString& common, const ArpeggioSettings& settings);
// Every byte inside its range, the tempo inside 20-250.
bool IsValidArpeggioSettings(const ArpeggioSettings& settings);

// The 22-byte record: name cut or padded to 12 characters, then the ten bytes.
ByteString ArpeggioSetRecord(const ArpeggioSet& set);
// Reads a record at `offset`; empty when fewer than 22 bytes remain.
std::optional<ArpeggioSet> ReadArpeggioSetRecord(const ByteString& bytes, std::size_t offset);

// The sets a file of the arpeggio librarian holds, decided by its length: 77184 (128 preset
// data records of 603 bytes), 103296 (a performance bank dump, 128 records of 807 bytes) or a
// multiple of 22 (an arpeggio set file). Empty for an empty file or any other length.
std::vector<ArpeggioSet> ArpeggioSetsFromFile(const ByteString& file);
// The set file: the records one after another.
ByteString ArpeggioSetFile(const std::vector<ArpeggioSet>& sets);

// The motifs and beat patterns style `style` (0-44) offers, in list order; empty for any other
// style.
std::vector<int> OfferedMotifs(int style);
std::vector<int> OfferedBeatPatterns(int style);

}  // namespace patchora
