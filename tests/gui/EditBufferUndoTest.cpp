// The whole program against its simulated instrument: every user action that replaces data of
// the edit buffer - a file loaded through the File menu, a tone or performance chosen in a
// grid, a paste, a buffer library entry sent to the buffer - is one undo step. Edit > Undo puts
// the old blocks back in the program and in the instrument, Edit > Redo the new ones.
#include <QAbstractItemModel>
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <fstream>

#include "EditorRigs.h"
#include "RealInput.h"
#include "app/DataFileWindow.h"
#include "app/EditorTable.h"
#include "app/GridPanel.h"
#include "core/Names.h"
#include "editors/library/BufferLibraryModel.h"
#include "editors/library/BufferLibraryWindow.h"
#include "files/DataFiles.h"

using namespace patchora;
namespace input = patchora::test::input;

namespace {

const BlockRef kCommon{BlockKind::PerformanceCommon};
const BlockRef kPart1{BlockKind::Part, 0, 0};
const BlockRef kTone1{BlockKind::PartTone, 0, 0};

void WriteBytes(const QString& path, const ByteString& bytes) {
  std::ofstream f(path.toStdString(), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The OK button of a dialog's own buttons.
QPushButton* OkButton(QWidget* dialog) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text().remove('&') == QStringLiteral("OK")) return b;
  return nullptr;
}

struct Rig : test::ProgramRig {
  Rig() : ProgramRig({.catchMessages = true}) { input::Show(&main()); }

  // Every block of the edit buffer is the same in the program and in the instrument.
  bool BufferSame() {
    bool same = Same(kCommon);
    for (int p = 0; p < kPartCount; ++p)
      same = same && Same({BlockKind::Part, p, 0}) && Same({BlockKind::PartTone, p, 0});
    return same;
  }
  bool PumpUntilSame() { return test::Pump([this] { return BufferSame(); }); }

  // File > Load RS Data File, "All RS Buffer", OK, and the file dialog answered with an
  // "All RS Buffer" file whose part 1 tone the user renamed and edited. Returns that tone.
  ByteString LoadEditedBuffer() {
    Instrument source = program();
    ByteString& tone = source.Buffer.PartTones[0];
    SetName(tone, kToneNameOffset, "Loaded Pad");
    tone[43] = static_cast<std::uint8_t>((tone[43] + 17) % 128);
    const QString path = dir.filePath(QStringLiteral("edited.rbf"));
    WriteBytes(path, BuildFileImage(source, "rbf"));
    app->fileDialogs().chooseFile = [path](DataFileAction, const DataFileKind&, const QString&) { return path; };
    input::AnswerNextModal([](QWidget* window) {
      auto* load = qobject_cast<DataFileWindow*>(window);
      if (load == nullptr) {
        window->close();
        return;
      }
      input::Click(load->box(1));  // "All RS Buffer"
      input::Click(OkButton(load));
    });
    if (!Menu({QStringLiteral("&File"), QStringLiteral("&Load  RS Data File")})) return {};
    test::Pump([&] { return program().Buffer.PartTones[0] == tone; });
    return tone;
  }
};

}  // namespace

class EditBufferUndoTest : public QObject {
  Q_OBJECT
 private slots:
  // A loaded tone, renamed and edited, replaced by a double click on the tone grid's row 1:
  // undo gives it back to the program and to the instrument.
  void loadedToneComesBackAfterAGridChoice() {
    Rig rig;
    const ByteString loaded = rig.LoadEditedBuffer();
    QCOMPARE(rig.program().Buffer.PartTones[0], loaded);
    QCOMPARE(rig.main().findChild<QAction*>(QStringLiteral("undoAction"))->text(), QStringLiteral("Undo Load edited.rbf"));
    const ByteString oldPart = rig.program().Buffer.Parts[0];

    QVERIFY(rig.Menu({QStringLiteral("&View"), QStringLiteral("Tone Banks")}));
    BankGridView* grid = rig.main().gridPanel()->view(GridKind::Tone);
    QVERIFY(grid->isVisible());
    const QModelIndex row1 = grid->model()->index(0, BankGridModel::kNumberColumn);
    input::DoubleClick(grid->viewport(), grid->visualRect(row1).center());
    const ByteString chosen = rig.program().Buffer.PartTones[0];
    QVERIFY(chosen != loaded);  // the bank tone replaced it

    QVERIFY(rig.Undo(QStringLiteral("Choose Tone")));
    QCOMPARE(rig.program().Buffer.PartTones[0], loaded);
    QCOMPARE(rig.program().Buffer.Parts[0], oldPart);
    QVERIFY(test::Pump([&] { return rig.instrument().Buffer.PartTones[0] == loaded; }));
    QVERIFY(rig.Same(kPart1));

    QVERIFY(rig.Redo(QStringLiteral("Choose Tone")));
    QCOMPARE(rig.program().Buffer.PartTones[0], chosen);
    QVERIFY(test::Pump([&] { return rig.Same(kTone1) && rig.Same(kPart1); }));

    // The load is a step of its own: undoing it too sends the blocks held before it.
    QVERIFY(rig.Undo(QStringLiteral("Choose Tone")));
    QVERIFY(rig.Undo(QStringLiteral("Load edited.rbf")));
    QVERIFY(rig.PumpUntilSame());
    QVERIFY(rig.program().Buffer.PartTones[0] != loaded);
  }

  void performanceChosenInTheGridIsUndone() {
    Rig rig;
    QVERIFY(rig.BufferSame());
    const RsBuffer before = rig.program().Buffer;
    QVERIFY(rig.Menu({QStringLiteral("&View"), QStringLiteral("Performance Bank")}));
    GridPanel* panel = rig.main().gridPanel();
    input::Click(panel->bankButtons(GridKind::Performance)[1]);  // the preset bank
    BankGridView* grid = panel->view(GridKind::Performance);
    input::Click(grid->viewport(), Qt::LeftButton,
                 grid->visualRect(grid->model()->index(5, BankGridModel::kNumberColumn)).center());
    const PerformanceRecord& record = rig.program().PerformanceBanks[1][5];
    QCOMPARE(rig.program().Buffer.PerformanceCommon, record.Common);
    QVERIFY(rig.program().Buffer.PerformanceCommon != before.PerformanceCommon);

    QVERIFY(rig.Undo(QStringLiteral("Choose Performance")));
    QCOMPARE(rig.program().Buffer.PerformanceCommon, before.PerformanceCommon);
    QVERIFY(rig.program().Buffer.Parts == before.Parts);
    QVERIFY(test::Pump([&] { return rig.Same(kCommon); }));
    for (int p = 0; p < kPartCount; ++p) QVERIFY(rig.Same({BlockKind::Part, p, 0}));

    QVERIFY(rig.Redo(QStringLiteral("Choose Performance")));
    QCOMPARE(rig.program().Buffer.PerformanceCommon, record.Common);
    QVERIFY(test::Pump([&] { return rig.Same(kCommon); }));
  }

  // The buffer copied, a file loaded over it, the copy pasted back: undo of the paste gives the
  // instrument the loaded parts before the loaded tones, so a part's tone reference does not
  // make it load the bank tone over the loaded one.
  void pasteIsUndoneInProgramAndInstrument() {
    Rig rig;
    const ByteString copied = rig.program().Buffer.PartTones[0];
    QVERIFY(rig.Menu({QStringLiteral("&Edit"), QStringLiteral("&Copy")}));
    QDialog* copy = rig.main().findChild<QDialog*>(QStringLiteral("CopyWindow"));
    QVERIFY(copy != nullptr && copy->isVisible());
    input::Click(OkButton(copy));

    const ByteString loaded = rig.LoadEditedBuffer();
    QVERIFY(rig.Undo(QStringLiteral("Load edited.rbf")));
    QVERIFY(rig.Redo(QStringLiteral("Load edited.rbf")));  // the instrument holds it too now
    QVERIFY(rig.PumpUntilSame());

    QVERIFY(rig.Menu({QStringLiteral("&Edit"), QStringLiteral("&Paste")}));
    QDialog* paste = rig.main().findChild<QDialog*>(QStringLiteral("PasteWindow"));
    QVERIFY(paste != nullptr && paste->isVisible());
    input::Click(OkButton(paste));
    QCOMPARE(rig.program().Buffer.PartTones[0], copied);
    QVERIFY(rig.PumpUntilSame());

    QVERIFY(rig.Undo(QStringLiteral("Paste All RS Buffer")));
    QCOMPARE(rig.program().Buffer.PartTones[0], loaded);
    QVERIFY(rig.PumpUntilSame());
  }

  // An entry of the buffer library sent to the buffer replaces a loaded buffer: one step, undone
  // in the program and the instrument.
  void bufferLibraryEntrySentToTheBufferIsUndone() {
    Rig rig;
    const ByteString kept = rig.program().Buffer.PartTones[0];
    QVERIFY(rig.Menu({QStringLiteral("&Edit"), QStringLiteral("&Copy")}));
    input::Click(OkButton(rig.main().findChild<QDialog*>(QStringLiteral("CopyWindow"))));
    QVERIFY(rig.Menu({QStringLiteral("&File"), QStringLiteral("RS-Buffer Library")}));
    auto* library = qobject_cast<BufferLibraryWindow*>(rig.main().editorWindow(kBufferLibrary));
    QVERIFY(library != nullptr && library->isVisible());
    QVERIFY(input::ChooseMenu(library, {QStringLiteral("&Edit"), QStringLiteral("&Paste Add")}));
    QCOMPARE(library->library().Size(), std::size_t{1});

    const ByteString loaded = rig.LoadEditedBuffer();
    QVERIFY(rig.Undo(QStringLiteral("Load edited.rbf")));
    QVERIFY(rig.Redo(QStringLiteral("Load edited.rbf")));
    QVERIFY(rig.PumpUntilSame());

    QTableView* entries = library->grid();
    const QPoint send = entries->visualRect(entries->model()->index(0, BufferLibraryModel::kSend)).center();
    const QString name = QString::fromStdString(library->library().Name(0));
    QVERIFY(input::ChooseClickMenu(entries->viewport(), QStringLiteral("&Send ") + name + QStringLiteral(" To RS"), send));
    QVERIFY(rig.clock.RunUntil(
        [&] {
          QCoreApplication::processEvents();
          return rig.program().Buffer.PartTones[0] == kept;
        },
        std::chrono::seconds(5)));
    QVERIFY(rig.PumpUntilSame());

    QVERIFY(rig.Undo(QStringLiteral("RS-Buffer from the library")));
    QCOMPARE(rig.program().Buffer.PartTones[0], loaded);
    QVERIFY(rig.PumpUntilSame());
  }
};

QTEST_MAIN(EditBufferUndoTest)
#include "EditBufferUndoTest.moc"
