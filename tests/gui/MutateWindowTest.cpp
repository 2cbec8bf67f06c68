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

#include "BoxInput.h"
#include "EditorRigs.h"
#include "RealInput.h"
#include "app/EditorTable.h"
#include "editors/compare/CompareSideBox.h"
#include "editors/variation/MorphWindow.h"
#include "editors/variation/MutateWindow.h"
#include "params/ParameterGroups.h"
#include "params/ToneMap.h"
#include "core/SysexCodec.h"
#include "library/SoundMorph.h"
#include <QFile>

using namespace patchora;
namespace input = patchora::test::input;

namespace {

const BlockRef kTone1{BlockKind::PartTone, 0, 0};

struct Rig : test::ProgramRig {
  explicit Rig(test::ProgramStart start = {}) : test::ProgramRig(std::move(start)) {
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
  MorphWindow* OpenMorph() {
    if (!Menu({QStringLiteral("Edit"), QStringLiteral("Morph...")})) return nullptr;
    return main().findChild<MorphWindow*>();
  }
  // Lets the morph's paced send queue empty on the rig's clock.
  bool Drained(MorphWindow* morph) {
    for (int tick = 0; tick < 10'000; ++tick) {
      QCoreApplication::processEvents();
      if (morph->settled()) return true;
      clock.AdvanceBy(Micros{1'000});
    }
    return false;
  }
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

  // With the system window in front of the tone editor, the main Edit menu offers Mutate and
  // Morph for the tone editor, as the tone editor's own menu does; Ctrl+Z and Ctrl+Shift+Z
  // pressed in the Mutate and Morph windows undo and redo there. Before, the entries were
  // greyed and the keys did nothing outside the main window.
  void toolWindowsUndoWithTheKeysAndTheEditMenuFollowsTheShownEditor() {
    Rig rig;
    const ByteString start = rig.Tone();
    input::Key(&rig.main(), Qt::Key_F8);
    QVERIFY(rig.main().editorWindow(kToneEditor)->isVisible());
    MutateWindow* window = rig.OpenMutate();
    QVERIFY(window != nullptr);
    QVERIFY(window->windowTitle().endsWith(QStringLiteral("Tones")));
    input::Click(window->amount());
    input::Key(window->amount(), Qt::Key_End);
    input::Click(window->mutateButton());
    const ByteString mutated = rig.Tone();
    QVERIFY(mutated != start);
    input::Key(window->mutateButton(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.Tone(), start);
    input::Key(window->mutateButton(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(rig.Tone(), mutated);
    input::CloseBox(window);

    MorphWindow* morph = rig.OpenMorph();
    QVERIFY(morph != nullptr);
    input::Key(morph->position(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.Tone(), start);
    input::Key(morph->position(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(rig.Tone(), mutated);
    QVERIFY(input::ClickButton(morph, QStringLiteral("Close")));
    QTRY_VERIFY(rig.main().findChild<MorphWindow*>() == nullptr);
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

    MorphWindow* morph = rig.OpenMorph();
    QVERIFY(morph != nullptr);
    QVERIFY(morph->ready());
    const ByteString b = rig.program().ToneBanks[0][0].Data;
    QVERIFY(b != a);
    QSlider* slider = morph->position();
    input::Drag(slider, Handle(slider), QPoint(slider->width() + 40, slider->height() / 2));
    QCOMPARE(slider->value(), 100);
    QVERIFY(rig.Drained(morph));
    QVERIFY(test::Pump([&] { return rig.Tone() == b; }));
    QVERIFY(rig.InstrumentHoldsTone());
    QCOMPARE(rig.model().UndoCount(), steps + 1);
    input::Key(&rig.main(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(rig.Tone(), a);
    QVERIFY(rig.Drained(morph));  // the undo's values go through the paced queue as well
    QVERIFY(rig.InstrumentHoldsTone());
  }

  void morphMoveSendsOnlyTheChangedValuesThroughThePacedQueue() {
    Rig rig(test::ProgramStart{.keepSent = true});
    MorphWindow* morph = rig.OpenMorph();
    QVERIFY(morph != nullptr);
    // B: preset tone 40, chosen in the window's own B box.
    CompareSideBox* side = morph->bSide();
    QVERIFY(input::ChooseItem(side->placeBox(), QStringLiteral("Preset")));
    input::TypeNumber(side->numberBox(), 40);
    QVERIFY(morph->ready());
    const ByteString a = rig.Tone();
    QVERIFY(!side->titleLabel()->text().isEmpty());
    // The envelope switches at the middle; the effect type stays A's, and with it its values.
    QVERIFY(input::ChooseItem(morph->ruleBox(QStringLiteral("Envelope")), QStringLiteral("Switch at the middle")));
    QVERIFY(input::ChooseItem(morph->ruleBox(QStringLiteral("MFX Type")), QStringLiteral("Keep A")));
    QCOMPARE(morph->ruleBox(QStringLiteral("LFO"))->currentText(), QStringLiteral("Interpolate"));

    input::Click(morph->position(), Qt::LeftButton, Handle(morph->position()));  // focus, no move
    for (int step = 0; step < 4; ++step) input::Key(morph->position(), Qt::Key_PageUp);
    QVERIFY(rig.Drained(morph));
    for (std::size_t k = kToneAttackOffset; k <= kToneReleaseOffset; ++k) QCOMPARE(rig.Tone()[k], a[k]);
    const ByteString before = rig.Tone();
    rig.ClearSent();

    // One move across the middle: only the values it changed go out, each once, all of them.
    input::Key(morph->position(), Qt::Key_PageUp);
    QCOMPARE(morph->position()->value(), 50);
    QVERIFY(rig.Drained(morph));
    const ByteString after = rig.Tone();
    const auto changed = ChangedPatches(MapKind::Tone, before, after);
    QVERIFY(!changed.empty());
    std::vector<std::pair<SysexAddress, ByteString>> expected;
    for (const BytePatch& patch : changed)
      expected.emplace_back(AddressOf(kTone1, static_cast<std::uint8_t>(patch.offset)), patch.bytes);
    QCOMPARE(rig.TakeSent(), expected);
    QCOMPARE(after[kToneMfxOffset], a[kToneMfxOffset]);
    QVERIFY(rig.InstrumentHoldsTone());

    // At B: B's values but A's effect; nothing is lost on the way.
    input::Key(morph->position(), Qt::Key_End);
    QVERIFY(rig.Drained(morph));
    const MutateTarget tone = MutateTargetOf(MutateSound::Tone, 0, 0);
    const auto b = SideSoundBlocks(tone, *side->Side(rig.program()));
    QVERIFY(b.has_value());
    QCOMPARE(rig.Tone(), MorphSound(tone, {a}, *b, 1.0, {{"MFX Type", MorphRule::KeepA}})[0]);
    QVERIFY(rig.InstrumentHoldsTone());
  }

  void morphTakesBFromABackupFile() {
    Rig rig;
    const QString path = rig.dir.filePath(QStringLiteral("morph-b.syx"));
    // A backup holding user tone 3 as a tone of its own.
    ByteString tone = MutateBlock(MapKind::Tone, rig.Tone(), MutateSettings{100, 77, {"MFX Type"}, {}});
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      const ByteString message = BuildDt1(rig.program().DeviceId, AddressOf(BlockRef{BlockKind::UserTone, 2}), tone);
      f.write(reinterpret_cast<const char*>(message.data()), static_cast<qint64>(message.size()));
    }
    MorphWindow* morph = rig.OpenMorph();
    QVERIFY(morph != nullptr);
    CompareSideBox* side = morph->bSide();
    side->chooseFile = [path] { return path; };
    QVERIFY(input::ChooseItem(side->sourceBox(), QStringLiteral("File (none chosen)")));
    QVERIFY(input::ChooseItem(side->placeBox(), QStringLiteral("User")));
    input::TypeNumber(side->numberBox(), 3);
    QVERIFY(morph->ready());
    input::Click(morph->position(), Qt::LeftButton, Handle(morph->position()));  // focus, no move
    input::Key(morph->position(), Qt::Key_End);
    QVERIFY(rig.Drained(morph));
    QCOMPARE(rig.Tone(), tone);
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
