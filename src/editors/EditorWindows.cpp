/*
 * Assembles the full editor registry. It starts from the default registry, attaches each editor
 * table id to the factory that builds its window, and installs the librarian hooks with the sound
 * windows added. The MIDI monitor's factory lives here because it wires the monitor to the
 * application state through callbacks and does not hand it the state itself.
 */
#include "editors/EditorWindows.h"

#include "app/AppState.h"
#include "app/EditorTable.h"
#include "editors/arpeggio/ArpeggiatorWindow.h"
#include "editors/catalogue/FindWindow.h"
#include "editors/catalogue/LibraryFoldersWindow.h"
#include "editors/compare/CompareWindow.h"
#include "editors/drums/DrumKitWindow.h"
#include "editors/drums/DrumMapWindow.h"
#include "editors/effects/MfxEditor.h"
#include "editors/library/FindDestinations.h"
#include "editors/library/LibraryWindows.h"
#include "editors/library/SaveDialog.h"
#include "editors/monitor/MonitorWindow.h"
#include "editors/performance/MixerPanel.h"
#include "editors/performance/PartWindow.h"
#include "editors/performance/PerformanceWindow.h"
#include "editors/sync/SyncWindowFactory.h"
#include "editors/system/SystemWindow.h"
#include "editors/tone/ToneEditor.h"
#include "editors/tone/ToneOverview.h"
#include "editors/tone/ToneSelector.h"
#include "editors/variation/SoundWindows.h"
#include "editors/viewer/PatchViewer.h"

namespace patchora {

namespace {

QWidget* MakeMonitorWindow(EditorContext& c) {
  AppState& state = c.state;
  MonitorLinks links;
  links.image = &state.image();
  // A message that starts with F0 goes out as SysEx. Any other non-empty message goes out as a
  // short message, with a missing second or third byte sent as zero, so C0 05 goes out as C0 05
  // 00. An empty message is dropped.
  links.send = [&state](const ByteString& message) {
    if (!message.empty() && message.front() == 0xF0) {
      state.Output().SendSysexBytes(message);
    } else if (!message.empty()) {
      state.Output().SendShortMessage(message[0], message.size() > 1 ? message[1] : 0, message.size() > 2 ? message[2] : 0);
    }
  };
  // Read on each call, so the monitor sees the current device ID and not the one it had when it
  // was created.
  links.deviceId = [&state] { return state.image().DeviceId; };
  links.askSavePath = [&state](QWidget* parent, const QString& proposed) {
    return AskSavePath(state, parent, QStringLiteral("Save MIDI Monitor"),
                       QStringLiteral("Text File (*.txt);;SysEx File (*.syx)"), QStringLiteral("txt"), proposed);
  };
  return new MonitorWindow(state.traffic, std::move(links));
}

}  // namespace

EditorRegistry EditorWindows() {
  EditorRegistry registry = DefaultEditorRegistry();
  // Each row pairs an editor id, held by reference to its constant, with a plain function pointer
  // to its factory.
  const struct {
    const QString& id;
    QWidget* (*make)(EditorContext&);
  } windows[] = {{kSystemEditor, MakeSystemWindow},
                 {kToneOverview, MakeToneOverview},
                 {kPerformanceEditor, MakePerformanceWindow},
                 {kDrumKitEditor, MakeDrumKitWindow},
                 {kToneEditor, MakeToneEditor},
                 {kPartEditor, MakePartWindow},
                 {kToneSelector, MakeToneSelector},
                 {kArpeggiator, MakeArpeggiatorWindow},
                 {kPatchViewer, MakePatchViewer},
                 {kCompareEditor, MakeCompareWindow},
                 {kDrumMapEditor, MakeDrumMapWindow},
                 {kMfxEditor, MakeMfxEditor},
                 {kMixerPanel, MakeMixerPanel},
                 {kBufferLibrary, MakeBufferLibraryWindow},
                 {kPerformanceLibrary, MakePerformanceLibraryWindow},
                 {kToneLibrary, MakeToneLibraryWindow},
                 {kFindWindow, MakeFindWindowWithDestinations},
                 {kLibraryFolders, MakeLibraryFoldersWindow},
                 {kMidiMonitor, MakeMonitorWindow},
                 {kSyncEditor, MakeSyncWindow}};
  for (const auto& window : windows) registry.Provide(window.id, window.make);
  LibrarianHooks librarian = LibrarianParts();
  librarian.openSoundWindow = OpenSoundWindow;
  // The screenshot hook first asks the sound windows for a view and falls back to the librarian's
  // own hook, which is captured by value before it is replaced. With neither view it returns null.
  librarian.screenshotView = [library = librarian.screenshotView](const QString& view, Application& app,
                                                                  MainWindow* main) -> QWidget* {
    if (QWidget* window = SoundScreenshotView(view, app, main)) return window;
    return library ? library(view, app, main) : nullptr;
  };
  registry.ProvideLibrarian(std::move(librarian));
  return registry;
}

}  // namespace patchora
