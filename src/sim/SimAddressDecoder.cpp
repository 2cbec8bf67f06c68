#include "sim/SimAddressDecoder.h"

#include <iterator>

namespace patchora {
namespace {

// What an address byte says: nothing (it must be exactly `low`), the number, or the block.
enum class Role { Fixed, Number, Block };

// Accepts low..high; the number or block it gives is the byte minus `zero`.
struct Field {
  Role role;
  std::uint8_t low;
  std::uint8_t high;
  std::uint8_t zero;
};

constexpr Field Fixed(std::uint8_t value) { return {Role::Fixed, value, value, 0}; }
constexpr Field Number(std::uint8_t count, std::uint8_t zero = 0) {
  return {Role::Number, zero, static_cast<std::uint8_t>(zero + count - 1), zero};
}
constexpr Field Block(std::uint8_t low, std::uint8_t high, std::uint8_t zero = 0) {
  return {Role::Block, low, high, zero};
}

struct Row {
  SimArea area;
  std::uint8_t top;
  Field second;
  Field third;
  std::size_t size;  // the request size of the row, 7-bit bytes read as a count
};

// The instrument's address table: area, first address byte, the second and third bytes, and
// the request size (00 00 00 1B, ..., 00 00 01 00 = 80h).
constexpr Row kRows[] = {
    {SimArea::System, 0x00, Fixed(0x00), Fixed(0x00), 0x1B},
    {SimArea::TempCommon, 0x01, Fixed(0x00), Fixed(0x00), 0x4B},
    {SimArea::TempPart, 0x01, Fixed(0x00), Number(16, 0x10), 0x21},
    {SimArea::TempTone, 0x02, Number(16), Fixed(0x00), 0x30},
    {SimArea::TempDrum, 0x03, Number(2), Block(0x00, 0x00), 0x25},
    {SimArea::TempDrum, 0x03, Number(2), Block(0x01, 0x04), 0x80},
    {SimArea::UserCommon, 0x04, Number(128), Fixed(0x00), 0x4B},
    {SimArea::UserPart, 0x04, Number(128), Block(0x10, 0x1F, 0x10), 0x21},
    {SimArea::UserTone, 0x05, Number(128), Fixed(0x00), 0x30},
    {SimArea::UserDrum, 0x06, Number(2), Block(0x00, 0x00), 0x25},
    {SimArea::UserDrum, 0x06, Number(2), Block(0x01, 0x04), 0x80},
};

bool Accepts(const Field& field, std::uint8_t byte) { return byte >= field.low && byte <= field.high; }

void Take(const Field& field, std::uint8_t byte, SimCell& cell) {
  if (field.role == Role::Number) cell.number = byte - field.zero;
  if (field.role == Role::Block) cell.block = byte - field.zero;
}

// The byte a field holds for a number and block; empty when the field has no such byte.
std::optional<std::uint8_t> Give(const Field& field, int number, int block) {
  const int value = field.role == Role::Number ? number + field.zero
                    : field.role == Role::Block ? block + field.zero
                                                : field.low;
  if (value < field.low || value > field.high) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<SimCell> DecodeSimAddress(const SimAddress& address, std::size_t length) {
  if (length == 0) return std::nullopt;
  for (const auto byte : address)
    if (byte > 0x7F) return std::nullopt;
  for (const Row& row : kRows) {
    if (address[0] != row.top || !Accepts(row.second, address[1]) || !Accepts(row.third, address[2])) continue;
    SimCell cell{row.area, 0, 0, address[3], row.size};
    Take(row.second, address[1], cell);
    Take(row.third, address[2], cell);
    if (cell.offset + length > cell.blockSize) return std::nullopt;
    return cell;
  }
  return std::nullopt;
}

std::optional<SimAddress> EncodeSimAddress(SimArea area, int number, int block) {
  for (const Row& row : kRows) {
    if (row.area != area) continue;
    const auto second = Give(row.second, number, block);
    const auto third = Give(row.third, number, block);
    const auto uses = [&](Role role) { return row.second.role == role || row.third.role == role; };
    if (second && third && (uses(Role::Number) || number == 0) && (uses(Role::Block) || block == 0))
      return SimAddress{row.top, *second, *third, 0x00};
  }
  return std::nullopt;
}

BlockLocation SimStorageOf(const SimCell& cell) {
  static constexpr BlockKind kKinds[] = {
      BlockKind::System,   BlockKind::PerformanceCommon,     BlockKind::Part,
      BlockKind::PartTone, BlockKind::TempDrumBlock,         BlockKind::UserPerformanceCommon,
      BlockKind::UserPart, BlockKind::UserTone,              BlockKind::UserDrumBlock,
  };
  static_assert(std::size(kKinds) == static_cast<std::size_t>(SimArea::UserDrum) + 1);
  return BlockLocation{BlockRef{kKinds[static_cast<std::size_t>(cell.area)], cell.number, cell.block}, cell.offset};
}

}  // namespace patchora
