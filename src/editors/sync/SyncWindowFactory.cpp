#include "editors/sync/SyncWindowFactory.h"

#include <memory>

#include "app/AppState.h"
#include "app/EditorRegistry.h"
#include "app/MainWindow.h"
#include "core/Dumps.h"
#include "editors/sync/SyncWindow.h"
#include "midi/SendQueue.h"
#include "transfer/QueueSendWindow.h"

namespace patchora {

namespace {

std::optional<UserLocationKind> UserKindOf(SyncSlotKind kind) {
  switch (kind) {
    case SyncSlotKind::Performance: return UserLocationKind::Performance;
    case SyncSlotKind::Tone: return UserLocationKind::Tone;
    case SyncSlotKind::DrumKit: return UserLocationKind::DrumKit;
    default: return std::nullopt;
  }
}

}  // namespace

QWidget* MakeSyncWindow(EditorContext& context) {
  AppState& state = context.state;
  MainWindow* main = &context.main;
  SyncLink link{state.model, state.link.receiver, state.Output(), {}, {}, {}, state.dataFolder, state.clock};
  link.sendEntries = [&state, main](std::vector<ByteString> entries, std::function<void(bool)> finished) {
    if (state.clock == nullptr) {
      finished(false);
      return;
    }
    SendQueue queue;
    for (ByteString& entry : entries) queue.Push(std::move(entry));
    auto* window = new QueueSendWindow(std::move(queue), *state.clock, state.Output(), kTransmitTick, main);
    auto done = std::make_shared<bool>(false);
    QObject::connect(window, &QObject::destroyed, [finished, done] {
      if (!*done) finished(false);
    });
    window->Start([finished, done] {
      *done = true;
      finished(true);
    });
  };
  // What the instrument was seen to hold of its user memory is kept in the data folder's
  // bank files, as after a write to a location.
  link.noteKnown = [&state](const std::vector<SyncSlot>& which) {
    if (!state.files.writeUserRecord) return;
    for (const SyncSlot& slot : which)
      if (const auto kind = UserKindOf(slot.kind)) state.files.writeUserRecord(*kind, slot.index);
  };
  return new SyncWindow(std::move(link));
}

}  // namespace patchora
