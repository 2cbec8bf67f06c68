// The ways from the tone editor, the tone overview and the drum kit editor to the windows they
// open (copy, paste, write, the effect editor, the patch viewer, the tone library, the mixer),
// and the main window's tone bank buttons following the tone selector, in the whole program
// against its simulated instrument, the messages checked as bytes.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "EditorRigs.h"
#include "RealInput.h"
#include "app/EditorTable.h"
#include "kit/PartTabs.h"
#include "kit/Theme.h"
#include "app/GridPanel.h"
#include "core/BlockSizes.h"
#include "core/Names.h"
#include "core/SysexCodec.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "editors/drums/DrumKitWindow.h"
#include "editors/effects/MfxEditor.h"
#include "editors/tone/ToneEditor.h"
#include "editors/tone/ToneOverview.h"
#include "editors/tone/ToneSelector.h"
#include "editors/library/WriteToLocationWindow.h"
#include "params/MfxCatalogue.h"
#include "params/PartMap.h"
#include "params/ToneMap.h"

using namespace patchora;

namespace {

using Sends = std::vector<std::pair<SysexAddress, ByteString>>;
namespace input = test::input;

// The OK button of a copy or paste window, clicked.
void ClickOk(QWidget* window) { input::Click(window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)); }


// The whole program, shown, part 3 current with its tone editor; every message is kept.
struct LinkRig : test::ProgramRig {
  // The order matters: messages are kept from before the window is shown and the part chosen, and
  // then cleared, so each test's Sent() holds only what the test itself caused.
  LinkRig() {
    // These writes are about where the records go; the question before replacing a named
    // record has tests of its own.
    state().frame.setAskBeforeReplacing(false);
    // Puts the rig's tee in front of the program's output; everything sent from here on is copied
    // into tee.copy until ClearSent.
    KeepSent();
    Show();
    // Parts are counted from zero here, so index 2 is part 3; the returned bool is not checked.
    SelectPart(2);
    // qobject_cast yields nullptr if that window is not a ToneEditor; the tests then use `tone`
    // without checking it.
    tone = qobject_cast<ToneEditor*>(main().editorWindow(kToneEditor));
    // Drops whatever showing the window and choosing the part sent.
    ClearSent();
  }
  // The drum kit editor of part 3 playing temporary kit `kit` + 1, chosen in the tone editor's
  // "&Channel Mode" menu.
  DrumKitWindow* Drums(int kit) {
    // Part 3 is made current again, so the tone editor's menu acts on it even if a test moved to
    // another part.
    SelectPart(2);
    // Kit 0 picks "DRUM KIT 1" and any other value picks "DRUM KIT 2". Null is returned when that
    // menu path cannot be chosen.
    if (!input::ChooseMenu(tone, {"&Channel Mode", kit == 0 ? "DRUM KIT 1" : "DRUM KIT 2"})) return nullptr;
    // The part plays the kit and the kit's blocks have come from the instrument.
    test::Pump([&] { return program().Buffer.Parts[2][kPartTypeOffset] == kit + 1; });
    // Waits until no receive is running, so the kit's blocks have arrived. The requests it caused
    // are then cleared.
    Received();
    ClearSent();
    return qobject_cast<DrumKitWindow*>(main().editorWindow(kDrumKitEditor));
  }
  // The one open (visible) window of a kind.
  template <class T>
  T* Open() {
    // Counts the visible windows of type T among the main window's children: none or more than one
    // gives nullptr, so a stale second window makes the lookup fail.
    T* found = nullptr;
    int count = 0;
    for (T* w : main().findChildren<T*>())
      if (w->isVisible()) found = w, ++count;
    return count == 1 ? found : nullptr;
  }
  // Lets the program send its queue at its pace, the clock running, until `messages` data sets
  // have gone out.
  void RunSends(std::size_t messages) {
    // Each poll moves the test clock on by 42 ms, letting paced sends leave the queue. The count
    // is the number of data sets since the last ClearSent.
    test::Pump([&] {
      clock.AdvanceBy(std::chrono::milliseconds(42));
      return Sent().size() >= messages;
    });
  }
  // The one window of a kind opened by what the test did last.
  template <class T>
  bool Opened() {
    // False when Pump gives up before exactly one visible window of the kind exists.
    return test::Pump([&] { return Open<T>() != nullptr; });
  }
  // Looks the action up by object name; nullptr if the window has none of that name.
  static QAction* Entry(QWidget* window, const QString& name) { return window->findChild<QAction*>(name); }
  // The tone overview, from the main window's View menu.
  QWidget* Overview() {
    // Null only when the View entry cannot be chosen; otherwise the overview window is returned as
    // registered, and callers check it themselves.
    if (!input::ChooseMenu(&main(), {"&View", "Tones"})) return nullptr;
    return main().editorWindow(kToneOverview);
  }
  // Types the name and clicks the location and the "Write" button of a write window.
  static void WriteTo(WriteToLocationWindow* write, const QString& name, int location) {
    // The name box's text is replaced whole, not appended to.
    input::ReplaceText(write->nameBox(), name);
    // `location` is a row of the location list, column 0. A failing QVERIFY in this helper returns
    // from the helper only, and the calling test carries on.
    QVERIFY(input::ClickCellAfterWheel(write->locations(), write->locations()->model()->index(location, 0)));
    QVERIFY(input::ClickButton(write, QStringLiteral("Write")));
  }
  // Part 3's tone editor, taken once when the rig is built.
  ToneEditor* tone = nullptr;
};

// Shown means the editor is visible and its parent frame is not hidden. A non-null window must
// have a parent, since the parent is dereferenced.
bool FrameShown(QWidget* window) {
  return window != nullptr && window->isVisible() && !window->parentWidget()->isHidden();
}

}  // namespace

class EditorLinksTest : public QObject {
  Q_OBJECT
 private slots:
  void copyToneOffersTheToneAndItsEffectAndKeepsAnEmptyToneInitial() {
    LinkRig rig;
    // An empty tone block, which the copy window is expected to replace with the initial tone.
    rig.program().Buffer.PartTones[2].clear();
    QVERIFY(input::ChooseMenu(rig.tone, {"&Edit", "&Copy Tone"}));
    auto* copy = rig.Open<CopyWindow>();
    QVERIFY(copy != nullptr);
    // The empty tone became the initial tone in the buffer, and nothing went out for it.
    QCOMPARE(rig.program().Buffer.PartTones[2], InitialTone());
    QVERIFY(rig.Sent().empty());
    // Copy from the tone editor preselects the tone, offers the tone's multi-effect and greys out
    // the performance.
    QVERIFY(copy->box(ClipKind::Tone)->isChecked());
    QVERIFY(copy->box(ClipKind::MultiEffect)->isEnabled());
    QVERIFY(!copy->box(ClipKind::Performance)->isEnabled());
    input::ClickBox(copy->box(ClipKind::MultiEffect));
    QVERIFY(copy->box(ClipKind::MultiEffect)->isChecked());
    ClickOk(copy);
    // The reference is read after OK, when the buffer holds the initial tone that was copied.
    const ByteString& tone = rig.program().Buffer.PartTones[2];
    QCOMPARE(rig.state().clipboard.List(ClipKind::Tone).front(), tone);
    // The expected multi-effect clip is the tone's name bytes, kNameLength of them from
    // kToneNameOffset, followed by its MFX block of kMfxBlockSize bytes.
    ByteString effect(tone.begin() + kToneNameOffset, tone.begin() + kToneNameOffset + kNameLength);
    effect.insert(effect.end(), tone.begin() + kToneMfxOffset, tone.begin() + kToneMfxOffset + kMfxBlockSize);
    QCOMPARE(rig.state().clipboard.List(ClipKind::MultiEffect).front(), effect);
  }

  void pasteToneAndItsEffectGoIntoThePartsToneAndTheInstrument() {
    LinkRig rig;
    // The block ref of part 3's tone, used to check that the instrument caught up.
    const BlockRef tone{BlockKind::PartTone, 2, 0};
    const ByteString preset = rig.program().ToneBanks[1][20].Data;
    rig.state().clipboard.PutFront(ClipKind::Tone, preset);
    QVERIFY(input::ChooseMenu(rig.tone, {"&Edit", "&Paste Tone"}));
    auto* paste = rig.Open<PasteWindow>();
    QVERIFY(paste != nullptr);
    QVERIFY(paste->box(ClipKind::Tone)->isChecked());
    ClickOk(paste);
    // Exactly one data set: the whole preset tone to 02 02 00 00. The second address byte matches
    // the part index, as 02 05 does for part 5 in the library test.
    QCOMPARE(rig.Sent(), (Sends{{{0x02, 0x02, 0x00, 0x00}, preset}}));
    // The simulated instrument's copy must come to equal the program's.
    QVERIFY(test::Pump([&] { return rig.Same(tone); }));
    QCOMPARE(rig.tone->namePanel()->text(), QString::fromStdString(NameAt(preset, kToneNameOffset)));
    // A multi-effect pasted from the tone editor lands in the tone, not the performance.
    rig.ClearSent();
    // The tone's own effect with another type, under another name.
    ByteString effect{'O', 't', 'h', 'e', 'r', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    // The name part must be exactly kNameLength bytes long, so that the offsets below land inside
    // the MFX block.
    effect.insert(effect.end(), preset.begin() + kToneMfxOffset, preset.begin() + kToneMfxOffset + kMfxBlockSize);
    // The type is one past the preset's, wrapped by kMfxTypeCount, so the last type becomes type 0
    // and always differs.
    effect[kNameLength + kMfxTypeOffset] = std::uint8_t((preset[kToneMfxOffset] + 1) % kMfxTypeCount);
    rig.state().clipboard.PutFront(ClipKind::MultiEffect, effect);
    // A copy taken before the paste, to show afterwards that the performance common was not
    // touched.
    const ByteString common = rig.program().Buffer.PerformanceCommon;
    QVERIFY(input::ChooseMenu(rig.tone, {"&Edit", "&Paste Tone"}));
    paste = rig.Open<PasteWindow>();
    QVERIFY(paste != nullptr);
    // Clicking toggles the multi-effect box on; the next line checks that it took.
    input::ClickBox(paste->box(ClipKind::MultiEffect));
    QVERIFY(paste->box(ClipKind::MultiEffect)->isChecked());
    ClickOk(paste);
    const ByteString& now = rig.program().Buffer.PartTones[2];
    // The tone's MFX bytes must equal the clip without its leading name.
    QCOMPARE(ByteString(now.begin() + kToneMfxOffset, now.begin() + kToneMfxOffset + kMfxBlockSize),
             ByteString(effect.begin() + kNameLength, effect.end()));
    QCOMPARE(rig.program().Buffer.PerformanceCommon, common);
    // The first message goes to the part's tone address, not to a performance address.
    QCOMPARE(rig.Sent().front().first, (SysexAddress{0x02, 0x02, 0x00, 0x00}));
    QVERIFY(test::Pump([&] { return rig.Same(tone); }));
  }

  void writeStoresTheToneInAUserLocationOfTheInstrument_data() {
    // Two runs: true reaches the write window by the WRITE button, false by the Midi menu.
    QTest::addColumn<bool>("button");
    QTest::newRow("WRITE") << true;
    QTest::newRow("Write Tone To RS") << false;
  }
  void writeStoresTheToneInAUserLocationOfTheInstrument() {
    QFETCH(bool, button);
    LinkRig rig;
    if (button) input::Click(rig.tone->writeButton());
    else QVERIFY(input::ChooseMenu(rig.tone, {"&Midi", "&Write Tone To RS"}));
    auto* write = rig.Open<WriteToLocationWindow>();
    QVERIFY(write != nullptr);
    QCOMPARE(write->windowTitle(), QStringLiteral("Write Tone to RS"));
    // Names the record "Lead" and picks location 9, which becomes user tone 9.
    LinkRig::WriteTo(write, QStringLiteral("Lead"), 9);
    // One data set is expected, so the loop stops after the first send.
    rig.RunSends(1);
    const BlockRef user{BlockKind::UserTone, 9, 0};
    // Names are padded with blanks to their full width.
    QCOMPARE(NameAt(*BlockData(rig.program(), user), kToneNameOffset), std::string("Lead        "));
    // Since the user block equals part 3's tone, the part's tone carries the new name too.
    QCOMPARE(*BlockData(rig.program(), user), rig.program().Buffer.PartTones[2]);
    const Sends sent = rig.Sent();
    QCOMPARE(sent.size(), std::size_t{1});
    // The address's second byte is the location chosen, here 9.
    QCOMPARE(sent[0], (std::pair<SysexAddress, ByteString>{{0x05, 0x09, 0x00, 0x00}, rig.program().Buffer.PartTones[2]}));
    QVERIFY(test::Pump([&] { return rig.Same(user); }));
  }

  void theEffectEntriesOpenTheEffectEditorForTheirOwner() {
    LinkRig rig;
    // The effect label opens the effect editor owned by the tone.
    input::Click(rig.tone->mfxLabel());
    auto* mfx = qobject_cast<MfxEditor*>(rig.main().builtEditorWindow(kMfxEditor));
    QVERIFY(FrameShown(mfx));
    QCOMPARE(mfx->owner(), MfxOwner::Tone);
    // The frame is hidden between steps, so each FrameShown proves that the next entry showed it
    // again.
    mfx->parentWidget()->hide();
    QVERIFY(input::ChooseMenu(rig.tone, {"&View", "&Effect"}));
    QVERIFY(FrameShown(mfx));
    QCOMPARE(mfx->owner(), MfxOwner::Tone);

    // Kit index 1, so the part plays "DRUM KIT 2".
    DrumKitWindow* drums = rig.Drums(1);
    QVERIFY(drums != nullptr);
    mfx->parentWidget()->hide();
    QVERIFY(input::ChooseMenu(drums, {"&View", "&Effect"}));
    QVERIFY(FrameShown(mfx));
    QCOMPARE(mfx->owner(), MfxOwner::DrumKit);
    mfx->parentWidget()->hide();
    // The drum kit window's effect label is found by its object name.
    input::Click(drums->findChild<QLabel*>(QStringLiteral("mfxType")));
    QVERIFY(FrameShown(mfx));
    QCOMPARE(mfx->owner(), MfxOwner::DrumKit);
  }

  void thePatchViewerAndTheToneLibraryOpenFromTheToneWindows() {
    LinkRig rig;
    QVERIFY(input::ChooseMenu(rig.tone, {"&File", "&Patch Viewer"}));
    QWidget* viewer = rig.main().builtEditorWindow(kPatchViewer);
    QVERIFY(FrameShown(viewer));
    viewer->parentWidget()->hide();
    QWidget* overview = rig.Overview();
    QVERIFY(overview != nullptr);
    QVERIFY(input::ChooseMenu(overview, {"&File", "&Patch Viewer"}));
    // The same viewer object comes back from the overview's menu.
    QVERIFY(FrameShown(viewer));

    rig.SelectPart(2);
    QAction* librarian = rig.tone->librarianEntry();
    // The librarian entry must be visible on the tone editor's bar before it is clicked.
    QVERIFY(librarian->isVisible());
    QVERIFY(input::ClickBarEntry(rig.tone, QStringLiteral("&LIBRARIAN")));
    QWidget* library = rig.main().builtEditorWindow(kToneLibrary);
    QVERIFY(FrameShown(library));
    QCOMPARE(library->windowTitle(), kToneLibraryCaption);
    // A minimised library comes back.
    auto* frame = qobject_cast<QMdiSubWindow*>(library->parentWidget());
    // Minimised rather than hidden, so the second click has to restore the frame.
    frame->showMinimized();
    QVERIFY(frame->isMinimized());
    QVERIFY(input::ClickBarEntry(rig.tone, QStringLiteral("&LIBRARIAN")));
    QVERIFY(!frame->isMinimized());
    QVERIFY(FrameShown(library));
  }

  void everyMixerEntryShowsAndHidesTheMainWindowsMixer() {
    LinkRig rig;
    // Each window shown in its turn: the tone editor, the drum kit editor, the tone overview.
    const auto toggleTwice = [&](QWidget* window) {
      QVERIFY(window != nullptr && window->isVisible());
      // The overview's bar entry carries an accelerator ("&MIXER"); the other two windows use
      // plain "MIXER".
      const QString title = window == rig.main().editorWindow(kToneOverview) ? QStringLiteral("&MIXER") : QStringLiteral("MIXER");
      // Two clicks per window, shown then hidden, so each window starts with the mixer hidden. A
      // failing QVERIFY leaves only this lambda.
      QVERIFY(input::ClickBarEntry(window, title));
      QVERIFY(rig.main().mixerPanel() != nullptr);
      QVERIFY(rig.main().mixerPanel()->isVisible());
      QVERIFY(input::ClickBarEntry(window, title));
      QVERIFY(!rig.main().mixerPanel()->isVisible());
    };
    toggleTwice(rig.tone);
    // Drums may return null; the lambda's first check catches that.
    toggleTwice(rig.Drums(0));
    toggleTwice(rig.Overview());
  }

  void copyAndPasteADrumKitThroughTheirWindows() {
    LinkRig rig;
    DrumKitWindow* drums = rig.Drums(1);
    QVERIFY(drums != nullptr);
    QAction* paste = LinkRig::Entry(drums, QStringLiteral("drumPasteAction"));
    // Paste is offered only with a kit on the clipboard; without one its key opens nothing.
    QMenu* edit = input::OpenMenu(drums, QStringLiteral("&Edit"));
    QVERIFY(edit != nullptr);
    QVERIFY(!paste->isEnabled());
    input::CloseMenus();
    // Ctrl+V is sent straight to the drum window while nothing can be pasted.
    input::Key(drums, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(rig.Open<PasteWindow>() == nullptr);

    QVERIFY(input::ChooseMenu(drums, {"&Edit", "&Copy"}));
    auto* copyWindow = rig.Open<CopyWindow>();
    QVERIFY(copyWindow != nullptr);
    // The drum window's copy preselects the kit and offers its multi-effect.
    QVERIFY(copyWindow->box(ClipKind::DrumKit)->isChecked());
    QVERIFY(copyWindow->box(ClipKind::MultiEffect)->isEnabled());
    ClickOk(copyWindow);
    ByteString kit;
    // The expected clip is kit 2's temporary blocks joined in block order, kDrumBlocksPerKit of
    // them.
    for (int b = 0; b < kDrumBlocksPerKit; ++b) {
      const ByteString& block = *BlockData(rig.program(), {BlockKind::TempDrumBlock, 1, b});
      kit.insert(kit.end(), block.begin(), block.end());
    }
    QCOMPARE(rig.state().clipboard.List(ClipKind::DrumKit).size(), std::size_t{1});
    QCOMPARE(rig.state().clipboard.List(ClipKind::DrumKit).front(), kit);

    // A kit with an empty block opens no copy window at all.
    rig.program().Buffer.DrumKitBlocks[static_cast<std::size_t>(DrumKitBlockIndex(1, 3))].clear();
    QVERIFY(input::ChooseMenu(drums, {"&Edit", "&Copy"}));
    QVERIFY(rig.Open<CopyWindow>() == nullptr);
    // The earlier clip is kept, neither replaced nor added to.
    QCOMPARE(rig.state().clipboard.List(ClipKind::DrumKit).size(), std::size_t{1});

    // The copied kit pasted back: five messages, the instrument's kit the same again.
    QVERIFY(input::ChooseMenu(drums, {"&Edit", "&Paste"}));
    auto* pasteWindow = rig.Open<PasteWindow>();
    QVERIFY(pasteWindow != nullptr);
    QVERIFY(pasteWindow->box(ClipKind::DrumKit)->isChecked());
    ClickOk(pasteWindow);
    const Sends sent = rig.Sent();
    QCOMPARE(sent.size(), std::size_t{5});
    for (int b = 0; b < kDrumBlocksPerKit; ++b) {
      // Address bytes: the kit index 1, then the block number b. The bytes sent equal the buffer,
      // which now holds the pasted kit, including the emptied block.
      QCOMPARE(sent[static_cast<std::size_t>(b)].first, (SysexAddress{0x03, 0x01, std::uint8_t(b), 0x00}));
      QCOMPARE(sent[static_cast<std::size_t>(b)].second, *BlockData(rig.program(), {BlockKind::TempDrumBlock, 1, b}));
    }
    // Every block must reach the instrument, not just the first.
    for (int b = 0; b < kDrumBlocksPerKit; ++b)
      QVERIFY(test::Pump([&] { return rig.Same({BlockKind::TempDrumBlock, 1, b}); }));
  }

  void writeStoresTheDrumKitInAUserKitOfTheInstrument() {
    LinkRig rig;
    DrumKitWindow* drums = rig.Drums(0);
    QVERIFY(drums != nullptr);
    input::Click(drums->findChild<QPushButton*>(QStringLiteral("writeButton")));
    auto* write = rig.Open<WriteToLocationWindow>();
    QVERIFY(write != nullptr);
    QCOMPARE(write->windowTitle(), QStringLiteral("Write Drum Kit to RS"));
    // The drum kit write offers two user kit locations.
    QCOMPARE(write->locations()->count(), 2);
    // The button's window is cancelled, so the menu path below opens a fresh one.
    QVERIFY(input::ClickButton(write, QStringLiteral("Cancel")));
    QVERIFY(input::ChooseMenu(drums, {"&Midi", "&Write To RS"}));
    write = rig.Open<WriteToLocationWindow>();
    QVERIFY(write != nullptr);
    LinkRig::WriteTo(write, QStringLiteral("Kit Two"), 1);
    // Waits for one data set per kit block.
    rig.RunSends(kDrumBlocksPerKit);
    const Sends sent = rig.Sent();
    QCOMPARE(sent.size(), std::size_t{5});
    for (int b = 0; b < kDrumBlocksPerKit; ++b) {
      const BlockRef user{BlockKind::UserDrumBlock, 1, b};
      QCOMPARE(*BlockData(rig.program(), user), *BlockData(rig.program(), {BlockKind::TempDrumBlock, 0, b}));
      // User kit blocks go to 06, then the location (1), then the block number.
      QCOMPARE(sent[static_cast<std::size_t>(b)].first, (SysexAddress{0x06, 0x01, std::uint8_t(b), 0x00}));
      QVERIFY(test::Pump([&] { return rig.Same(user); }));
    }
    // The kit's name is held in its first block at kDrumNameOffset, blank-padded.
    QCOMPARE(NameAt(*BlockData(rig.program(), {BlockKind::UserDrumBlock, 1, 0}), kDrumNameOffset),
             std::string("Kit Two     "));
  }

  void theMainWindowsToneBankButtonsFollowTheSelector() {
    LinkRig rig;
    QWidget* parts = rig.main().editorWindow(kPartEditor);
    QVERIFY(parts != nullptr);
    // Both the frame and the part editor itself are shown.
    parts->parentWidget()->show();
    parts->show();
    auto* selector = qobject_cast<ToneSelector*>(rig.main().editorWindow(kToneSelector));
    selector->parentWidget()->show();
    // The result is not checked; the checks below fail if the windows never showed.
    test::Pump([&] { return selector->isVisible() && parts->isVisible(); });
    QVERIFY(input::ChooseMenu(&rig.main(), {"&View", "Tone Banks"}));
    GridPanel* grid = rig.main().gridPanel();
    // Index of the one bank button drawn in the chosen-button colour: -1 when none is, -2 when
    // more than one is.
    const auto chosen = [&] {
      int found = -1;
      const auto& buttons = grid->bankButtons(GridKind::Tone);
      for (std::size_t i = 0; i < buttons.size(); ++i)
        if (test::ShownText(buttons[i]) == ThemeColourOf(ThemeColour::ChosenButtonText)) {
          if (found >= 0) return -2;
          found = static_cast<int>(i);
        }
      return found;
    };
    QVERIFY(!rig.main().gridDock()->isHidden());
    // Bank button 4 of the selector; the main window's grid must follow it.
    input::Click(selector->bankButton(4));
    QCOMPARE(chosen(), 4);
    // The grid's first row shows entry 0 of tone bank 4.
    QCOMPARE(grid->model(GridKind::Tone)->index(0, BankGridModel::kNameColumn).data().toString().toStdString(),
             rig.program().ToneBanks[4][0].Name);
    // The organizer's "Harmonica", running number 308, lies in preset bank 3.
    QVERIFY(input::ChooseContextMenu(selector->toneList()->viewport(), QStringList{"KEYS and ORGANS", "Harmonica"}));
    // The first row of the organizer list is clicked after the context menu filtered it.
    QVERIFY(input::ClickCellAfterWheel(selector->organizerList(), selector->organizerList()->model()->index(0, 0)));
    // The program's current tone bank follows the organizer's choice.
    QCOMPARE(rig.state().model.image().Current.CurrentToneBank, 3);
    QCOMPARE(chosen(), 3);
  }

  void theShortcutsOfTheEditorsOpenTheirWindows() {
    LinkRig rig;
    const auto press = [&](QWidget* window, int key) {
      // The main window is made active and the editor focused first, so the Ctrl shortcut reaches
      // the editor.
      QApplication::setActiveWindow(&rig.main());
      window->setFocus();
      QTest::keyClick(window, Qt::Key(key), Qt::ControlModifier);
    };
    press(rig.tone, Qt::Key_C);
    QVERIFY(rig.Opened<CopyWindow>());
    // Each window is cancelled so the next Open finds only one of its kind.
    QVERIFY(input::ClickButton(rig.Open<CopyWindow>(), QStringLiteral("Cancel")));
    press(rig.tone, Qt::Key_V);
    QVERIFY(rig.Opened<PasteWindow>());
    QVERIFY(input::ClickButton(rig.Open<PasteWindow>(), QStringLiteral("Cancel")));
    // Ctrl+W writes: it neither closes the editor's frame nor is lost between the two.
    press(rig.tone, Qt::Key_W);
    QVERIFY(rig.Opened<WriteToLocationWindow>());
    QCOMPARE(rig.Open<WriteToLocationWindow>()->windowTitle(), QStringLiteral("Write Tone to RS"));
    QVERIFY(input::ClickButton(rig.Open<WriteToLocationWindow>(), QStringLiteral("Cancel")));
    // The tone editor's frame is still shown after Ctrl+W.
    QVERIFY(FrameShown(rig.tone));

    DrumKitWindow* drums = rig.Drums(0);
    // The Edit menu opened while nothing could be pasted does not keep Ctrl+V from a kit copied later.
    QVERIFY(input::OpenMenu(drums, QStringLiteral("&Edit")) != nullptr);
    input::CloseMenus();
    press(drums, Qt::Key_C);
    QVERIFY(rig.Opened<CopyWindow>());
    // OK puts the kit on the clipboard, which lets Ctrl+V below open the paste window.
    ClickOk(rig.Open<CopyWindow>());
    press(drums, Qt::Key_V);
    QVERIFY(rig.Opened<PasteWindow>());
    QVERIFY(rig.Open<PasteWindow>()->box(ClipKind::DrumKit)->isChecked());
    QVERIFY(input::ClickButton(rig.Open<PasteWindow>(), QStringLiteral("Cancel")));
    press(drums, Qt::Key_W);
    QVERIFY(rig.Opened<WriteToLocationWindow>());
    QCOMPARE(rig.Open<WriteToLocationWindow>()->windowTitle(), QStringLiteral("Write Drum Kit to RS"));
    // Ctrl+W in the drum window leaves its frame shown too.
    QVERIFY(FrameShown(drums));
  }

  void arpeggioShowsTheArpeggiatorInThePerformanceEditorsPlace() {
    LinkRig rig;
    QVERIFY(input::ChooseMenu(&rig.main(), {"&View", "Performance"}));
    QWidget* performance = rig.main().builtEditorWindow(kPerformanceEditor);
    QVERIFY(FrameShown(performance));
    rig.SelectPart(2);
    QVERIFY(input::ChooseMenu(rig.tone, {"&View", "Arpeggio"}));
    QVERIFY(FrameShown(rig.main().builtEditorWindow(kArpeggiator)));
    // The arpeggiator replaces the performance editor, which is no longer visible.
    QVERIFY(!performance->isVisible());
  }

  void theNewEntriesAreNamedForScreenReaders() {
    LinkRig rig;
    QAccessibleInterface* write = QAccessible::queryAccessibleInterface(rig.tone->writeButton());
    // The screen-reader name of the write button is its caption, while its tooltip holds the
    // longer text.
    QCOMPARE(write->text(QAccessible::Name), QStringLiteral("WRITE"));
    QCOMPARE(rig.tone->writeButton()->toolTip(), QStringLiteral("Write Tone To RS"));
    QVERIFY(!rig.tone->mfxLabel()->accessibleName().isEmpty());
    for (const char* name : {"copyToneAction", "pasteToneAction", "writeToneAction", "toneEffectAction",
                             "tonePatchViewerAction", "toneLibrarianAction", "toneMixerAction",
                             "toneArpeggioAction"}) {
      QAction* entry = LinkRig::Entry(rig.tone, QString::fromLatin1(name));
      // Each named action must exist, be enabled and have text; the failure message gives the
      // action's name.
      QVERIFY2(entry != nullptr && entry->isEnabled() && !entry->text().isEmpty(), name);
    }
  }
};

// QTEST_MAIN builds the application and runs every private slot in turn; the moc include below is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(EditorLinksTest)
#include "EditorLinksTest.moc"
