// Mutate, morph and A/B in the whole program against its simulated instrument, by real mouse
// and key input: the result reaches the instrument, Ctrl+Z puts the tone back in program and
// instrument, the seed reproduces a result, locks stay ticked for the editor, the morph's
// released position is one undo step, and A/B switches the instrument and restores the edit.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QtTest>

#include "EditorRigs.h"
#include "RealInput.h"
#include "app/EditorTable.h"
#include "editors/variation/MorphWindow.h"
#include "editors/variation/MutateWindow.h"
#include "params/ParameterGroups.h"
#include "params/ToneMap.h"

using namespace patchora;
namespace input = patchora::test::input;

namespace {

const BlockRef kTone1{BlockKind::PartTone, 0, 0};

struct Rig : test::ProgramRig {
  Rig() {
    input::Show(&main());
    main().SwitchMode(kModeTone);
    input::Turn();
  }
  bool Menu(const QStringList& path) { return input::ChooseMenu(&main(), path); }
  MutateWindow* OpenMutate() {
    if (!Menu({QStringLiteral("Edit"), QStringLiteral("Mutate...")})) return nullptr;
    return main().findChild<MutateWindow*>();
  }
  const ByteString& Tone() { return *BlockData(program(), kTone1); }
  bool InstrumentHoldsTone() {
    return test::Pump([this] { return Same(kTone1); });
  }
};

// Where the slider's handle is drawn.
QPoint Handle(QSlider* slider) {
  QStyleOptionSlider option;
  option.initFrom(slider);
  option.orientation = slider->orientation();
  option.minimum = slider->minimum();
  option.maximum = slider->maximum();
  option.sliderPosition = slider->sliderPosition();
  option.sliderValue = slider->value();
  return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

}  // namespace

class MutateWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void mutateReachesTheInstrumentAndCtrlZPutsItBack() {
    Rig rig;
    const ByteString start = rig.Tone();
    MutateWindow* window = rig.OpenMutate();
    QVERIFY(window != nullptr);
    input::ReplaceText(window->seed(), QStringLiteral("4242"));
    input::Click(window->amount());
    input::Key(window->amount(), Qt::Key_End);  // 100 %
    QCOMPARE(window->amount()->value(), 100);
    input::Click(window->mutateButton());
    const ByteString mutated = rig.Tone();
    QVERIFY(mutated != start);
    QCOMPARE(mutated, MutateBlock(MapKind::Tone, start, MutateSettings{100, 4242, {}, {}}));
    QVERIFY(rig.InstrumentHoldsTone());
    QVERIFY(window->result()->text().contains(QStringLiteral("4242")));

    input::Key(&rig.main(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.Tone(), start);
    QVERIFY(rig.InstrumentHoldsTone());

    // Mutate again: the same start with a new seed, shown in the field.
    input::Click(window->againButton());
    QVERIFY(window->seed()->value() != 4242);
    QCOMPARE(rig.Tone(), MutateBlock(MapKind::Tone, start, MutateSettings{100, static_cast<std::uint32_t>(window->seed()->value()), {}, {}}));
    QVERIFY(rig.InstrumentHoldsTone());
  }

  void locksAreKeptForTheEditorAndRespected() {
    Rig rig;
    MutateWindow* window = rig.OpenMutate();
    QVERIFY(window != nullptr);
    QCheckBox* filter = window->lock(QStringLiteral("Filter"));
    QCheckBox* envelope = window->lock(QStringLiteral("Envelope"));
    QVERIFY(filter != nullptr && envelope != nullptr);
    QVERIFY(!filter->isChecked());
    input::ClickBox(filter);
    input::ClickBox(envelope);
    input::CloseBox(window);
    QTRY_VERIFY(rig.main().findChild<MutateWindow*>() == nullptr);

    window = rig.OpenMutate();
    QVERIFY(window != nullptr);
    QVERIFY(window->lock(QStringLiteral("Filter"))->isChecked());
    QVERIFY(window->lock(QStringLiteral("Envelope"))->isChecked());
    QVERIFY(!window->lock(QStringLiteral("LFO"))->isChecked());
    const ByteString start = rig.Tone();
    input::Click(window->amount());
    input::Key(window->amount(), Qt::Key_End);
    input::Click(window->mutateButton());
    QVERIFY(rig.Tone() != start);
    for (std::size_t k = kToneCutoffOffset; k <= kToneReleaseOffset; ++k) QCOMPARE(rig.Tone()[k], start[k]);
  }

  void morphReleasedAtBIsOneUndoStep() {
    Rig rig;
    // A: a mutated tone, so that it differs from the user tone chosen as B.
    MutateWindow* mutate = rig.OpenMutate();
    QVERIFY(mutate != nullptr);
    input::Click(mutate->amount());
    input::Key(mutate->amount(), Qt::Key_End);
    input::Click(mutate->mutateButton());
    input::CloseBox(mutate);
    const ByteString a = rig.Tone();
    const std::size_t steps = rig.model().UndoCount();

    QVERIFY(rig.Menu({QStringLiteral("Edit"), QStringLiteral("Morph...")}));
    auto* morph = rig.main().findChild<MorphWindow*>();
    QVERIFY(morph != nullptr);
    QVERIFY(morph->ready());
    const ByteString b = rig.program().ToneBanks[0][0].Data;
    QVERIFY(b != a);
    QSlider* slider = morph->position();
    input::Drag(slider, Handle(slider), QPoint(slider->width() + 40, slider->height() / 2));
    QCOMPARE(slider->value(), 100);
    QCOMPARE(rig.Tone(), b);
    QVERIFY(rig.InstrumentHoldsTone());
    QCOMPARE(rig.model().UndoCount(), steps + 1);
    input::Key(&rig.main(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.Tone(), a);
    QVERIFY(rig.InstrumentHoldsTone());
  }

  void compareSwitchesTheInstrumentAndRestoresTheEdit() {
    Rig rig;
    const ByteString stored = rig.Tone();
    MutateWindow* window = rig.OpenMutate();
    QVERIFY(window != nullptr);
    input::Click(window->mutateButton());
    input::CloseBox(window);
    const ByteString edited = rig.Tone();
    QVERIFY(edited != stored);
    QVERIFY(rig.InstrumentHoldsTone());

    QVERIFY(rig.Menu({QStringLiteral("Edit"), QStringLiteral("Compare A/B")}));
    QVERIFY(test::Pump([&] { return *BlockData(rig.instrument(), kTone1) == stored; }));
    QCOMPARE(rig.Tone(), edited);
    QWidget* editor = rig.main().builtEditorWindow(kToneEditor);
    QVERIFY(editor->windowTitle().endsWith(QStringLiteral("[B: stored]")));

    input::Key(&rig.main(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(rig.InstrumentHoldsTone());
    QCOMPARE(rig.Tone(), edited);
    QVERIFY(editor->windowTitle().endsWith(QStringLiteral("[A: edit]")));
  }
};

QTEST_MAIN(MutateWindowTest)
#include "MutateWindowTest.moc"
