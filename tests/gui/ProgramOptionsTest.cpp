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

  // Every tool answers --help on its output and ends with 0; an option it does not know is
  // refused on the error output, naming it, with exit code 2, and nothing is made. Before,
  // patchora-make-presets made a folder named "--help", and the program took an unknown option
  // for the name of a file.
  void everyToolAnswersHelpAndRefusesUnknownOptions_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("name");
    QTest::addRow("patchora") << QStringLiteral(PATCHORA_PROGRAM_PATH) << QStringLiteral("patchora");
#ifdef PATCHORA_CLI_PATH
    QTest::addRow("patchora-cli") << QStringLiteral(PATCHORA_CLI_PATH) << QStringLiteral("patchora-cli");
#endif
#ifdef PATCHORA_SIM_PATH
    QTest::addRow("patchora-sim") << QStringLiteral(PATCHORA_SIM_PATH) << QStringLiteral("patchora-sim");
#endif
#ifdef PATCHORA_MAKE_PRESETS_PATH
    QTest::addRow("patchora-make-presets") << QStringLiteral(PATCHORA_MAKE_PRESETS_PATH)
                                           << QStringLiteral("patchora-make-presets");
#endif
  }
  void everyToolAnswersHelpAndRefusesUnknownOptions() {
    QFETCH(QString, tool);
    QFETCH(QString, name);
    QTemporaryDir work, home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATCHORA_DATA_DIR"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const auto run = [&](const QString& option, int& code, QString& out, QString& err) {
      QProcess process;
      process.setProcessEnvironment(env);
      process.setWorkingDirectory(work.path());
      process.start(tool, QStringList{option});
      if (!process.waitForStarted()) return false;
      const bool ended = process.waitForFinished(30'000);
      if (!ended) process.kill();
      code = process.exitCode();
      out = QString::fromLocal8Bit(process.readAllStandardOutput());
      err = QString::fromLocal8Bit(process.readAllStandardError());
      return ended && process.exitStatus() == QProcess::NormalExit;
    };
    int code = -1;
    QString out, err;
    QVERIFY2(run(QStringLiteral("--help"), code, out, err), "it started instead of answering");
    QCOMPARE(code, 0);
    QVERIFY2(out.contains(QStringLiteral("usage: ") + name), qPrintable(out));
    QVERIFY2(run(QStringLiteral("--frobnicate"), code, out, err), "it started instead of refusing");
    QCOMPARE(code, 2);
    QVERIFY2(err.contains(QStringLiteral("--frobnicate")), qPrintable(err));
    QCOMPARE(FilesIn(work.path()), QStringList());
    QVERIFY(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  }
};

QTEST_GUILESS_MAIN(ProgramOptionsTest)
#include "ProgramOptionsTest.moc"
