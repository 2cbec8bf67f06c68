#include "editors/library/UserLocationWrite.h"

#include "app/QueueSendWindow.h"
#include "core/Names.h"

namespace patchora {
namespace {

// The buffer block that carries the name, with the name's offset.
std::pair<BlockRef, std::size_t> NamedBlock(UserLocationKind kind, int source) {
  switch (kind) {
    case UserLocationKind::Tone: return {{BlockKind::PartTone, source, 0}, kToneNameOffset};
    case UserLocationKind::Performance: return {{BlockKind::PerformanceCommon, 0, 0}, kPerformanceNameOffset};
    case UserLocationKind::DrumKit: return {{BlockKind::TempDrumBlock, source, 0}, kDrumNameOffset};
  }
  return {};
}

int LocationCount(UserLocationKind kind) { return kind == UserLocationKind::DrumKit ? kUserDrumKits : kBankSize; }
int SourceCount(UserLocationKind kind) {
  return kind == UserLocationKind::Tone ? kPartCount : kind == UserLocationKind::DrumKit ? kTemporaryDrumKits : 1;
}

}  // namespace

bool WriteUserLocation(AppState& state, UserLocationKind kind, int source, int location, const QString& name,
                       SendQueue& queue, Origin origin) {
  if (location < 0 || location >= LocationCount(kind) || source < 0 || source >= SourceCount(kind)) return false;
  const auto [block, offset] = NamedBlock(kind, source);
  ByteString named = state.model.Block(block);
  if (named.size() != BlockSize(block) || !SetName(named, offset, name.toStdString())) return false;
  const Instrument& inst = state.instrument;
  if (kind == UserLocationKind::Performance) {
    for (const ByteString& part : inst.Buffer.Parts)
      if (part.size() != kPartSize) return false;
  }
  if (kind == UserLocationKind::DrumKit) {
    for (int b = 1; b < kDrumBlocksPerKit; ++b)
      if (inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(source, b))].empty()) return false;
  }
  // The edit buffer keeps the name; the user record takes the buffer's blocks.
  state.model.StoreBlock(block, named, origin);
  switch (kind) {
    case UserLocationKind::Tone: state.model.StoreBlock({BlockKind::UserTone, location, 0}, named, origin); break;
    case UserLocationKind::Performance:
      state.model.StoreBlock({BlockKind::UserPerformanceCommon, location, 0}, named, origin);
      for (int p = 0; p < kPartCount; ++p)
        state.model.StoreBlock({BlockKind::UserPart, location, p}, inst.Buffer.Parts[static_cast<std::size_t>(p)], origin);
      break;
    case UserLocationKind::DrumKit:
      for (int b = 0; b < kDrumBlocksPerKit; ++b) {
        const ByteString data = inst.Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(source, b))];
        state.model.StoreBlock({BlockKind::UserDrumBlock, location, b}, data, origin);
      }
      break;
  }
  if (state.files.writeUserRecord) state.files.writeUserRecord(kind, location);
  for (ByteString& entry : BuildUserLocationDump(inst, kind, location)) queue.Push(std::move(entry), location);
  return true;
}

void SendWithSimpleSendWindow(AppState& state, SendQueue queue, QWidget* parent) {
  if (state.clock == nullptr || queue.Empty()) return;
  auto* sender = new QueueSendWindow(std::move(queue), *state.clock, state.Output(), kTransmitTick, parent);
  sender->Start({});
}

}  // namespace patchora
