// Ctrl+V in the editor windows whose Edit menu offers "&Paste" only while the clipboard holds
// their kind: the menu opened while there was nothing to paste must not leave the key dead for
// something copied afterwards.
#include <QCheckBox>
#include <QtTest>

#include "EditorRigs.h"
#include "RealInput.h"
#include "app/EditorTable.h"
#include "editors/clipboard/ClipboardWindows.h"

using namespace patchora;
namespace input = patchora::test::input;

class PasteKeysTest : public QObject {
  Q_OBJECT
 private slots:
  void ctrlVPastesWhatWasCopiedAfterTheMenuWasOpened() {
    const struct {
      const char* view;  // the View menu's entry that shows the window
      QString window;
      ClipKind kind;
    } cases[] = {{"Arpeggiator", kArpeggiator, ClipKind::Arpeggio}, {"Drums", kDrumKitEditor, ClipKind::DrumKit}};
    for (const auto& c : cases) {
      test::ProgramRig rig;
      rig.Show({1280, 720});
      QVERIFY2(rig.Menu({QStringLiteral("&View"), QString::fromLatin1(c.view)}), c.view);
      QWidget* window = rig.main().editorWindow(c.window);
      QVERIFY2(window != nullptr && window->isVisible(), c.view);
      // Nothing to paste: the menu does not offer it.
      QVERIFY2(!input::ChooseMenu(window, {QStringLiteral("&Edit"), QStringLiteral("&Paste")}), c.view);
      QVERIFY(window->findChild<PasteWindow*>() == nullptr);
      // Something of the kind copied elsewhere: Ctrl+V opens the paste window for it.
      rig.state().clipboard.PutFront(c.kind, ByteString(ClipEntrySize(c.kind), 0x20));
      input::Key(window, Qt::Key_V, Qt::ControlModifier);
      auto* paste = window->findChild<PasteWindow*>();
      QVERIFY2(paste != nullptr && paste->isVisible(), c.view);
      QVERIFY2(paste->box(c.kind)->isChecked(), c.view);
      paste->close();
    }
  }
};

QTEST_MAIN(PasteKeysTest)
#include "PasteKeysTest.moc"
