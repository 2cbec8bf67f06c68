// The windowed program asked for its options or its version from a terminal: it answers and
// ends at once, with no window and nothing written to any data folder.
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The files below `folder`, as paths relative to it.
QStringList FilesIn(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  return files;
}

}  // namespace

class ProgramOptionsTest : public QObject {
  Q_OBJECT
 private slots:
  void answersAndEndsWithoutWriting_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("printed");
    const QStringList usage{QStringLiteral("usage: patchora"), QStringLiteral("--data-dir DIR"),
                            QStringLiteral("--help"), QStringLiteral("--version")};
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << usage;
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << usage;
    QTest::newRow("--help after a file name") << QStringList{QStringLiteral("bank.rpb"), QStringLiteral("--help")}
                                              << usage;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")}
                               << QStringList{QStringLiteral("patchora " PATCHORA_VERSION)};
  }
  void answersAndEndsWithoutWriting() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, printed);
    QTemporaryDir given, environment, home;
    // A data folder given on the command line and by the environment, and the per-user folders
    // under a home of the test's own: the program may touch none of them.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATCHORA_DATA_DIR"), environment.path());
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PATCHORA_PROGRAM_PATH),
                  QStringList{QStringLiteral("--data-dir"), given.path()} + arguments);
    QVERIFY(program.waitForStarted());
    const bool ended = program.waitForFinished(30'000);
    if (!ended) program.kill();
    QVERIFY2(ended, "the program still runs: it started instead of answering");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    for (const QString& text : printed) QVERIFY2(out.contains(text), qPrintable(out));
    QCOMPARE(FilesIn(given.path()), QStringList());
    QCOMPARE(FilesIn(environment.path()), QStringList());
    QCOMPARE(FilesIn(home.path()), QStringList());
  }
};

QTEST_GUILESS_MAIN(ProgramOptionsTest)
#include "ProgramOptionsTest.moc"
