// The MIDI monitor as a person uses it, over the whole program against its built-in simulated
// instrument: opened from the View menu, a parameter and a request typed into its send box,
// each message found decoded in the table with the answer linked to its request, the filters,
// Pause, Clear and Mark, and the rows shown saved as a SysEx file that decodes again.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "EditorRigs.h"
#include "FileDialogAnswer.h"
#include "RealInput.h"
#include "app/EditorTable.h"
#include "editors/monitor/MonitorTableModel.h"
#include "editors/monitor/MonitorWindow.h"
#include "midi/decode/MessageDecoder.h"
#include "params/ToneMap.h"

using namespace patchora;
using namespace patchora::test;

namespace {

QStringList Shown(const MonitorWindow& w) {
  QStringList lines;
  const auto* model = w.table()->model();
  for (int row = 0; row < model->rowCount(); ++row)
    lines << model->index(row, MonitorTableModel::Direction).data().toString() + QLatin1Char(' ') +
                 model->index(row, MonitorTableModel::Message).data().toString();
  return lines;
}

void SendTyped(MonitorWindow& w, const QString& line) {
  input::ReplaceText(w.sendLine(), line);
  input::Key(w.sendLine(), Qt::Key_Return);
}

}  // namespace

class MonitorWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void showsTypedMessagesDecodedWithTheirAnswersAndFilters() {
    ProgramRig rig({.shown = true});
    QVERIFY(input::ChooseMenu(&rig.main(), {QStringLiteral("&View"), QStringLiteral("MIDI Monitor")}));
    auto* w = qobject_cast<MonitorWindow*>(rig.main().editorWindow(kMidiMonitor));
    QVERIFY(w != nullptr);
    QVERIFY(Pump([&] { return w->isVisible(); }));
    input::Click(w->clearButton());
    QCOMPARE(w->table()->model()->rowCount(), 0);

    // A parameter set by its label and typed value reaches the instrument and reads back
    // in the table as the editors show it.
    SendTyped(*w, QStringLiteral("Part 1 tone Cutoff Frequency = 10"));
    QVERIFY2(Pump([&] { return Shown(*w).contains(QStringLiteral("out DT1 Part 1 tone: Cutoff Frequency 10")); }),
             qPrintable(Shown(*w).join('\n')));
    QCOMPARE(BlockData(rig.instrument(), BlockRef{BlockKind::PartTone, 0, 0})->at(kToneCutoffOffset), 74);

    // A request and the instrument's answer, linked with the time between.
    SendTyped(*w, QStringLiteral("request Tone U:012"));
    QVERIFY2(Pump([&] { return Shown(*w).filter(QStringLiteral("User tone U:012")).size() == 2; }),
             qPrintable(Shown(*w).join('\n')));
    const auto* model = w->table()->model();
    const int answer = model->rowCount() - 1;
    QVERIFY(model->index(answer, MonitorTableModel::Direction).data().toString() == QStringLiteral("in"));
    QVERIFY(model->index(answer, MonitorTableModel::Answer).data().toString().startsWith(QStringLiteral("#")));
    input::ClickCell(w->table(), model->index(answer, MonitorTableModel::Message));
    QVERIFY(w->details()->toPlainText().contains(QStringLiteral("Cutoff Frequency")));

    // The filter box, then the direction chosen with the keyboard.
    input::Type(w->filterText(), QStringLiteral("u:012"));
    QCOMPARE(Shown(*w).size(), 2);
    w->direction()->setFocus();
    input::Key(w->direction(), Qt::Key_Down);  // "In"
    QCOMPARE(Shown(*w), QStringList{Shown(*w).value(0)});
    QVERIFY(Shown(*w).value(0).startsWith(QStringLiteral("in DT1 User tone U:012")));
    input::Key(w->direction(), Qt::Key_Up);
    input::Key(w->filterText(), Qt::Key_A, Qt::ControlModifier);
    input::Key(w->filterText(), Qt::Key_Backspace);
    QCOMPARE(w->filterText()->text(), QString());

    // Paused, the table waits; resumed, it shows what came meanwhile. A mark shows whatever
    // the filter.
    input::Click(w->pauseButton());
    const int before = model->rowCount();
    SendTyped(*w, QStringLiteral("F0 7E 7F 06 01 F7"));
    input::Turn();
    QCOMPARE(model->rowCount(), before);
    input::Click(w->pauseButton());
    QVERIFY2(Pump([&] { return Shown(*w).contains(QStringLiteral("out Identity Request")); }),
             qPrintable(Shown(*w).join(QLatin1Char('\n')) + w->status()->text()));
    input::Click(w->markButton());
    QVERIFY(Shown(*w).last().startsWith(QStringLiteral("mark Mark 1")));

    // A wrong line is refused and said.
    SendTyped(*w, QStringLiteral("Part 1 tone Loudness = 3"));
    QVERIFY(w->status()->text().contains(QStringLiteral("Not sent: Part 1 tone has no parameter \"Loudness\"")));

    // The requests shown, saved as SysEx: the file holds exactly the requests.
    w->kind()->setFocus();
    input::Key(w->kind(), Qt::Key_Down);
    input::Key(w->kind(), Qt::Key_Down);  // "RQ1"
    // The identity answer made the program ask for the system block; the mark stays.
    QCOMPARE(Shown(*w).mid(0, 2), (QStringList{QStringLiteral("out RQ1 request User tone U:012"),
                                               QStringLiteral("out RQ1 request System")}));
    QCOMPARE(Shown(*w).size(), 3);
    const QString path = rig.DataFile(QStringLiteral("requests.syx"));
    auto seen = AnswerFileDialog(path);
    input::Click(w->saveButton());
    QVERIFY(seen->opened);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto messages = SplitMessages(ByteString(bytes.begin(), bytes.end()));
    QCOMPARE(messages.size(), std::size_t{2});
    MessageDecoder decoder;
    QCOMPARE(QString::fromStdString(DecodedLine(decoder.Decode(messages[0]))), QStringLiteral("RQ1 request User tone U:012"));
    QCOMPARE(QString::fromStdString(DecodedLine(decoder.Decode(messages[1]))), QStringLiteral("RQ1 request System"));
  }
};

QTEST_MAIN(MonitorWindowTest)
#include "MonitorWindowTest.moc"
