/*
 * Builds, reads, writes and edits drum map images made of four parts kept in DrumMap: a tagged
 * header, fixed-size records, an order block whose bytes list record indexes in display order, and
 * a tagged tail. BuildDrumMapTemplate makes a fresh map for the 64- or 88-note template.
 * ParseDrumMap checks a loaded image and splits it into the same parts, and SerializeDrumMap joins
 * them again as header, records, order block and tail. ShownDrumMapRows turns the order block into
 * the record indexes the editor shows, and the *From setters walk that list. The remaining
 * functions turn record bytes into display text and back and build the note messages that audition
 * a record.
 */
#include "export/DrumMap.h"

#include <algorithm>
#include <charconv>

#include "export/DrumNoteNames.h"

namespace patchora {

namespace {

// The header starts with D101 when the map has the small record count and with D102 otherwise;
// every tag is kTagLength bytes long.
constexpr std::string_view kSmallTag = "D101";
constexpr std::string_view kLargeTag = "D102";
constexpr std::string_view kOrderTag = "D200";
constexpr std::string_view kTailTag = "S000";
constexpr std::size_t kTagLength = 4;

// Template values of a fresh record.
constexpr std::uint8_t kTemplateLength = 7;     // "64"
constexpr std::uint8_t kTemplateQuantize = 10;  // "32"
constexpr std::uint8_t kTemplateLevel4 = 120;
constexpr std::uint8_t kTemplateLevel1 = 70;
constexpr std::uint8_t kTemplateLevel2 = 90;
constexpr std::uint8_t kTemplateLevel3 = 110;
constexpr int kInstrumentOffset = 15;  // byte 10 of the low records: record index + 15
constexpr int kLowRecords = 64;
// In the Gm64 template record k plays note 98 - k.
constexpr int kGm64TopNote = 98;
// Gm88 low records play note 63 - k, and records from 64 on play note k.
constexpr int kLowTopNote = 63;
// The 88-note template names records 0-42 and 64-108 only.
constexpr int kGm88LowNamed = 43;
constexpr int kGm88HighNamed = 109;
// The Gm88 order lists records 127 down to 107 right after the named low records.
constexpr int kGm88HighOrderFirst = 127;
constexpr int kGm88HighOrderLast = 107;
constexpr int kMaxVelocity = 127;
constexpr int kNoteOff = 127;
constexpr std::uint8_t kNoteOnStatus = 0x90;
constexpr std::uint8_t kNoteOffStatus = 0x80;
// Note 60 reads C3, since 60 / 12 - 2 = 3.
constexpr int kOctaveOffset = 2;
constexpr int kSemitones = 12;

// Indexed by the code stored in the length and quantize bytes: code 7 reads "64" and code 10 reads
// "32", the template values; codes 1 and 2 have no text.
constexpr std::array<std::string_view, 27> kCodeTexts = {
    "Off", "",   "",    "128T", "128", "128.", "64T", "64", "64.", "32T", "32", "32.", "16T", "16",
    "16.", "8T", "8", "8.",   "4T",  "4",    "4.",  "2T", "2",   "2.",  "1T", "1",  "1."};

constexpr std::array<std::string_view, kSemitones> kPitchNames = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

void AppendTag(ByteString& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

// False when fewer than four bytes remain at offset, so a caller may probe right up to the image's
// end.
bool HasTagAt(const ByteString& image, std::size_t offset, std::string_view tag) {
  return offset + kTagLength <= image.size() &&
         std::equal(tag.begin(), tag.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Cuts the text to kDrumMapSoundLength characters or pads it with blanks to exactly that length.
std::string FitSound(std::string_view text) {
  std::string name(text.substr(0, kDrumMapSoundLength));
  name.resize(kDrumMapSoundLength, ' ');
  return name;
}

// Starts from an all-zero record, so each byte not set here stays 0; the input and output note are
// the same, and the port is the first one.
DrumMapRecord TemplateRecord(int note, int instrument, std::string_view name, int channel) {
  DrumMapRecord r{};
  r[kDrumRecordPort] = 0;
  r[kDrumRecordChannel] = static_cast<std::uint8_t>(channel);
  r[kDrumRecordOutputNote] = static_cast<std::uint8_t>(note);
  r[kDrumRecordLength] = kTemplateLength;
  r[kDrumRecordQuantize] = kTemplateQuantize;
  r[kDrumRecordLevel4] = kTemplateLevel4;
  r[kDrumRecordLevel1] = kTemplateLevel1;
  r[kDrumRecordLevel2] = kTemplateLevel2;
  r[kDrumRecordLevel3] = kTemplateLevel3;
  r[kDrumRecordInputNote] = static_cast<std::uint8_t>(note);
  r[kDrumRecordInstrument] = static_cast<std::uint8_t>(instrument);
  SetDrumMapSoundName(r, name);
  return r;
}

}  // namespace

// Reads the row's byte past the order block's header; row must stay below the number of order
// bytes.
int DrumMap::OrderAt(int row) const {
  return OrderBlock[kDrumMapOrderHeaderSize + static_cast<std::size_t>(row)];
}

// Names are indexed by note and fitted to the record's sound field; any entry from kDrumNoteCount
// up stays an empty string.
std::array<std::string, 128> DrumMapSoundNames(int kit) {
  std::array<std::string, 128> names;
  for (int note = 0; note < kDrumNoteCount; ++note) names[note] = FitSound(DrumNoteName(note, kit));
  return names;
}

DrumMap BuildDrumMapTemplate(DrumMapTemplate kind, const std::array<std::string, 128>& soundNames,
                             int channel) {
  // The channel is 0-based here; a value out of range is pulled to 0 or kMidiChannels - 1 rather
  // than refused.
  channel = std::clamp(channel, 0, kMidiChannels - 1);
  const int count = kind == DrumMapTemplate::Gm64 ? kDrumMapSmallRecords : kDrumMapLargeRecords;
  const std::string blank(kDrumMapSoundLength, ' ');
  DrumMap map;
  AppendTag(map.Header, count == kDrumMapSmallRecords ? kSmallTag : kLargeTag);
  // The six bytes after the tag hold the record count at offset 5 and the record size at offset 9,
  // so both must fit in a byte.
  map.Header.insert(map.Header.end(), {0, static_cast<std::uint8_t>(count), 0, 0, 0,
                                       static_cast<std::uint8_t>(kDrumMapRecordSize)});
  std::vector<std::uint8_t> order;
  for (int k = 0; k < count; ++k) {
    const bool low = k < kLowRecords;
    // Gm64: record 0 plays note 98 and record 10 note 88. Gm88: record 0 plays note 63, record 63
    // note 0, and each record from 64 on the note equal to its index.
    const int note = kind == DrumMapTemplate::Gm64 ? kGm64TopNote - k : (low ? kLowTopNote - k : k);
    const int instrument = low ? k + kInstrumentOffset : k;
    // Unnamed records get a blank name instead of soundNames[note].
    const bool unnamed = kind == DrumMapTemplate::Gm88 &&
                         ((k >= kGm88LowNamed && low) || k >= kGm88HighNamed);
    map.Records.push_back(TemplateRecord(note, instrument, unnamed ? blank : soundNames[note], channel));
  }
  // Gm88 display order: records 42 down to 0 (notes 21 up to 63), then 127 down to 107, then 43 to
  // 106, which makes 43 + 21 + 64 = 128 order bytes.
  if (kind == DrumMapTemplate::Gm88) {
    for (int k = kGm88LowNamed - 1; k >= 0; --k) order.push_back(static_cast<std::uint8_t>(k));
    for (int k = kGm88HighOrderFirst; k >= kGm88HighOrderLast; --k) order.push_back(static_cast<std::uint8_t>(k));
    for (int k = kGm88LowNamed; k < kGm88HighOrderLast; ++k) order.push_back(static_cast<std::uint8_t>(k));
  } else {
    // Gm64: records 63 down to 0, so the rows rise in note from 35 to 98, then any records from 64
    // to count - 1 in index order.
    for (int k = kLowRecords - 1; k >= 0; --k) order.push_back(static_cast<std::uint8_t>(k));
    for (int k = kLowRecords; k < count; ++k) order.push_back(static_cast<std::uint8_t>(k));
  }
  AppendTag(map.OrderBlock, kOrderTag);
  // The record count is the sixth byte after the tag, and the order bytes follow it directly.
  map.OrderBlock.insert(map.OrderBlock.end(), {0, 1, 0, 0, 0, static_cast<std::uint8_t>(count)});
  map.OrderBlock.insert(map.OrderBlock.end(), order.begin(), order.end());
  AppendTag(map.Tail, kTailTag);
  // The tail is its tag followed by zeros up to kDrumMapTailSize bytes.
  map.Tail.insert(map.Tail.end(), kDrumMapTailSize - kTagLength, 0);
  return map;
}

// For a map from ParseDrumMap this gives back the parsed image byte for byte, since the parts were
// cut at these same boundaries.
ByteString SerializeDrumMap(const DrumMap& map) {
  ByteString out = map.Header;
  for (const auto& record : map.Records) out.insert(out.end(), record.begin(), record.end());
  out.insert(out.end(), map.OrderBlock.begin(), map.OrderBlock.end());
  out.insert(out.end(), map.Tail.begin(), map.Tail.end());
  return out;
}

std::optional<DrumMap> ParseDrumMap(const ByteString& image) {
  if (image.size() < kDrumMapHeaderSize) return std::nullopt;
  // The order tag is looked for on record boundaries only, so that a sound name that happens
  // to read "D200" cannot cut the records short.
  std::size_t orderOffset = kDrumMapHeaderSize;
  while (orderOffset + kTagLength <= image.size() && !HasTagAt(image, orderOffset, kOrderTag))
    orderOffset += kDrumMapRecordSize;
  // The search ran to the end without meeting the tag on a record boundary.
  if (!HasTagAt(image, orderOffset, kOrderTag)) return std::nullopt;
  // The records fill the space between header and order tag exactly: with the tag at the header
  // size plus three record sizes, count is 3.
  const std::size_t count = (orderOffset - kDrumMapHeaderSize) / kDrumMapRecordSize;
  const std::size_t orderEnd = orderOffset + kDrumMapOrderHeaderSize + count;
  // A map without records, or with fewer order bytes than records, is refused.
  if (count == 0 || orderEnd > image.size()) return std::nullopt;

  DrumMap map;
  const auto at = [&](std::size_t offset) { return image.begin() + static_cast<std::ptrdiff_t>(offset); };
  map.Header.assign(at(0), at(kDrumMapHeaderSize));
  for (std::size_t k = 0; k < count; ++k) {
    DrumMapRecord record;
    std::copy_n(at(kDrumMapHeaderSize + k * kDrumMapRecordSize), kDrumMapRecordSize, record.begin());
    map.Records.push_back(record);
  }
  map.OrderBlock.assign(at(orderOffset), at(orderEnd));
  map.Tail.assign(at(orderEnd), image.end());
  // Each order byte must name an existing record, so OrderAt results can index Records without
  // further checks.
  for (std::size_t row = 0; row < count; ++row)
    if (static_cast<std::size_t>(map.OrderAt(static_cast<int>(row))) >= count) return std::nullopt;
  return map;
}

// One entry per record, in the order the order block gives.
std::vector<int> ShownDrumMapRows(const DrumMap& map) {
  std::vector<int> rows;
  for (int row = 0; row < map.RecordCount(); ++row) rows.push_back(map.OrderAt(row));
  return rows;
}

// For the Gm88 template with the large record count this gives 88 rows: the first 43 order
// entries, which are the named low records, then records 64 to 108 by index (43 + 45). Any other
// map falls back to the full order list.
std::vector<int> ShownDrumMapRows(const DrumMap& map, DrumMapTemplate kind) {
  if (kind != DrumMapTemplate::Gm88 || map.RecordCount() != kDrumMapLargeRecords)
    return ShownDrumMapRows(map);
  std::vector<int> rows;
  for (int row = 0; row < kGm88LowNamed; ++row) rows.push_back(map.OrderAt(row));
  for (int k = kLowRecords; k < kGm88HighNamed; ++k) rows.push_back(k);
  return rows;
}

// A code outside the table gives an empty view.
std::string_view DrumMapCodeText(int code) {
  if (code < 0 || code >= static_cast<int>(kCodeTexts.size())) return {};
  return kCodeTexts[static_cast<std::size_t>(code)];
}

// 127 reads "off" before the pitch rule applies, so it never reads as G8; note 0 reads "C-2".
std::string DrumMapNoteName(int note) {
  if (note == kNoteOff) return "off";
  if (note < 0 || note > kNoteOff) return {};
  return std::string(kPitchNames[static_cast<std::size_t>(note % kSemitones)]) +
         std::to_string(note / kSemitones - kOctaveOffset);
}

// The name field's bytes as stored, padding included.
std::string DrumMapSoundName(const DrumMapRecord& record) {
  return std::string(record.begin() + kDrumRecordName,
                     record.begin() + kDrumRecordName + kDrumMapSoundLength);
}

void SetDrumMapSoundName(DrumMapRecord& record, std::string_view text) {
  const std::string name = FitSound(text);
  std::copy(name.begin(), name.end(), record.begin() + kDrumRecordName);
}

// Level4, and any value outside the four named levels, maps to the Level4 byte.
std::size_t DrumMapLevelByte(DrumMapLevel level) {
  switch (level) {
    case DrumMapLevel::Level1: return kDrumRecordLevel1;
    case DrumMapLevel::Level2: return kDrumRecordLevel2;
    case DrumMapLevel::Level3: return kDrumRecordLevel3;
    case DrumMapLevel::Level4: break;
  }
  return kDrumRecordLevel4;
}

// Leading blanks and one "+" are skipped, and from_chars stops at the first non-digit, so "12ab"
// stores 12. Text with no leading number stores 0, and the value is clamped to 0..127: "  +200"
// stores and returns "127", and "-5" gives "0". The returned text is the value actually stored.
std::string ApplyDrumMapLevelText(DrumMapRecord& record, DrumMapLevel level, std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  long value = 0;
  if (first != std::string_view::npos) {
    std::string_view digits = text.substr(first);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number too long for `value` is far above the range either way.
    if (result.ec == std::errc::result_out_of_range) value = digits.front() == '-' ? -1 : kMaxVelocity + 1;
    else if (result.ec != std::errc()) value = 0;
  }
  const long stored = std::clamp<long>(value, 0, kMaxVelocity);
  record[DrumMapLevelByte(level)] = static_cast<std::uint8_t>(stored);
  return std::to_string(stored);
}

// The entry is 1-based as the user sees it and is stored 0-based; an entry outside
// 1..kDrumMapPorts leaves the record untouched and returns false.
bool SetDrumMapPort(DrumMapRecord& record, int portEntry) {
  if (portEntry < 1 || portEntry > kDrumMapPorts) return false;
  record[kDrumRecordPort] = static_cast<std::uint8_t>(portEntry - 1);
  return true;
}

// As with the port: entries 1 to kMidiChannels store 0 to kMidiChannels - 1.
bool SetDrumMapChannel(DrumMapRecord& record, int channelEntry) {
  if (channelEntry < 1 || channelEntry > kMidiChannels) return false;
  record[kDrumRecordChannel] = static_cast<std::uint8_t>(channelEntry - 1);
  return true;
}

namespace {
// Applies set to the record behind each shown row from fromRow to the last. It returns false at
// the first row whose index is out of range or whose setter fails, and records handled before that
// row keep their new value.
template <typename Setter>
bool ApplyFrom(DrumMap& map, const std::vector<int>& shownRows, int fromRow, Setter set) {
  if (fromRow < 0 || fromRow >= static_cast<int>(shownRows.size())) return false;
  for (std::size_t row = static_cast<std::size_t>(fromRow); row < shownRows.size(); ++row) {
    const int k = shownRows[row];
    if (k < 0 || k >= map.RecordCount() || !set(map.Records[static_cast<std::size_t>(k)])) return false;
  }
  return true;
}
}  // namespace

bool SetDrumMapPortFrom(DrumMap& map, const std::vector<int>& shownRows, int fromRow, int portEntry) {
  // Checked before the walk, so a bad entry changes no record.
  if (portEntry < 1 || portEntry > kDrumMapPorts) return false;
  return ApplyFrom(map, shownRows, fromRow, [&](DrumMapRecord& r) { return SetDrumMapPort(r, portEntry); });
}

bool SetDrumMapChannelFrom(DrumMap& map, const std::vector<int>& shownRows, int fromRow,
                           int channelEntry) {
  if (channelEntry < 1 || channelEntry > kMidiChannels) return false;
  return ApplyFrom(map, shownRows, fromRow,
                   [&](DrumMapRecord& r) { return SetDrumMapChannel(r, channelEntry); });
}

DrumMapAudition AuditionDrumMapRecord(const DrumMapRecord& record, std::uint8_t velocity) {
  // Only the low four bits of the channel and the low seven bits of note and velocity are used, so
  // the status and data bytes stay in range; the note-off repeats the note-on's velocity.
  const std::uint8_t channel = record[kDrumRecordChannel] & 0x0F;
  const std::uint8_t note = record[kDrumRecordOutputNote] & 0x7F;
  const std::uint8_t vel = velocity & 0x7F;
  return {{static_cast<std::uint8_t>(kNoteOnStatus | channel), note, vel},
          {static_cast<std::uint8_t>(kNoteOffStatus | channel), note, vel}};
}

}  // namespace patchora
