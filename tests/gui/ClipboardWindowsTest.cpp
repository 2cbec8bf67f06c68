// The copy and paste windows: kinds offered and ticked, copies put at the front, the paste
// list and caption, clearing a kind, and a paste through the editing model.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "GuiTestSupport.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "core/Names.h"
#include "editors/clipboard/ClipboardWindows.h"
#include "sim/SimMemory.h"

using namespace patchora;
namespace input = patchora::test::input;

namespace {

// The push button of `window` whose text, without '&', is `text` ("OK", "Clear").
QPushButton* Button(QWidget* window, const QString& text) {
  // Mnemonic ampersands are stripped so "&OK" matches "OK"; the first matching child found is
  // returned.
  for (QPushButton* b : window->findChildren<QPushButton*>())
    if (b->text().remove('&') == text) return b;
  // No button with that text gives nullptr.
  return nullptr;
}

}  // namespace

class ClipboardWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  // The offered kinds follow what the filled edit buffer holds: the whole buffer is ticked and
  // offered, and a tone is not.
  void copyOffersWhatTheBufferHolds() {
    AppState state;
    FillInitialMemory(state.model.image());
    CopyWindow first(state, MainWindowCopyCandidates(state.model.image()));
    QVERIFY(first.box(ClipKind::AllBuffer)->isChecked());
    QVERIFY(first.box(ClipKind::PerformanceParts)->isEnabled());
    QVERIFY(!first.box(ClipKind::Tone)->isEnabled());
    input::Click(Button(&first, QStringLiteral("OK")));
    QVERIFY(!first.isVisible());
    // Renaming the performance makes the second copy differ from the first, and the new copy sits
    // at the front of the list as entry (1).
    SetName(state.model.image().Buffer.PerformanceCommon, kPerformanceNameOffset, "Newer");
    CopyWindow second(state, MainWindowCopyCandidates(state.model.image()));
    input::Click(Button(&second, QStringLiteral("OK")));
    const auto& list = state.clipboard.List(ClipKind::AllBuffer);
    QCOMPARE(list.size(), std::size_t{2});
    // PasteLine numbers entries from 1 and shows the name padded with spaces.
    QCOMPARE(QString::fromStdString(PasteLine(ClipKind::AllBuffer, 1, list[0])), QStringLiteral("(1) Newer       "));
    // An incomplete buffer offers no whole buffer.
    state.model.image().Buffer.PartTones[3].clear();
    CopyWindow third(state, MainWindowCopyCandidates(state.model.image()));
    QVERIFY(!third.box(ClipKind::AllBuffer)->isEnabled());
  }

  void pasteAPartToTheClipboardPart() {
    AppState state;
    // RecordingOutput keeps each SysEx data set the paste sends, so the test can read them back.
    test::RecordingOutput out;
    state.SetOutput(&out);
    FillInitialMemory(state.model.image());
    // A 53-byte part that begins with the label; every other byte is 0x01.
    ByteString part(53, 0x01);
    const std::string label = "3 Strings           ";
    std::copy(label.begin(), label.end(), part.begin());
    state.clipboard.PutFront(ClipKind::Part, part);
    PasteTarget target;
    // clipboardPart counts from zero: 4 is captioned "Part 5".
    target.clipboardPart = 4;
    PasteWindow window(state, ClipKind::Part, target);
    QCOMPARE(window.windowTitle(), QStringLiteral("Paste Part to Part 5"));
    QCOMPARE(window.entries()->item(0)->text(), QStringLiteral("(1) 3 Strings           "));
    QVERIFY(!window.box(ClipKind::Tone)->isEnabled());
    input::Click(Button(&window, QStringLiteral("OK")));
    QVERIFY(!window.isVisible());
    const auto sets = out.DataSets();
    QCOMPARE(sets.size(), std::size_t{1});
    // The data set carries none of the label's bytes: 33 bytes, all 0x01, sent to this address.
    QCOMPARE(sets[0].first, (SysexAddress{0x01, 0x00, 0x14, 0x00}));
    QCOMPARE(sets[0].second, ByteString(33, 0x01));
    // Opened again: "Clear" empties the kind, and OK then pastes nothing.
    PasteWindow again(state, ClipKind::Part, target);
    // Clear empties the stored Part kind, disables its box and empties the list.
    input::Click(Button(&again, QStringLiteral("Clear")));
    QVERIFY(state.clipboard.Empty(ClipKind::Part));
    QVERIFY(!again.box(ClipKind::Part)->isEnabled());
    QCOMPARE(again.entries()->count(), 0);
    input::Click(Button(&again, QStringLiteral("OK")));
    // The count stays at one, so the second OK sent nothing.
    QCOMPARE(out.DataSets().size(), std::size_t{1});
  }
};

// QTEST_MAIN creates the application and runs each private slot as a test.
QTEST_MAIN(ClipboardWindowsTest)
#include "ClipboardWindowsTest.moc"
