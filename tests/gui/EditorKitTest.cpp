// The editor kit: bound controls that edit through the editing model and follow its change
// notices, forms declared as data, the editor registry behind the View menu and the mode
// buttons, and Edit > Undo / Redo against the built-in simulated instrument.
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "ValueInput.h"
#include "app/Application.h"
#include "app/AppState.h"
#include "app/BankSelection.h"
#include "files/BankFileStore.h"
#include "params/ValueTexts.h"
#include <QStatusBar>
#include "kit/EditorForm.h"
#include "app/EditorTable.h"
#include "app/GridPanel.h"
#include "app/MainWindow.h"
#include "kit/OnOffSwitch.h"
#include "kit/ValueControl.h"
#include "core/InitialRecords.h"
#include "core/ManualScheduler.h"
#include "midi/Receiver.h"
#include "sim/SimulatedPort.h"
#include "editors/EditorWindows.h"

using namespace patchora;
using test::RecordingOutput;

namespace {

constexpr std::size_t kCutoff = 43;        // tone: filter cutoff offset (bar)
const BlockRef kTone3{BlockKind::PartTone, 2, 0};

struct KitRig {
  KitRig() {
    state.SetOutput(&out);
    for (int p = 0; p < kPartCount; ++p) {
      state.model.StoreBlock({BlockKind::Part, p, 0}, InitialPart(), nullptr);
      state.model.StoreBlock({BlockKind::PartTone, p, 0}, InitialTone(), nullptr);
    }
    state.model.StoreBlock({BlockKind::PerformanceCommon}, InitialPerformanceCommon(), nullptr);
    state.model.Select(Selection::CurrentPart, 2, nullptr);
  }
  AppState state;
  RecordingOutput out;
};

using test::Pump;
namespace input = test::input;

// The whole program against its built-in simulated instrument, with its actions found by name.
struct AppRig : test::ProgramRig {
  QAction* action(const char* name) { return app->mainWindow()->findChild<QAction*>(QLatin1String(name)); }
};

}  // namespace

class EditorKitTest : public QObject {
  Q_OBJECT
 private slots:
  void anEditShowsInEveryControlOfTheByteAndSendsOnce() {
    KitRig rig;
    BoundField first(rig.state.model, CurrentPartBlock(BlockKind::PartTone), kCutoff);
    BoundField second(rig.state.model, CurrentPartBlock(BlockKind::PartTone), kCutoff);
    auto* bar = qobject_cast<ValueControl*>(first.control());
    QVERIFY(bar != nullptr);
    const int minimum = first.binding()->domain().minimum;
    QVERIFY(input::ClickValue(bar, 90 - minimum));
    QCOMPARE(rig.state.instrument.Buffer.PartTones[2][kCutoff], std::uint8_t(90));
    QCOMPARE(qobject_cast<ValueControl*>(second.control())->value(), 90 - minimum);
    QCOMPARE(second.valueLabel()->text(), first.valueLabel()->text());
    QCOMPARE(rig.out.DataSets().size(), std::size_t{1});
    QCOMPARE(rig.out.DataSets()[0].first, (SysexAddress{0x02, 0x02, 0x00, 0x2B}));
  }

  void aReceivedBlockRedrawsWithoutSending() {
    KitRig rig;
    BoundField field(rig.state.model, CurrentPartBlock(BlockKind::PartTone), kCutoff);
    ViewSink quiet;
    Receiver receiver(rig.state.model, quiet);
    ByteString tone = InitialTone();
    tone[kCutoff] = 17;
    receiver.DispatchIncomingSysex(BuildDt1(kDefaultDeviceId, AddressOf(kTone3), tone));
    const int minimum = field.binding()->domain().minimum;
    QCOMPARE(qobject_cast<ValueControl*>(field.control())->value(), 17 - minimum);
    QVERIFY(rig.out.sysex.empty());
  }

  void aBindingFollowsTheCurrentPart() {
    KitRig rig;
    rig.state.model.StoreBytes({{BlockKind::PartTone, 5, 0}, kCutoff}, {33}, nullptr);
    BoundField field(rig.state.model, CurrentPartBlock(BlockKind::PartTone), kCutoff);
    rig.state.model.Select(Selection::CurrentPart, 5, nullptr);
    QCOMPARE(qobject_cast<ValueControl*>(field.control())->value(), 33 - field.binding()->domain().minimum);
  }

  void controlsAreNamedByTheirParameter() {
    KitRig rig;
    const FormSpec declared{QStringLiteral("testForm"), FixedBlock({BlockKind::PerformanceCommon}),
                        {{0, 0, 0, {}, {}}, {65, 1, 0, {}, {}}, {kCutoff, 2, 0, {}, {}}}};
    // Performance common: name (rename box), tempo (pop-up slider), and any other byte.
    std::unique_ptr<QWidget> form(BuildForm(declared, rig.state.model));
    for (std::size_t offset : {std::size_t{0}, std::size_t{65}}) {
      BoundField* field = FieldOf(form.get(), offset);
      QVERIFY(field != nullptr);
      const QString label = QString::fromStdString(ParameterLabel(MapKind::PerformanceCommon, offset));
      QVERIFY(!label.isEmpty());
      QCOMPARE(field->control()->accessibleName(), label);
      QCOMPARE(field->control()->toolTip(), label);
    }
    auto* name = qobject_cast<QLineEdit*>(FieldOf(form.get(), 0)->control());
    QVERIFY(name != nullptr);
    input::Click(name);
    input::Key(name, Qt::Key_A, Qt::ControlModifier);
    input::Type(name, QStringLiteral("Strings"));
    input::Key(name, Qt::Key_Return);
    QCOMPARE(rig.out.DataSets().size(), std::size_t{12});
    QCOMPARE(rig.out.DataSets()[11].second, ByteString{' '});
  }

  void aDragIsOneUndoStep() {
    KitRig rig;
    BoundField field(rig.state.model, CurrentPartBlock(BlockKind::PartTone), kCutoff);
    auto* bar = qobject_cast<ValueControl*>(field.control());
    const auto before = rig.state.instrument.Buffer.PartTones[2][kCutoff];
    const auto from = input::PixelOf(bar, 11);
    const auto to = input::PixelOf(bar, 30);
    QVERIFY(from && to);
    input::Drag(bar, *from, *to);
    QCOMPARE(rig.state.instrument.Buffer.PartTones[2][kCutoff], std::uint8_t(30 + field.binding()->domain().minimum));
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{1});
    rig.state.model.Undo();
    QCOMPARE(rig.state.instrument.Buffer.PartTones[2][kCutoff], before);
    QCOMPARE(bar->value(), before - field.binding()->domain().minimum);
  }

  void theRegistryBuildsMenusButtonsAndModes() {
    KitRig rig;
    EditorRegistry registry = EditorWindows();
    registry.Register({QStringLiteral("future"), QStringLiteral("Future"), QStringLiteral("Future"), {}, {}, {}, 99,
                       {}, false, false, -1, {}});
    int built = 0;
    QVERIFY(registry.Provide(kPerformanceEditor, [&built](EditorContext&) {
      ++built;
      return new QLabel(QStringLiteral("performance editor"));
    }));
    auto* overview = new QLabel(QStringLiteral("overview"));
    MainWindow main(rig.state, registry);
    main.SetEditorWindow(kToneOverview, overview);
    overview->show();

    auto* menuEntry = main.findChild<QAction*>(QStringLiteral("view_") + kPerformanceEditor);
    auto* button = main.findChild<QAction*>(QStringLiteral("mode%1").arg(kModePerformance));
    QVERIFY(menuEntry != nullptr && button != nullptr);
    QVERIFY(menuEntry->isEnabled() && button->isEnabled());
    QCOMPARE(menuEntry->shortcut(), QKeySequence(Qt::Key_F5));
    // An editor without a window keeps its entries disabled and says why.
    auto* future = main.findChild<QAction*>(QStringLiteral("view_future"));
    QVERIFY(future != nullptr && !future->isEnabled());
    QCOMPARE(future->toolTip(), kNotAvailableYet);

    main.resize(1280, 900);
    QVERIFY(input::ChooseMenu(&main, {"&View", "Performance"}));
    QCOMPARE(built, 1);
    QWidget* window = main.editorWindow(kPerformanceEditor);
    QVERIFY(window != nullptr && window->isVisibleTo(&main));
    QVERIFY(!overview->isVisible());  // the performance mode hides the tone overview
    QToolButton* modeButton = nullptr;
    for (QToolBar* bar : main.findChildren<QToolBar*>())
      if (QWidget* w = bar->widgetForAction(button)) modeButton = qobject_cast<QToolButton*>(w);
    QVERIFY(modeButton != nullptr);
    input::Click(modeButton);
    QCOMPARE(built, 1);  // built once, shown again
    QCOMPARE(rig.state.model.Selected(Selection::EditorMode), int(kModePerformance));
  }

  void undoAndRedoRestoreProgramAndInstrument() {
    AppRig rig;
    const BlockRef common{BlockKind::PerformanceCommon};
    const BlockRef tone1{BlockKind::PartTone, 0, 0};
    QVERIFY(rig.Same(common) && rig.Same(tone1));
    const ByteString commonBefore = rig.program().Buffer.PerformanceCommon;
    const ByteString toneBefore = rig.program().Buffer.PartTones[0];

    EditModel& model = rig.model();
    QVERIFY(model.Set({tone1, kCutoff}, 100, nullptr));      // an edit
    model.BeginStep("Resonance");                            // a drag
    for (int v : {5, 6, 7}) QVERIFY(model.Set({tone1, kCutoff + 1}, v, nullptr));
    model.EndStep();
    QVERIFY(model.SetName(common, "Undo Me", nullptr));      // a rename
    QVERIFY(model.Set({common, 65}, 200, nullptr));          // the two-byte tempo
    QVERIFY(Pump([&] { return rig.Same(common) && rig.Same(tone1); }));

    QAction* undo = rig.action("undoAction");
    MainWindow* main = rig.app->mainWindow();
    main->resize(1280, 900);
    QVERIFY(undo->isEnabled());
    // The entries name the step they undo or redo ("Undo Tempo").
    for (int i = 0; i < 4; ++i) QVERIFY(input::ChooseMenu(main, {"&Edit", undo->text()}));
    Pump([&] { return rig.Same(common) && rig.Same(tone1); });
    QVERIFY(!undo->isEnabled());
    QVERIFY(!input::ChooseMenu(main, {"&Edit", undo->text()}));
    QCOMPARE(rig.program().Buffer.PerformanceCommon, commonBefore);
    QCOMPARE(rig.program().Buffer.PartTones[0], toneBefore);
    QVERIFY(rig.Same(common) && rig.Same(tone1));

    QAction* redo = rig.action("redoAction");
    for (int i = 0; i < 4; ++i) QVERIFY(input::ChooseMenu(main, {"&Edit", redo->text()}));
    Pump([&] { return rig.Same(common) && rig.Same(tone1); });
    QCOMPARE(rig.program().Buffer.PerformanceCommon[65], TempoBytes(200)[0]);
    QCOMPARE(rig.program().Buffer.PartTones[0][kCutoff], std::uint8_t(100));
    QVERIFY(rig.Same(common) && rig.Same(tone1));
    QVERIFY(rig.app->mainWindow()->statusBar()->currentMessage().startsWith(QStringLiteral("Redone: ")));
  }

  void aRenameInAGridReachesTheBankFileAndTheInstrument() {
    AppRig rig;
    QVERIFY(rig.program().ToneBanks[0][9].Data.size() == kToneSize);
    // The user tone bank's grid: a double click on the name of tone 10 and the typed name.
    MainWindow* main = rig.app->mainWindow();
    main->resize(1280, 900);
    QVERIFY(input::ChooseMenu(main, {"&View", "Tone Banks"}));
    QCOMPARE(rig.program().Current.CurrentToneBank, 0);
    BankGridView* grid = main->gridPanel()->view(GridKind::Tone);
    const QModelIndex name = grid->model()->index(9, BankGridModel::kNameColumn);
    QVERIFY(input::WheelUntilShown(grid, name));
    input::DoubleClick(grid->viewport(), input::CellCentre(grid, name));
    QWidget* box = QApplication::focusWidget();
    QVERIFY(box != nullptr && grid->isAncestorOf(box));
    input::Key(box, Qt::Key_A, Qt::ControlModifier);
    input::Type(box, QStringLiteral("Lead"));
    input::Key(box, Qt::Key_Return);
    QVERIFY(Pump([&] { return rig.instrument().ToneBanks[0][9].Name == "Lead        "; }));
    QCOMPARE(rig.program().ToneBanks[0][9].Name, std::string("Lead        "));
    QCOMPARE(rig.instrument().ToneBanks[0][9].Name, std::string("Lead        "));
    // The bank file holds the name: a fresh image loaded from the data folder shows it.
    Instrument reloaded;
    BankFileStore store(reloaded, std::filesystem::path(rig.dir.path().toStdString()));
    store.LoadAtStartUp({});
    QCOMPARE(reloaded.ToneBanks[0][9].Name, std::string("Lead        "));
  }
};

QTEST_MAIN(EditorKitTest)
#include "EditorKitTest.moc"
