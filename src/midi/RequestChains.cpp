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

bool Send(MessageOutput& out, std::uint8_t deviceId, const std::optional<Request>& request) {
  if (!request || !IsValidBlock(request->block)) return false;
  return SendSysex(out, BuildRq1(deviceId, AddressOf(request->block), request->size));
}

std::optional<Request> WholeBlock(BlockRef block) {
  if (!IsValidBlock(block)) return std::nullopt;
  return Request{block, RequestSizeOf(block)};
}

}  // namespace

BufferRequest DrumBlockRequest(int block) {
  return block == 0 ? BufferRequest::DrumBlock0
                    : static_cast<BufferRequest>(static_cast<int>(BufferRequest::DrumBlock1) + block - 1);
}

bool RequestBufferData(MessageOutput& out, std::uint8_t deviceId, int kind, int index) {
  std::optional<Request> request;
  switch (kind) {
    case static_cast<int>(BufferRequest::System): request = WholeBlock({BlockKind::System, 0, 0}); break;
    case static_cast<int>(BufferRequest::PerformanceCommon):
      request = WholeBlock({BlockKind::PerformanceCommon, 0, 0});
      break;
    case static_cast<int>(BufferRequest::Part): request = WholeBlock({BlockKind::Part, index, 0}); break;
    case static_cast<int>(BufferRequest::PartTone): request = WholeBlock({BlockKind::PartTone, index, 0}); break;
    case static_cast<int>(BufferRequest::DrumBlock0):
    case static_cast<int>(BufferRequest::DrumBlock1):
    case static_cast<int>(BufferRequest::DrumBlock2):
    case static_cast<int>(BufferRequest::DrumBlock3):
    case static_cast<int>(BufferRequest::DrumBlock4): {
      const int block = kind == static_cast<int>(BufferRequest::DrumBlock0)
                            ? 0
                            : kind - static_cast<int>(BufferRequest::DrumBlock1) + 1;
      request = WholeBlock({BlockKind::TempDrumBlock, index, block});
      break;
    }
    default: break;
  }
  return Send(out, deviceId, request);
}

bool RequestBufferData(MessageOutput& out, std::uint8_t deviceId, BufferRequest kind, int index) {
  return RequestBufferData(out, deviceId, static_cast<int>(kind), index);
}

bool RequestUserData(MessageOutput& out, std::uint8_t deviceId, int kind, int index, int part) {
  std::optional<Request> request;
  switch (kind) {
    case static_cast<int>(UserRequest::PerformanceCommon):
      request = WholeBlock({BlockKind::UserPerformanceCommon, index, 0});
      break;
    case static_cast<int>(UserRequest::Tone): request = WholeBlock({BlockKind::UserTone, index, 0}); break;
    case static_cast<int>(UserRequest::Part): request = WholeBlock({BlockKind::UserPart, index, part}); break;
    case static_cast<int>(UserRequest::WholeDrumKit):
      if (IsValidBlock({BlockKind::UserDrumBlock, index, 0}))
        request = Request{{BlockKind::UserDrumBlock, index, 0}, kWholeDrumKitRequestSize};
      break;
    default: break;
  }
  return Send(out, deviceId, request);
}

bool RequestUserData(MessageOutput& out, std::uint8_t deviceId, UserRequest kind, int index, int part) {
  return RequestUserData(out, deviceId, static_cast<int>(kind), index, part);
}

}  // namespace patchora
