// The "Performance" window: rename, the pop-up slider's table, switches, choice menus with
// their exact texts, the part lines and the menu starters, checked as the bytes sent and
// stored.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QCheckBox>
#include <QtTest>

#include "EditorRigs.h"
#include "RealInput.h"
#include "ValueInput.h"
#include "kit/ChoiceLabel.h"
#include "kit/ClickableLabel.h"
#include "kit/OnOffSwitch.h"
#include "kit/PopupSlider.h"
#include "kit/ValueControl.h"
#include "kit/Theme.h"
#include "core/Dumps.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "editors/performance/MixerPanel.h"
#include "editors/performance/PerformanceWindow.h"
#include "params/PerformanceMap.h"
#include "app/EditorTable.h"
#include "editors/EditorWindows.h"

using namespace patchora;
using test::ProgramRig;

namespace {

const BlockRef kCommon{BlockKind::PerformanceCommon};

// Address a one-byte edit of the common is sent to: three fixed bytes, then the byte's offset in
// the common, so offset 65 gives {0x01, 0x00, 0x00, 65}. The offset is narrowed to one byte, and
// every offset used here is below 75.
SysexAddress Common(std::uint8_t offset) { return {0x01, 0x00, 0x00, offset}; }

// findChildren is recursive, so this also finds entries inside the bar's drop-down menus. The text
// must match exactly, including the '&' mnemonic. It returns the first match, or nullptr when none
// matches, and it needs the window to have a menu bar.
QAction* MenuEntry(QWidget* window, const QString& text) {
  for (QAction* a : window->findChild<QMenuBar*>()->findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

// Keeps the menu's order, so the tests can compare whole lists and pick entries by index.
QStringList Texts(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) texts << a->text();
  return texts;
}

// A click on a choice label and on `entry` in the menu it pops up.
bool Choose(ChoiceLabel* label, const QString& entry) {
  // Fails without clicking anything if no popup opened or if the popup is some other menu than the
  // label's own.
  test::input::Click(label);
  QMenu* menu = test::input::OpenPopup();
  return menu == label->menu() && test::input::ClickEntry(menu, entry);
}

}  // namespace

class PerformanceEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void renameSendsTwelveMessages() {
    ProgramRig rig({.fetchBuffer = false, .keepSent = true, .shown = true});
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    window.resize(900, 600);
    window.show();
    test::input::DoubleClick(window.namePanel());
    QVERIFY(window.renameBox()->isVisible());
    QCOMPARE(window.renameBox()->text(), QStringLiteral("BasicPerform"));
    // Drains what opening and the double click sent, so the next TakeSent holds only the rename.
    rig.TakeSent();
    // The whole name is selected: typing replaces it.
    test::input::Type(window.renameBox(), QStringLiteral("Strings"));
    test::input::Key(window.renameBox(), Qt::Key_Return);
    const auto sent = rig.TakeSent();
    // The name is twelve bytes, each sent as its own one-byte message at offsets 0 to 11.
    // "Strings" has seven letters, so five spaces pad it and messages 7 to 11 each carry a space.
    QCOMPARE(sent.size(), std::size_t{12});
    for (std::size_t i = 0; i < 12; ++i) {
      QCOMPARE(sent[i].first, Common(static_cast<std::uint8_t>(i)));
      // The expected byte for message i comes from the padded literal, so a missing pad would fail
      // at i = 7.
      QCOMPARE(sent[i].second, ByteString{static_cast<std::uint8_t>(std::string("Strings     ")[i])});
    }
    QVERIFY(!window.renameBox()->isVisible());
    // The panel shows the padded name as stored, trailing spaces included.
    QCOMPARE(window.namePanel()->text(), QStringLiteral("Strings     "));
  }

  void theSliderFollowsItsTable() {
    ProgramRig rig({.fetchBuffer = false, .keepSent = true, .shown = true});
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    window.resize(900, 600);
    window.show();
    // offset is both the common byte and the last byte of the sent address. maximum is the
    // slider's domain maximum and position is in slider units. stored is compared over
    // stored.size() bytes from offset on.
    struct Case {
      std::size_t offset;
      int maximum;
      int position;
      const char* text;
      ByteString stored;  // from the offset on
      ByteString sent;
    };
    // Slider units and shown values differ by parameter. Tempo position 108 shows "128 BPM" and
    // writes two bytes, 65 and 66, in a single message. Transpose positions 0 and 72 store 28 and
    // 100 and show -36 and 36, so stored is position + 28. Shuffle position 40 stores 90. Key
    // velocity 0 shows "REAL".
    const Case cases[] = {
        {65, 230, 108, "128 BPM", {1, 0}, {1, 0}},  // tempo: one message, both bytes
        {52, 72, 72, "36", {100}, {100}},           // transpose top
        {52, 72, 0, "-36", {28}, {28}},             // transpose bottom
        {68, 127, 9, "9", {9}, {9}},                // key velocity
        {68, 127, 0, "REAL", {0}, {0}},
        {69, 40, 40, "90 %", {90}, {90}},           // shuffle rate
        {70, 100, 0, "0 %", {0}, {0}},              // accent rate
        {53, 127, 61, "C#4", {61}, {61}},           // split point
        {13, 7, 7, "7", {7}, {7}},                  // chorus pre LPF
        {21, 7, 0, "0", {0}, {0}},                  // reverb charactor
        {25, 127, 127, "127", {127}, {127}},        // reverb delay feedback
    };
    for (const Case& c : cases) {
      // A click on the value label shows the slider beside it; the press must not reach the
      // window behind, which puts the slider away.
      test::input::Click(window.sliderLabel(c.offset));
      QVERIFY2(window.slider()->isVisible(), c.text);
      QCOMPARE(window.slider()->domain().maximum, c.maximum);
      QVERIFY(test::ShownBold(window.sliderLabel(c.offset)));
      // Drains before the slider click, so the later size check of 1 counts only this edit.
      rig.TakeSent();
      QVERIFY2(test::input::ClickValue(window.slider()->control(), c.position), c.text);
      QCOMPARE(window.sliderLabel(c.offset)->text(), QString::fromLatin1(c.text));
      const ByteString& common = rig.state().model.image().Buffer.PerformanceCommon;
      // Slices the edit buffer's common from offset over the expected length; for tempo that is
      // bytes 65 and 66.
      QCOMPARE(ByteString(common.begin() + static_cast<std::ptrdiff_t>(c.offset),
                          common.begin() + static_cast<std::ptrdiff_t>(c.offset + c.stored.size())),
               c.stored);
      const auto sent = rig.TakeSent();
      // One message per edit, even where two bytes change.
      QCOMPARE(sent.size(), std::size_t{1});
      QCOMPARE(sent[0].first, Common(static_cast<std::uint8_t>(c.offset)));
      QCOMPARE(sent[0].second, c.sent);
    }
    // The thumb starts at the stored value in slider units: tempo 128 is position 108.
    test::input::Click(window.sliderLabel(65));
    // Reopening tempo after the loop places the thumb from the stored bytes, not from the last
    // click.
    QCOMPARE(window.slider()->control()->value(), 108);
    // Only one label is bold at a time.
    QVERIFY(!test::ShownBold(window.sliderLabel(25)));
  }

  void aSliderDragIsOneStepAndAReleaseOutsidePutsItAway() {
    ProgramRig rig({.fetchBuffer = false, .keepSent = true, .shown = true});
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    window.resize(900, 600);
    window.show();
    test::input::Click(window.sliderLabel(14));  // chorus level
    QVERIFY(window.slider()->isVisible());
    ValueControl* control = window.slider()->control();
    const int x = control->width() / 2;
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(x, control->height() / 2));
    QTest::mouseMove(control, QPoint(x, control->height() / 3));
    QTest::mouseMove(control, QPoint(x, control->height() / 4));
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(x, control->height() / 4));
    QVERIFY(window.slider()->isVisible());  // released on the slider: it stays
    QCOMPARE(rig.state().model.UndoCount(), std::size_t{1});
    // Dragging upward from the middle raises the value above 64.
    QVERIFY(rig.state().model.image().Buffer.PerformanceCommon[14] > 64);
    // Lets the event loop turn once, so the slider's panel text can follow the stored value before
    // it is compared.
    test::NextTurn();
    QCOMPARE(window.slider()->panelText(), window.sliderLabel(14)->text());
    // Undo restores 20, and after one more turn both the label and the thumb show it.
    rig.state().model.Undo();
    QCOMPARE(rig.state().model.image().Buffer.PerformanceCommon[14], std::uint8_t(20));
    test::NextTurn();
    QCOMPARE(window.sliderLabel(14)->text(), QStringLiteral("20"));
    QCOMPARE(control->value(), 20);
    // Released outside the slider's picture: it goes.
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(x, 40));
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(x + 400, 40));
    test::Pump([&] { return !window.slider()->isVisible(); });
    QVERIFY(!window.slider()->isVisible());
  }

  void theArpeggioSwitchSendsOneThenZero() {
    ProgramRig rig({.fetchBuffer = false, .keepSent = true, .shown = true});
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    window.show();
    // window.control maps a common offset to its widget; the messages below show this switch lives
    // at offset 0x48.
    auto* arpeggio = qobject_cast<OnOffSwitch*>(window.control(kCommonArpeggioSwitchOffset));
    QVERIFY(arpeggio != nullptr);
    QCOMPARE(arpeggio->accessibleName(), QStringLiteral("Arpeggio Switch"));
    QTest::mouseClick(arpeggio, Qt::LeftButton);
    // The two clicks turn the switch from its initial off to on and back, hence {1} then {0}.
    QTest::mouseClick(arpeggio, Qt::LeftButton);
    const auto sent = rig.TakeSent();
    QCOMPARE(sent.size(), std::size_t{2});
    QCOMPARE(sent[0], (std::pair{Common(0x48), ByteString{1}}));
    QCOMPARE(sent[1], (std::pair{Common(0x48), ByteString{0}}));
    // The master switches are system bytes 6-8; the send bars common bytes 49 and 50.
    OnOffSwitch* chorusMaster = nullptr;
    for (OnOffSwitch* s : window.findChildren<OnOffSwitch*>())
      if (s->accessibleName() == QStringLiteral("Chorus Master Switch")) chorusMaster = s;  // the caption shown
    QVERIFY(chorusMaster != nullptr);
    QTest::mouseClick(chorusMaster, Qt::LeftButton);
    QCOMPARE(rig.TakeSent(), (std::vector<std::pair<SysexAddress, ByteString>>{{{0, 0, 0, 0x07}, {1}}}));
    QCOMPARE(rig.state().model.image().SystemBlock[7], std::uint8_t(1));
    auto* bar = qobject_cast<ValueControl*>(window.control(kCommonMfxSendReverbOffset));
    QVERIFY(bar != nullptr);
    // The reverb send bar writes the clicked place unchanged: 90 goes to common offset 0x32.
    QVERIFY(test::input::ClickValue(bar, 90));
    QCOMPARE(rig.TakeSent(), (std::vector<std::pair<SysexAddress, ByteString>>{{Common(0x32), {90}}}));
  }

  // Only the left button edits: a right or middle click or drag on a send bar, a switch, the
  // pop-up slider, a choice label, a mixer fader or a mixer value label stores and sends
  // nothing and leaves no undo step; the left button then does edit each of them.
  void onlyTheLeftButtonEdits() {
    ProgramRig rig({.fetchBuffer = false, .keepSent = true, .shown = true});
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    window.resize(900, 600);
    window.show();
    // Built on the same state as the window, so its fader and label edits reach the same model,
    // undo list and sent messages.
    MixerPanel mixer(rig.state());
    mixer.show();
    // Opened first, so every pass can check that a right or middle button does not put the slider
    // away.
    test::input::Click(window.sliderLabel(14));  // chorus level
    QVERIFY(window.slider()->isVisible());
    // A click on the place of a value, and for the other buttons a drag of the thumb there too.
    const auto place = [](QWidget* w, int value, Qt::MouseButton b) {
      auto* control = qobject_cast<ValueControl*>(w);
      return test::input::ClickValue(control, value, b) &&
             (b == Qt::LeftButton || test::input::DragValue(control, value, b));
    };
    const struct {
      const char* what;
      std::function<bool(Qt::MouseButton)> use;
    } controls[] = {
        {"send bar", [&](Qt::MouseButton b) { return place(window.control(kCommonMfxSendReverbOffset), 100, b); }},
        {"switch", [&](Qt::MouseButton b) { test::input::Click(window.control(kCommonArpeggioSwitchOffset), b); return true; }},
        {"pop-up slider", [&](Qt::MouseButton b) { return place(window.slider()->control(), 120, b); }},
        {"choice label", [&](Qt::MouseButton b) {
           // Only the left button opens the menu and chooses FLANGER. For the others, success
           // means the menu stayed closed.
           if (b == Qt::LeftButton) return Choose(window.choiceLabel(12), QStringLiteral("FLANGER"));
           test::input::Click(window.choiceLabel(12), b);
           return !window.choiceLabel(12)->menu()->isVisible();
         }},
        {"mixer fader", [&](Qt::MouseButton b) { return place(mixer.fader(2), 127, b); }},
        {"mixer value label", [&](Qt::MouseButton b) { test::input::Click(mixer.valueLabel(3), b); return true; }},
    };
    rig.state().model.StoreBytes({{BlockKind::Part, 3, 0}, 3}, {7}, nullptr);
    for (const auto& c : controls) {
      rig.TakeSent();
      // Copies taken before the other buttons are tried, compared whole afterwards.
      const ByteString common = rig.state().model.image().Buffer.PerformanceCommon;
      const ByteString system = rig.state().model.image().SystemBlock;
      for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QVERIFY2(c.use(button), c.what);
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      }
      QVERIFY2(rig.TakeSent().empty(), c.what);
      QCOMPARE(rig.state().model.image().Buffer.PerformanceCommon, common);
      QCOMPARE(rig.state().model.image().SystemBlock, system);
      QCOMPARE(rig.state().model.UndoCount(), std::size_t{0});
      QVERIFY2(window.slider()->isVisible(), c.what);  // nor does it put the slider away
      QVERIFY2(c.use(Qt::LeftButton), c.what);
      QVERIFY2(!rig.TakeSent().empty(), c.what);
      while (rig.state().model.CanUndo()) rig.state().model.Undo();
      test::input::Click(window.sliderLabel(14));
    }
  }

  void choiceMenusOfferTheirExactTextsAndWriteTheirByte() {
    ProgramRig rig({.fetchBuffer = false, .keepSent = true, .shown = true});
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    window.show();
    QCOMPARE(Texts(window.choiceLabel(74)->menu()), (QStringList{"SINGLE", "SPLIT", "DUAL"}));
    QCOMPARE(Texts(window.choiceLabel(20)->menu()).last(), QStringLiteral("PANNING DELAY"));
    QCOMPARE(Texts(window.choiceLabel(27)->menu()), (QStringList{"UPPER", "LOWER", "PERFORM"}));
    QCOMPARE(Texts(window.choiceLabel(71)->menu()), (QStringList{"INTR", "MIDI"}));
    QCOMPARE(Texts(window.choiceLabel(67)->menu()), (QStringList{"-3", "-2", "-1", "0", "+1", "+2", "+3"}));
    const QStringList channels = Texts(window.choiceLabel(51)->menu());
    // Sixteen channels plus "PART" as the last entry.
    QCOMPARE(channels.size(), 17);
    QCOMPARE(channels.first(), QStringLiteral("Chn. 1"));
    QCOMPARE(channels.last(), QStringLiteral("PART"));
    QCOMPARE(Texts(window.choiceLabel(55)->menu()).last(), QStringLiteral("PART 16"));
    for (std::size_t offset = 56; offset <= 61; ++offset) {
      const QStringList assigns = Texts(window.choiceLabel(offset)->menu());
      QCOMPARE(assigns.size(), 22);
      QCOMPARE(assigns[14], QStringLiteral("LOF DEPTH"));
      QCOMPARE(assigns[19], QStringLiteral("MFX-1 (RATE)"));
    }

    // A choice stores and sends entry i and shows the menu's text until the block is shown again.
    ChoiceLabel* chorus = window.choiceLabel(12);
    QCOMPARE(chorus->text(), QStringLiteral("CHORUS 3"));
    QVERIFY(Choose(chorus, QStringLiteral("SHORTDELAY (FBK)")));
    // "SHORTDELAY (FBK)" is entry 7; the byte stored is the entry's index.
    QCOMPARE(rig.state().model.image().Buffer.PerformanceCommon[12], std::uint8_t(7));
    QCOMPARE(rig.TakeSent(), (std::vector<std::pair<SysexAddress, ByteString>>{{Common(0x0C), {7}}}));
    QCOMPARE(chorus->text(), QStringLiteral("SHORTDELAY (FBK)"));
    ChoiceLabel* octave = window.choiceLabel(67);
    QVERIFY(Choose(octave, QStringLiteral("+1")));
    QCOMPARE(rig.state().model.image().Buffer.PerformanceCommon[67], std::uint8_t(4));
    QCOMPARE(octave->text(), QStringLiteral("+1"));
    ChoiceLabel* upper = window.choiceLabel(54);
    QVERIFY(Choose(upper, QStringLiteral("PART 16")));
    // "PART 16" is entry 15, sent to offset 0x36 = 54.
    QCOMPARE(rig.TakeSent().back(), (std::pair{Common(0x36), ByteString{15}}));
    QCOMPARE(upper->text(), QStringLiteral("PART 16"));
    QVERIFY(Choose(window.choiceLabel(59), QStringLiteral("AFTERTOUCH")));
    QCOMPARE(rig.TakeSent().back(), (std::pair{Common(0x3B), ByteString{21}}));
    // The block received again: the stored texts.
    rig.state().model.StoreBlock(kCommon, rig.state().model.image().Buffer.PerformanceCommon, nullptr);
    QCOMPARE(octave->text(), QStringLiteral("1"));
    QCOMPARE(chorus->text(), QStringLiteral("SHORT DELAY(FB)"));
    QVERIFY(rig.TakeSent().empty());
  }

  // In the dark and in the light look: yellow while the menu is open, orange again after a
  // choice; the octave label keeps its colour.
  void choiceLabelsTurnYellowWhileTheirMenuIsOpen() {
    ProgramRig rig({.fetchBuffer = false, .keepSent = true, .shown = true});
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    window.show();
    ChoiceLabel* mode = window.choiceLabel(74);
    ChoiceLabel* octave = window.choiceLabel(67);
    const ThemeChoice before = CurrentThemeChoice();
    for (const ThemeChoice look : {ThemeChoice::Dark, ThemeChoice::Light}) {
      ApplyTheme(look);
      const QColor orange = ThemeColourOf(ThemeColour::Opener);
      QCOMPARE(test::ShownText(mode), orange);
      test::input::Click(mode);
      QVERIFY(mode->menu()->isVisible());
      const QColor open = test::ShownText(mode);
      // Yellow is judged as hue 50 to 62 on Qt's 0-359 scale with saturation above 200 of 255, not
      // as an exact colour. On failure the message names the look and the colour.
      QVERIFY2(open.hsvHue() >= 50 && open.hsvHue() <= 62 && open.hsvSaturation() > 200,
               qPrintable(ThemeChoiceKey(look) + QStringLiteral(": ") + open.name()));
      QVERIFY(test::input::ClickEntry(mode->menu(), QStringLiteral("SPLIT")));
      QCOMPARE(test::ShownText(mode), orange);
      test::input::Click(octave);
      QVERIFY(octave->menu()->isVisible());
      // The octave label keeps the opener colour even while its menu is open.
      QCOMPARE(test::ShownText(octave), orange);
      octave->menu()->close();
    }
    ApplyTheme(before);
  }

  void partLinesShowTheSourceAndChooseTheKeyboardPart() {
    ProgramRig rig({.fetchBuffer = false, .keepSent = true, .shown = true});
    int played = -1;
    // Records the part the window hands to the keyboard hook, with -1 meaning none yet.
    rig.state().keyboard.setKeyboardPart = [&played](int p) { played = p; };
    ByteString part = InitialPart();
    // The first three bytes of part index 2 decide its line's prefix: (1, 1, 0) shows " P:129 ",
    // and (2, 1, 127) later shows " P:512 ".
    part[0] = 1;
    part[1] = 1;
    part[2] = 0;
    rig.state().model.StoreBlock({BlockKind::Part, 2, 0}, part, nullptr);
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    window.show();
    QVERIFY(window.partLine(2)->text().startsWith(QStringLiteral(" P:129 ")));
    QVERIFY(window.partLine(0)->text().startsWith(QStringLiteral(" U:045 ")));
    test::input::Click(window.partLine(3));
    QCOMPARE(played, 3);
    QCOMPARE(window.keyboardPart(), 3);
    QCOMPARE(window.clipboardPart(), 3);
    QCOMPARE(test::ShownText(window.partLine(3)), ThemeColourOf(ThemeColour::PartLineSelected));
    for (int p : {0, 2, 15}) QCOMPARE(test::ShownText(window.partLine(p)), ThemeColourOf(ThemeColour::PartLine));
    // Shown again after the mixer or the part editor chose part 8 to play, line 8 is green.
    rig.state().keyboard.keyboardPart = [] { return 7; };
    // Hiding and showing again makes the window read the part from the keyboardPart hook, which
    // now answers 7.
    window.hide();
    window.show();
    QCOMPARE(window.keyboardPart(), 7);
    QCOMPARE(test::ShownText(window.partLine(7)), ThemeColourOf(ThemeColour::PartLineSelected));
    QCOMPARE(test::ShownText(window.partLine(3)), ThemeColourOf(ThemeColour::PartLine));
    // A part block from elsewhere redraws its line.
    part[0] = 2;
    part[2] = 127;
    // Stored into the model without touching the window; the line still redraws.
    rig.state().model.StoreBlock({BlockKind::Part, 2, 0}, part, nullptr);
    QVERIFY(window.partLine(2)->text().startsWith(QStringLiteral(" P:512 ")));
  }

  void controlsAreNamedByTheirParameter() {
    ProgramRig rig({.fetchBuffer = false, .keepSent = true, .shown = true});
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    // These are the offsets with slider labels; each accessible name must equal the common map's
    // label for that offset.
    for (std::size_t offset : {13, 21, 25, 52, 53, 65, 68, 69, 70}) {
      QVERIFY(window.sliderLabel(offset) != nullptr);
      QCOMPARE(window.sliderLabel(offset)->accessibleName(),
               QString::fromStdString(ParameterLabel(MapKind::PerformanceCommon, offset)));
    }
    for (std::size_t offset : {12, 20, 27, 51, 54, 55, 56, 61, 67, 71, 74})
      QCOMPARE(window.choiceLabel(offset)->accessibleName(),
               QString::fromStdString(ParameterLabel(MapKind::PerformanceCommon, offset)));
  }

  void menuStartersAskForTheirTransfers() {
    ProgramRig rig({.fetchBuffer = false, .keepSent = true, .shown = true});
    std::vector<std::pair<QString, int>> asked;
    std::vector<ByteString> sent;
    rig.state().link.openReceiveWindow = [&](TransferKind kind) { asked.push_back({QStringLiteral("receive"), static_cast<int>(kind)}); };
    rig.state().link.openTransmitWindow = [&](TransferKind kind) { asked.push_back({QStringLiteral("transmit"), static_cast<int>(kind)}); };
    rig.state().link.startReceive = [&](TransferKind kind) { asked.push_back({QStringLiteral("chain"), static_cast<int>(kind)}); };
    rig.state().link.sendMessages = [&](const std::vector<ByteString>& m) { sent = m; };
    rig.state().files.openDataFileWindow = [&](bool save, int choice) {
      asked.push_back({save ? QStringLiteral("save") : QStringLiteral("load"), choice});
    };
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    window.show();
    // kind is the TransferKind as an int, or for the file entries the choice passed to
    // openDataFileWindow.
    const struct {
      const char* menu;
      const char* entry;
      const char* what;
      int kind;
    } cases[] = {{"&Midi", "&Get Performance Buffer", "chain", 1}, {"&Midi", "Get RS Buffer", "receive", 8},
                 {"&Midi", "Receive RS Data", "receive", 12},      {"&Midi", "Send RS Buffer", "transmit", 8},
                 {"&Midi", "Transmit Data", "transmit", 12},        {"&File", "&Load RS Data File", "load", 2},
                 {"&File", "&Save RS Data File", "save", 2}};
    for (const auto& c : cases) {
      asked.clear();
      QAction* entry = MenuEntry(&window, QString::fromLatin1(c.entry));
      // Checked before choosing, so a disabled entry fails with its text rather than as a failed
      // click.
      QVERIFY2(entry != nullptr && entry->isEnabled(), c.entry);
      QVERIFY2(test::input::ChooseMenu(&window, {QString::fromLatin1(c.menu), QString::fromLatin1(c.entry)}), c.entry);
      QCOMPARE(asked, (std::vector<std::pair<QString, int>>{{QString::fromLatin1(c.what), c.kind}}));
    }
    QCOMPARE(MenuEntry(&window, QStringLiteral("&Get Performance Buffer"))->shortcut(), QKeySequence(Qt::Key_F4));
    // "&Send Performance Buffer": the common and the sixteen parts as whole blocks.
    QVERIFY(test::input::ChooseMenu(&window, {QStringLiteral("&Midi"), QStringLiteral("&Send Performance Buffer")}));
    // Seventeen dumps: the common first, then parts 0 to 15.
    QCOMPARE(sent.size(), std::size_t{17});
    QCOMPARE(sent[0], BuildBufferDump(rig.state().model.image(), "perform", 0));
    QCOMPARE(sent[16], BuildBufferDump(rig.state().model.image(), "part", 15));
    // Every window the entries reach exists now: none is left disabled.
    for (QAction* a : window.findChild<QMenuBar*>()->findChildren<QAction*>())
      QVERIFY2(a->isSeparator() || a->isEnabled(), qPrintable(a->text()));
  }

  // A keyboard mode or MFX source the menus do not know (3 and above) leaves the label as it was.
  void unknownKeyboardModeAndMfxSourceLeaveTheirLabels() {
    ProgramRig rig({.fetchBuffer = false, .keepSent = true, .shown = true});
    PerformanceWindow& window = rig.Editor<PerformanceWindow>(kPerformanceEditor);
    const struct {
      std::size_t offset;
      std::uint8_t known;
      const char* text;
    } cases[] = {{74, 1, "SPLIT"}, {27, 2, "PERFORM"}};
    for (const auto& c : cases) {
      // Each case starts from a fresh initial common, so the previous case's byte does not carry
      // over.
      ByteString common = InitialPerformanceCommon();
      // Sets a value the menu knows first, so the label has a text to keep.
      common[c.offset] = c.known;
      rig.state().model.StoreBlock(kCommon, common, nullptr);
      QCOMPARE(window.choiceLabel(c.offset)->text(), QString::fromLatin1(c.text));
      // Both just past the menu (3) and at the top of the byte's range (127).
      for (std::uint8_t unknown : {3, 127}) {
        common[c.offset] = unknown;
        rig.state().model.StoreBlock(kCommon, common, nullptr);
        // Without this redraw the label could keep its text only because nothing redrew it.
        test::input::Click(window.namePanel());  // redraws the common from the edit buffer
        QCOMPARE(window.choiceLabel(c.offset)->text(), QString::fromLatin1(c.text));
      }
    }
    // Other menus show what the map says for any value.
    ByteString common = InitialPerformanceCommon();
    // Channel value 16 is the last of the 17 entries; the label must equal the model's text for
    // it.
    common[51] = 16;
    rig.state().model.StoreBlock(kCommon, common, nullptr);
    QCOMPARE(window.choiceLabel(51)->text(), QString::fromStdString(rig.state().model.Text({kCommon, 51})));
  }

  // Copy and paste find an empty common and empty parts: they start from the initial records.
  void copyAndPasteStartEmptyBlocksFromTheirInitialRecords() {
    AppState state;
    test::RecordingOutput out;
    state.SetOutput(&out);
    MainWindow main(state, EditorWindows());
    PerformanceWindow window(state, main);
    QVERIFY(state.model.image().Buffer.PerformanceCommon.empty());
    // The Edit menu also opens on a right click in the window.
    QMenu* edit = nullptr;
    for (QMenu* m : window.findChildren<QMenu*>())
      if (m->title() == QStringLiteral("&Edit")) edit = m;
    // The Edit menu exists before showing but is not open; the right click must open it.
    QVERIFY(edit != nullptr && !edit->isVisible());
    test::input::Show(&window);
    // Right-clicks near the bottom-left corner of the window and chooses "&Copy" from the menu
    // that pops up.
    QVERIFY(test::input::ChooseContextMenu(&window, QStringLiteral("&Copy"), QPoint(3, window.height() - 3)));
    // Copy fills the empty common and every part with their initial records before offering them.
    QCOMPARE(state.model.image().Buffer.PerformanceCommon, InitialPerformanceCommon());
    for (const ByteString& part : state.model.image().Buffer.Parts) QCOMPARE(part, InitialPart());
    auto* copy = window.findChild<CopyWindow*>();
    QVERIFY(copy != nullptr);
    // Both boxes are enabled only because the parts and common now hold data.
    QVERIFY(copy->box(ClipKind::PerformanceParts)->isEnabled());
    QVERIFY(copy->box(ClipKind::Part)->isEnabled());
    QVERIFY(out.sysex.empty());  // stored, not sent
  }
};

// Builds the application and runs each private slot in turn; every slot makes its own rig and
// window.
QTEST_MAIN(PerformanceEditorTest)
#include "PerformanceEditorTest.moc"
