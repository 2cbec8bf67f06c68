#include "editors/sync/SyncWindowFactory.h"

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/AppState.h"
#include "app/EditorRegistry.h"
#include "app/MainWindow.h"
#include "core/Dumps.h"
#include "editors/sync/SyncWindow.h"
#include "files/LastKnownState.h"
#include "midi/KnownStateRecording.h"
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
  SyncLink link{.model = state.model, .receiver = state.link.receiver, .output = state.Output(), .folder = state.dataFolder, .clock = state.clock};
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
  // The base of the comparison: the data folder's last known state, read as each compare
  // starts (the command line may have changed it meanwhile).
  const std::filesystem::path folder = state.dataFolder.toStdString();
  link.base = [folder]() -> SlotBase {
    auto known = std::make_shared<LastKnownState>(folder);
    known->Load();
    return [known](const SyncSlot& slot) { return KnownSlotBytes(*known, slot); };
  };
  // What the instrument was seen to hold of its user memory is kept in the data folder's
  // bank files, the image's copy of it. The last known state takes only verified sends (and
  // whole receives), so that it stays the base a later compare sets both sides against.
  link.noteKnown = [&state](const std::vector<SyncSlot>& which) {
    if (!state.files.writeUserRecord) return;
    for (const SyncSlot& slot : which)
      if (const auto kind = UserKindOf(slot.kind)) state.files.writeUserRecord(*kind, slot.index);
  };
  link.noteVerified = [folder](const VerifyOutcome& outcome) {
    LastKnownState known(folder);
    known.Load();
    RecordVerified(known, outcome, std::chrono::system_clock::now());
    known.Save();
  };
  return new SyncWindow(std::move(link));
}

}  // namespace patchora
