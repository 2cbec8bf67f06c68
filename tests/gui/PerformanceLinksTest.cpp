// The ways out of the performance and part editors, through the whole program against its
// simulated instrument: the effect editor and the arpeggiator (whose hiding puts the arpeggio
// labels back to orange), copy and paste of parts between the two editors, writing the
// performance to a user location, the patch viewer, the librarians and the mixer.
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QtTest>

#include "EditorRigs.h"
#include "RealInput.h"
#include "kit/ClickableLabel.h"
#include "app/EditorTable.h"
#include "kit/PopupSlider.h"
#include "kit/Theme.h"
#include "core/InitialRecords.h"
#include "core/SysexCodec.h"
#include "editors/arpeggio/ArpeggiatorWindow.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "editors/effects/MfxEditor.h"
#include "editors/performance/PartGridModel.h"
#include "editors/performance/PartWindow.h"
#include "editors/performance/PerformanceWindow.h"
#include "editors/library/WriteToLocationWindow.h"
#include "params/PartMap.h"

using namespace patchora;
using test::ProgramRig;
namespace input = test::input;

namespace {

BlockRef Part(int p) { return {BlockKind::Part, p, 0}; }

QAction* MenuEntry(QWidget* window, const QString& text) {
  for (QAction* a : window->findChild<QMenuBar*>()->findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

QMdiSubWindow* Frame(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

// A click on cell (part, column) of the part grid, scrolled into view first.
void ClickCell(PartWindow* window, int part, int column) {
  input::ClickCell(window->grid(), window->grid()->model()->index(part, column));
}

// A click on the OK button of a dialog.
void ClickOk(QWidget* dialog) {
  auto* box = dialog->findChild<QDialogButtonBox*>();
  QVERIFY(box != nullptr && box->button(QDialogButtonBox::Ok) != nullptr);
  input::Click(box->button(QDialogButtonBox::Ok));
}

// A click on a check box of a copy window: it ends up as `on`.
void SetBox(QCheckBox* box, bool on) {
  if (box->isChecked() != on) input::ClickBox(box);
}


// The program with the performance editor shown and every message recorded on its way out.
struct LinkRig : ProgramRig {
  LinkRig() {
    // These writes are about where the records go; the question before replacing a named
    // record has tests of its own.
    state().frame.setAskBeforeReplacing(false);
    KeepSent();
    Show();
    main().SwitchMode(kModePerformance);
    performance = qobject_cast<PerformanceWindow*>(main().editorWindow(kPerformanceEditor));
    parts = qobject_cast<PartWindow*>(main().editorWindow(kPartEditor));
    test::Pump([&] { return performance != nullptr && performance->isVisible(); });
  }
  bool Shown(const QString& id) {
    QWidget* w = main().builtEditorWindow(id);
    return w != nullptr && w->isVisibleTo(&main()) && (Frame(w) == nullptr || Frame(w)->isVisibleTo(&main()));
  }
  PerformanceWindow* performance = nullptr;
  PartWindow* parts = nullptr;
};

}  // namespace

class PerformanceLinksTest : public QObject {
  Q_OBJECT
 private slots:
  void theEffectEditorOpensForThePerformance() {
    LinkRig rig;
    QVERIFY(rig.performance != nullptr);
    QAction* effect = MenuEntry(rig.performance, QStringLiteral("&Effect"));
    QVERIFY(effect != nullptr && effect->isEnabled());
    QVERIFY(effect->toolTip() != kNotAvailableYet);
    rig.TakeSent();
    QVERIFY(input::ChooseMenu(rig.performance, {QStringLiteral("&View"), QStringLiteral("&Effect")}));
    auto* mfx = qobject_cast<MfxEditor*>(rig.main().builtEditorWindow(kMfxEditor));
    QVERIFY(mfx != nullptr);
    QVERIFY(rig.Shown(kMfxEditor));
    QCOMPARE(mfx->owner(), MfxOwner::Performance);
    QVERIFY(rig.TakeSent().empty());  // opening changes nothing
    // The MFX type label opens it too, once it was put away.
    Frame(mfx)->hide();
    auto* type = rig.performance->findChild<ClickableLabel*>(QStringLiteral("mfxTypeLabel"));
    QVERIFY(type != nullptr);
    QCOMPARE(type->accessibleName(), QStringLiteral("Performance Multi Effect"));
    input::Click(type);
    QVERIFY(rig.Shown(kMfxEditor));
    QCOMPARE(mfx->owner(), MfxOwner::Performance);
  }

  // The "Arpeggio" entry, the style/motif/beat labels and the area's caption open the
  // arpeggiator; the labels are yellow while it is shown and orange again once it hid itself.
  void theArpeggiatorOpensAndItsHidingRestoresTheLabels() {
    LinkRig rig;
    const auto labelsAre = [&rig](ThemeColour colour) {
      for (ClickableLabel* l : rig.performance->arpeggioLabels())
        if (test::ShownText(l) != ThemeColourOf(colour)) return false;
      return rig.performance->arpeggioLabels().size() == 3;
    };
    QVERIFY(labelsAre(ThemeColour::Opener));
    QGroupBox* area = nullptr;
    for (QGroupBox* box : rig.performance->findChildren<QGroupBox*>())
      if (box->title() == QStringLiteral("Arpeggio")) area = box;
    QVERIFY(area != nullptr);
    QStyleOptionGroupBox option;
    option.initFrom(area);
    option.text = area->title();
    const QPoint caption =
        area->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, area).center();

    const std::vector<std::pair<const char*, std::function<void()>>> openers = {
        {"Arpeggio entry", [&] { input::ChooseMenu(rig.performance, {QStringLiteral("&View"), QStringLiteral("Arpeggio")}); }},
        {"Style label", [&] { input::Click(rig.performance->arpeggioLabels()[0]); }},
        {"Beat Pt label", [&] { input::Click(rig.performance->arpeggioLabels()[2]); }},
        {"caption", [&] { QTest::mouseClick(area, Qt::LeftButton, {}, caption); }},
    };
    for (const auto& [what, open] : openers) {
      input::Click(rig.performance->sliderLabel(65));
      QVERIFY2(rig.performance->slider()->isVisible(), what);
      rig.TakeSent();
      open();
      QVERIFY2(rig.TakeSent().empty(), what);  // the arpeggiator shows the common without sending
      QVERIFY2(rig.Shown(kArpeggiator), what);
      QVERIFY2(!rig.performance->slider()->isVisible(), what);
      QVERIFY2(labelsAre(ThemeColour::OpenerOpen), what);
      auto* arpeggiator = qobject_cast<ArpeggiatorWindow*>(rig.main().builtEditorWindow(kArpeggiator));
      QCOMPARE(arpeggiator->styleList()->currentRow(), int(rig.program().Buffer.PerformanceCommon[62]));
      // Back to the performance editor: the arpeggiator hides itself.
      input::Click(rig.performance->namePanel());
      QVERIFY2(!rig.Shown(kArpeggiator), what);
      QVERIFY2(labelsAre(ThemeColour::Opener), what);
    }
    // A press elsewhere in the area opens nothing.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() / 2, area->height() - 3));
    QVERIFY(!rig.Shown(kArpeggiator));
  }

  // A part line's part copied in the performance editor and pasted into the part editor's row 5.
  void aPartCopiedFromALineIsPastedIntoTheSelectedRow() {
    LinkRig rig;
    QVERIFY(rig.model().Set({Part(2), 3}, 33, nullptr));
    QVERIFY(rig.model().Set({Part(2), 4}, 5, nullptr));
    input::Click(rig.performance->partLine(2));
    QCOMPARE(rig.app->state().clipboard.clipboardPart, 2);
    QVERIFY(input::ChooseMenu(rig.performance, {QStringLiteral("&Edit"), QStringLiteral("&Copy")}));
    auto* copy = rig.performance->findChild<CopyWindow*>();
    QVERIFY(copy != nullptr && copy->isVisible());
    QVERIFY(copy->box(ClipKind::Performance)->isChecked());
    for (ClipKind kind : {ClipKind::PerformanceParts, ClipKind::AllBuffer, ClipKind::Part, ClipKind::MultiEffect,
                          ClipKind::ChorusReverb, ClipKind::Arpeggio})
      QVERIFY(copy->box(kind)->isEnabled());
    QVERIFY(!copy->box(ClipKind::Tone)->isEnabled());
    QVERIFY(!copy->box(ClipKind::DrumKit)->isEnabled());
    SetBox(copy->box(ClipKind::Performance), false);
    SetBox(copy->box(ClipKind::Part), true);
    QVERIFY(copy->box(ClipKind::Part)->isChecked());
    QVERIFY(!copy->box(ClipKind::Performance)->isChecked());
    const QPointer<CopyWindow> copyShown(copy);  // the window goes once closed
    ClickOk(copy);
    QVERIFY(copyShown.isNull() || !copyShown->isVisible());
    const auto& entries = rig.app->state().clipboard.List(ClipKind::Part);
    QCOMPARE(entries.size(), std::size_t{1});
    const QString line = rig.performance->partLine(2)->text().left(20).leftJustified(20);
    QCOMPARE(QString::fromLatin1(reinterpret_cast<const char*>(entries[0].data()), 20), line);
    QCOMPARE(ByteString(entries[0].begin() + 20, entries[0].end()), rig.program().Buffer.Parts[2]);

    QVERIFY(input::ChooseMenu(rig.performance, {QStringLiteral("&View"), QStringLiteral("&Parts")}));
    ClickCell(rig.parts, 4, 5);
    rig.TakeSent();
    QVERIFY(input::ChooseMenu(rig.parts, {QStringLiteral("&Edit"), QStringLiteral("&Paste")}));
    auto* paste = rig.parts->findChild<PasteWindow*>();
    QVERIFY(paste != nullptr && paste->isVisible());
    QCOMPARE(paste->windowTitle(), QStringLiteral("Paste Part to Part 5"));
    QCOMPARE(paste->entries()->item(0)->text(), QStringLiteral("(1) ") + line);
    const QPointer<PasteWindow> pasteShown(paste);
    ClickOk(paste);
    QVERIFY(pasteShown.isNull() || !pasteShown->isVisible());
    const auto sent = rig.TakeSent();
    QCOMPARE(sent.size(), std::size_t{1});
    QCOMPARE(sent[0].first, (SysexAddress{0x01, 0x00, 0x14, 0x00}));
    QCOMPARE(sent[0].second, rig.program().Buffer.Parts[2]);
    QCOMPARE(rig.program().Buffer.Parts[4], rig.program().Buffer.Parts[2]);
    QVERIFY(test::Pump([&] { return rig.Same(Part(4)); }));
    QCOMPARE(rig.parts->gridModel()->CellText(4, 5), QStringLiteral("33"));
  }

  // The part editor offers the selected row's part with its reference and name as the label.
  void thePartEditorCopiesTheSelectedRow() {
    LinkRig rig;
    QVERIFY(input::ChooseMenu(rig.performance, {QStringLiteral("&View"), QStringLiteral("&Parts")}));
    ClickCell(rig.parts, 6, 8);
    QVERIFY(input::ChooseMenu(rig.parts, {QStringLiteral("&Edit"), QStringLiteral("&Copy")}));
    auto* copy = rig.parts->findChild<CopyWindow*>();
    QVERIFY(copy != nullptr);
    QCOMPARE(rig.app->state().clipboard.clipboardPart, 6);
    QVERIFY(copy->box(ClipKind::Part)->isChecked());
    for (ClipKind kind : {ClipKind::Performance, ClipKind::PerformanceParts, ClipKind::MultiEffect, ClipKind::ChorusReverb})
      QVERIFY(copy->box(kind)->isEnabled());
    for (ClipKind kind : {ClipKind::AllBuffer, ClipKind::Tone, ClipKind::DrumKit, ClipKind::Arpeggio})
      QVERIFY(!copy->box(kind)->isEnabled());
    ClickOk(copy);
    const ByteString& entry = rig.app->state().clipboard.List(ClipKind::Part).front();
    const QString label = QString::fromLatin1(reinterpret_cast<const char*>(entry.data()), 20);
    const QString expected = (rig.parts->gridModel()->CellText(6, 1).leftJustified(6) + rig.parts->gridModel()->CellText(6, 2))
                                 .leftJustified(20, QLatin1Char(' '), true);
    QCOMPARE(label, expected);
    QVERIFY(label.startsWith(rig.parts->gridModel()->CellText(6, 1)));
    QCOMPARE(ByteString(entry.begin() + 20, entry.end()), rig.program().Buffer.Parts[6]);
  }

  // "Write Performane", the "WRITE" button and the part editor's "&Write" open the write window
  // for a performance; writing sends the record to the user location.
  void theWriteEntriesWriteThePerformance() {
    LinkRig rig;
    const std::vector<std::pair<const char*, std::function<void()>>> openers = {
        {"Write Performane", [&] { input::ChooseMenu(rig.performance, {QStringLiteral("&Midi"), QStringLiteral("Write Performane")}); }},
        {"WRITE", [&] { input::Click(rig.performance->findChild<QPushButton*>(QStringLiteral("writeButton"))); }},
        {"&Write", [&] { input::ChooseMenu(rig.parts, {QStringLiteral("&Midi"), QStringLiteral("&Write")}); }},
    };
    QVERIFY(input::ChooseMenu(rig.performance, {QStringLiteral("&View"), QStringLiteral("&Parts")}));
    for (const auto& [what, open] : openers) {
      open();
      auto* write = rig.main().findChild<WriteToLocationWindow*>();
      QVERIFY2(write != nullptr && write->isVisible(), what);
      QCOMPARE(write->windowTitle(), QStringLiteral("Write Performance to RS"));
      write->close();
      delete write;
    }
    QCOMPARE(MenuEntry(rig.performance, QStringLiteral("Write Performane"))->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_W));
    QVERIFY(input::ChooseMenu(rig.parts, {QStringLiteral("&Midi"), QStringLiteral("&Write")}));
    auto* write = rig.parts->findChild<WriteToLocationWindow*>();
    QVERIFY(write != nullptr);
    input::Click(write->nameBox());
    input::Key(write->nameBox(), Qt::Key_A, Qt::ControlModifier);  // all of the proposed name
    input::Type(write->nameBox(), QStringLiteral("Linked"));
    write->locations()->scrollToItem(write->locations()->item(3));
    input::Click(write->locations()->viewport(), Qt::LeftButton,
                 write->locations()->visualItemRect(write->locations()->item(3)).center());
    rig.TakeSent();
    QPushButton* writeButton = nullptr;
    for (QPushButton* b : write->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Write")) writeButton = b;
    QVERIFY(writeButton != nullptr);
    input::Click(writeButton);
    rig.clock.AdvanceBy(Micros{42'000 * 40});
    test::Pump([&] {
      const PerformanceRecord& stored = rig.instrument().PerformanceBanks[0][3];
      return stored.Common == rig.program().Buffer.PerformanceCommon && stored.Parts[15] == rig.program().Buffer.Parts[15];
    });
    const auto sent = rig.TakeSent();
    QCOMPARE(sent.size(), std::size_t{17});
    QCOMPARE(sent[0].second, rig.program().Buffer.PerformanceCommon);
    QCOMPARE(rig.program().PerformanceBanks[0][3].Name, std::string("Linked      "));
    QCOMPARE(rig.instrument().PerformanceBanks[0][3].Common, rig.program().Buffer.PerformanceCommon);
    QCOMPARE(rig.instrument().PerformanceBanks[0][3].Parts[15], rig.program().Buffer.Parts[15]);
  }

  // "Patch Viewer", "RS-Buffer Library", "LIBRARIAN" and "MIXER" of both editors.
  void theViewerLibrariansAndMixerEntries() {
    LinkRig rig;
    const struct {
      QWidget* window;
      const char* menu;  // empty: an entry of the menu bar itself
      const char* entry;
      QString shows;
    } cases[] = {
        {rig.performance, "&File", "&Patch Viewer", kPatchViewer},
        {rig.parts, "&File", "Patch Viewer ", kPatchViewer},
        {rig.performance, "&File", "RS-Buffer Library", kBufferLibrary},
        {rig.performance, "", "LIBRARIAN", kPerformanceLibrary},
        {rig.parts, "", "LIBRARIAN", kPerformanceLibrary},
    };
    const auto choose = [](QWidget* window, const char* menu, const char* entry) {
      return *menu == 0 ? input::ClickBarEntry(window, QString::fromLatin1(entry))
                        : input::ChooseMenu(window, {QString::fromLatin1(menu), QString::fromLatin1(entry)});
    };
    for (const auto& c : cases) {
      if (QWidget* w = rig.main().builtEditorWindow(c.shows)) Frame(w) ? Frame(w)->hide() : w->hide();
      // The part editor is reached from the performance editor's View menu.
      if (c.window == rig.parts)
        QVERIFY(input::ChooseMenu(rig.performance, {QStringLiteral("&View"), QStringLiteral("&Parts")}));
      QAction* entry = MenuEntry(c.window, QString::fromLatin1(c.entry));
      QVERIFY2(entry != nullptr && entry->isEnabled(), c.entry);
      QVERIFY2(choose(c.window, c.menu, c.entry), c.entry);
      QVERIFY2(rig.Shown(c.shows), c.entry);
    }
    // A minimised librarian comes back.
    Frame(rig.main().builtEditorWindow(kPerformanceLibrary))->showMinimized();
    QVERIFY(input::ClickBarEntry(rig.performance, QStringLiteral("LIBRARIAN")));
    QVERIFY(!Frame(rig.main().builtEditorWindow(kPerformanceLibrary))->isMinimized());
    for (QWidget* window : {static_cast<QWidget*>(rig.performance), static_cast<QWidget*>(rig.parts)}) {
      if (window == rig.parts)
        QVERIFY(input::ChooseMenu(rig.performance, {QStringLiteral("&View"), QStringLiteral("&Parts")}));
      QVERIFY(input::ClickBarEntry(window, QStringLiteral("MIXER")));
      QVERIFY(rig.main().mixerPanel() != nullptr && rig.main().mixerPanel()->isVisible());
      QVERIFY(input::ClickBarEntry(window, QStringLiteral("MIXER")));
      QVERIFY(!rig.main().mixerPanel()->isVisible());
    }
  }
};

QTEST_MAIN(PerformanceLinksTest)
#include "PerformanceLinksTest.moc"
