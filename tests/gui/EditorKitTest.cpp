// The editor kit: bound controls that edit through the editing model and follow its change
// notices, forms declared as data, the editor registry behind the View menu and the mode
// buttons, and Edit > Undo / Redo against the built-in simulated instrument.
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QSignalSpy>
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
#include "kit/ChoiceLabel.h"
#include "kit/ClickableLabel.h"
#include "kit/OnOffSwitch.h"
#include "kit/StepArrows.h"
#include "params/PartMap.h"
#include "params/PerformanceMap.h"
#include "params/SystemMap.h"
#include "params/ToneMap.h"
#include <QGridLayout>
#include "kit/ValueControl.h"
#include "kit/Theme.h"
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

// The edit buffer's initial records behind a kit form, part 3 the current part.
struct KitRig : test::FormRig {
  KitRig() : FormRig(Memory::EditBuffer) { state.model.Select(Selection::CurrentPart, 2, nullptr); }
};

using test::Pump;
namespace input = test::input;

// The main window's action of that name.
QAction* Action(test::ProgramRig& rig, const char* name) { return rig.main().findChild<QAction*>(QLatin1String(name)); }

}  // namespace

class EditorKitTest : public QObject {
  Q_OBJECT
 private slots:
  // The windows are drawn as the program draws them: with the theme applied.
  void initTestCase() { ApplyTheme(ThemeChoice::Dark); }

  void anEditShowsInEveryControlOfTheByteAndSendsOnce() {
    KitRig rig;
    BoundField first(rig.state.model, CurrentPartBlock(BlockKind::PartTone), kCutoff);
    BoundField second(rig.state.model, CurrentPartBlock(BlockKind::PartTone), kCutoff);
    auto* bar = qobject_cast<ValueControl*>(first.control());
    QVERIFY(bar != nullptr);
    const int minimum = first.binding()->domain().minimum;
    QVERIFY(input::ClickValue(bar, 90 - minimum));
    QCOMPARE(rig.state.model.image().Buffer.PartTones[2][kCutoff], std::uint8_t(90));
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
    test::NextTurn();
    const int minimum = field.binding()->domain().minimum;
    QCOMPARE(qobject_cast<ValueControl*>(field.control())->value(), 17 - minimum);
    QVERIFY(rig.out.sysex.empty());
  }

  void aBindingFollowsTheCurrentPart() {
    KitRig rig;
    rig.state.model.StoreBytes({{BlockKind::PartTone, 5, 0}, kCutoff}, {33}, nullptr);
    BoundField field(rig.state.model, CurrentPartBlock(BlockKind::PartTone), kCutoff);
    rig.state.model.Select(Selection::CurrentPart, 5, nullptr);
    test::NextTurn();
    QCOMPARE(qobject_cast<ValueControl*>(field.control())->value(), 33 - field.binding()->domain().minimum);
  }

  void changesOfOneTurnRedrawEachControlOnceAndOnlyControlsOfTheChangedBytes() {
    KitRig rig;
    // A shown window of bound controls: the cutoff twice, the tone's name, and the cutoff of a
    // tone the window does not follow (part 6) and of the current part's neighbour byte.
    QWidget window;
    auto* layout = new QGridLayout(&window);
    const std::size_t kNeighbour = kCutoff + 1;
    struct Row {
      const char* what;
      BlockResolver block;
      std::size_t offset;
      int afterBlocks;  // redraws after a turn of whole tones received
      int afterBytes;   // redraws after a turn of single values and a name
    } rows[] = {
        {"cutoff", CurrentPartBlock(BlockKind::PartTone), kCutoff, 1, 1},
        {"cutoff again", CurrentPartBlock(BlockKind::PartTone), kCutoff, 1, 1},
        {"name", CurrentPartBlock(BlockKind::PartTone), kToneNameOffset, 1, 1},
        {"another part's cutoff", FixedBlock({BlockKind::PartTone, 5, 0}), kCutoff, 0, 0},
        {"the next byte", CurrentPartBlock(BlockKind::PartTone), kNeighbour, 1, 0},
    };
    std::vector<BoundField*> fields;
    std::vector<std::unique_ptr<QSignalSpy>> redraws;
    for (const Row& row : rows) {
      fields.push_back(new BoundField(rig.state.model, row.block, row.offset, QString::fromLatin1(row.what), &window));
      layout->addWidget(fields.back(), layout->rowCount(), 0);
      redraws.push_back(std::make_unique<QSignalSpy>(fields.back()->binding(), &ParameterBinding::refresh));
    }
    // A control that goes before the turn ends, after its bytes changed.
    auto* leaving = new BoundField(rig.state.model, CurrentPartBlock(BlockKind::PartTone), kCutoff, {}, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Many changes in one turn: whole tones received ...
    ViewSink quiet;
    Receiver receiver(rig.state.model, quiet);
    ByteString tone = InitialTone();
    for (int value = 1; value <= 40; ++value) {
      tone[kCutoff] = static_cast<std::uint8_t>(value);
      receiver.DispatchIncomingSysex(BuildDt1(kDefaultDeviceId, AddressOf(kTone3), tone));
    }
    delete leaving;
    // ... nothing is drawn inside the turn, and each control of the tone once after it.
    for (std::size_t i = 0; i < std::size(rows); ++i) QCOMPARE(redraws[i]->count(), 0);
    test::NextTurn();
    for (std::size_t i = 0; i < std::size(rows); ++i) QVERIFY2(redraws[i]->count() == rows[i].afterBlocks, rows[i].what);
    QCOMPARE(qobject_cast<ValueControl*>(fields[0]->control())->value(), 40 - fields[0]->binding()->domain().minimum);

    // A turn of single values and a name redraws the controls of those bytes only, once each,
    // showing the last value, with nothing sent back.
    for (auto& spy : redraws) spy->clear();
    for (int value = 41; value <= 60; ++value) rig.state.model.StoreBytes({kTone3, kCutoff}, {std::uint8_t(value)}, nullptr);
    rig.state.model.SetName(kTone3, "Turned", nullptr);
    test::NextTurn();
    test::NextTurn();
    for (std::size_t i = 0; i < std::size(rows); ++i) QVERIFY2(redraws[i]->count() == rows[i].afterBytes, rows[i].what);
    const int minimum = fields[0]->binding()->domain().minimum;
    QCOMPARE(qobject_cast<ValueControl*>(fields[0]->control())->value(), 60 - minimum);
    QCOMPARE(qobject_cast<ValueControl*>(fields[1]->control())->value(), 60 - minimum);
    QCOMPARE(qobject_cast<QLineEdit*>(fields[2]->control())->text().trimmed(), QStringLiteral("Turned"));
    QCOMPARE(rig.out.DataSets().size(), std::size_t{12});  // the name's own twelve messages, no echo of a redraw

    // Moving the current part redraws the controls that follow it, once, and not the fixed one.
    for (auto& spy : redraws) spy->clear();
    rig.state.model.Select(Selection::CurrentPart, 5, nullptr);
    rig.state.model.Select(Selection::CurrentPart, 4, nullptr);
    test::NextTurn();
    QCOMPARE(redraws[0]->count(), 1);
    QCOMPARE(redraws[3]->count(), 0);
  }

  void controlsAreNamedByTheirParameter() {
    KitRig rig;
    const FormSpec declared{QStringLiteral("testForm"), FixedBlock({BlockKind::PerformanceCommon}),
                        {{.offset = 0, .row = 0}, {.offset = 65, .row = 1}, {.offset = kCutoff, .row = 2}}};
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

  void aFormPlacedInTheWindowsGridTakesCaptionsKindsAndBlocksFromTheMap() {
    KitRig rig;
    rig.state.model.StoreBlock({BlockKind::System}, InitialSystemBlock(), nullptr);
    // A tone editor's switch row, a send bar across the grid, an offset bar with arrows and the
    // tone's MFX as text: fields of three blocks, two of them following the current part.
    const FormSpec declared{
        QStringLiteral("toneForm"),
        CurrentPartBlock(BlockKind::PartTone),
        {{.offset = kPartMfxSwitchOffset, .kind = FieldKind::Control, .caption = CaptionSource::Caption,
          .block = CurrentPartBlock(BlockKind::Part)},
         {.offset = kSystemMfxSwitchOffset, .column = 2, .kind = FieldKind::Control,
          .block = FixedBlock({BlockKind::System})},
         {.offset = kToneSendChorusOffset, .row = 1, .columnSpan = 4},
         {.offset = kCutoff, .row = 2, .kind = FieldKind::ArrowBar},
         {.offset = kToneMfxOffset, .row = 3, .kind = FieldKind::Text, .objectName = QStringLiteral("toneMfx")}}};
    QWidget window;
    auto* grid = new QGridLayout(&window);
    StepRepeat repeat(nullptr);
    const std::vector<PlacedField> fields = PlaceForm(declared, rig.state.model, grid, &window, {&repeat});
    QCOMPARE(fields.size(), declared.fields.size());
    input::Show(&window);

    const auto captionOf = [&](QWidget* control) {
      for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == control) return label->text();
      return QString();
    };
    const PlacedField* channel = Find(fields, BlockKind::Part, kPartMfxSwitchOffset);
    const PlacedField* master = Find(fields, BlockKind::System, kSystemMfxSwitchOffset);
    QVERIFY(channel != nullptr && master != nullptr && channel != master);
    QCOMPARE(captionOf(channel->control), QStringLiteral("MFX Channel Switch"));  // the map's caption
    QCOMPARE(captionOf(master->control), QStringLiteral("MFX Master Sw."));       // the map's label
    // Named by the caption shown beside it, which the map's label "MFX Switch" does not hold.
    QCOMPARE(channel->control->accessibleName(), QStringLiteral("MFX Channel Switch"));
    QCOMPARE(master->control->accessibleName(), QStringLiteral("MFX Master Sw."));
    // A Control field's caption and control take two cells; spans are kept.
    int row = -1, column = -1, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(master->control), &row, &column, &rows, &columns);
    QCOMPARE(QList<int>({row, column, rows, columns}), QList<int>({0, 3, 1, 1}));
    grid->getItemPosition(grid->indexOf(Find(fields, kToneSendChorusOffset)->widget), &row, &column, &rows, &columns);
    QCOMPARE(QList<int>({row, column, rows, columns}), QList<int>({1, 0, 1, 4}));

    // The part switch edits the current part, and follows the part chosen next.
    const std::uint8_t before = rig.state.image().Buffer.Parts[2][kPartMfxSwitchOffset];
    input::Click(channel->control);
    QCOMPARE(rig.state.image().Buffer.Parts[2][kPartMfxSwitchOffset], std::uint8_t(before == 0 ? 1 : 0));
    rig.state.model.Select(Selection::CurrentPart, 5, nullptr);
    test::NextTurn();
    QCOMPARE(qobject_cast<OnOffSwitch*>(channel->control)->value(), int(before));

    // The arrow bar's number sets the value the map shows as 0.
    auto* cutoff = qobject_cast<ArrowBarField*>(Find(fields, kCutoff)->widget);
    QVERIFY(cutoff != nullptr);
    rig.state.model.StoreBytes({{BlockKind::PartTone, 5, 0}, kCutoff}, {90}, nullptr);
    input::Click(cutoff->number());
    QCOMPARE(rig.state.image().Buffer.PartTones[5][kCutoff], std::uint8_t(64));
    QCOMPARE(cutoff->number()->text(), QStringLiteral("0"));

    // The text field redraws from a change made elsewhere, found by its name.
    auto* mfx = window.findChild<QLabel*>(QStringLiteral("toneMfx"));
    QVERIFY(mfx != nullptr && mfx == Find(fields, kToneMfxOffset)->control);
    const QString shown = mfx->text();
    rig.state.model.StoreBytes({{BlockKind::PartTone, 5, 0}, kToneMfxOffset}, {0}, nullptr);
    test::NextTurn();
    QVERIFY(mfx->text() != shown);
    QCOMPARE(PlacedWidgetOf(&window, kToneMfxOffset), mfx);
  }

  void aFormsChoiceMenuOffersTheMapsMenuEntries() {
    KitRig rig;
    const FormSpec declared{QStringLiteral("arpeggio"), FixedBlock({BlockKind::PerformanceCommon}),
                            {{.offset = kCommonOctaveRangeOffset, .caption = CaptionSource::Caption, .menuEntries = true}}};
    std::unique_ptr<QWidget> form(BuildForm(declared, rig.state.model));
    input::Show(form.get());
    BoundField* field = FieldOf(form.get(), kCommonOctaveRangeOffset);
    QVERIFY(field != nullptr);
    QCOMPARE(field->title()->text(), QStringLiteral("Octave Range"));
    const std::vector<std::string> entries = ChoiceMenuEntries(ChoiceMenu::OctaveRange);
    QVERIFY(entries.size() > 1);
    // Entry i sets the domain's minimum + i.
    QVERIFY(input::ChooseClickMenu(field->control(), QString::fromStdString(entries.back())));
    QCOMPARE(rig.state.model.Value({{BlockKind::PerformanceCommon}, kCommonOctaveRangeOffset}),
             std::optional<int>(field->binding()->domain().minimum + int(entries.size()) - 1));
    QCOMPARE(qobject_cast<QToolButton*>(field->control())->text(), QString::fromStdString(entries.back()));
  }

  void aFormsChoiceAndValueLabelsCaptionTheirRowsWithoutTheGroup() {
    KitRig rig;
    // The performance's chorus area: its type alone across two cells, a number the window's
    // pop-up slider edits, and a switch kept to the left of its cell.
    const FormSpec declared{QStringLiteral("chorus"), FixedBlock({BlockKind::PerformanceCommon}),
                            {{.offset = kCommonChorusTypeOffset, .columnSpan = 2, .kind = FieldKind::Choice,
                              .caption = CaptionSource::None},
                             {.offset = kCommonChorusLevelOffset, .row = 1, .kind = FieldKind::ValueLabel,
                              .caption = CaptionSource::Bare, .look = QStringLiteral("value")},
                             {.offset = kCommonTransposeSwitchOffset, .row = 2, .kind = FieldKind::Control,
                              .caption = CaptionSource::Bare, .alignment = Qt::AlignLeft}}};
    QWidget window;
    auto* grid = new QGridLayout(&window);
    const std::vector<PlacedField> fields = PlaceForm(declared, rig.state.model, grid, &window);
    input::Show(&window);
    const auto cell = [&](QWidget* w) {
      int row = -1, column = -1, rows = 0, columns = 0;
      grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
      return QList<int>({row, column, rows, columns});
    };

    const PlacedField* type = Find(fields, kCommonChorusTypeOffset);
    auto* choice = qobject_cast<ChoiceLabel*>(type->control);
    QVERIFY(choice != nullptr && type->caption == nullptr);
    QCOMPARE(cell(choice), QList<int>({0, 0, 1, 2}));
    // The map's pop-up menu, entry i the value i.
    const std::vector<std::string> entries = ChoiceMenuEntries(ChoiceMenu::ChorusType);
    QCOMPARE(choice->menu()->actions().size(), qsizetype(entries.size()));
    input::Click(choice);
    QMenu* menu = input::OpenPopup();
    QVERIFY(menu == choice->menu());
    QVERIFY(input::ClickEntry(menu, QString::fromStdString(entries[5])));
    QCOMPARE(rig.state.image().Buffer.PerformanceCommon[kCommonChorusTypeOffset], std::uint8_t(5));

    // The number's caption is the label under its group, a clickable label apart from the value.
    const PlacedField* level = Find(fields, kCommonChorusLevelOffset);
    auto* title = qobject_cast<ClickableLabel*>(level->caption);
    auto* value = qobject_cast<ClickableLabel*>(level->control);
    QVERIFY(title != nullptr && value != nullptr);
    QCOMPARE(title->text(), QStringLiteral("Level"));
    QCOMPARE(value->accessibleName(), QStringLiteral("Chorus Level"));
    QCOMPARE(test::ShownText(value), ThemeColourOf(ThemeColour::Value));
    QCOMPARE(cell(title), QList<int>({1, 0, 1, 1}));
    QCOMPARE(cell(value), QList<int>({1, 1, 1, 1}));
    QSignalSpy titlePressed(title, &ClickableLabel::pressed);
    QSignalSpy valuePressed(value, &ClickableLabel::pressed);
    input::Click(title);
    input::Click(value);
    QCOMPARE(titlePressed.size() + valuePressed.size(), 2);
    rig.state.model.StoreBytes({{BlockKind::PerformanceCommon}, kCommonChorusLevelOffset}, {99}, nullptr);
    test::NextTurn();
    QCOMPARE(value->text(), QStringLiteral("99"));

    const PlacedField* sw = Find(fields, kCommonTransposeSwitchOffset);
    QCOMPARE(sw->caption->text(), QStringLiteral("Transpose Switch"));
    QCOMPARE(grid->itemAt(grid->indexOf(sw->control))->alignment(), Qt::Alignment(Qt::AlignLeft));
  }

  void aDragIsOneUndoStep() {
    KitRig rig;
    BoundField field(rig.state.model, CurrentPartBlock(BlockKind::PartTone), kCutoff);
    auto* bar = qobject_cast<ValueControl*>(field.control());
    const auto before = rig.state.model.image().Buffer.PartTones[2][kCutoff];
    const auto from = input::PixelOf(bar, 11);
    const auto to = input::PixelOf(bar, 30);
    QVERIFY(from && to);
    input::Drag(bar, *from, *to);
    QCOMPARE(rig.state.model.image().Buffer.PartTones[2][kCutoff], std::uint8_t(30 + field.binding()->domain().minimum));
    QCOMPARE(rig.state.model.UndoCount(), std::size_t{1});
    rig.state.model.Undo();
    QCOMPARE(rig.state.model.image().Buffer.PartTones[2][kCutoff], before);
    test::NextTurn();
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
    test::ProgramRig rig;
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

    QAction* undo = Action(rig, "undoAction");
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

    QAction* redo = Action(rig, "redoAction");
    for (int i = 0; i < 4; ++i) QVERIFY(input::ChooseMenu(main, {"&Edit", redo->text()}));
    Pump([&] { return rig.Same(common) && rig.Same(tone1); });
    QCOMPARE(rig.program().Buffer.PerformanceCommon[65], TempoBytes(200)[0]);
    QCOMPARE(rig.program().Buffer.PartTones[0][kCutoff], std::uint8_t(100));
    QVERIFY(rig.Same(common) && rig.Same(tone1));
    QVERIFY(rig.app->mainWindow()->statusBar()->currentMessage().startsWith(QStringLiteral("Redone: ")));
  }

  void aRenameInAGridReachesTheBankFileAndTheInstrument() {
    test::ProgramRig rig;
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
