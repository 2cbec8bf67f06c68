/*
 * Moves the ten arpeggio bytes between a performance common and named sets. Reads sets out of
 * three file layouts, told apart by length, and writes the 22-byte set file. A table indexed by
 * style lists, as number-list text, the motifs and beat patterns each style offers. Expand turns
 * that text into values, with "all" standing for the whole value list.
 */
#include "params/Arpeggio.h"

#include <string_view>

#include "core/BlockSizes.h"
#include "core/Names.h"
#include "params/NumberList.h"
#include "params/ParameterMap.h"
#include "params/PerformanceMap.h"
#include "params/ValueTexts.h"

namespace patchora {

namespace {

constexpr std::size_t kPresetRecordSize = 603;  // common + 16 parts, no framing
constexpr std::size_t kDumpRecordSize = 807;    // seventeen DT1 messages
constexpr std::size_t kDumpNameOffset = 10;     // behind the first message's 10-byte head
// Ten bytes of message head plus byte 62 of the common, where the settings begin.
constexpr std::size_t kDumpSettingsOffset = 72;
constexpr std::size_t kBankRecords = kBankSize;

// One row of the style compatibility table: motifs and beat patterns as "a-b, c" lists;
// "all" offers the whole list.
struct StyleOffer {
  std::string_view motifs;
  std::string_view beatPatterns;
};

constexpr std::string_view kAll = "all";
constexpr std::string_view kArpMotifBasic = "0-7, 12, 13, 20-36";

// Rows are indexed by style number 0-44, so style 13 (ECHO) offers motifs 0-7 and 12 and beat
// patterns 58-60.
constexpr std::array<StyleOffer, kArpStyleCount> kStyleOffers{{
    {kAll, "0"},                        // 1/4
    {kAll, "1"},                        // 1/6
    {kAll, "2"},                        // 1/8
    {kAll, "3"},                        // 1/12
    {kAll, "4-6"},                      // 1/16
    {kArpMotifBasic, "7-9"},            // 1/32
    {kAll, "10-20"},                    // PORTAMENTO A
    {kAll, "21-35"},                    // PORTAMENTO B
    {"13", "4-9"},                      // GLISSANDO
    {kAll, "36-42"},                    // SEQUENCE A
    {kAll, "43-47"},                    // SEQUENCE B
    {kArpMotifBasic, "48, 49"},         // SEQUENCE C
    {kAll, "50-57"},                    // SEQUENCE D
    {"0-7, 12", "58-60"},               // ECHO
    {"21", "36, 48"},                   // SYNTH BASS
    {"24, 35", "62, 63"},               // HEAVY SLAP
    {"24, 35", "62, 63"},               // LIGHT SLAP
    {"0-3, 12, 13", "87, 93"},          // WALK BASS
    {"0-7, 12, 20-36", "61, 64"},       // RYTHM GTR A
    {"14", "67, 73, 74"},               // RYTHM GTR B
    {"14", "68, 72, 75"},               // RYTHM GTR C
    {"14", "69-71, 76"},                // RYTHM GTR D
    {"0, 1", "77-82"},                  // RYTHM GTR E
    {"37", "42"},                       // 3 FINGER GTR
    {"0", "83, 84"},                    // STRUM GTR UP
    {"1", "83, 84"},                    // STRUM GTR DN
    {"2", "83, 84"},                    // STRUM GTR U-D
    {"14", "72, 88"},                   // PIANO BACKING
    {"18, 19", "65, 66"},               // CLAVI CHORD
    {"16, 21, 29, 32", "1, 3"},         // WALTZ
    {"16, 21, 29, 32", "4-6"},          // SWING WALTZ
    {"14, 15", "85, 86"},               // REGGAE
    {"0-7, 12, 20-36", "89-92"},        // PERCUSSION
    {"0-2, 13", "94"},                  // HARP
    {"34-36", "37"},                    // SHAMISEN
    {"0-7, 12, 13", "95"},              // BOUND BALL
    {"3, 7, 28-30", "0-9, 96"},         // RANDOM
    {kAll, "97"},                       // BOSSA NOVA
    {kAll, "98-101"},                   // SALSA
    {kAll, "102, 103"},                 // MAMBO
    {"0-7, 12, 13", "104-107"},         // LATIN PERC
    {kAll, "108"},                      // SAMBA
    {kAll, "109-112"},                  // TANGO
    {kAll, "113, 114"},                 // HOUSE
    {kAll, kAll},                       // LIMITLESS
}};

std::vector<int> Expand(std::string_view text, std::size_t listSize) {
  // Any text but "all" goes to the number-list parser; "all" gives 0 to listSize - 1, so LIMITLESS
  // offers every motif and beat pattern.
  if (text != kAll) return ExpandNumberList(text);
  std::vector<int> values;
  for (std::size_t i = 0; i < listSize; ++i) values.push_back(static_cast<int>(i));
  return values;
}

// Reads without bounds checks: each caller first makes sure the name and the ten settings lie
// inside the file.
ArpeggioSet SetFrom(const ByteString& file, std::size_t nameAt, std::size_t settingsAt) {
  ArpeggioSet set;
  set.Name.assign(file.begin() + static_cast<std::ptrdiff_t>(nameAt),
                  file.begin() + static_cast<std::ptrdiff_t>(nameAt + kNameLength));
  for (std::size_t i = 0; i < kArpeggioSettingsSize; ++i) set.Settings[i] = file[settingsAt + i];
  return set;
}

}  // namespace

std::optional<ArpeggioSettings> ArpeggioSettingsOf(const ByteString& common) {
  if (common.size() != kPerformanceCommonSize) return std::nullopt;
  ArpeggioSettings s{};
  for (std::size_t i = 0; i < kArpeggioSettingsSize; ++i) s[i] = common[kCommonArpeggioOffset + i];
  return s;
}

bool ApplyArpeggioSettings(ByteString& common, const ArpeggioSettings& settings) {
  if (common.size() != kPerformanceCommonSize) return false;
  for (std::size_t i = 0; i < kArpeggioSettingsSize; ++i) common[kCommonArpeggioOffset + i] = settings[i];
  return true;
}

bool IsValidArpeggioSettings(const ArpeggioSettings& settings) {
  // The settings are checked inside an initial common, so each byte is judged by the common's
  // parameter rules for its own offset.
  ByteString common = InitialBlock(MapKind::PerformanceCommon);
  ApplyArpeggioSettings(common, settings);
  for (std::size_t i = 0; i < kArpeggioSettingsSize; ++i)
    if (!IsValidParameter(MapKind::PerformanceCommon, common, kCommonArpeggioOffset + i)) return false;
  return true;
}

ByteString ArpeggioSetRecord(const ArpeggioSet& set) {
  // Longer names are cut to 12 characters and shorter ones padded with blanks, so every record is
  // exactly 22 bytes.
  std::string name = set.Name.substr(0, kNameLength);
  name.resize(kNameLength, ' ');
  ByteString record(name.begin(), name.end());
  record.insert(record.end(), set.Settings.begin(), set.Settings.end());
  return record;
}

std::optional<ArpeggioSet> ReadArpeggioSetRecord(const ByteString& bytes, std::size_t offset) {
  // Testing offset first keeps the unsigned subtraction from wrapping when offset is past the end.
  if (offset > bytes.size() || bytes.size() - offset < kArpeggioSetSize) return std::nullopt;
  return SetFrom(bytes, offset, offset + kNameLength);
}

std::vector<ArpeggioSet> ArpeggioSetsFromFile(const ByteString& file) {
  std::vector<ArpeggioSet> sets;
  // An empty file returns at once; it would also pass the multiple-of-22 test but yield no set.
  if (file.empty()) return sets;
  // The two bank lengths are tested before the multiple of 22; neither 77184 nor 103296 divides by
  // 22, so this order never hides a set file.
  if (file.size() == kBankRecords * kPresetRecordSize) {
    // In a preset file the name is read from each record's first byte and the settings from the
    // common's arpeggio offset.
    for (std::size_t r = 0; r < kBankRecords; ++r)
      sets.push_back(SetFrom(file, r * kPresetRecordSize, r * kPresetRecordSize + kCommonArpeggioOffset));
  } else if (file.size() == kBankRecords * kDumpRecordSize) {
    for (std::size_t r = 0; r < kBankRecords; ++r)
      sets.push_back(SetFrom(file, r * kDumpRecordSize + kDumpNameOffset, r * kDumpRecordSize + kDumpSettingsOffset));
  } else if (file.size() % kArpeggioSetSize == 0) {
    for (std::size_t offset = 0; offset < file.size(); offset += kArpeggioSetSize)
      sets.push_back(*ReadArpeggioSetRecord(file, offset));
  }
  return sets;
}

ByteString ArpeggioSetFile(const std::vector<ArpeggioSet>& sets) {
  ByteString file;
  for (const auto& set : sets) {
    const ByteString record = ArpeggioSetRecord(set);
    file.insert(file.end(), record.begin(), record.end());
  }
  return file;
}

std::vector<int> OfferedMotifs(int style) {
  // Styles outside 0-44 get an empty list, so only rows of the table are read.
  if (style < 0 || style >= kArpStyleCount) return {};
  return Expand(kStyleOffers[static_cast<std::size_t>(style)].motifs, ValueListSize(ValueList::ArpMotif));
}

std::vector<int> OfferedBeatPatterns(int style) {
  if (style < 0 || style >= kArpStyleCount) return {};
  return Expand(kStyleOffers[static_cast<std::size_t>(style)].beatPatterns, ValueListSize(ValueList::ArpBeatPattern));
}

}  // namespace patchora
