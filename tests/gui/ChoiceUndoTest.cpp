// The whole program against its simulated instrument, used with the mouse: what the tone
// selector's drum kit and bank buttons, the drum kit grid and a file dropped on the main window
// change in the edit buffer is one undo step each, whose undo gives the program and the
// instrument the old bytes back; and the performance window shows every value an undo puts back.
#include <QAbstractItemModel>
#include <QAction>
#include <QPushButton>
#include <QtTest>
#include <fstream>

#include "EditorRigs.h"
#include "RealInput.h"
#include "app/EditorTable.h"
#include "kit/ChoiceLabel.h"
#include "kit/ClickableLabel.h"
#include "app/GridPanel.h"
#include "kit/PopupSlider.h"
#include "kit/ValueControl.h"
#include "core/BlockSizes.h"
#include "core/Names.h"
#include "editors/performance/PartWindow.h"
#include "editors/performance/PerformanceWindow.h"
#include "editors/tone/ToneSelector.h"
#include "files/DataFiles.h"
#include "params/PartMap.h"
#include "params/PerformanceMap.h"

using namespace patchora;
namespace input = patchora::test::input;

namespace {

const BlockRef kCommon{BlockKind::PerformanceCommon};

BlockRef Part(int p) { return {BlockKind::Part, p, 0}; }

struct Rig : test::ProgramRig {
  Rig() : ProgramRig({.catchMessages = true}) { input::Show(&main()); }

  PerformanceWindow* ShowPerformanceWindow() {
    if (!Menu({QStringLiteral("&View"), QStringLiteral("Performance")})) return nullptr;
    auto* window = qobject_cast<PerformanceWindow*>(main().editorWindow(kPerformanceEditor));
    return window != nullptr && window->isVisible() ? window : nullptr;
  }

  // The performance window's View > Parts, then a click on part 1's tone cell opens the tone
  // selector for part 1.
  ToneSelector* OpenToneSelector() {
    PerformanceWindow* performance = ShowPerformanceWindow();
    if (performance == nullptr || !input::ChooseMenu(performance, {QStringLiteral("&View"), QStringLiteral("&Parts")}))
      return nullptr;
    auto* parts = qobject_cast<PartWindow*>(main().editorWindow(kPartEditor));
    if (parts == nullptr || !parts->isVisible()) return nullptr;
    QTableView* grid = parts->grid();
    input::Click(grid->viewport(), Qt::LeftButton, grid->visualRect(grid->model()->index(0, 2)).center());
    auto* selector = qobject_cast<ToneSelector*>(main().editorWindow(kToneSelector));
    return selector != nullptr && selector->isVisible() ? selector : nullptr;
  }

  // The part's tone or kit reference and its type, as the program and the instrument hold them.
  static ByteString Choice(const Instrument& inst, int part) {
    const ByteString& block = inst.Buffer.Parts[static_cast<std::size_t>(part)];
    return {block[0], block[1], block[2], block[kPartTypeOffset]};
  }
  bool PumpUntilSame(const BlockRef& block) { return test::Pump([&] { return Same(block); }); }
};

QPushButton* Button(QWidget* window, const QString& name) { return window->findChild<QPushButton*>(name); }

}  // namespace

class ChoiceUndoTest : public QObject {
  Q_OBJECT
 private slots:
  // "DRM 1" makes part 1 play temporary kit 1; a bank button then makes it play a tone again.
  // Each is one step: undone in reverse order, the part plays what it played before, in the
  // program and in the instrument.
  void toneSelectorButtonsAreUndoSteps() {
    Rig rig;
    ToneSelector* selector = rig.OpenToneSelector();
    QVERIFY(selector != nullptr);
    QVERIFY(rig.PumpUntilSame(Part(0)));
    const ByteString tone = Rig::Choice(rig.program(), 0);
    QCOMPARE(int(tone[3]), 0);
    const ByteString partTone = rig.program().Buffer.PartTones[0];

    input::Click(Button(selector, QStringLiteral("drum_1")));
    const ByteString kit = Rig::Choice(rig.program(), 0);
    QCOMPARE(int(kit[3]), 1);
    QVERIFY(rig.PumpUntilSame(Part(0)));

    input::Click(Button(selector, QStringLiteral("bank_P2")));
    const ByteString presetTone = Rig::Choice(rig.program(), 0);
    QCOMPARE(int(presetTone[3]), 0);
    QCOMPARE(ByteString(presetTone.begin(), presetTone.begin() + 2), (ByteString{1, 1}));  // preset bank 2
    QVERIFY(rig.PumpUntilSame(Part(0)));

    QVERIFY(rig.Undo(QStringLiteral("Choose Tone")));
    QCOMPARE(Rig::Choice(rig.program(), 0), kit);
    QVERIFY(rig.PumpUntilSame(Part(0)));
    QCOMPARE(Rig::Choice(rig.instrument(), 0), kit);

    QVERIFY(rig.Undo(QStringLiteral("Choose Drum Kit")));
    QCOMPARE(Rig::Choice(rig.program(), 0), tone);
    QVERIFY(rig.PumpUntilSame(Part(0)));
    QCOMPARE(Rig::Choice(rig.instrument(), 0), tone);
    QCOMPARE(rig.program().Buffer.PartTones[0], partTone);

    QVERIFY(rig.Redo(QStringLiteral("Choose Drum Kit")));
    QCOMPARE(Rig::Choice(rig.program(), 0), kit);
    QVERIFY(rig.PumpUntilSame(Part(0)));
  }

  // The performance in the edit buffer edited, another one chosen by a double click in the
  // grid beside the open performance window, and the choice undone: the window shows the
  // edited values again, every one of them.
  void performanceWindowFollowsAnUndoneChoice() {
    Rig rig;
    PerformanceWindow* window = rig.ShowPerformanceWindow();
    QVERIFY(window != nullptr);
    const auto shown = [&] {
      QStringList texts;
      for (std::size_t offset = 0; offset < kPerformanceCommonSize; ++offset) {
        if (ClickableLabel* label = window->sliderLabel(offset)) texts << label->text();
        if (ChoiceLabel* label = window->choiceLabel(offset)) texts << label->text();
      }
      return texts;
    };
    // The user drags the tempo and the chorus level away from the loaded performance's.
    for (std::size_t offset : {kCommonTempoOffset, std::size_t{13}}) {
      const QString was = window->sliderLabel(offset)->text();
      input::Click(window->sliderLabel(offset));
      PopupSlider* slider = window->slider();
      QVERIFY(slider->isVisible());
      QWidget* control = slider->control();
      input::Drag(control, input::Centre(control), QPoint(control->width() / 2, 3));
      QVERIFY(window->sliderLabel(offset)->text() != was);
    }
    const QStringList before = shown();
    const ByteString common = rig.program().Buffer.PerformanceCommon;

    QVERIFY(input::ChooseMenu(window, {QStringLiteral("&View"), QStringLiteral("Performance Bank")}));
    GridPanel* panel = rig.main().gridPanel();
    input::Click(panel->bankButtons(GridKind::Performance)[1]);  // the preset bank
    BankGridView* grid = panel->view(GridKind::Performance);
    QVERIFY(grid->isVisible());
    input::DoubleClick(grid->viewport(), grid->visualRect(grid->model()->index(5, BankGridModel::kNumberColumn)).center());
    QCOMPARE(rig.program().Buffer.PerformanceCommon, rig.program().PerformanceBanks[1][5].Common);
    QVERIFY(window->isVisible());
    const QStringList chosen = shown();
    QVERIFY(chosen != before);

    QVERIFY(rig.Undo(QStringLiteral("Choose Performance")));
    QCOMPARE(rig.program().Buffer.PerformanceCommon, common);
    QCOMPARE(shown(), before);
    QVERIFY(rig.PumpUntilSame(kCommon));

    QVERIFY(rig.Redo(QStringLiteral("Choose Performance")));
    QCOMPARE(shown(), chosen);
  }

  // A kit chosen by a double click in the drum kit grid replaces the current temporary kit and
  // part 1's kit reference; undo gives both back.
  void drumKitChosenInTheGridIsUndone() {
    Rig rig;
    const int kit = rig.program().Current.CurrentDrumKit;
    const auto kitBlocks = [&](const Instrument& inst) {
      std::vector<ByteString> blocks;
      for (int b = 0; b < kDrumBlocksPerKit; ++b) blocks.push_back(*BlockData(inst, {BlockKind::TempDrumBlock, kit, b}));
      return blocks;
    };
    const auto before = kitBlocks(rig.program());
    const ByteString part = rig.program().Buffer.Parts[0];

    QVERIFY(rig.Menu({QStringLiteral("&View"), QStringLiteral("Drum Kits")}));
    BankGridView* grid = rig.main().gridPanel()->view(GridKind::Drum);
    QVERIFY(grid->isVisible());
    input::DoubleClick(grid->viewport(), grid->visualRect(grid->model()->index(4, BankGridModel::kNumberColumn)).center());
    const auto chosen = kitBlocks(rig.program());
    QVERIFY(chosen != before);
    QVERIFY(rig.program().Buffer.Parts[0] != part);

    QVERIFY(rig.Undo(QStringLiteral("Choose Drum Kit")));
    QVERIFY(kitBlocks(rig.program()) == before);
    QCOMPARE(rig.program().Buffer.Parts[0], part);
    QVERIFY(test::Pump([&] { return kitBlocks(rig.instrument()) == before; }));
    QVERIFY(rig.PumpUntilSame(Part(0)));

    QVERIFY(rig.Redo(QStringLiteral("Choose Drum Kit")));
    QVERIFY(kitBlocks(rig.program()) == chosen);
    QVERIFY(test::Pump([&] { return kitBlocks(rig.instrument()) == chosen; }));
  }

  // A file dropped on the main window loads the edit buffer as one step: undo puts the old tone
  // back, redo the dropped one, which goes to the instrument.
  void droppedFileIsOneUndoStep() {
    Rig rig;
    const ByteString old = rig.program().Buffer.PartTones[0];
    Instrument source = rig.program();
    ByteString& tone = source.Buffer.PartTones[0];
    SetName(tone, kToneNameOffset, "Dropped Pad");
    tone[43] = static_cast<std::uint8_t>((tone[43] + 17) % 128);
    const QString path = rig.dir.filePath(QStringLiteral("dropped.rbf"));
    {
      const ByteString bytes = BuildFileImage(source, "rbf");
      std::ofstream f(path.toStdString(), std::ios::binary);
      f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    QVERIFY(input::DropFiles(&rig.main(), {path}));
    QCOMPARE(rig.program().Buffer.PartTones[0], tone);

    QVERIFY(rig.Undo(QStringLiteral("Load dropped.rbf")));
    QCOMPARE(rig.program().Buffer.PartTones[0], old);
    QVERIFY(test::Pump([&] { return rig.instrument().Buffer.PartTones[0] == old; }));
    QVERIFY(rig.Redo(QStringLiteral("Load dropped.rbf")));
    QCOMPARE(rig.program().Buffer.PartTones[0], tone);
    QVERIFY(test::Pump([&] { return rig.instrument().Buffer.PartTones[0] == tone; }));
  }
};

QTEST_MAIN(ChoiceUndoTest)
#include "ChoiceUndoTest.moc"
