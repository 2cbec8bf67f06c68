// What the accessibility bus reads of each kind of kit control (role, name, value, range,
// state) and what setting a value or pressing over it does: one message sent, one undo step,
// the control redrawn.
#include <QAccessible>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "editors/drums/DrumPads.h"
#include "kit/BoundControls.h"
#include "kit/ChoiceLabel.h"
#include "kit/ControlAccessible.h"
#include "kit/EditorForm.h"
#include "kit/OnOffSwitch.h"
#include "kit/StepArrows.h"
#include "kit/StepBarField.h"
#include "kit/ValueControl.h"
#include "params/PerformanceMap.h"
#include "params/PartMap.h"
#include "params/SystemMap.h"
#include "params/ToneMap.h"

using namespace patchora;

namespace {

const BlockRef kCommon{BlockKind::PerformanceCommon};

// The kinds of control the table covers.
enum class Kind { Bar, TempoStepBar, ArrowBar, ValueLabel, Switch, ChoiceLabel, ChoiceMenu, WindowFader, Pad };

// One control of a kind, built on the rig: the control the bus reads, the parameter it shows
// (none for the window-bound fader and the pad) and the text the window shows for its value.
struct Built {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QWidget* control = nullptr;
  std::optional<ParamRef> ref;
  std::function<QString()> shown;
};

// The value label of a form field (the performance editor's values that open the pop-up slider).
const FormSpec kValueLabelForm{QStringLiteral("valueLabels"),
                               FixedBlock(kCommon),
                               {{.offset = kCommonChorusLevelOffset, .kind = FieldKind::ValueLabel}}};

Built Build(Kind kind, test::FormRig& rig, StepRepeat& repeat) {
  EditModel& model = rig.state.model;
  Built b;
  QWidget* w = b.window.get();
  const BlockResolver tone = CurrentPartBlock(BlockKind::PartTone);
  switch (kind) {
    case Kind::Bar: {
      auto* field = new BoundField(model, tone, kToneSendChorusOffset, {}, w);
      b = {std::move(b.window), field->control(), field->binding()->ref(), [field] { return field->valueLabel()->text(); }};
      break;
    }
    case Kind::TempoStepBar: {
      auto* field = new StepBarField(model, FixedBlock(kCommon), kCommonTempoOffset, {}, w);
      b = {std::move(b.window), field->bar(), field->binding()->ref(), [field] { return field->valueLabel()->text(); }};
      break;
    }
    case Kind::ArrowBar: {
      auto* field = new ArrowBarField(model, tone, kToneCutoffOffset, repeat, {}, 64, w);
      b = {std::move(b.window), field->bar(), field->binding()->ref(), [field] { return field->number()->text(); }};
      break;
    }
    case Kind::ValueLabel: {
      const std::vector<PlacedField> placed = PlaceForm(kValueLabelForm, model, nullptr, w);
      auto* label = qobject_cast<QLabel*>(placed.front().control);
      b = {std::move(b.window), label, placed.front().binding->ref(), [label] { return label->text(); }};
      break;
    }
    case Kind::Switch: {
      auto* field = new BoundField(model, tone, kToneLfoFilterSwitchOffset, {}, w);
      b = {std::move(b.window), field->control(), field->binding()->ref(), {}};
      break;
    }
    case Kind::ChoiceLabel: {
      auto* label = new ChoiceLabel(model, FixedBlock(kCommon), kCommonOctaveRangeOffset,
                                    {QStringLiteral("-3"), QStringLiteral("-2"), QStringLiteral("-1"), QStringLiteral("0"),
                                     QStringLiteral("+1"), QStringLiteral("+2"), QStringLiteral("+3")},
                                    w);
      b = {std::move(b.window), label, label->binding()->ref(), [label] { return label->text(); }};
      break;
    }
    case Kind::ChoiceMenu: {
      auto* field = new BoundField(model, FixedBlock(kCommon), kCommonSyncSourceOffset, {}, w);
      auto* button = qobject_cast<QToolButton*>(field->control());
      b = {std::move(b.window), button, field->binding()->ref(), [button] { return button->text(); }};
      break;
    }
    case Kind::WindowFader: {
      // A fader the window binds itself (the mixer's): its value is its position, its text the
      // label under it.
      auto* fader = new ValueControl(ValueControlKind::Fader, 127, w);
      fader->setAccessibleName(QStringLiteral("Part 1 Pan"));
      fader->SetValue(127);
      auto* text = new QLabel(QStringLiteral("R63"), w);
      ExposeValueText(fader, text);
      b = {std::move(b.window), fader, std::nullopt, [text] { return text->text(); }};
      break;
    }
    case Kind::Pad: {
      auto* pads = new DrumPads(w);
      b = {std::move(b.window), pads->pad(0), std::nullopt, {}};
      break;
    }
  }
  return b;
}

QString Caption(MapKind kind, std::size_t offset) { return QString::fromStdString(ParameterLabel(kind, offset)); }

}  // namespace

Q_DECLARE_METATYPE(Kind)

class ControlAccessibleTest : public QObject {
  Q_OBJECT

 private:
  test::FormRig m_rig{test::FormRig::Memory::EditBuffer};
  StepRepeat m_repeat{nullptr};

  int Value(const ParamRef& ref) const { return m_rig.state.model.Value(ref).value_or(-1); }

 private slots:
  void initTestCase() {
    InstallControlAccessibility();
    m_rig.state.model.Select(Selection::CurrentPart, 2, nullptr);
  }

  void readsRoleNameAndValue_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    const int slider = QAccessible::Slider, spin = QAccessible::SpinBox, button = QAccessible::Button;
    QTest::newRow("bar") << Kind::Bar << slider << Caption(MapKind::Tone, kToneSendChorusOffset) << 0 << 127;
    QTest::newRow("tempo step bar") << Kind::TempoStepBar << slider << QStringLiteral("Tempo") << 20 << 250;
    // The cutoff is shown as its value less 64: the bus reads the number shown.
    QTest::newRow("arrow bar") << Kind::ArrowBar << slider << QStringLiteral("Cutoff Frequency") << -64 << 63;
    QTest::newRow("value label") << Kind::ValueLabel << spin << Caption(MapKind::PerformanceCommon, kCommonChorusLevelOffset)
                                 << 0 << 127;
    QTest::newRow("window fader") << Kind::WindowFader << slider << QStringLiteral("Part 1 Pan") << 0 << 127;
    QTest::newRow("switch") << Kind::Switch << static_cast<int>(QAccessible::CheckBox) << Caption(MapKind::Tone, kToneLfoFilterSwitchOffset) << -1 << -1;
    QTest::newRow("choice label") << Kind::ChoiceLabel << button << QStringLiteral("Octave Rg: ") << -1 << -1;
    QTest::newRow("choice menu") << Kind::ChoiceMenu << button << QStringLiteral("Sync Source: ") << -1 << -1;
    QTest::newRow("pad") << Kind::Pad << button << QStringLiteral("Pad ") << -1 << -1;
  }

  // Value controls expose their value, range, step and shown text; the others none, and their
  // name carries what they show.
  void readsRoleNameAndValue() {
    QFETCH(Kind, kind);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    const Built b = Build(kind, m_rig, m_repeat);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b.control);
    QVERIFY(iface != nullptr);
    QCOMPARE(static_cast<int>(iface->role()), role);
    QAccessibleValueInterface* value = iface->valueInterface();
    if (minimum == -1 && maximum == -1) {  // no value to read
      QVERIFY(value == nullptr);
      // A name that only begins with the caption ends with what the control shows.
      const QString shown = b.shown ? b.shown() : QString();
      if (name.endsWith(QStringLiteral(": "))) {
        QVERIFY(!shown.isEmpty());
        QCOMPARE(iface->text(QAccessible::Name), name + shown);
      } else if (kind == Kind::Pad) {
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Pad ") + qobject_cast<QLabel*>(b.control)->text());
      } else {
        QCOMPARE(iface->text(QAccessible::Name), name);
      }
      return;
    }
    QCOMPARE(iface->text(QAccessible::Name), name);
    QVERIFY(value != nullptr);
    QCOMPARE(value->minimumValue().toInt(), minimum);
    QCOMPARE(value->maximumValue().toInt(), maximum);
    QCOMPARE(value->minimumStepSize().toInt(), 1);
    // The number shown, where the control shows one: the stored value moved by the range's
    // shift.
    const int shift = minimum - (b.ref ? DomainOf(MapKindOf(b.ref->block), b.ref->offset).minimum : 0);
    const int expected = (b.ref ? Value(*b.ref) : qobject_cast<ValueControl*>(b.control)->value()) + shift;
    QCOMPARE(value->currentValue().toInt(), expected);
    QVERIFY(!b.shown().isEmpty());
    QCOMPARE(iface->text(QAccessible::Value), b.shown());
    QVERIFY2(iface->text(QAccessible::Description).startsWith(b.shown()), qPrintable(iface->text(QAccessible::Description)));
  }

  // The tempo's shown text carries its unit, as the window shows it.
  void tempoValueTextHasItsUnit() {
    const Built b = Build(Kind::TempoStepBar, m_rig, m_repeat);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b.control);
    QVERIFY2(iface->text(QAccessible::Value).contains(QStringLiteral("BPM")), qPrintable(iface->text(QAccessible::Value)));
  }

  // A switch is a checkable button whose checked state is the stored value; pressing it over
  // the bus toggles the parameter with one message.
  void switchIsCheckableAndToggles() {
    const Built b = Build(Kind::Switch, m_rig, m_repeat);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(b.control);
    QVERIFY(iface->state().checkable);
    const int before = Value(*b.ref);
    QCOMPARE(static_cast<bool>(iface->state().checked), before != 0);
    const std::size_t sent = m_rig.out.DataSets().size();
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(test::Pump([&] { return Value(*b.ref) == (before == 0 ? 1 : 0); }));
    QCOMPARE(m_rig.out.DataSets().size(), sent + 1);
    QCOMPARE(static_cast<bool>(iface->state().checked), before == 0);
    m_rig.state.model.Undo();
    QCOMPARE(Value(*b.ref), before);
  }

  void setOverTheBusIsOneEdit_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("target");  // the number shown
    QTest::addColumn<int>("shift");   // shown number less the stored value
    QTest::newRow("bar") << Kind::Bar << 99 << 0;
    QTest::newRow("tempo step bar") << Kind::TempoStepBar << 200 << 0;
    QTest::newRow("arrow bar") << Kind::ArrowBar << 26 << -64;
    QTest::newRow("value label") << Kind::ValueLabel << 101 << 0;
  }

  // A value set over the bus (as the number shown) is stored, sent in one message, redrawn and
  // undone in one step; a value past the range is held at its end.
  void setOverTheBusIsOneEdit() {
    QFETCH(Kind, kind);
    QFETCH(int, target);
    QFETCH(int, shift);
    const Built b = Build(kind, m_rig, m_repeat);
    QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(b.control)->valueInterface();
    const int before = Value(*b.ref);
    QVERIFY(before != target - shift);
    const std::size_t sent = m_rig.out.DataSets().size();
    const std::size_t steps = m_rig.state.model.UndoCount();
    value->setCurrentValue(target);
    QCOMPARE(Value(*b.ref), target - shift);
    QCOMPARE(m_rig.out.DataSets().size(), sent + 1);
    QCOMPARE(m_rig.state.model.UndoCount(), steps + 1);
    QCOMPARE(value->currentValue().toInt(), target);
    QCOMPARE(b.shown(), QString::fromStdString(m_rig.state.model.Text(*b.ref)));
    m_rig.state.model.Undo();
    test::NextTurn();  // the control redraws the undone value on the next turn
    QCOMPARE(Value(*b.ref), before);
    QCOMPARE(value->currentValue().toInt(), before + shift);

    value->setCurrentValue(value->maximumValue().toInt() + 40);
    QCOMPARE(Value(*b.ref), value->maximumValue().toInt() - shift);
    m_rig.state.model.Undo();
  }

  // What a screen reader hears of the controls of a form: the caption the window shows as the
  // name, and the value as the window shows it, with its unit, as the value's text and the
  // description; the number of a value is the number shown (a pan's L3 is -3).
  void readersHearTheCaptionAndTheShownValue() {
    const FormSpec form{QStringLiteral("heard"),
                        CurrentPartBlock(BlockKind::PartTone),
                        {{.offset = kToneMfxOffset, .kind = FieldKind::Text},
                         {.offset = kToneSendChorusOffset, .row = 1},
                         {.offset = kSystemMfxSwitchOffset, .row = 2, .caption = CaptionSource::Caption,
                          .block = FixedBlock({BlockKind::System})},
                         {.offset = kPartPanOffset, .row = 3, .kind = FieldKind::ValueLabel,
                          .block = CurrentPartBlock(BlockKind::Part)},
                         {.offset = kToneCutoffOffset, .row = 4, .kind = FieldKind::ArrowBar}}};
    EditModel& model = m_rig.state.model;
    QVERIFY(model.Set({{BlockKind::Part, 2, 0}, kPartPanOffset}, 61, nullptr));
    QWidget window;
    auto* grid = new QGridLayout(&window);
    const std::vector<PlacedField> fields = PlaceForm(form, model, grid, &window, {&m_repeat});
    const auto heard = [](QWidget* w, QAccessible::Text t) { return QAccessible::queryAccessibleInterface(w)->text(t); };

    // A value shown as text: the MFX type panel, the number beside the chorus send bar.
    auto* mfx = qobject_cast<QLabel*>(Find(fields, kToneMfxOffset)->control);
    auto* send = qobject_cast<BoundField*>(Find(fields, kToneSendChorusOffset)->widget)->valueLabel();
    for (QLabel* label : {mfx, send}) {
      QVERIFY(!label->text().isEmpty());
      QCOMPARE(heard(label, QAccessible::Name), label->accessibleName());
      QCOMPARE(heard(label, QAccessible::Value), label->text());
      QCOMPARE(heard(label, QAccessible::Description), label->text());
    }
    QCOMPARE(heard(send, QAccessible::Name), Caption(MapKind::Tone, kToneSendChorusOffset));
    // A switch is named by the caption shown beside it, not the map's shorter label.
    QCOMPARE(heard(Find(fields, BlockKind::System, kSystemMfxSwitchOffset)->control, QAccessible::Name),
             QStringLiteral("MFX Master Switch"));
    // The pan shows L3: its number is -3, its text L3.
    QWidget* pan = Find(fields, BlockKind::Part, kPartPanOffset)->control;
    QCOMPARE(QAccessible::queryAccessibleInterface(pan)->valueInterface()->currentValue().toInt(), -3);
    QCOMPARE(heard(pan, QAccessible::Value), QStringLiteral("L3"));
    QCOMPARE(heard(pan, QAccessible::Description), QStringLiteral("L3"));
    // The cutoff shows its value less 64.
    QWidget* cutoff = Find(fields, kToneCutoffOffset)->control;
    const int stored = Value({{BlockKind::PartTone, 2, 0}, kToneCutoffOffset});
    QCOMPARE(QAccessible::queryAccessibleInterface(cutoff)->valueInterface()->currentValue().toInt(), stored - 64);
    QCOMPARE(heard(cutoff, QAccessible::Value), QString::number(stored - 64));
  }

  // A fader the window binds itself is set over the bus as one drag: one start, one edit, one end.
  void windowFaderSetIsOneDrag() {
    const Built b = Build(Kind::WindowFader, m_rig, m_repeat);
    auto* fader = qobject_cast<ValueControl*>(b.control);
    QSignalSpy started(fader, &ValueControl::dragStarted), edited(fader, &ValueControl::valueEdited),
        finished(fader, &ValueControl::dragFinished);
    QAccessible::queryAccessibleInterface(fader)->valueInterface()->setCurrentValue(40);
    QCOMPARE(started.count(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.front().front().toInt(), 40);
    QCOMPARE(fader->value(), 40);
  }

  // Pressing a pad over the bus plays its note and ends it.
  void padPressPlaysItsNote() {
    const Built b = Build(Kind::Pad, m_rig, m_repeat);
    auto* pads = qobject_cast<DrumPads*>(b.control->parentWidget());
    QSignalSpy on(pads, &DrumPads::noteOn), off(pads, &DrumPads::noteOff);
    QAccessible::queryAccessibleInterface(b.control)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(test::Pump([&] { return off.count() == 1; }));
    QCOMPARE(on.count(), 1);
    QCOMPARE(on.front().front().toInt(), pads->keyOf(0));
  }

  // A text box's clear button is named after the box and clears it when pressed over the bus.
  void clearButtonIsNamedAndClears() {
    QLineEdit box;
    box.setAccessibleName(QStringLiteral("Filter by name"));
    box.setClearButtonEnabled(true);
    box.setText(QStringLiteral("piano"));
    QWidget* clear = nullptr;
    for (QWidget* child : box.findChildren<QWidget*>())
      if (QLatin1String(child->metaObject()->className()) == QLatin1String("QLineEditIconButton")) clear = child;
    QVERIFY(clear != nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(clear);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Clear Filter by name"));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(box.text().isEmpty());
  }
};

QTEST_MAIN(ControlAccessibleTest)
#include "ControlAccessibleTest.moc"
