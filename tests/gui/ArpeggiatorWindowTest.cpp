// "Arpeggiator": the linked lists edit the performance common's arpeggio bytes through the
// model, values a style does not offer are shown without a selection and without sending, the
// step buttons clamp, and arpeggio sets load, save, apply and are edited in the grid.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/Application.h"
#include "app/AppState.h"
#include "kit/BoundControls.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "kit/OnOffSwitch.h"
#include "kit/StepBarField.h"
#include "core/InitialRecords.h"
#include "core/ManualScheduler.h"
#include "editors/arpeggio/ArpeggiatorWindow.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "params/Arpeggio.h"
#include "sim/SimulatedPort.h"

using namespace patchora;
using test::RecordingOutput;

namespace {

namespace input = test::input;

// The one performance common block that every test here edits.
const BlockRef kCommon{BlockKind::PerformanceCommon};

// The initial performance common with the given offsets overwritten.
ByteString CommonWith(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
  ByteString common = InitialPerformanceCommon();
  for (const auto& [offset, value] : bytes) common[offset] = value;
  return common;
}

// A window over a model whose common holds `common` and sends through the rig's output. The block
// is stored before the window is built, so the window first shows that data.
struct ArpRig : test::FormRig {
  explicit ArpRig(const ByteString& common = InitialPerformanceCommon()) {
    // The null last argument is also passed in the other StoreBlock calls here. Those stores send
    // nothing, so `out` starts empty.
    state.model.StoreBlock(kCommon, common, nullptr);
    window = std::make_unique<ArpeggiatorWindow>(state, nullptr);
  }
  QStringList Texts(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  // Writes the bytes into the rig's temporary folder and returns the full path.
  QString WriteFile(const QString& name, const ByteString& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
  }
  // "Load Arpeggio Set" of the File menu with `path` chosen in the file dialog; true when the
  // grid now shows that file.
  bool Load(const QString& path) {
    // The window's file dialog is replaced by this hook. It returns `path` for an open and an
    // empty string for a save.
    window->chooseFile = [path](bool save) { return save ? QString() : path; };
    if (!input::ChooseMenu(window.get(), {"&File", "Load Arpeggio Set"})) return false;
    // The grid's tooltip shows the file it holds. A rejected file leaves the old tooltip, so this
    // returns false.
    return window->setGrid()->toolTip() == path;
  }
  // A click on an entry of a list, wheeled into sight first.
  static void ClickItem(QListWidget* list, int row) {
    // QVERIFY returns from this function on failure, so the click is skipped.
    QVERIFY(input::WheelUntilShown(list, list->model()->index(row, 0)));
    input::Click(list->viewport(), Qt::LeftButton, list->visualItemRect(list->item(row)).center());
  }
  // Centre of a grid cell in viewport coordinates, for the input helpers.
  QPoint Cell(int row, int column) const {
    QTableWidget* grid = window->setGrid();
    return input::CellCentre(grid, grid->model()->index(row, column));
  }
  // Rows `first` to `last` of the set grid selected by a click and a shift-click.
  void SelectRows(int first, int last) {
    QWidget* cells = window->setGrid()->viewport();
    input::Click(cells, Qt::LeftButton, Cell(first, 0));
    input::Click(cells, Qt::LeftButton, Cell(last, 0), Qt::ShiftModifier);
  }
  // The entries of the grid's "Arp" menu as it pops up over row `row`, enabled or not.
  QMap<QString, bool> ArpEntries(int row = -1) {
    QTableWidget* grid = window->setGrid();
    // With no row given, it pops up 3 pixels above the viewport's bottom edge, halfway across.
    const QPoint at = row < 0 ? QPoint(grid->viewport()->width() / 2, grid->viewport()->height() - 3) : Cell(row, 1);
    QMap<QString, bool> entries;
    for (const auto& [text, enabled] : input::PopupEntries(grid->viewport(), Qt::RightButton, at)) entries[text] = enabled;
    return entries;
  }
  // Picks an entry of the grid's context menu opened over row `row`, column 1.
  bool ChooseArp(const QString& entry, int row) {
    return input::ChooseContextMenu(window->setGrid()->viewport(), QStringList{entry}, Cell(row, 1));
  }
  test::MessageCatcher messages;
  QTemporaryDir dir;
  // Created after `dir` and `messages`, so it is destroyed before them.
  std::unique_ptr<ArpeggiatorWindow> window;
};

// A file dragged from a file manager and dropped on the window; true once the main window's
// status bar tells what became of it.
bool Drop(QWidget* window, MainWindow* main, const QString& path) {
  // The drop carries one local file URL, as a file manager would send it.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  const QPoint at = window->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  // A window that refuses the drag enter would not get the drop, so the drop is not sent.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  // Status field 4 must begin with the dropped path. Pump waits for it.
  return test::Pump([&] { return main->status(4).startsWith(path); });
}

// Every set built here has the same settings except the fifth value. Applied to a common, the
// first value lands at byte 62 and the fourth and fifth at bytes 65 and 66.
ArpeggioSet Set(const std::string& name, std::uint8_t tempoLow) {
  return NamedArpeggioSet(name, ArpeggioSettings{9, 3, 40, 0, tempoLow, 5, 64, 60, 80, 1});
}

}  // namespace

class ArpeggiatorWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // A style click sends its own byte and the first motif and beat of the style. These are three
  // data sets at 3Eh, 3Fh and 40h, which are offsets 62, 63 and 64.
  void aStyleOffersItsOwnListsAndSendsThreeMessages() {
    ArpRig rig(CommonWith({{62, 0}, {63, 0}, {64, 0}}));
    QListWidget* styles = rig.window->styleList();
    QCOMPARE(styles->count(), 45);
    ArpRig::ClickItem(styles, 14);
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
    // The three byte changes of one style choice form a single undo step.
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{1});

    // A beat pattern click sends its byte only.
    ArpRig::ClickItem(rig.window->beatList(), 1);
    QCOMPARE(rig.state.model.image().Buffer.PerformanceCommon[64], std::uint8_t(48));
    QCOMPARE(rig.out.DataSets().back(), (std::pair<SysexAddress, ByteString>{{1, 0, 0, 0x40}, {48}}));
  }

  void aMotifTheStyleDoesNotOfferShowsNoSelectionAndSendsNothing() {
    // Motif byte 5 is not in style 14's list, while beat 48 is.
    ArpRig rig(CommonWith({{62, 14}, {63, 5}, {64, 48}}));
    rig.window->Activate();
    QCOMPARE(rig.window->styleList()->currentRow(), 14);
    QCOMPARE(rig.window->motifList()->currentRow(), -1);
    QVERIFY(rig.window->motifList()->selectedItems().isEmpty());
    QCOMPARE(rig.window->beatList()->currentItem()->text(), QStringLiteral("SEQ-C 1"));
    // Showing stored values sends nothing, and the model keeps the unoffered byte as it was.
    QVERIFY(rig.out.sysex.empty());
    QCOMPARE(rig.state.model.image().Buffer.PerformanceCommon[63], std::uint8_t(5));
  }

  // The window fills an empty common with the initial block, without sending anything.
  void anEmptyCommonStartsFromTheInitialBlock() {
    AppState state;
    RecordingOutput out;
    state.SetOutput(&out);
    ArpeggiatorWindow window(state, nullptr);
    QCOMPARE(state.model.image().Buffer.PerformanceCommon, InitialPerformanceCommon());
    QCOMPARE(window.styleList()->currentRow(), 14);
    QVERIFY(out.sysex.empty());
  }

  void theTempoStepsClampAt250And20() {
    // Tempo is byte 65 × 128 + byte 66: 1 × 128 + 122 = 250.
    ArpRig rig(CommonWith({{65, 1}, {66, 122}}));  // 250
    StepBarField* tempo = rig.window->bar(65);
    QVERIFY(tempo != nullptr);
    QCOMPARE(tempo->valueLabel()->text(), QStringLiteral("250 BPM"));
    input::Click(tempo->upButton());
    QCOMPARE(tempo->valueLabel()->text(), QStringLiteral("250 BPM"));
    QVERIFY(rig.out.sysex.empty());
    input::Click(tempo->downButton());
    QCOMPARE(tempo->valueLabel()->text(), QStringLiteral("249 BPM"));
    // 249 is 1 × 128 + 121, and both tempo bytes are sent together at 41h.
    QCOMPARE(rig.out.DataSets().back(), (std::pair<SysexAddress, ByteString>{{1, 0, 0, 0x41}, {1, 121}}));

    // 0 × 128 + 20 = 20 BPM. A step down is clamped, so the message count stays the same.
    rig.state.model.StoreBlock(kCommon, CommonWith({{65, 0}, {66, 20}}), nullptr);
    const std::size_t sent = rig.out.sysex.size();
    input::Click(tempo->downButton());
    QCOMPARE(tempo->valueLabel()->text(), QStringLiteral("20 BPM"));
    QCOMPARE(rig.out.sysex.size(), sent);
    // The other bars step inside their own ranges.
    StepBarField* shuffle = rig.window->bar(69);
    input::Click(shuffle->downButton());  // already 50 %, its lowest
    QCOMPARE(rig.out.sysex.size(), sent);
    input::Click(shuffle->upButton());
    QCOMPARE(shuffle->valueLabel()->text(), QStringLiteral("51 %"));
    StepBarField* velocity = rig.window->bar(68);
    // Velocity byte 68 of the initial common is shown as REAL, not as a number.
    QCOMPARE(velocity->valueLabel()->text(), QStringLiteral("REAL"));
  }

  void applyingASetSendsTheWholeCommonAndEveryViewShowsIt() {
    ArpRig rig;
    // Stands for the performance editor's tempo label: any view bound to the tempo.
    BoundField performanceTempo(rig.state.model, FixedBlock(kCommon), 65);
    const QString path = rig.WriteFile(QStringLiteral("two.arp"), ArpeggioSetFile({Set("Slow", 60), Set("Mid", 120)}));
    QVERIFY(rig.Load(path));
    // Rows of a set file are numbered from 0.
    QCOMPARE(rig.window->setGrid()->item(1, 0)->text(), QStringLiteral("1"));
    // A click in column 2 applies that row's set.
    input::Click(rig.window->setGrid()->viewport(), Qt::LeftButton, rig.Cell(1, 2));
    const auto sent = rig.out.DataSets();
    // A single message at address 0 carries the whole common. It is not split into per-byte sends.
    QCOMPARE(sent.size(), std::size_t{1});
    QCOMPARE(sent[0].first, (SysexAddress{1, 0, 0, 0}));
    QCOMPARE(sent[0].second.size(), kPerformanceCommonSize);
    QCOMPARE(sent[0].second[65], std::uint8_t(0));
    // Set "Mid" has tempo 0 × 128 + 120 = 120.
    QCOMPARE(sent[0].second[66], std::uint8_t(120));
    QCOMPARE(sent[0].second[62], std::uint8_t(9));
    // The name and the switch are not part of a set.
    const ByteString initial = InitialPerformanceCommon();
    QCOMPARE(ByteString(sent[0].second.begin(), sent[0].second.begin() + 12),
             ByteString(initial.begin(), initial.begin() + 12));
    QCOMPARE(performanceTempo.valueLabel()->text(), QStringLiteral("120 BPM"));
    QCOMPARE(rig.window->bar(65)->valueLabel()->text(), QStringLiteral("120 BPM"));
    // The set's first value, 9, is now the style byte, so style row 9 is selected.
    QCOMPARE(rig.window->styleList()->currentRow(), 9);
  }

  void setFilesLoadByLengthAndSaveWhole() {
    ArpRig rig;
    QTableWidget* grid = rig.window->setGrid();
    const ByteString two = ArpeggioSetFile({Set("One", 100), Set("Two", 110)});
    // Two sets loaded. Names are shown padded to 12 characters.
    QVERIFY(rig.Load(rig.WriteFile(QStringLiteral("44.arp"), two)));
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("0"));
    QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("1"));
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("Two         "));
    QCOMPARE(grid->currentRow(), 0);
    QVERIFY(grid->toolTip().endsWith(QStringLiteral("44.arp")));
    ByteString odd = two;
    odd.push_back(' ');
    // One extra byte makes the length fit no known file, so loading fails and the grid keeps the
    // two sets.
    QVERIFY(!rig.Load(rig.WriteFile(QStringLiteral("45.arp"), odd)));
    QCOMPARE(grid->rowCount(), 2);

    // A performance bank file: 128 performances numbered from 1.
    ByteString bank(77184, 0);
    for (std::size_t r = 0; r < 128; ++r) std::fill_n(bank.begin() + static_cast<std::ptrdiff_t>(r * 603), 12, ' ');
    QVERIFY(rig.Load(rig.WriteFile(QStringLiteral("perfbn0.dat"), bank)));
    QCOMPARE(grid->rowCount(), 128);
    // Performances from a bank are numbered from 1.
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1"));

    QVERIFY(rig.Load(rig.WriteFile(QStringLiteral("three.arp"), ArpeggioSetFile({Set("A", 1), Set("B", 2), Set("C", 3)}))));
    const QString saved = rig.dir.filePath(QStringLiteral("saved.arp"));
    rig.window->chooseFile = [&](bool save) { return save ? saved : QString(); };
    QVERIFY(input::ChooseMenu(rig.window.get(), {"&File", "Save Arpeggio Set"}));
    // Each set is 12 name bytes plus the 10 bytes for offsets 62 to 71, so 3 × 22 = 66 bytes.
    QCOMPARE(QFileInfo(saved).size(), qint64{66});
    QCOMPARE(grid->toolTip(), saved);
    ArpeggioSetList back;
    // The saved file, read back without the window, gives the same sets as the grid.
    QCOMPARE(LoadArpeggioSets(std::filesystem::path(saved.toStdString()), back), std::optional<bool>(true));
    QCOMPARE(back.sets(), rig.window->sets().sets());
  }

  void gridRowsAreRenamedCutAndPasted() {
    ArpRig rig;
    QTableWidget* grid = rig.window->setGrid();
    // On an empty grid every entry of the context menu is disabled.
    const QMap<QString, bool> empty = rig.ArpEntries();
    QCOMPARE(empty, (QMap<QString, bool>{{"Copy", false}, {"Cut", false}, {"Delete", false}, {"Paste", false}}));

    QVERIFY(rig.Load(rig.WriteFile(QStringLiteral("four.arp"),
                                   ArpeggioSetFile({Set("A", 1), Set("B", 2), Set("C", 3), Set("D", 4)}))));
    // A double click on the name opens its box; the typed name replaces it.
    input::DoubleClick(grid->viewport(), rig.Cell(0, 1));
    QWidget* box = QApplication::focusWidget();
    QVERIFY(box != nullptr && grid->isAncestorOf(box));
    // Ctrl+A selects the old name so the typed text replaces it.
    input::Key(box, Qt::Key_A, Qt::ControlModifier);
    input::Type(box, QStringLiteral("A renamed set name"));
    input::Key(box, Qt::Key_Return);
    // The 18 typed characters are cut to the 12-character name field.
    QCOMPARE(rig.window->sets().at(0).Name, std::string("A renamed se"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("A renamed se"));
    QCOMPARE(rig.window->sets().at(0).Settings, Set("A", 1).Settings);

    rig.SelectRows(1, 2);
    // Nothing has been cut or copied yet, so Paste is disabled.
    QVERIFY(!rig.ArpEntries(1).value(QStringLiteral("Paste"), true));
    QVERIFY(rig.ChooseArp(QStringLiteral("C&ut"), 1));
    QCOMPARE(rig.window->sets().size(), std::size_t{2});
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("D           "));
    // After the cut, D moves up to row 1 and is renumbered.
    QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("1"));
    QCOMPARE(rig.window->clipboard().size(), std::size_t{2});
    QCOMPARE(grid->currentRow(), 1);  // the first removed row's place

    input::Click(grid->viewport(), Qt::LeftButton, rig.Cell(0, 1));
    QVERIFY(rig.ChooseArp(QStringLiteral("&Paste"), 0));  // before row 0, which is not the last
    QCOMPARE(rig.window->sets().size(), std::size_t{4});
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("B           "));
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("C           "));
    // The pasted rows become the selection.
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 2);
    // Grid edits change only the set list. Nothing is sent to the instrument.
    QVERIFY(rig.out.sysex.empty());
  }

  // The Edit menu's copy and paste and the grid's "Arp" menu share the clipboard's arpeggio kind
  // with the other editors.
  void copyAndPasteGoThroughTheClipboardsArpeggioKind() {
    ArpRig rig;
    QMenu* edit = input::OpenMenu(rig.window.get(), QStringLiteral("&Edit"));
    QVERIFY(edit != nullptr);
    QAction* paste = input::Entry(edit, QStringLiteral("&Paste"));
    // Paste is disabled while the clipboard holds no arpeggio entry.
    QVERIFY(!paste->isEnabled());
    QVERIFY(input::ClickEntry(edit, QStringLiteral("&Copy")));
    auto* copy = rig.window->findChild<CopyWindow*>();
    QVERIFY(copy != nullptr && copy->box(ClipKind::Arpeggio)->isChecked());
    for (std::size_t k = 0; k < kClipKindCount; ++k)
      QCOMPARE(copy->box(static_cast<ClipKind>(k))->isEnabled(), k == 8);
    QPointer<CopyWindow> open(copy);
    input::Click(copy->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    // The QPointer is null if the dialog already deleted itself, so this delete does nothing then.
    delete open;
    const ByteString common = InitialPerformanceCommon();
    ByteString expected(common.begin(), common.begin() + 12);
    // A copied entry is the common's 12 name bytes followed by bytes 62 to 71, the same layout as
    // an ArpeggioSetRecord.
    expected.insert(expected.end(), common.begin() + 62, common.begin() + 72);
    QCOMPARE(rig.state.clipboard.List(ClipKind::Arpeggio), std::vector<ByteString>{expected});

    // The grid's copy replaces the kind's entries; the Edit menu pastes one of them.
    QVERIFY(rig.Load(rig.WriteFile(QStringLiteral("three.arp"), ArpeggioSetFile({Set("A", 1), Set("B", 2), Set("C", 3)}))));
    rig.SelectRows(1, 2);
    QVERIFY(rig.ChooseArp(QStringLiteral("&Copy"), 1));
    QCOMPARE(rig.state.clipboard.List(ClipKind::Arpeggio),
             (std::vector<ByteString>{ArpeggioSetRecord(Set("B", 2)), ArpeggioSetRecord(Set("C", 3))}));
    QVERIFY(input::OpenMenu(rig.window.get(), QStringLiteral("&Edit")) == edit);
    QVERIFY(paste->isEnabled());
    QVERIFY(input::ClickEntry(edit, QStringLiteral("&Paste")));
    auto* window = rig.window->findChild<PasteWindow*>();
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("Paste Arpeggio"));
    QCOMPARE(window->entries()->count(), 2);
    // Entries are numbered from 1 and show "AR" before the padded name.
    QCOMPARE(window->entries()->item(1)->text(), QStringLiteral("(2) AR C           "));
    input::Click(window->entries()->viewport(), Qt::LeftButton, window->entries()->visualItemRect(window->entries()->item(1)).center());
    // Clearing the log leaves only what the paste sends.
    rig.out.sysex.clear();
    input::Click(window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    const auto sent = rig.out.DataSets();
    QCOMPARE(sent.size(), std::size_t{1});
    QCOMPARE(sent[0].first, (SysexAddress{1, 0, 0, 0}));
    const ByteString chosen = ArpeggioSetRecord(Set("C", 3));
    // The chosen record's bytes after its name go to offsets 62 to 71 of the sent common.
    QCOMPARE(ByteString(sent[0].second.begin() + 62, sent[0].second.begin() + 72),
             ByteString(chosen.begin() + 12, chosen.end()));
    // Entries another editor put there paste into the grid.
    rig.state.clipboard.Replace(ClipKind::Arpeggio, {expected});
    input::Click(rig.window->setGrid()->viewport(), Qt::LeftButton, rig.Cell(0, 1));
    QVERIFY(rig.ChooseArp(QStringLiteral("&Paste"), 0));
    QCOMPARE(rig.window->sets().size(), std::size_t{4});
    // The entry was made from the initial common, so the pasted set takes that common's name.
    QCOMPARE(rig.window->sets().at(0).Name, std::string("BasicPerform"));
  }

  // The whole program: the View menu opens the window, its edits reach the simulated
  // instrument, a file dropped on it is loaded and told in the status bar, and the preset bank file
  // gives its performances' arpeggios.
  void editsReachTheSimulatedInstrumentAndDropsLoad() {
    // The whole program, with the simulated instrument in place of a port and without fetching the
    // buffer at start.
    test::ProgramRig rig({.fetchBuffer = false});
    Application& app = *rig.app;
    const QTemporaryDir& dir = rig.dir;
    MainWindow* main = app.mainWindow();
    main->resize(1280, 900);
    QVERIFY(input::ChooseMenu(main, {"&View", "Arpeggiator"}));
    auto* window = qobject_cast<ArpeggiatorWindow*>(main->editorWindow(kArpeggiator));
    QVERIFY(window != nullptr && window->isVisibleTo(main));

    ArpRig::ClickItem(window->styleList(), 36);  // RANDOM
    input::Click(window->bar(65)->upButton());
    input::Click(window->bar(68)->upButton());
    input::Click(window->bar(69)->upButton());
    input::Click(window->bar(70)->downButton());
    ArpRig::ClickItem(window->motifList(), 2);
    ArpRig::ClickItem(window->beatList(), 10);
    // Toggles each switch and sets each tool button to the last entry of its menu.
    for (auto* field : window->findChildren<BoundField*>()) {
      if (auto* sw = qobject_cast<OnOffSwitch*>(field->control())) input::Click(sw);
      if (auto* button = qobject_cast<QToolButton*>(field->control())) {
        // The last entry of the menu the button pops up: "+3", "MIDI".
        bool chosen = false;
        input::detail::WithPopup([&] { input::Click(button); }, [&](QMenu* menu) {
          chosen = input::ClickEntry(menu, menu->actions().back()->text());
        });
        QVERIFY(chosen);
      }
    }
    // Waits until bytes 62 to 72 of the program and the simulated instrument agree, since messages
    // arrive asynchronously.
    QVERIFY(test::Pump([&] { return rig.SameBytes({BlockKind::PerformanceCommon}, 62, 72); }));
    const ByteString& program = app.state().model.image().Buffer.PerformanceCommon;
    const ByteString& sim = app.simulatedPort().Instrument().EditMemory().Buffer.PerformanceCommon;
    // Style row 36 stores 36. The motif and beat rows store values of the chosen style's lists,
    // here 28 and 96.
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
    QVERIFY(Drop(window, main, path));
    QCOMPARE(window->sets().size(), std::size_t{1});
    // The status bar reports the outcome after the path.
    QCOMPARE(main->status(4), path + QStringLiteral(" Loaded."));
    const QString odd = dir.filePath(QStringLiteral("odd.arp"));
    QFile oddFile(odd);
    QVERIFY(oddFile.open(QIODevice::WriteOnly));
    oddFile.write("23 bytes are not a set.");
    oddFile.close();
    // A 23-byte file fits no set file length. It is reported as not loaded, and the earlier set
    // stays.
    QVERIFY(Drop(window, main, odd));
    QCOMPARE(main->status(4), odd + QStringLiteral(" Not Loaded."));
    QCOMPARE(window->sets().size(), std::size_t{1});

    // The preset bank of the data folder: 128 performances, named as the preset grid names them.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("perfbn1.dat"))));
    // Reads the preset bank perfbn1.dat from the data folder, one set per performance.
    QVERIFY(input::ChooseMenu(window, {"&File", "Load Arpeggio Set From", "Performance ROM"}));
    QCOMPARE(window->sets().size(), std::size_t{128});
    // Set names are taken from the performances held in bank 1 of the model.
    QCOMPARE(window->sets().at(0).Name, app.state().model.image().PerformanceBanks[1][0].Name);

  }
};

// Creates the application object the widgets need and runs each private slot as a test.
QTEST_MAIN(ArpeggiatorWindowTest)
#include "ArpeggiatorWindowTest.moc"
