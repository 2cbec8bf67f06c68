#include "app/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "app/Application.h"
#include "app/EditorTable.h"
#include "app/GridPanel.h"
#include "dialogs/SettingsWindow.h"
#include "dialogs/AboutWindow.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/MessageWindow.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "transfer/MidiSetupWindow.h"
#include "app/EditorTable.h"
#include "core/Names.h"
#include "kit/ValueGestures.h"
#include "params/ToneMap.h"
#include "files/DataFiles.h"
#include "transfer/TransferWindow.h"
#include "midi/ReceiveCounters.h"

namespace patchora {

namespace {
constexpr int kSettleMs = 600;

QWidget* ViewToGrab(Application& app, const QString& view) {
  MainWindow* main = app.mainWindow();
  if (view == QLatin1String("grid") || view == QLatin1String("main")) {
    main->SwitchMode(kModePerformanceGrid);
    return main;
  }
  if (view == QLatin1String("grid-filter")) {
    // The tone grid of the first preset bank filtered by a name.
    main->SwitchMode(kModeToneGrid);
    main->gridPanel()->ChooseToneBank(1);
    if (QLineEdit* box = main->gridPanel()->filterBox(GridKind::Tone)) box->setText(QStringLiteral("piano"));
    return main;
  }
  if (view == QLatin1String("organizer")) {
    main->SwitchMode(kModeToneGrid);
    main->gridPanel()->FillOrganizerList("EP");
    return main;
  }
  if (view == QLatin1String("system")) {
    main->SwitchMode(kModeSystem);
    return main;
  }
  if (view == QLatin1String("arpeggiator")) {
    main->SwitchMode(kModeArpeggiator);
    return main;
  }
  if (view == QLatin1String("tones")) {
    main->SelectPart(0);
    return main;
  }
  if (view == QLatin1String("tone-entry") || view == QLatin1String("tone-menu")) {
    // The tone editor with the cutoff's typed value box, refusing a value out of range, or
    // with the cutoff's context menu open (a pop-up of its own: the screen is taken).
    main->SelectPart(0);
    QTimer::singleShot(kSettleMs / 2, main, [main, view] {
      QWidget* tone = main->editorWindow(kToneEditor);
      if (tone == nullptr) return;
      for (QWidget* control : tone->findChildren<QWidget*>()) {
        ValueGestures* gestures = ValueGestures::Of(control);
        if (gestures == nullptr || control->accessibleName() != QLatin1String("Cutoff Frequency") ||
            control->focusPolicy() == Qt::NoFocus)
          continue;
        if (view == QLatin1String("tone-menu")) {
          const QPoint at = control->rect().center();
          QContextMenuEvent request(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
          QApplication::sendEvent(control, &request);
        } else {
          gestures->OpenEntry();
          gestures->entryBox()->setText(QStringLiteral("64"));
          gestures->CommitEntry();
        }
        return;
      }
    });
    return main;
  }
  if (view == QLatin1String("overview")) {
    main->SwitchMode(kModeToneOverview);
    return main;
  }
  if (view == QLatin1String("selector")) {
    // The selector shows itself beside the part editor; its picture is taken on its own.
    QWidget* selector = main->editorWindow(kToneSelector);
    if (selector == nullptr) return main;
    selector->setParent(nullptr);
    app.state().model.Select(Selection::CurrentToneNumber, 81, nullptr);
    QMetaObject::invokeMethod(selector, "PressBank", Q_ARG(int, 1));
    selector->resize(selector->minimumSizeHint().expandedTo(QSize(selector->minimumWidth(), 420)));
    return selector;
  }
  if (view == QLatin1String("mfx")) {
    // The multi-effects window for the performance, a type with many parameters, and the
    // MFX sets of the first preset tone bank.
    if (auto* open = main->findChild<QAction*>(QStringLiteral("view_mfx"))) open->trigger();
    if (QWidget* window = main->editorWindow(QStringLiteral("mfx"))) {
      if (auto* types = window->findChild<QListWidget*>(QStringLiteral("mfxTypes"))) types->setCurrentRow(1);
      for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == QLatin1String("Tone Rom 1 ")) a->trigger();
    }
    return main;
  }
  if (view == QLatin1String("help")) {
    main->ShowHelp();
    return main->findChild<HelpWindow*>();
  }
  if (view == QLatin1String("about")) {
    for (QAction* a : main->findChildren<QAction*>())
      if (a->text() == QLatin1String("About")) a->trigger();
    if (auto* about = main->findChild<AboutWindow*>()) return about;
  }
  if (view == QLatin1String("message")) {
    ShowMessage(QStringLiteral("The instrument did not answer."), false, main);
    if (auto* message = main->findChild<MessageWindow*>()) return message;
  }
  if (view == QLatin1String("setup")) {
    app.midiSetup()->show();
    return app.midiSetup();
  }
  if (view == QLatin1String("performance") || view == QLatin1String("mixer")) {
    main->SwitchMode(kModePerformance);
    if (view == QLatin1String("mixer")) {
      main->ToggleMixer();
      return main;
    }
    return main->editorWindow(kPerformanceEditor);
  }
  if (view == QLatin1String("parts")) {
    QWidget* parts = main->editorWindow(kPartEditor);
    if (parts == nullptr) return main;
    if (auto* frame = parts->parentWidget()) {
      frame->show();
      frame->adjustSize();
    }
    parts->show();
    return parts;
  }
  if (view == QLatin1String("receive")) {
    TransferWindow* window = app.OpenReceiveWindow(TransferKind::AllBuffer, false, false);
    window->Start();
    return window;
  }
  if (view == QLatin1String("transmit")) {
    TransferWindow* window = app.OpenTransmitWindow(TransferKind::ToneBank, false);
    window->Start();
    return window;
  }
  if (view == QLatin1String("patchviewer")) {
    // Opened as the musician opens it, showing the user tone bank.
    main->findChild<QAction*>(QStringLiteral("patchViewerAction"))->trigger();
    if (QWidget* viewer = main->editorWindow(kPatchViewer)) {
      for (auto* button : viewer->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Tone User Bank")) button->click();
    }
    return main;
  }
  if (view == QLatin1String("compare")) {
    // Opened from the Edit menu: the current part's tone against the chosen user tone, with
    // one value changed so that a row differs.
    const ParamRef cutoff{{BlockKind::PartTone, 0}, kToneCutoffOffset};
    if (const auto value = app.state().model.Value(cutoff)) app.state().model.Set(cutoff, *value > 0 ? *value - 20 : 40, nullptr);
    main->findChild<QAction*>(QStringLiteral("compareAction"))->trigger();
    if (QWidget* compare = main->editorWindow(kCompareEditor)) {
      if (auto* only = compare->findChild<QCheckBox*>()) only->setChecked(true);
      if (QWidget* frame = compare->parentWidget()) frame->resize(900, 640);
      return main;
    }
  }
  if (view == QLatin1String("sync")) {
    // Opened from the File menu, before a file is chosen.
    main->findChild<QAction*>(QStringLiteral("syncAction"))->trigger();
    if (main->editorWindow(kSyncEditor) != nullptr) return main;
  }
  if (view == QLatin1String("drumkit")) {
    main->SwitchMode(kModeDrumKit);
    if (QWidget* drums = main->editorWindow(kDrumKitEditor)) {
      QMetaObject::invokeMethod(drums, "ToggleKeyGrid");
      // The editor widens by the grid; the area scrolls to what its view leaves out.
      if (QWidget* frame = drums->parentWidget()) frame->adjustSize();
    }
    return main;
  }
  if (view == QLatin1String("drummap")) {
    main->SwitchMode(kModeDrumKit);
    if (QWidget* drums = main->editorWindow(kDrumKitEditor)) QMetaObject::invokeMethod(drums, "OpenDrumMapEditor");
    if (QWidget* map = main->editorWindow(kDrumMapEditor)) {
      QMetaObject::invokeMethod(map, "BuildGm64Template");
      return map;
    }
  }
  if (view == QLatin1String("settings")) {
    app.ShowSettings();
    if (QWidget* settings = app.settingsWindow()) return settings;
  }
  if (view == QLatin1String("monitor")) {
    // The MIDI monitor with a little traffic: a user tone asked for and its answer.
    main->ShowEditorWindow(kMidiMonitor);
    if (app.state().link.requestUserData) app.state().link.requestUserData(UserRequest::Tone, 11, 0);
    return main;
  }
  if (view == QLatin1String("find")) {
    // The catalogue's window searching for pianos, as the tool bar's search field shows it.
    if (QLineEdit* field = main->findField()) field->setText(QStringLiteral("piano"));
    main->ShowFind(QStringLiteral("piano"));
    return main;
  }
  if (const auto& librarian = main->editorRegistry().librarian(); librarian.screenshotView)
    if (QWidget* library = librarian.screenshotView(view, app, main)) return library;
  return main;
}
}  // namespace

void ArrangeScreenshot(Application& app) {
  const QString path = app.options().screenshotPath;
  if (path.isEmpty()) {
    // A view without a picture is shown and left open, for a look at it (its accessible tree).
    if (!app.options().screenshotView.isEmpty())
      QObject::connect(&app, &Application::started, &app, [&app] { ViewToGrab(app, app.options().screenshotView); });
    return;
  }
  QObject::connect(&app, &Application::started, &app, [&app, path] {
    QWidget* target = ViewToGrab(app, app.options().screenshotView);
    const bool screen = app.options().screenshotView.endsWith(QLatin1String("-menu"));
    QTimer::singleShot(kSettleMs, &app, [&app, target, path, screen] {
      // A pop-up menu is a window of its own: the screen holds it and the window below.
      if (screen) QGuiApplication::primaryScreen()->grabWindow(0).save(path);
      else target->grab().save(path);
      // The picture's own pasted entries are no work to keep.
      if (MainWindow* main = app.mainWindow()) main->EndWithoutQuestions();
      QApplication::quit();
    });
  });
}

}  // namespace patchora
