/*
 * Turns request kinds into RQ1 messages for single blocks. Each public entry maps its kind and
 * index to an optional Request, the block plus the size to ask for, through BufferRequestOf or
 * UserRequestOf. RequestedBlock keeps only that block, while RequestBufferData and RequestUserData
 * build the RQ1 with the caller's device ID and send it. An unknown kind or a block outside the
 * map yields no Request, so nothing goes out and false comes back.
 */
#include "midi/RequestChains.h"

#include <optional>

#include "core/BlockSizes.h"
#include "core/Send.h"
#include "core/SysexAddress.h"
#include "core/SysexCodec.h"

namespace patchora {
namespace {

struct Request {
  BlockRef block;
  SysexAddress size;
};

// False, with nothing sent, for an empty request or an invalid block; otherwise the result of
// SendSysex for the built RQ1.
bool Send(MessageOutput& out, std::uint8_t deviceId, const std::optional<Request>& request) {
  if (!request || !IsValidBlock(request->block)) return false;
  return SendSysex(out, BuildRq1(deviceId, AddressOf(request->block), request->size));
}

// Asks for the block's own request size, so one answer carries the whole block.
std::optional<Request> WholeBlock(BlockRef block) {
  if (!IsValidBlock(block)) return std::nullopt;
  return Request{block, RequestSizeOf(block)};
}

// Takes a plain int so the int overload of RequestBufferData can pass raw kinds; any value that is
// not a listed kind falls to the default and gives no request.
std::optional<Request> BufferRequestOf(int kind, int index) {
  switch (kind) {
    case static_cast<int>(BufferRequest::System): return WholeBlock({BlockKind::System, 0, 0});
    case static_cast<int>(BufferRequest::PerformanceCommon): return WholeBlock({BlockKind::PerformanceCommon, 0, 0});
    case static_cast<int>(BufferRequest::Part): return WholeBlock({BlockKind::Part, index, 0});
    case static_cast<int>(BufferRequest::PartTone): return WholeBlock({BlockKind::PartTone, index, 0});
    case static_cast<int>(BufferRequest::DrumBlock0):
    case static_cast<int>(BufferRequest::DrumBlock1):
    case static_cast<int>(BufferRequest::DrumBlock2):
    case static_cast<int>(BufferRequest::DrumBlock3):
    case static_cast<int>(BufferRequest::DrumBlock4): {
      // DrumBlock0 is 4 but blocks 1-4 are 41-44, so the block number is worked out: DrumBlock3
      // (43) gives 43 - 41 + 1 = 3; `index` names the kit.
      const int block = kind == static_cast<int>(BufferRequest::DrumBlock0)
                            ? 0
                            : kind - static_cast<int>(BufferRequest::DrumBlock1) + 1;
      return WholeBlock({BlockKind::TempDrumBlock, index, block});
    }
    default: return std::nullopt;
  }
}

// `part` is used only by the Part kind; every kind uses `index` as the user location.
std::optional<Request> UserRequestOf(int kind, int index, int part) {
  switch (kind) {
    case static_cast<int>(UserRequest::PerformanceCommon): return WholeBlock({BlockKind::UserPerformanceCommon, index, 0});
    case static_cast<int>(UserRequest::Tone): return WholeBlock({BlockKind::UserTone, index, 0});
    case static_cast<int>(UserRequest::Part): return WholeBlock({BlockKind::UserPart, index, part});
    // Only block 0 is checked and addressed; the request size kWholeDrumKitRequestSize makes one
    // RQ1 cover the kit's five blocks.
    case static_cast<int>(UserRequest::WholeDrumKit):
      if (IsValidBlock({BlockKind::UserDrumBlock, index, 0}))
        return Request{{BlockKind::UserDrumBlock, index, 0}, kWholeDrumKitRequestSize};
      return std::nullopt;
    default: return std::nullopt;
  }
}

std::optional<BlockRef> BlockOf(const std::optional<Request>& request) {
  if (!request) return std::nullopt;
  return request->block;
}

}  // namespace

// The inverse of the mapping above: block 0 gives DrumBlock0 (4), block 3 gives 41 + 3 - 1 = 43.
BufferRequest DrumBlockRequest(int block) {
  return block == 0 ? BufferRequest::DrumBlock0
                    : static_cast<BufferRequest>(static_cast<int>(BufferRequest::DrumBlock1) + block - 1);
}

// For a whole user drum kit this is block 0, the first block that answers it.
std::optional<BlockRef> RequestedBlock(BufferRequest kind, int index) {
  return BlockOf(BufferRequestOf(static_cast<int>(kind), index));
}

std::optional<BlockRef> RequestedBlock(UserRequest kind, int index, int part) {
  return BlockOf(UserRequestOf(static_cast<int>(kind), index, part));
}

bool RequestBufferData(MessageOutput& out, std::uint8_t deviceId, int kind, int index) {
  return Send(out, deviceId, BufferRequestOf(kind, index));
}

bool RequestBufferData(MessageOutput& out, std::uint8_t deviceId, BufferRequest kind, int index) {
  return RequestBufferData(out, deviceId, static_cast<int>(kind), index);
}

bool RequestUserData(MessageOutput& out, std::uint8_t deviceId, int kind, int index, int part) {
  return Send(out, deviceId, UserRequestOf(kind, index, part));
}

bool RequestUserData(MessageOutput& out, std::uint8_t deviceId, UserRequest kind, int index, int part) {
  return RequestUserData(out, deviceId, static_cast<int>(kind), index, part);
}

}  // namespace patchora
