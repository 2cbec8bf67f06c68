/*
 * Converts between in-memory records and the flat bank images of the data files. A record is its
 * blocks laid end to end, and a bank is its records in order with no header. The builders
 * concatenate. The readers cut the image at a fixed record size, take only records that are
 * present whole and hold no byte over 0x7F, and count how many were taken and how many refused.
 * The performance and tone readers reset each slot first; the drum kit reader does not.
 */
#include "files/RawBankImages.h"

#include <algorithm>

namespace patchora {
namespace {

void Append(ByteString& out, const ByteString& block) { out.insert(out.end(), block.begin(), block.end()); }

// Callers only slice within a record they have already checked to be whole.
ByteString Slice(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length) {
  const auto part = bytes.subspan(offset, length);
  return ByteString(part.begin(), part.end());
}

// The bytes of record k when the image holds it whole; empty span otherwise.
std::span<const std::uint8_t> RecordAt(std::span<const std::uint8_t> image, std::size_t k, std::size_t size) {
  // With a record size of 48 and a 100-byte image, records 0 and 1 fit (96 bytes). Record 2 needs
  // 144 bytes, so it gives an empty span. Bytes past the last whole record are ignored.
  if (image.size() < (k + 1) * size) return {};
  return image.subspan(k * size, size);
}

}  // namespace

ByteString PerformanceRecordImage(const PerformanceRecord& record) {
  ByteString out = record.Common;
  for (const auto& part : record.Parts) Append(out, part);
  return out;
}

ByteString DrumKitRecordImage(const DrumKitRecord& kit) {
  ByteString out;
  for (const auto& block : kit.Blocks) Append(out, block);
  return out;
}

ByteString BuildPerformanceBankImage(const PerformanceBank& bank) {
  ByteString out;
  out.reserve(kPerformanceBankImageSize);
  // Records go in bank order, each common followed by its parts.
  for (const auto& record : bank) Append(out, PerformanceRecordImage(record));
  return out;
}

ByteString BuildToneBankImage(const ToneBank& bank) {
  ByteString out;
  out.reserve(kToneBankImageSize);
  for (const auto& record : bank) Append(out, record.Data);
  return out;
}

ByteString BuildDrumKitBankImage(const Instrument& inst) {
  ByteString out;
  // Only the user kit rows are written; the preset rows 2-21 are not part of the file.
  for (int k = 0; k < kUserDrumKits; ++k) Append(out, DrumKitRecordImage(inst.DrumKits[static_cast<std::size_t>(k)]));
  return out;
}

bool HasByteAbove7F(std::span<const std::uint8_t> bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b > 0x7F; });
}

RawReadCount ReadPerformanceBankImage(std::span<const std::uint8_t> image, PerformanceBank& bank) {
  RawReadCount count;
  for (std::size_t k = 0; k < bank.size(); ++k) {
    PerformanceRecord& record = bank[k];
    // Reset first, so a slot past the image's end or a refused record holds a default record
    // rather than stale data.
    record = PerformanceRecord{};
    const auto bytes = RecordAt(image, k, kPerformanceRecordSize);
    if (bytes.empty()) continue;
    // One byte over 0x7F refuses the whole record; the refusal is counted.
    if (HasByteAbove7F(bytes)) {
      ++count.refused;
      continue;
    }
    StorePerformanceCommon(record, Slice(bytes, 0, kPerformanceCommonSize));
    for (std::size_t p = 0; p < record.Parts.size(); ++p)
      record.Parts[p] = Slice(bytes, kPerformanceCommonSize + p * kPartSize, kPartSize);
    ++count.records;
  }
  return count;
}

RawReadCount ReadToneBankImage(std::span<const std::uint8_t> image, ToneBank& bank) {
  RawReadCount count;
  for (std::size_t k = 0; k < bank.size(); ++k) {
    bank[k] = ToneRecord{};
    const auto bytes = RecordAt(image, k, kToneRecordSize);
    if (bytes.empty()) continue;
    if (HasByteAbove7F(bytes)) {
      ++count.refused;
      continue;
    }
    StoreToneData(bank[k], ByteString(bytes.begin(), bytes.end()));
    ++count.records;
  }
  return count;
}

RawReadCount ReadDrumKitBankImage(std::span<const std::uint8_t> image, Instrument& inst) {
  RawReadCount count;
  for (std::size_t k = 0; k < static_cast<std::size_t>(kUserDrumKits); ++k) {
    const auto bytes = RecordAt(image, k, kDrumKitRecordSize);
    // Kits are not reset, so a kit missing from the image or refused keeps what inst already held.
    if (bytes.empty()) continue;
    if (HasByteAbove7F(bytes)) {
      ++count.refused;
      continue;
    }
    DrumKitRecord& kit = inst.DrumKits[k];
    std::size_t offset = 0;
    for (int b = 0; b < kDrumBlocksPerKit; ++b) {
      // Block sizes differ, so each offset is the running sum of the sizes of the blocks before
      // it.
      const std::size_t size = DrumBlockSize(b);
      kit.Blocks[static_cast<std::size_t>(b)] = Slice(bytes, offset, size);
      offset += size;
    }
    ++count.records;
  }
  return count;
}

}  // namespace patchora
