/*
 * Turns blocks of the instrument image into DT1 messages addressed with the image's device ID.
 * Each builder reads block storage through BlockData and rejects a block that is not exactly its
 * kind's size. On any failure a builder returns an empty result, never a partial one.
 */
#include "core/Dumps.h"

#include <algorithm>
#include <string>

#include "core/AsciiCase.h"
#include "core/SysexCodec.h"

namespace patchora {
namespace {

// Appends the DT1 of a block; false when the block is empty or of the wrong size.
bool AppendBlock(ByteString& out, const Instrument& inst, const BlockRef& ref) {
  // BlockData gives null for a reference outside the address map, such as an index out of range.
  // An empty block fails the size test.
  const ByteString* data = BlockData(inst, ref);
  if (data == nullptr || data->size() != BlockSize(ref)) return false;
  const ByteString msg = BuildDt1(inst.DeviceId, AddressOf(ref), *data);
  out.insert(out.end(), msg.begin(), msg.end());
  return true;
}

}  // namespace

ByteString BuildBufferDump(const Instrument& inst, std::string_view kind, int index) {
  const std::string k = LowerAscii(kind);
  ByteString out;
  bool ok = false;
  if (k == "perform") {
    ok = AppendBlock(out, inst, {BlockKind::PerformanceCommon, 0, 0});
  } else if (k == "part") {
    ok = AppendBlock(out, inst, {BlockKind::Part, index, 0});
  } else if (k == "tone") {
    ok = AppendBlock(out, inst, {BlockKind::PartTone, index, 0});
  } else if (k == "drum") {
    ok = true;
    // The loop stops at the first missing block. If block 3 is empty, blocks 0-2 were already
    // appended but are cleared below.
    for (int b = 0; b < kDrumBlocksPerKit && ok; ++b) ok = AppendBlock(out, inst, {BlockKind::TempDrumBlock, index, b});
  } else if (k == "drumm") {
    ok = AppendBlock(out, inst, {BlockKind::TempDrumBlock, index, 0});
  }
  // Clearing removes messages appended before a failure. It also covers an unknown kind, where ok
  // stays false.
  if (!ok) out.clear();
  return out;
}

std::vector<ByteString> BuildUserLocationDump(const Instrument& inst, UserLocationKind kind, int index) {
  std::vector<ByteString> entries;
  switch (kind) {
    case UserLocationKind::Tone: {
      ByteString e;
      if (AppendBlock(e, inst, {BlockKind::UserTone, index, 0})) entries.push_back(std::move(e));
      break;
    }
    case UserLocationKind::Performance: {
      ByteString e;
      bool ok = AppendBlock(e, inst, {BlockKind::UserPerformanceCommon, index, 0});
      // The sixteen part messages go into the same entry as the common message, so one missing
      // part drops the whole performance.
      for (int p = 0; p < kPartCount && ok; ++p) ok = AppendBlock(e, inst, {BlockKind::UserPart, index, p});
      if (ok) entries.push_back(std::move(e));
      break;
    }
    case UserLocationKind::DrumKit: {
      for (int b = 0; b < kDrumBlocksPerKit; ++b) {
        ByteString e;
        // Each drum block is its own entry, but one missing block discards the entries already
        // built.
        if (!AppendBlock(e, inst, {BlockKind::UserDrumBlock, index, b})) return {};
        entries.push_back(std::move(e));
      }
      break;
    }
  }
  return entries;
}

}  // namespace patchora
