/*
 * Turns each user-location write into a list of block writes and stores them through the editing
 * model as one undo step, then builds the dump messages for each stored location. A write either
 * names a block of the edit buffer and copies the buffer into the user location, or carries a
 * whole record that is cut into the location's blocks; in both cases the first block in the list
 * carries the new name. The text helpers name locations, find which named records a write replaces
 * and report what was written.
 */
#include "model/UserMemoryWrite.h"

#include <optional>

#include "core/BlockSizes.h"
#include "core/InitialRecords.h"
#include "core/Names.h"

namespace patchora {
namespace {

// The buffer block that carries the name, with the name's offset.
std::pair<BlockRef, std::size_t> NamedBlock(UserLocationKind kind, int source) {
  // The source picks the part for a tone and the temporary kit for a drum kit; the performance has
  // a single common block, so its source is ignored.
  switch (kind) {
    case UserLocationKind::Tone: return {{BlockKind::PartTone, source, 0}, kToneNameOffset};
    case UserLocationKind::Performance: return {{BlockKind::PerformanceCommon, 0, 0}, kPerformanceNameOffset};
    case UserLocationKind::DrumKit: return {{BlockKind::TempDrumBlock, source, 0}, kDrumNameOffset};
  }
  return {};
}

// Valid location indexes run from 0 to this count minus one, and valid sources likewise up to
// SourceCount.
int LocationCount(UserLocationKind kind) { return kind == UserLocationKind::DrumKit ? kUserDrumKits : kBankSize; }
int SourceCount(UserLocationKind kind) {
  return kind == UserLocationKind::Tone ? kPartCount : kind == UserLocationKind::DrumKit ? kTemporaryDrumKits : 1;
}

std::size_t RecordSize(UserLocationKind kind) {
  switch (kind) {
    case UserLocationKind::Tone: return kToneSize;
    case UserLocationKind::Performance: return kPerformanceCommonSize + static_cast<std::size_t>(kPartCount) * kPartSize;
    case UserLocationKind::DrumKit: return kDrumBlock0Size + static_cast<std::size_t>(kDrumBlocksPerKit - 1) * kDrumKeyBlockSize;
  }
  return 0;
}

// The user location's blocks cut from a whole record, the first one carrying `name`.
std::optional<std::vector<BlockWrite>> RecordBlocks(const UserLocationWrite& w) {
  // A record of the wrong length yields no blocks, so the whole write is passed over.
  if (w.record.size() != RecordSize(w.kind)) return std::nullopt;
  // Cuts `size` bytes starting at `at`; the length check above keeps every cut inside the record.
  const auto piece = [&w](std::size_t at, std::size_t size) {
    return ByteString(w.record.begin() + static_cast<std::ptrdiff_t>(at),
                      w.record.begin() + static_cast<std::ptrdiff_t>(at + size));
  };
  std::vector<BlockWrite> blocks;
  switch (w.kind) {
    case UserLocationKind::Tone: blocks.push_back({{BlockKind::UserTone, w.location, 0}, w.record}); break;
    case UserLocationKind::Performance:
      blocks.push_back({{BlockKind::UserPerformanceCommon, w.location, 0}, piece(0, kPerformanceCommonSize)});
      for (int p = 0; p < kPartCount; ++p)
        blocks.push_back({{BlockKind::UserPart, w.location, p},
                          piece(kPerformanceCommonSize + static_cast<std::size_t>(p) * kPartSize, kPartSize)});
      break;
    case UserLocationKind::DrumKit:
      blocks.push_back({{BlockKind::UserDrumBlock, w.location, 0}, piece(0, kDrumBlock0Size)});
      for (int b = 1; b < kDrumBlocksPerKit; ++b)
        blocks.push_back({{BlockKind::UserDrumBlock, w.location, b},
                          piece(kDrumBlock0Size + static_cast<std::size_t>(b - 1) * kDrumKeyBlockSize, kDrumKeyBlockSize)});
      break;
  }
  // Only the name offset is used here, since the source plays no part when a record is written.
  const std::size_t offset = NamedBlock(w.kind, 0).second;
  if (!SetName(blocks.front().data, offset, w.name)) return std::nullopt;
  return blocks;
}

// The blocks one write stores: the named buffer block first, then the user location's blocks.
std::optional<std::vector<BlockWrite>> BlocksOf(const EditModel& model, const UserLocationWrite& w) {
  if (w.location < 0 || w.location >= LocationCount(w.kind)) return std::nullopt;
  // A write with a record is checked only for its location, never for its source.
  if (!w.record.empty()) return RecordBlocks(w);
  if (w.source < 0 || w.source >= SourceCount(w.kind)) return std::nullopt;
  const auto [block, offset] = NamedBlock(w.kind, w.source);
  ByteString named = model.Block(block);
  // The buffer block must be whole before the name goes in; `named` is a copy, and the buffer
  // takes the name through the first block write.
  if (named.size() != BlockSize(block) || !SetName(named, offset, w.name)) return std::nullopt;
  std::vector<BlockWrite> blocks{{block, named}};
  switch (w.kind) {
    case UserLocationKind::Tone: blocks.push_back({{BlockKind::UserTone, w.location, 0}, named}); break;
    case UserLocationKind::Performance:
      blocks.push_back({{BlockKind::UserPerformanceCommon, w.location, 0}, named});
      for (int p = 0; p < kPartCount; ++p) {
        const ByteString& part = model.Block({BlockKind::Part, p, 0});
        // Any part that is not whole drops the whole write, not just that part.
        if (part.size() != kPartSize) return std::nullopt;
        blocks.push_back({{BlockKind::UserPart, w.location, p}, part});
      }
      break;
    case UserLocationKind::DrumKit:
      blocks.push_back({{BlockKind::UserDrumBlock, w.location, 0}, named});
      for (int b = 1; b < kDrumBlocksPerKit; ++b) {
        // Key blocks 1 onward come from the same temporary kit as block 0.
        const ByteString& data = model.Block({BlockKind::TempDrumBlock, w.source, b});
        if (data.size() != DrumBlockSize(b)) return std::nullopt;
        blocks.push_back({{BlockKind::UserDrumBlock, w.location, b}, data});
      }
      break;
  }
  return blocks;
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string UserLocationText(UserLocationKind kind, int location) {
  const std::string number = std::to_string(location + 1);
  // Pads with zeros to two digits for a kit and three otherwise: kit location 0 gives "1" and then
  // "DU:01"; tone location 1234 gives "1235" with no padding, "U:1235".
  if (kind == UserLocationKind::DrumKit) return "DU:" + std::string(number.size() < 2 ? 2 - number.size() : 0, '0') + number;
  return "U:" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number;
}

std::string ReplacedRecordName(const Instrument& inst, UserLocationKind kind, int location) {
  if (location < 0 || location >= LocationCount(kind)) return {};
  const auto n = static_cast<std::size_t>(location);
  switch (kind) {
    case UserLocationKind::Tone: {
      const ToneRecord& record = inst.ToneBanks[0][n];
      // An unused location, meaning wrong size or still the initial tone, gives no name and so no
      // question.
      if (record.Data.size() != kToneSize || record.Data == InitialTone()) return {};
      // A name of only blanks trims to empty, so it asks nothing either.
      return WithoutTrailingBlanks(NameAt(record.Data, kToneNameOffset));
    }
    case UserLocationKind::Performance: {
      const PerformanceRecord& record = inst.PerformanceBanks[0][n];
      if (record.Common.size() != kPerformanceCommonSize || record.Common == InitialPerformanceCommon()) return {};
      return WithoutTrailingBlanks(NameAt(record.Common, kPerformanceNameOffset));
    }
    case UserLocationKind::DrumKit: {
      const ByteString& first = inst.DrumKits[n].Blocks[0];
      // A kit is checked only for a whole block 0, not against an initial kit.
      if (first.size() != DrumBlockSize(0)) return {};
      return WithoutTrailingBlanks(NameAt(first, kDrumNameOffset));
    }
  }
  return {};
}

std::string ReplaceQuestion(const Instrument& inst, const std::vector<UserLocationWrite>& writes) {
  std::string replaced;
  for (const UserLocationWrite& w : writes) {
    const std::string old = ReplacedRecordName(inst, w.kind, w.location);
    if (old.empty()) continue;
    if (!replaced.empty()) replaced += ", ";
    // The new name goes through CleanName and then loses its trailing blanks, like the old one.
    replaced += UserLocationText(w.kind, w.location) + " " + old + " with " +
                WithoutTrailingBlanks(CleanName(w.name));
  }
  return replaced.empty() ? std::string() : "Replace " + replaced + "?";
}

std::string WrittenText(const std::vector<UserLocationWritten>& written) {
  std::string text;
  // The first location brings the "Written to " prefix, and each later one a comma.
  for (const UserLocationWritten& w : written) text += (text.empty() ? "Written to " : ", ") + UserLocationText(w.kind, w.location);
  return text;
}

std::vector<UserLocationWritten> WriteUserLocations(EditModel& model, const std::vector<UserLocationWrite>& writes,
                                                    Origin origin, std::string_view what) {
  std::vector<UserLocationWritten> written;
  // BeginStep and EndStep bracket every write, so all writes that are stored undo together.
  model.BeginStep(what);
  for (const UserLocationWrite& w : writes) {
    const std::optional<std::vector<BlockWrite>> blocks = BlocksOf(model, w);
    // The edit buffer keeps the name; the user record takes the buffer's blocks.
    if (!blocks || !model.WriteUnsent(*blocks, origin, what)) continue;
    // Built only after WriteUnsent succeeds, from the model's instrument, for the caller to send.
    written.push_back({w.kind, w.location, BuildUserLocationDump(model.instrument(), w.kind, w.location)});
  }
  model.EndStep();
  return written;
}

}  // namespace patchora
