#include "editors/library/UserLocationWrite.h"

#include "transfer/QueueSendWindow.h"

namespace patchora {

bool WriteUserLocations(AppState& state, const std::vector<UserLocationWrite>& writes, SendQueue& queue, Origin origin) {
  std::vector<UserLocationWritten> written = WriteUserLocations(state.model, writes, origin);
  for (UserLocationWritten& location : written) {
    if (state.files.writeUserRecord) state.files.writeUserRecord(location.kind, location.location);
    for (ByteString& entry : location.messages) queue.Push(std::move(entry), location.location);
  }
  return !written.empty();
}

void SendWithSimpleSendWindow(AppState& state, SendQueue queue, QWidget* parent) {
  if (state.clock == nullptr || queue.Empty()) return;
  auto* sender = new QueueSendWindow(std::move(queue), *state.clock, state.Output(), kTransmitTick, parent);
  sender->Start({});
}

}  // namespace patchora
