/*
 * Keeps the blocks last known on the instrument in a map keyed by each block's packed address, so
 * the map runs in address order. Load reads the file whole, up to a size limit, and hands the text
 * to Parse. Parse takes every sound line into the map and reports the first fault. When the file
 * cannot be read, or Parse finds a fault, Load returns what KeepDamagedCopy returns. Record and
 * RecordFromImage only accept valid blocks of the right size whose bytes are all 7-bit. Format
 * turns the map back into text, and Save writes that text atomically.
 */
#include "files/LastKnownState.h"

#include <charconv>

#include "files/AtomicFile.h"
#include "files/DamagedFile.h"

namespace patchora {
namespace {

// The four address bytes as hex; ParseLine needs the first blank at exactly this index.
constexpr std::size_t kAddressDigits = 8;
constexpr char kHexDigits[] = "0123456789ABCDEF";
// The longest file: every block of the map, a line each.
constexpr std::size_t kLargestStateFile = 4u << 20;

// Each byte gets 7 bits, so 7-bit bytes keep address order in the packed number. For example
// {04,05,13,00} packs to 0x800000 + 0x14000 + 0x980 = 0x814980.
PackedAddress PackAddress(const SysexAddress& a) {
  return (PackedAddress{a[0]} << 21) | (PackedAddress{a[1]} << 14) | (PackedAddress{a[2]} << 7) | a[3];
}

// Upper-case hex, high nibble first: 0x0C gives "0C".
void AppendHex(std::string& text, std::uint8_t byte) {
  text.push_back(kHexDigits[byte >> 4]);
  text.push_back(kHexDigits[byte & 0x0F]);
}

// from_chars reads either letter case, so "0c" reads like "0C". A single digit, a sign or extra
// characters fail the length and end checks.
std::optional<std::uint8_t> HexByte(std::string_view two) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
  if (ec != std::errc() || end != two.data() + two.size() || two.size() != 2) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

// An odd length fails at once, and one bad pair fails the whole string. An empty string gives
// empty bytes, not a failure.
std::optional<ByteString> HexBytes(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  ByteString bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const auto byte = HexByte(hex.substr(i, 2));
    if (!byte) return std::nullopt;
    bytes.push_back(*byte);
  }
  return bytes;
}

// One line: address, seconds, data. Empty when it is not a sound line.
std::optional<std::pair<BlockLocation, KnownBlock>> ParseLine(std::string_view line) {
  // When there is no first blank, npos carries over to the second search, so the line is refused.
  const auto firstBlank = line.find(' ');
  const auto secondBlank = firstBlank == std::string_view::npos ? firstBlank : line.find(' ', firstBlank + 1);
  if (secondBlank == std::string_view::npos || firstBlank != kAddressDigits) return std::nullopt;
  const auto address = HexBytes(line.substr(0, kAddressDigits));
  const auto data = HexBytes(line.substr(secondBlank + 1));
  long long seconds = 0;
  // The seconds field lies between the two blanks. It may not be empty, and because from_chars
  // accepts a leading minus, negative values are refused below.
  const std::string_view time = line.substr(firstBlank + 1, secondBlank - firstBlank - 1);
  const auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), seconds);
  if (!address || !data || ec != std::errc() || end != time.data() + time.size() || seconds < 0) return std::nullopt;
  // Bytes over 0x7F are refused in the address and the data alike.
  for (std::uint8_t b : *address)
    if (b > 0x7F) return std::nullopt;
  for (std::uint8_t b : *data)
    if (b > 0x7F) return std::nullopt;
  const SysexAddress at{(*address)[0], (*address)[1], (*address)[2], (*address)[3]};
  // The address must be the start of a block (offset 0), and the data must be exactly that block's
  // size. A partial or overlong block is not taken.
  const auto where = LocateAddress(at, data->size());
  if (!where || where->offset != 0 || data->size() != BlockSize(where->block)) return std::nullopt;
  return std::pair{*where, KnownBlock{*data, KnownTime(std::chrono::seconds(seconds))}};
}

}  // namespace

// Only the path is set here; the map stays empty until Load or Record.
LastKnownState::LastKnownState(std::filesystem::path folder) : m_path(std::move(folder) / kLastKnownStateFileName) {}

std::optional<std::string> LastKnownState::Load() {
  // Cleared first, so a missing or damaged file leaves no blocks from an earlier load.
  m_blocks.clear();
  std::error_code error;
  // An error from exists counts as no file: nothing is known, and there is no message.
  if (!std::filesystem::exists(m_path, error)) return std::nullopt;
  ReadRefusal refusal = ReadRefusal::None;
  const auto bytes = ReadFileUpTo(m_path, kLargestStateFile, &refusal);
  constexpr std::string_view kAfter = "What the instrument holds is known again after the next whole receive.";
  if (!bytes) {
    return KeepDamagedCopy(m_path, refusal == ReadRefusal::TooLong ? "too long" : "unreadable", kAfter);
  }
  // Parse fills the map even when it finds a fault, so a damaged file still yields its good lines.
  const std::string why = Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (why.empty()) return std::nullopt;
  return KeepDamagedCopy(m_path, why, "What could be read is kept.");
}

// The map is not cleared here, so lines merge into what is known. A later line for the same
// address replaces an earlier one.
std::string LastKnownState::Parse(std::string_view text) {
  std::string why;
  std::size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Skips past the newline. A text ending in "\n" therefore yields no extra empty line, and a
    // last line without a newline is still read.
    start = end + 1;
    ++number;
    // Drops a trailing carriage return, so CRLF files read the same as LF files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 1) {
      // A wrong heading is only noted; the lines after it are still parsed. This reason also
      // outranks any later bad line.
      if (line != kLastKnownStateHeading) why = "its first line is not \"" + std::string(kLastKnownStateHeading) + "\"";
      continue;
    }
    if (line.empty()) continue;
    const auto parsed = ParseLine(line);
    if (!parsed) {
      if (why.empty()) why = "line " + std::to_string(number) + " is no block";
      continue;
    }
    // Keyed by the located block's own address, so any address inside the map lands on one entry
    // per block.
    m_blocks[PackAddress(AddressOf(parsed->first.block))] = parsed->second;
  }
  // Only an empty text leaves number at 0. A lone "\n" counts as one line with a wrong heading.
  if (number == 0) why = "it is empty";
  return why;
}

std::string LastKnownState::Format() const {
  std::string text(kLastKnownStateHeading);
  text.push_back('\n');
  for (const auto& [packed, known] : m_blocks) {
    for (std::uint8_t b : Unpack(packed)) AppendHex(text, b);
    text.push_back(' ');
    // Whole seconds since the clock's epoch. Record floors times to seconds, so this count reads
    // back as the same time.
    text += std::to_string(std::chrono::duration_cast<std::chrono::seconds>(known.when.time_since_epoch()).count());
    text.push_back(' ');
    for (std::uint8_t b : known.data) AppendHex(text, b);
    text.push_back('\n');
  }
  return text;
}

bool LastKnownState::Save() const {
  const std::string text = Format();
  // The whole text is built first; the map is left as it is whether the write succeeds or not.
  return WriteFileAtomically(m_path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool LastKnownState::Record(const BlockRef& block, const ByteString& data, KnownTime when) {
  if (!IsValidBlock(block) || data.size() != BlockSize(block)) return false;
  for (std::uint8_t b : data)
    if (b > 0x7F) return false;
  // Floored to seconds, so 12:00:00.9 is kept as 12:00:00, the time the file will give back. A
  // refused call leaves any earlier entry as it was.
  m_blocks[PackAddress(AddressOf(block))] = KnownBlock{data, std::chrono::floor<std::chrono::seconds>(when)};
  return true;
}

// Counts only blocks that Record accepted; a null BlockData is passed over.
int LastKnownState::RecordFromImage(const Instrument& image, std::span<const BlockRef> blocks, KnownTime when) {
  int recorded = 0;
  for (const BlockRef& block : blocks) {
    const ByteString* data = BlockData(image, block);
    if (data != nullptr && Record(block, *data, when)) ++recorded;
  }
  return recorded;
}

void LastKnownState::Forget(const BlockRef& block) {
  // An invalid block is ignored.
  if (IsValidBlock(block)) m_blocks.erase(PackAddress(AddressOf(block)));
}

const KnownBlock* LastKnownState::Find(const BlockRef& block) const {
  if (!IsValidBlock(block)) return nullptr;
  const auto at = m_blocks.find(PackAddress(AddressOf(block)));
  // The pointer points into the map and goes stale when its entry is erased, as by Forget, Clear
  // or Load.
  return at == m_blocks.end() ? nullptr : &at->second;
}

std::vector<BlockRef> LastKnownState::KnownBlocks() const {
  std::vector<BlockRef> blocks;
  for (const auto& [packed, known] : m_blocks) {
    // The block is found again from its address and the length of its data; an entry that no
    // longer locates is left out.
    const auto where = LocateAddress(Unpack(packed), known.data.size());
    if (where) blocks.push_back(where->block);
  }
  return blocks;
}

}  // namespace patchora
