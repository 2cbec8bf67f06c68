// "Arpeggiator": the linked lists edit the performance common's arpeggio bytes through the
// model, values a style does not offer are shown without a selection and without sending, the
// step buttons clamp, and arpeggio sets load, save, apply and are edited in the grid.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "GuiTestSupport.h"
#include "app/Application.h"
#include "app/AppState.h"
#include "app/BoundControls.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "app/OnOffSwitch.h"
#include "app/StepBarField.h"
#include "core/InitialRecords.h"
#include "core/ManualScheduler.h"
#include "editors/ArpeggiatorWindow.h"
#include "editors/ClipboardWindows.h"
#include "params/Arpeggio.h"
#include "sim/SimulatedPort.h"

using namespace patchora;
using test::RecordingOutput;

namespace {

const BlockRef kCommon{BlockKind::PerformanceCommon};

ByteString CommonWith(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
  ByteString common = InitialPerformanceCommon();
  for (const auto& [offset, value] : bytes) common[offset] = value;
  return common;
}

struct ArpRig {
  explicit ArpRig(const ByteString& common = InitialPerformanceCommon()) {
    state.SetOutput(&out);
    state.model.StoreBlock(kCommon, common, nullptr);
    window = std::make_unique<ArpeggiatorWindow>(state, nullptr);
  }
  QStringList Texts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  QString WriteFile(const QString& name, const ByteString& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
  }
  QAction* Entry(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
      if (a->text() == text) return a;
    return nullptr;
  }
  AppState state;
  RecordingOutput out;
  QTemporaryDir dir;
  std::unique_ptr<ArpeggiatorWindow> window;
};

ArpeggioSet Set(const std::string& name, std::uint8_t tempoLow) {
  return NamedArpeggioSet(name, ArpeggioSettings{9, 3, 40, 0, tempoLow, 5, 64, 60, 80, 1});
}

}  // namespace

class ArpeggiatorWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void aStyleOffersItsOwnListsAndSendsThreeMessages() {
    ArpRig rig(CommonWith({{62, 0}, {63, 0}, {64, 0}}));
    QListWidget* styles = rig.window->styleList();
    QCOMPARE(styles->count(), 45);
    emit styles->itemClicked(styles->item(14));
    QCOMPARE(rig.Texts(rig.window->motifList()), QStringList{QStringLiteral("BASS+UP 2")});
    QCOMPARE(rig.Texts(rig.window->beatList()), (QStringList{QStringLiteral("SEQ-A 1"), QStringLiteral("SEQ-C 1")}));
    const auto sent = rig.out.DataSets();
    QCOMPARE(sent.size(), std::size_t{3});
    QCOMPARE(sent[0], (std::pair<SysexAddress, ByteString>{{1, 0, 0, 0x3E}, {14}}));
    QCOMPARE(sent[1], (std::pair<SysexAddress, ByteString>{{1, 0, 0, 0x3F}, {21}}));
    QCOMPARE(sent[2], (std::pair<SysexAddress, ByteString>{{1, 0, 0, 0x40}, {36}}));
    // The first entries are now the stored choice.
    QCOMPARE(rig.window->motifList()->currentRow(), 0);
    QCOMPARE(rig.window->beatList()->currentRow(), 0);
    QCOMPARE(rig.window->header(0)->text(), QStringLiteral("SYNTH BASS"));
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{1});

    // A beat pattern click sends its byte only.
    emit rig.window->beatList()->itemClicked(rig.window->beatList()->item(1));
    QCOMPARE(rig.state.instrument.Buffer.PerformanceCommon[64], std::uint8_t(48));
    QCOMPARE(rig.out.DataSets().back(), (std::pair<SysexAddress, ByteString>{{1, 0, 0, 0x40}, {48}}));
  }

  void aMotifTheStyleDoesNotOfferShowsNoSelectionAndSendsNothing() {
    ArpRig rig(CommonWith({{62, 14}, {63, 5}, {64, 48}}));
    rig.window->Activate();
    QCOMPARE(rig.window->styleList()->currentRow(), 14);
    QCOMPARE(rig.window->motifList()->currentRow(), -1);
    QVERIFY(rig.window->motifList()->selectedItems().isEmpty());
    QCOMPARE(rig.window->beatList()->currentItem()->text(), QStringLiteral("SEQ-C 1"));
    QVERIFY(rig.out.sysex.empty());
    QCOMPARE(rig.state.instrument.Buffer.PerformanceCommon[63], std::uint8_t(5));
  }

  void anEmptyCommonStartsFromTheInitialBlock() {
    AppState state;
    RecordingOutput out;
    state.SetOutput(&out);
    ArpeggiatorWindow window(state, nullptr);
    QCOMPARE(state.instrument.Buffer.PerformanceCommon, InitialPerformanceCommon());
    QCOMPARE(window.styleList()->currentRow(), 14);
    QVERIFY(out.sysex.empty());
  }

  void theTempoStepsClampAt250And20() {
    ArpRig rig(CommonWith({{65, 1}, {66, 122}}));  // 250
    StepBarField* tempo = rig.window->bar(65);
    QVERIFY(tempo != nullptr);
    QCOMPARE(tempo->valueLabel()->text(), QStringLiteral("250 BPM"));
    tempo->upButton()->click();
    QCOMPARE(tempo->valueLabel()->text(), QStringLiteral("250 BPM"));
    QVERIFY(rig.out.sysex.empty());
    tempo->downButton()->click();
    QCOMPARE(tempo->valueLabel()->text(), QStringLiteral("249 BPM"));
    QCOMPARE(rig.out.DataSets().back(), (std::pair<SysexAddress, ByteString>{{1, 0, 0, 0x41}, {1, 121}}));

    rig.state.model.StoreBlock(kCommon, CommonWith({{65, 0}, {66, 20}}), nullptr);
    const std::size_t sent = rig.out.sysex.size();
    tempo->downButton()->click();
    QCOMPARE(tempo->valueLabel()->text(), QStringLiteral("20 BPM"));
    QCOMPARE(rig.out.sysex.size(), sent);
    // The other bars step inside their own ranges.
    StepBarField* shuffle = rig.window->bar(69);
    shuffle->downButton()->click();  // already 50 %, its lowest
    QCOMPARE(rig.out.sysex.size(), sent);
    shuffle->upButton()->click();
    QCOMPARE(shuffle->valueLabel()->text(), QStringLiteral("51 %"));
    StepBarField* velocity = rig.window->bar(68);
    QCOMPARE(velocity->valueLabel()->text(), QStringLiteral("REAL"));
  }

  void applyingASetSendsTheWholeCommonAndEveryViewShowsIt() {
    ArpRig rig;
    // Stands for the performance editor's tempo label: any view bound to the tempo.
    BoundField performanceTempo(rig.state.model, FixedBlock(kCommon), 65);
    const QString path = rig.WriteFile(QStringLiteral("two.arp"), ArpeggioSetFile({Set("Slow", 60), Set("Mid", 120)}));
    QVERIFY(rig.window->LoadArpeggioSets(path));
    QCOMPARE(rig.window->setGrid()->item(1, 0)->text(), QStringLiteral("1"));
    emit rig.window->setGrid()->cellClicked(1, 2);
    const auto sent = rig.out.DataSets();
    QCOMPARE(sent.size(), std::size_t{1});
    QCOMPARE(sent[0].first, (SysexAddress{1, 0, 0, 0}));
    QCOMPARE(sent[0].second.size(), kPerformanceCommonSize);
    QCOMPARE(sent[0].second[65], std::uint8_t(0));
    QCOMPARE(sent[0].second[66], std::uint8_t(120));
    QCOMPARE(sent[0].second[62], std::uint8_t(9));
    // The name and the switch are not part of a set.
    const ByteString initial = InitialPerformanceCommon();
    QCOMPARE(ByteString(sent[0].second.begin(), sent[0].second.begin() + 12),
             ByteString(initial.begin(), initial.begin() + 12));
    QCOMPARE(performanceTempo.valueLabel()->text(), QStringLiteral("120 BPM"));
    QCOMPARE(rig.window->bar(65)->valueLabel()->text(), QStringLiteral("120 BPM"));
    QCOMPARE(rig.window->styleList()->currentRow(), 9);
  }

  void setFilesLoadByLengthAndSaveWhole() {
    ArpRig rig;
    QTableWidget* grid = rig.window->setGrid();
    const ByteString two = ArpeggioSetFile({Set("One", 100), Set("Two", 110)});
    QVERIFY(rig.window->LoadArpeggioSets(rig.WriteFile(QStringLiteral("44.arp"), two)));
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("0"));
    QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("1"));
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("Two         "));
    QCOMPARE(grid->currentRow(), 0);
    QVERIFY(grid->toolTip().endsWith(QStringLiteral("44.arp")));
    ByteString odd = two;
    odd.push_back(' ');
    QVERIFY(!rig.window->LoadArpeggioSets(rig.WriteFile(QStringLiteral("45.arp"), odd)));
    QCOMPARE(grid->rowCount(), 2);

    // A performance bank file: 128 performances numbered from 1.
    ByteString bank(77184, 0);
    QVERIFY(rig.window->LoadArpeggioSets(rig.WriteFile(QStringLiteral("perfbn0.dat"), bank)));
    QCOMPARE(grid->rowCount(), 128);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1"));

    QVERIFY(rig.window->LoadArpeggioSets(rig.WriteFile(QStringLiteral("three.arp"),
                                                       ArpeggioSetFile({Set("A", 1), Set("B", 2), Set("C", 3)}))));
    const QString saved = rig.dir.filePath(QStringLiteral("saved.arp"));
    rig.window->chooseFile = [&](bool save) { return save ? saved : QString(); };
    auto* save = rig.window->findChild<QAction*>(QStringLiteral("saveArpeggioSet"));
    QVERIFY(save != nullptr);
    save->trigger();
    QCOMPARE(QFileInfo(saved).size(), qint64{66});
    QCOMPARE(grid->toolTip(), saved);
    ArpeggioSetList back;
    QCOMPARE(LoadArpeggioSets(std::filesystem::path(saved.toStdString()), back), std::optional<bool>(true));
    QCOMPARE(back.sets(), rig.window->sets().sets());
  }

  void gridRowsAreRenamedCutAndPasted() {
    ArpRig rig;
    QTableWidget* grid = rig.window->setGrid();
    std::unique_ptr<QMenu> empty(rig.window->ArpMenu());
    for (const char* entry : {"&Copy", "C&ut", "&Delete", "&Paste"})
      QVERIFY(!rig.Entry(empty.get(), QLatin1String(entry))->isEnabled());

    QVERIFY(rig.window->LoadArpeggioSets(rig.WriteFile(
        QStringLiteral("four.arp"), ArpeggioSetFile({Set("A", 1), Set("B", 2), Set("C", 3), Set("D", 4)}))));
    grid->item(0, 1)->setText(QStringLiteral("A renamed set name"));
    QCOMPARE(rig.window->sets().at(0).Name, std::string("A renamed se"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("A renamed se"));
    QCOMPARE(rig.window->sets().at(0).Settings, Set("A", 1).Settings);

    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 2), true);
    std::unique_ptr<QMenu> menu(rig.window->ArpMenu());
    QVERIFY(!rig.Entry(menu.get(), QStringLiteral("&Paste"))->isEnabled());
    rig.Entry(menu.get(), QStringLiteral("C&ut"))->trigger();
    QCOMPARE(rig.window->sets().size(), std::size_t{2});
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("D           "));
    QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("1"));
    QCOMPARE(rig.window->clipboard().size(), std::size_t{2});
    QCOMPARE(grid->currentRow(), 1);  // the first removed row's place

    grid->setCurrentCell(0, 1);
    rig.window->PasteRows();  // before row 0, which is not the last
    QCOMPARE(rig.window->sets().size(), std::size_t{4});
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("B           "));
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("C           "));
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 2);
    QVERIFY(rig.out.sysex.empty());
  }

  // The Edit menu's copy and paste and the grid's "Arp" menu share the clipboard's arpeggio kind
  // with the other editors.
  void copyAndPasteGoThroughTheClipboardsArpeggioKind() {
    ArpRig rig;
    QMenu* edit = nullptr;
    for (QMenu* m : rig.window->findChildren<QMenu*>())
      if (m->title() == QStringLiteral("&Edit")) edit = m;
    QVERIFY(edit != nullptr);
    emit edit->aboutToShow();
    QAction* paste = rig.Entry(edit, QStringLiteral("&Paste"));
    QVERIFY(!paste->isEnabled());
    rig.Entry(edit, QStringLiteral("&Copy"))->trigger();
    auto* copy = rig.window->findChild<CopyWindow*>();
    QVERIFY(copy != nullptr && copy->box(ClipKind::Arpeggio)->isChecked());
    for (std::size_t k = 0; k < kClipKindCount; ++k)
      QCOMPARE(copy->box(static_cast<ClipKind>(k))->isEnabled(), k == 8);
    copy->Copy();
    delete copy;
    const ByteString common = InitialPerformanceCommon();
    ByteString expected(common.begin(), common.begin() + 12);
    expected.insert(expected.end(), common.begin() + 62, common.begin() + 72);
    QCOMPARE(rig.state.clipboard.List(ClipKind::Arpeggio), std::vector<ByteString>{expected});

    // The grid's copy replaces the kind's entries; the Edit menu pastes one of them.
    QVERIFY(rig.window->LoadArpeggioSets(
        rig.WriteFile(QStringLiteral("three.arp"), ArpeggioSetFile({Set("A", 1), Set("B", 2), Set("C", 3)}))));
    rig.window->setGrid()->clearSelection();
    rig.window->setGrid()->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 2), true);
    rig.window->CopyRows();
    QCOMPARE(rig.state.clipboard.List(ClipKind::Arpeggio),
             (std::vector<ByteString>{ArpeggioSetRecord(Set("B", 2)), ArpeggioSetRecord(Set("C", 3))}));
    emit edit->aboutToShow();
    QVERIFY(paste->isEnabled());
    paste->trigger();
    auto* window = rig.window->findChild<PasteWindow*>();
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("Paste Arpeggio"));
    QCOMPARE(window->entries()->count(), 2);
    QCOMPARE(window->entries()->item(1)->text(), QStringLiteral("(2) AR C           "));
    window->entries()->setCurrentRow(1);
    rig.out.sysex.clear();
    QVERIFY(window->Paste());
    const auto sent = rig.out.DataSets();
    QCOMPARE(sent.size(), std::size_t{1});
    QCOMPARE(sent[0].first, (SysexAddress{1, 0, 0, 0}));
    const ByteString chosen = ArpeggioSetRecord(Set("C", 3));
    QCOMPARE(ByteString(sent[0].second.begin() + 62, sent[0].second.begin() + 72),
             ByteString(chosen.begin() + 12, chosen.end()));
    // Entries another editor put there paste into the grid.
    rig.state.clipboard.Replace(ClipKind::Arpeggio, {expected});
    rig.window->setGrid()->setCurrentCell(0, 1);
    rig.window->PasteRows();
    QCOMPARE(rig.window->sets().size(), std::size_t{4});
    QCOMPARE(rig.window->sets().at(0).Name, std::string("BasicPerform"));
  }

  // The whole program: the View menu opens the window, its edits reach the simulated
  // instrument, a file dropped on it is loaded and told in the status bar, and the preset bank file
  // gives its performances' arpeggios.
  void editsReachTheSimulatedInstrumentAndDropsLoad() {
    QTemporaryDir dir;
    ManualScheduler clock;
    ProgramOptions o;
    o.dataDir = dir.path();
    o.noHardwareMidi = true;
    Application app(o, &clock);
    app.RunStartUp();
    QCoreApplication::processEvents();
    MainWindow* main = app.mainWindow();
    auto* entry = main->findChild<QAction*>(QStringLiteral("view_") + kArpeggiator);
    QVERIFY(entry != nullptr && entry->isEnabled());
    entry->trigger();
    auto* window = qobject_cast<ArpeggiatorWindow*>(main->editorWindow(kArpeggiator));
    QVERIFY(window != nullptr && window->isVisibleTo(main));

    emit window->styleList()->itemClicked(window->styleList()->item(36));  // RANDOM
    window->bar(65)->upButton()->click();
    window->bar(68)->upButton()->click();
    window->bar(69)->upButton()->click();
    window->bar(70)->downButton()->click();
    emit window->motifList()->itemClicked(window->motifList()->item(2));
    emit window->beatList()->itemClicked(window->beatList()->item(10));
    for (auto* field : window->findChildren<BoundField*>()) {
      if (auto* sw = qobject_cast<OnOffSwitch*>(field->control())) sw->click();
      if (auto* button = qobject_cast<QToolButton*>(field->control())) {
        emit button->menu()->aboutToShow();
        button->menu()->actions().back()->trigger();  // "+3", "MIDI"
      }
    }
    for (int i = 0; i < 1000; ++i) QCoreApplication::processEvents();
    const ByteString& program = app.state().instrument.Buffer.PerformanceCommon;
    const ByteString& sim = app.simulatedPort().Instrument().EditMemory().Buffer.PerformanceCommon;
    QCOMPARE(program[62], std::uint8_t(36));
    QCOMPARE(program[63], std::uint8_t(28));
    QCOMPARE(program[64], std::uint8_t(96));
    QCOMPARE(program[67], std::uint8_t(6));
    QCOMPARE(program[71], std::uint8_t(1));
    QCOMPARE(program[72], std::uint8_t(1));
    QCOMPARE(ByteString(sim.begin() + 62, sim.begin() + 73), ByteString(program.begin() + 62, program.begin() + 73));

    const QString path = dir.filePath(QStringLiteral("dropped.arp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const ByteString sets = ArpeggioSetFile({Set("Dropped", 90)});
    file.write(reinterpret_cast<const char*>(sets.data()), static_cast<qint64>(sets.size()));
    file.close();
    window->LoadDroppedFile(path);
    QCOMPARE(window->sets().size(), std::size_t{1});
    QCOMPARE(main->status(4), path + QStringLiteral(" Loaded."));
    const QString odd = dir.filePath(QStringLiteral("odd.arp"));
    QFile oddFile(odd);
    QVERIFY(oddFile.open(QIODevice::WriteOnly));
    oddFile.write("23 bytes are not a set.");
    oddFile.close();
    window->LoadDroppedFile(odd);
    QCOMPARE(main->status(4), odd + QStringLiteral(" Not Loaded."));
    QCOMPARE(window->sets().size(), std::size_t{1});

    // The preset bank of the data folder: 128 performances, named as the preset grid names them.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("perfbn1.dat"))));
    window->findChild<QAction*>(QStringLiteral("loadPerformanceRom"))->trigger();
    QCOMPARE(window->sets().size(), std::size_t{128});
    QCOMPARE(window->sets().at(0).Name, app.state().instrument.PerformanceBanks[1][0].Name);

  }
};

QTEST_MAIN(ArpeggiatorWindowTest)
#include "ArpeggiatorWindowTest.moc"
