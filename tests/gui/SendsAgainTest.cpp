// The edits that go to the instrument also when they leave the value as it was: every move of
// the pop-up slider and of a mixer fader, a choice menu's entry chosen again, a scale preset's
// twelve tunes. Counted as the DT1 messages the simulated instrument stores.
#include <QMenu>
#include <QtTest>

#include "EditorRigs.h"
#include "ValueInput.h"
#include "app/EditorTable.h"
#include "editors/performance/MixerPanel.h"
#include "editors/performance/PartWindow.h"
#include "editors/performance/PerformanceWindow.h"
#include "kit/ChoiceLabel.h"
#include "kit/PopupSlider.h"
#include "kit/ValueControl.h"
#include "params/PerformanceMap.h"

using namespace patchora;
using test::ProgramRig;

namespace {

// The program with its instrument holding the same edit buffer, the main window shown.
struct Rig : ProgramRig {
  Rig() : ProgramRig({.shown = true}) {}
  // The DT1 messages the instrument has stored so far, once the program's output is idle.
  std::size_t Stored() {
    test::Pump([] { return false; }, std::chrono::milliseconds(50));
    return app->simulatedPort().Instrument().Counters().dataStored;
  }
  // Waits until the instrument has stored `count` messages more than `before`; the count then.
  std::size_t StoredAfter(std::size_t before, std::size_t count) {
    test::Pump([&] { return app->simulatedPort().Instrument().Counters().dataStored >= before + count; });
    return Stored() - before;
  }
};

// Holds the left button on `control` at the place of its current value and moves it there
// `moves` times, as a hand that holds the slider still does; then releases it.
void HoldStill(ValueControl* control, int moves) {
  const QPointF at = test::input::PlaceOf(control, control->value());
  QVERIFY(!at.isNull());
  test::input::SendMouse(control, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  for (int i = 0; i < moves; ++i) test::input::SendMouse(control, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
  test::input::SendMouse(control, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

}  // namespace

class SendsAgainTest : public QObject {
  Q_OBJECT
 private slots:
  // Held still on the pop-up slider, the press and each move send the value again: one message
  // each, and nothing to undo.
  void thePopupSliderSendsOnEveryMove() {
    Rig rig;
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    test::input::Click(window.sliderLabel(kCommonChorusLevelOffset));
    QVERIFY(window.slider()->isVisible());
    const std::uint8_t level = rig.program().Buffer.PerformanceCommon[kCommonChorusLevelOffset];
    const std::size_t steps = rig.model().UndoCount();
    const std::size_t before = rig.Stored();
    HoldStill(window.slider()->control(), 3);
    QCOMPARE(rig.StoredAfter(before, 4), std::size_t{4});  // the press and three moves
    QCOMPARE(rig.program().Buffer.PerformanceCommon[kCommonChorusLevelOffset], level);
    QCOMPARE(rig.model().UndoCount(), steps);
  }

  // A mixer fader held still sends on every move too; a click on its value sends the reset value
  // although the part holds it.
  void aMixerFaderSendsOnEveryMoveAndItsResetAlways() {
    Rig rig;
    rig.main().ToggleMixer();
    auto* mixer = qobject_cast<MixerPanel*>(rig.main().mixerPanel());
    QVERIFY(mixer != nullptr && mixer->isVisible());
    auto* fader = mixer->findChild<ValueControl*>(QStringLiteral("mixerFader3"));
    QVERIFY(fader != nullptr);
    std::size_t before = rig.Stored();
    HoldStill(fader, 2);
    QCOMPARE(rig.StoredAfter(before, 3), std::size_t{3});
    // "Level" resets to 100: twice, and each click goes out.
    QLabel* value = mixer->valueLabel(2);
    test::input::Click(value);
    before = rig.Stored();
    test::input::Click(value);
    QCOMPARE(rig.StoredAfter(before, 1), std::size_t{1});
    QCOMPARE(rig.program().Buffer.Parts[2][3], std::uint8_t(100));
  }

  // The entry a choice label shows, chosen again from its menu, is stored and sent again.
  void aChoiceChosenAgainIsSentAgain() {
    Rig rig;
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    ChoiceLabel* chorus = window.choiceLabel(kCommonChorusTypeOffset);
    QVERIFY(chorus != nullptr);
    const QString shown = chorus->text();
    const std::size_t steps = rig.model().UndoCount();
    const std::size_t before = rig.Stored();
    test::input::Click(chorus);
    QMenu* menu = test::input::OpenPopup();
    QVERIFY(menu == chorus->menu());
    QVERIFY(test::input::ClickEntry(menu, shown));
    QCOMPARE(rig.StoredAfter(before, 1), std::size_t{1});
    QCOMPARE(chorus->text(), shown);
    QCOMPARE(rig.model().UndoCount(), steps);
  }

  // A scale preset sends all twelve tunes, also when the part holds them already.
  void aScalePresetSendsItsTwelveTunesAgain() {
    Rig rig;
    PartWindow& window = rig.Editor<PartWindow>(kPartEditor);
    rig.model().Select(Selection::CurrentPart, 4, nullptr);
    QVERIFY(test::input::ChooseMenu(&window, {QStringLiteral("ScaleTune"), QStringLiteral("Tonic C")}));
    QVERIFY(test::Pump([&] { return rig.SameEditBuffer(); }));
    const std::size_t before = rig.Stored();
    QVERIFY(test::input::ChooseMenu(&window, {QStringLiteral("ScaleTune"), QStringLiteral("Tonic C")}));
    QCOMPARE(rig.StoredAfter(before, 12), std::size_t{12});
    QVERIFY(rig.SameEditBuffer());
  }
};

QTEST_MAIN(SendsAgainTest)
#include "SendsAgainTest.moc"
