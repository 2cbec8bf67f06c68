// The gestures every value control takes besides its own click and drag, driven by real
// events on the shown program: a typed value (context menu, Enter, F2), the wheel with and
// without Shift, the page and arrow keys, a fine drag with Shift, Reset and Copy/Paste from
// the context menu, and the Tab order. Each edit is one undo step and one message to the
// instrument, on the tone editor's controls, the multi-effects window's long bars and the
// arpeggiator's bars alike; a typed value out of range is refused with its message; keys typed
// into the value box reach no shortcut and choose no part.
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <functional>

#include "EditorRigs.h"
#include "GuiTestSupport.h"
#include "RealInput.h"
#include "ValueInput.h"
#include "app/EditorTable.h"
#include "app/GridPanel.h"
#include "app/MainWindow.h"
#include "core/SysexAddress.h"
#include "editors/arpeggio/ArpeggiatorWindow.h"
#include "editors/effects/MfxEditor.h"
#include "editors/performance/MixerPanel.h"
#include "editors/performance/PerformanceWindow.h"
#include "editors/tone/ToneEditor.h"
#include "kit/ClickableLabel.h"
#include "kit/EditorForm.h"
#include "kit/OnOffSwitch.h"
#include "kit/StepArrows.h"
#include "kit/StepBarField.h"
#include "kit/ValueControl.h"
#include "kit/ValueGestures.h"
#include "params/MfxCatalogue.h"
#include "params/MfxOwner.h"
#include "params/MfxValueText.h"
#include "params/PartMap.h"
#include "params/PerformanceMap.h"
#include "params/ToneMap.h"
#include "params/ValueTexts.h"

using namespace patchora;

namespace {

namespace input = test::input;
using Sends = std::vector<std::pair<SysexAddress, ByteString>>;

const BlockRef kCommon{BlockKind::PerformanceCommon};
const BlockRef kTone3{BlockKind::PartTone, 2, 0};
// The performance's multi-effect is a stereo equalizer: its Low Gain (-15 to +15 dB) and its
// Level (0-127) are the window's second and eleventh bars.
constexpr int kEqualizerType = 1;
constexpr int kLowGain = 2;
constexpr int kEqualizerLevel = 11;
const std::size_t kMfxAt = MfxOwnerPlaceOf(MfxOwner::Performance, 0, 0).offset;
const ParamRef kLowGainByte{kCommon, kMfxAt + kLowGain};
const ParamRef kLevelByte{kCommon, kMfxAt + kEqualizerLevel};

bool IsMfxByte(const ParamRef& ref) {
  return ref.block.kind == BlockKind::PerformanceCommon && ref.offset >= kMfxAt && ref.offset < kMfxAt + kMfxBlockSize;
}

// The program with its instrument; part 3's tone editor shown, the performance's multi-effect
// the stereo equalizer.
struct Rig : test::ProgramRig {
  Rig() {
    KeepSent();
    Show();
    SelectPart(2);
    editor = qobject_cast<ToneEditor*>(main().editorWindow(kToneEditor));
    QVERIFY(model().Apply(kCommon, {{kMfxAt, InitialMfxBlock(kEqualizerType)}}, nullptr, "MFX Type"));
    test::Pump([&] { return Same(kCommon); });
    ClearSent();
  }
  // Stores `value` as the instrument's too; nothing kept as sent.
  void Set(const ParamRef& ref, int value) {
    QVERIFY(IsMfxByte(ref) ? model().SetByte(ref, static_cast<std::uint8_t>(value), nullptr)
                : model().Set(ref, value, nullptr));
    test::Pump([&] { return Same(ref.block); });
    ClearSent();
  }
  void SetTone(std::size_t byte, std::uint8_t value) { Set({kTone3, byte}, value); }
  // The stored value: a multi-effect byte as it is, a parameter as the map reads it.
  int Stored(const ParamRef& ref) {
    if (IsMfxByte(ref)) return model().Block(ref.block)[ref.offset];
    return model().Value(ref).value_or(-1);
  }
  int Tone(std::size_t byte) { return program().Buffer.PartTones[2][byte]; }
  ValueControl* Bar(std::size_t byte) { return editor->offsetField(byte)->bar(); }
  // The control of a tone parameter shown by a bound field (the sends, the switches).
  QWidget* Control(std::size_t byte) {
    QWidget* placed = PlacedWidgetOf(editor, byte);
    if (auto* field = qobject_cast<BoundField*>(placed)) return field->control();
    return placed;
  }
  // Bar `number` of the multi-effects window, opened for the performance.
  ValueControl* MfxBar(int number) {
    MfxEditor* mfx = OpenMfxEditor(main(), MfxOwner::Performance);
    test::input::Show(mfx);
    return mfx->bar(number);
  }
  // The bar of an arpeggiator parameter, its window shown.
  ValueControl* ArpBar(std::size_t offset) { return Editor<ArpeggiatorWindow>(kArpeggiator).bar(offset)->bar(); }
  QLineEdit* Box() { return main().findChild<QLineEdit*>(QStringLiteral("valueEntry")); }
  QLabel* BoxMessage() { return main().findChild<QLabel*>(QStringLiteral("valueEntryMessage")); }
  // Keyboard focus on `control` as a user gets it without changing the value: the typed value
  // box opened from the context menu and left with Escape.
  bool Focus(QWidget* control) {
    if (!input::ChooseContextMenu(control, QStringLiteral("Type a value..."))) return false;
    if (Box() == nullptr) return false;
    // The window active again once the menu has gone, as the desktop makes it.
    input::Show(Box());
    if (!Box()->hasFocus()) return false;
    input::Key(Box(), Qt::Key_Escape);
    return control->hasFocus();
  }
  // Opens the value box of `control` with a key it has focus for, types `text` and Enter.
  bool TypeWithKey(QWidget* control, Qt::Key key, const QString& text) {
    if (!Focus(control)) return false;
    input::Key(control, key);
    if (Box() == nullptr || !Box()->isVisible() || !Box()->hasFocus()) return false;
    input::Type(Box(), text);
    input::Key(Box(), Qt::Key_Return);
    return true;
  }
  // Types `text` into `control`'s value box opened from its context menu.
  bool TypeFromMenu(QWidget* control, const QString& text) {
    if (!input::ChooseContextMenu(control, QStringLiteral("Type a value..."))) return false;
    input::Type(Box(), text);
    input::Key(Box(), Qt::Key_Return);
    return Box()->isHidden();
  }

  ToneEditor* editor = nullptr;
};

struct Gesture {
  const char* name;
  ParamRef param;  // the parameter (or multi-effect byte) the gesture edits
  int before;      // its value before the gesture
  std::function<bool(Rig&)> act;
  int after;  // the stored value after it
};

QString MfxText(int rule, int value) { return QString::fromStdString(MfxValueText(rule, value)); }

}  // namespace

class ValueGesturesTest : public QObject {
  Q_OBJECT
 private slots:
  void eachGestureIsOneEditSentOnce() {
    const ParamRef cutoff{kTone3, kToneCutoffOffset};
    const ParamRef lfoFilter{kTone3, kToneLfoFilterSwitchOffset}, chorus{kTone3, kToneSendChorusOffset};
    const Gesture kGestures[] = {
        {"typed from the context menu", cutoff, 64,
         [](Rig& r) {
           if (!input::ChooseContextMenu(r.Bar(kToneCutoffOffset), QStringLiteral("Type a value..."))) return false;
           input::Type(r.Box(), QStringLiteral("-25"));
           input::Key(r.Box(), Qt::Key_Return);
           return r.Box()->isHidden();
         },
         39},
        {"typed after Enter", cutoff, 64, [](Rig& r) { return r.TypeWithKey(r.Bar(kToneCutoffOffset), Qt::Key_Return, "+10"); }, 74},
        {"typed after F2", cutoff, 64, [](Rig& r) { return r.TypeWithKey(r.Bar(kToneCutoffOffset), Qt::Key_F2, "63"); }, 127},
        {"typed into a switch", lfoFilter, 0,
         [](Rig& r) { return r.TypeWithKey(r.Control(kToneLfoFilterSwitchOffset), Qt::Key_F2, "on"); }, 1},
        {"wheel up a notch over the bar", cutoff, 64, [](Rig& r) { input::Wheel(r.Bar(kToneCutoffOffset), 120); return true; }, 65},
        {"wheel over the number", cutoff, 64,
         [](Rig& r) { input::Wheel(r.editor->offsetField(kToneCutoffOffset)->number(), -120); return true; }, 63},
        {"Shift+wheel down", cutoff, 64,
         [](Rig& r) { input::Wheel(r.Bar(kToneCutoffOffset), -120, {}, Qt::ShiftModifier); return true; }, 54},
        {"wheel over a send bar", chorus, 100,
         [](Rig& r) { input::Wheel(r.Control(kToneSendChorusOffset), 120); return true; }, 101},
        {"Page Up", cutoff, 64, [](Rig& r) { return r.Focus(r.Bar(kToneCutoffOffset)) && (input::Key(r.Bar(kToneCutoffOffset), Qt::Key_PageUp), true); }, 74},
        {"End", cutoff, 64, [](Rig& r) { return r.Focus(r.Bar(kToneCutoffOffset)) && (input::Key(r.Bar(kToneCutoffOffset), Qt::Key_End), true); }, 127},
        {"Home on a send", chorus, 100,
         [](Rig& r) { return r.Focus(r.Control(kToneSendChorusOffset)) && (input::Key(r.Control(kToneSendChorusOffset), Qt::Key_Home), true); }, 0},
        {"Up on a send", chorus, 100,
         [](Rig& r) { return r.Focus(r.Control(kToneSendChorusOffset)) && (input::Key(r.Control(kToneSendChorusOffset), Qt::Key_Up), true); }, 101},
        {"Right on the focused offset bar presses its arrow", cutoff, 64,
         [](Rig& r) {
           if (!r.Focus(r.Bar(kToneCutoffOffset))) return false;
           input::Key(r.Bar(kToneCutoffOffset), Qt::Key_Right);
           return r.editor->repeat().selected() == r.editor->offsetField(kToneCutoffOffset)->binding();
         },
         65},
        {"context menu Reset", cutoff, 20,
         [](Rig& r) { return input::ChooseContextMenu(r.Bar(kToneCutoffOffset), QStringLiteral("Reset (0)")); }, 64},
        {"Space on a focused switch", lfoFilter, 1,
         [](Rig& r) { return r.Focus(r.Control(kToneLfoFilterSwitchOffset)) && (input::Key(r.Control(kToneLfoFilterSwitchOffset), Qt::Key_Space), true); }, 0},
        // The multi-effects window's long bars: the type's own texts and steps.
        {"typed into a multi-effect bar", kLowGainByte, 15,
         [](Rig& r) { return r.TypeFromMenu(r.MfxBar(kLowGain), MfxText(2, 18)); }, 18},
        {"wheel over a multi-effect bar", kLevelByte, 100, [](Rig& r) { input::Wheel(r.MfxBar(kEqualizerLevel), 120); return true; }, 101},
        {"Shift+wheel over a multi-effect bar", kLevelByte, 100,
         [](Rig& r) { input::Wheel(r.MfxBar(kEqualizerLevel), -120, {}, Qt::ShiftModifier); return true; }, 90},
        {"End on a focused multi-effect bar", kLowGainByte, 15,
         [](Rig& r) {
           ValueControl* bar = r.MfxBar(kLowGain);
           return r.Focus(bar) && (input::Key(bar, Qt::Key_End), true);
         },
         30},
        {"multi-effect bar's context menu Reset", kLevelByte, 100,
         [](Rig& r) { return input::ChooseContextMenu(r.MfxBar(kEqualizerLevel), QStringLiteral("Reset (127)")); }, 127},
        // The arpeggiator's bars; the tempo goes out as its two bytes.
        {"Shift+wheel over the arpeggiator's tempo", {kCommon, kCommonTempoOffset}, 120,
         [](Rig& r) { input::Wheel(r.ArpBar(kCommonTempoOffset), 120, {}, Qt::ShiftModifier); return true; }, 130},
        {"wheel over the arpeggiator's shuffle", {kCommon, kCommonShuffleRateOffset}, 60,
         [](Rig& r) { input::Wheel(r.ArpBar(kCommonShuffleRateOffset), -120); return true; }, 59},
        {"Page Up on the arpeggiator's focused accent", {kCommon, kCommonAccentRateOffset}, 50,
         [](Rig& r) {
           ValueControl* bar = r.ArpBar(kCommonAccentRateOffset);
           return r.Focus(bar) && (input::Key(bar, Qt::Key_PageUp), true);
         },
         60},
    };
    for (const Gesture& g : kGestures) {
      Rig rig;
      rig.Set(g.param, g.before);
      const std::size_t undo = rig.model().UndoCount();
      QVERIFY2(g.act(rig), g.name);
      QVERIFY2(test::Pump([&] { return rig.Stored(g.param) == g.after; }), g.name);
      // One message at the parameter's address holding what is now stored there.
      const Sends sent = rig.Sent();
      QVERIFY2(sent.size() == 1, g.name);
      QVERIFY2(sent[0].first == AddressOf(g.param.block, static_cast<std::uint8_t>(g.param.offset)), g.name);
      const ByteString& block = rig.model().Block(g.param.block);
      QVERIFY2(!sent[0].second.empty() && sent[0].second ==
                   ByteString(block.begin() + static_cast<std::ptrdiff_t>(g.param.offset),
                              block.begin() + static_cast<std::ptrdiff_t>(g.param.offset + sent[0].second.size())),
               g.name);
      QVERIFY2(rig.model().UndoCount() == undo + 1, g.name);
      QVERIFY2(rig.Same(g.param.block), g.name);
    }
  }

  void shiftHeldWhileDraggingMovesATenthAsFastWithTheValueInATooltip() {
    Rig rig;
    rig.SetTone(kToneCutoffOffset, 64);
    ValueControl* bar = rig.Bar(kToneCutoffOffset);
    const QPoint from = input::ThumbOf(bar).toPoint();
    const QPoint to = from + QPoint(40, 0);
    // The plain drag of the same distance, for comparison.
    input::Drag(bar, from, to);
    const int coarse = rig.Tone(kToneCutoffOffset) - 64;
    QVERIFY(coarse >= 20 && coarse < 63);
    rig.SetTone(kToneCutoffOffset, 64);
    input::Drag(bar, input::ThumbOf(bar).toPoint(), input::ThumbOf(bar).toPoint() + QPoint(40, 0), Qt::LeftButton,
                Qt::ShiftModifier);
    const int fine = rig.Tone(kToneCutoffOffset) - 64;
    QVERIFY2(std::abs(fine * 10 - coarse) <= 10, qPrintable(QStringLiteral("fine %1, coarse %2").arg(fine).arg(coarse)));
    QVERIFY(fine > 0);
    // The drag showed the value as the editor writes it.
    QCOMPARE(QToolTip::text(), QString::number(fine));
    QCOMPARE(rig.Sent().back().second, ByteString{std::uint8_t(64 + fine)});
  }

  void aTypedValueOutOfRangeIsRefusedWithItsMessage() {
    Rig rig;
    rig.SetTone(kToneCutoffOffset, 64);
    QVERIFY(input::ChooseContextMenu(rig.Bar(kToneCutoffOffset), QStringLiteral("Type a value...")));
    QCOMPARE(rig.Box()->text(), QStringLiteral("0"));
    QVERIFY(rig.Box()->hasSelectedText());
    for (const auto& [typed, message] :
         {std::pair{QStringLiteral("64"), QStringLiteral("64 is out of range: Cutoff Frequency goes from -64 to 63.")},
          std::pair{QStringLiteral("loud"), QStringLiteral("\"loud\" is not a value of Cutoff Frequency (-64 to 63).")}}) {
      input::Type(rig.Box(), typed);
      input::Key(rig.Box(), Qt::Key_Return);
      QVERIFY(rig.Box()->isVisible());
      QVERIFY(rig.BoxMessage()->isVisible());
      QCOMPARE(rig.BoxMessage()->text(), message);
      QCOMPARE(rig.Tone(kToneCutoffOffset), 64);
      QVERIFY(rig.Sent().empty());
    }
    // Escape leaves the value as it was.
    input::Key(rig.Box(), Qt::Key_Escape);
    QVERIFY(rig.Box()->isHidden());
    QVERIFY(rig.BoxMessage()->isHidden());
    QCOMPARE(rig.Tone(kToneCutoffOffset), 64);
    QVERIFY(rig.Sent().empty());
  }

  void keysTypedInTheValueBoxReachNoShortcutAndChooseNoPart() {
    Rig rig;
    rig.SetTone(kToneCutoffOffset, 64);
    QVERIFY(input::ChooseContextMenu(rig.Bar(kToneCutoffOffset), QStringLiteral("Type a value...")));
    // Ctrl+A opens the arpeggiator elsewhere; digits choose parts; letters play notes.
    input::Key(rig.Box(), Qt::Key_A, Qt::ControlModifier);
    input::Type(rig.Box(), QStringLiteral("25"));
    QCOMPARE(rig.Box()->text(), QStringLiteral("25"));
    QWidget* arpeggiator = rig.main().builtEditorWindow(kArpeggiator);
    QVERIFY(arpeggiator == nullptr || !arpeggiator->isVisible());
    QCOMPARE(rig.model().Selected(Selection::CurrentPart), 2);
    QVERIFY(rig.Sent().empty());
    input::Key(rig.Box(), Qt::Key_Return);
    QCOMPARE(rig.Tone(kToneCutoffOffset), 89);
    QCOMPARE(rig.model().Selected(Selection::CurrentPart), 2);
    QCOMPARE(rig.Sent().size(), std::size_t(1));
  }

  void copyValuePastesIntoAParameterOfTheSameKindOnly() {
    Rig rig;
    rig.SetTone(kToneCutoffOffset, 30);
    rig.SetTone(kToneResonanceOffset, 64);
    QVERIFY(input::ChooseContextMenu(rig.Bar(kToneCutoffOffset), QStringLiteral("Copy value")));
    QVERIFY(input::ChooseContextMenu(rig.Bar(kToneResonanceOffset), QStringLiteral("Paste value")));
    QCOMPARE(rig.Tone(kToneResonanceOffset), 30);
    QCOMPARE(rig.Sent().size(), std::size_t(1));
    // A send is a level of 0-127, not an offset: the copied offset is not offered to it.
    const auto entries = input::PopupEntries(rig.Control(kToneSendChorusOffset));
    bool offered = false, found = false;
    for (const auto& [text, enabled] : entries)
      if (QString(text).remove('&') == QStringLiteral("Paste value")) found = true, offered = enabled;
    QVERIFY(found);
    QVERIFY(!offered);
  }

  void typedTempoOfThePerformanceWindowGoesOutAsOneValue() {
    Rig rig;
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    QWidget* tempo = PlacedWidgetOf(&window, kCommonTempoOffset);
    QVERIFY(tempo != nullptr);
    QVERIFY(input::ChooseContextMenu(tempo, QStringLiteral("Type a value...")));
    QLineEdit* box = window.window()->findChild<QLineEdit*>(QStringLiteral("valueEntry"));
    QVERIFY(box != nullptr);
    QCOMPARE(box->text(), QStringLiteral("124 BPM"));
    input::Type(box, QStringLiteral("96 bpm"));
    input::Key(box, Qt::Key_Return);
    const auto stored = rig.model().Value({BlockRef{BlockKind::PerformanceCommon}, kCommonTempoOffset});
    QCOMPARE(stored, std::optional<int>(96));
    const Sends sent = rig.Sent();
    QCOMPARE(sent.size(), std::size_t(1));
    const auto bytes = TempoBytes(96);
    QCOMPARE(sent[0].second, (ByteString{bytes[0], bytes[1]}));
    QCOMPARE(tempo->property("text").toString(), QStringLiteral("96 BPM"));
  }

  void theMixerFadersFollowTheChosenEntry() {
    Rig rig;
    MixerPanel mixer(rig.state());
    mixer.show();
    QVERIFY(rig.model().Set({BlockRef{BlockKind::Part, 3, 0}, kPartLevelOffset}, 100, nullptr));
    QVERIFY(rig.model().Set({BlockRef{BlockKind::Part, 3, 0}, kPartPanOffset}, 64, nullptr));
    test::Pump([&] { return rig.Same({BlockKind::Part, 3, 0}); });
    rig.ClearSent();
    // "Level" is chosen: a notch sets part 4's level; typed "R10" sets its pan once "Pan" is.
    input::Wheel(mixer.fader(3), 120);
    QCOMPARE(rig.model().Value({BlockRef{BlockKind::Part, 3, 0}, kPartLevelOffset}), std::optional<int>(101));
    QCOMPARE(mixer.valueLabel(3)->text(), QStringLiteral("101"));
    QCOMPARE(rig.TakeSent().size(), std::size_t(1));
    auto* list = mixer.findChild<QListWidget*>(QStringLiteral("mixerParameters"));
    // The second entry is the pan.
    input::Click(list->viewport(), Qt::LeftButton, list->visualItemRect(list->item(1)).center());
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(input::ChooseContextMenu(mixer.fader(3), QStringLiteral("Type a value...")));
    QLineEdit* box = mixer.findChild<QLineEdit*>(QStringLiteral("valueEntry"));
    QVERIFY(box != nullptr);
    QCOMPARE(box->text(), QStringLiteral("CNT"));
    input::Type(box, QStringLiteral("R10"));
    input::Key(box, Qt::Key_Return);
    QCOMPARE(rig.model().Value({BlockRef{BlockKind::Part, 3, 0}, kPartPanOffset}), std::optional<int>(74));
    QCOMPARE(mixer.valueLabel(3)->text(), QStringLiteral("R10"));
    QCOMPARE(rig.TakeSent().size(), std::size_t(1));
  }

  void tabReachesTheValueControlsInLayoutOrderAndNoHiddenWidget() {
    Rig rig;
    QVERIFY(rig.Focus(rig.Bar(kToneCutoffOffset)));
    input::Key(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), rig.Bar(kToneResonanceOffset));
    input::Key(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), rig.Bar(kToneCutoffOffset));
    // Around the whole window: every stop is shown, and each offset bar is one of them.
    QSet<QWidget*> bars;
    for (int i = 0; i < 80; ++i) {
      input::Key(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      QVERIFY(now != nullptr);
      QVERIFY2(now->isVisible(), qPrintable(now->metaObject()->className() + QStringLiteral(" ") + now->objectName()));
      for (std::size_t byte : {kToneLfoRateOffset, kToneCutoffOffset, kToneReleaseOffset})
        if (now == rig.Bar(byte)) bars.insert(now);
    }
    QCOMPARE(bars.size(), 3);
  }

  // The bank table had the focus when its panel was closed; then each editor is shown as a
  // user shows it and Tab goes round its window: the focus never rests on a widget that is
  // not shown (the closed panel's table, a page of another editor).
  void tabNeverRestsOnAHiddenWidget() {
    Rig rig;
    QVERIFY(rig.Menu({QStringLiteral("&View"), QStringLiteral("Performance Bank")}));
    QDockWidget* banks = rig.main().gridDock();
    BankGridView* table = rig.main().gridPanel()->view(GridKind::Performance);
    QVERIFY(test::Pump([&] { return table->isVisible(); }));
    input::ClickCell(table, table->model()->index(3, BankGridModel::kNameColumn));
    QVERIFY(test::Pump([&] { return table->hasFocus(); }));
    QAbstractButton* close = banks->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    QVERIFY(close != nullptr);
    input::Click(close);
    QVERIFY(test::Pump([&] { return !banks->isVisible(); }));

    const auto shownFocus = [](const QString& where) -> bool {
      QWidget* now = QApplication::focusWidget();
      if (now == nullptr || (now->isVisible() && now->window()->isVisible())) return true;
      QString chain;
      for (QWidget* w = now; w != nullptr; w = w->parentWidget())
        chain += QStringLiteral(" < %1 %2%3").arg(w->metaObject()->className(), w->objectName(), w->isHidden() ? QStringLiteral(" (hidden)") : QString());
      qWarning("%s: focus on a hidden widget%s", qPrintable(where), qPrintable(chain));
      return false;
    };
    const std::pair<QString, std::function<bool()>> kShows[] = {
        {QStringLiteral("the tone editor"), [&] { return rig.SelectPart(4); }},
        {QStringLiteral("PERF"), [&] { return input::ClickButton(&rig.main(), QStringLiteral("PERF")); }},
        {QStringLiteral("TONES"), [&] { return input::ClickButton(&rig.main(), QStringLiteral("TONES")); }},
        {QStringLiteral("DRUMS"), [&] { return input::ClickButton(&rig.main(), QStringLiteral("DRUMS")); }},
        {QStringLiteral("SYSTEM"), [&] { return input::ClickButton(&rig.main(), QStringLiteral("SYSTEM")); }},
        {QStringLiteral("View > Arpeggiator"), [&] { return rig.Menu({QStringLiteral("&View"), QStringLiteral("Arpeggiator")}); }},
        {QStringLiteral("View > Multi-Effects"),
         [&] { return rig.Menu({QStringLiteral("&View"), QStringLiteral("Multi-Effects")}); }},
    };
    for (const auto& [name, show] : kShows) {
      QVERIFY2(show(), qPrintable(name));
      input::Turn();
      QVERIFY(shownFocus(name + QStringLiteral(" shown")));
      for (int i = 0; i < 60; ++i) {
        QWidget* from = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &rig.main();
        input::Key(from, Qt::Key_Tab);
        QVERIFY(shownFocus(name + QStringLiteral(", Tab %1").arg(i + 1)));
      }
      QVERIFY2(!table->hasFocus(), qPrintable(name));
    }
  }
};

QTEST_MAIN(ValueGesturesTest)
#include "ValueGesturesTest.moc"
