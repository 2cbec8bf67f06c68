// Pictures on a screen at twice the scale (the test runs with QT_SCALE_FACTOR=2): every icon
// and picture a window shows is made at the window's pixel ratio, with twice the pixels of its
// size, so none shows as a small picture enlarged.
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include "EditorRigs.h"
#include "RealInput.h"
#include "app/AppState.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "dialogs/AboutWindow.h"
#include "editors/performance/PartGridModel.h"
#include "editors/performance/PartWindow.h"
#include "editors/viewer/PatchViewer.h"

using namespace patchora;
namespace input = test::input;

namespace {

// Empty when `icon`, as a window of `ratio` asks for it at `size`, is made at that ratio with
// `ratio` times the pixels of the picture a window at the ordinary scale gets; else what is
// wrong, named by `what`.
QString SharpnessFault(const QIcon& icon, QSize size, qreal ratio, const QString& what) {
  const QPixmap ordinary = icon.pixmap(size, 1.0);
  const QPixmap picture = icon.pixmap(size, ratio);
  if (picture.isNull() || ordinary.isNull()) return what + QStringLiteral(": no picture");
  const QSize wanted = ordinary.size() * ratio;
  if (!qFuzzyCompare(picture.devicePixelRatio(), ratio) || qAbs(picture.width() - wanted.width()) > 1 ||
      qAbs(picture.height() - wanted.height()) > 1)
    return QStringLiteral("%1: %2x%3 pixels at ratio %4, %5x%6 at the ordinary scale")
        .arg(what)
        .arg(picture.width())
        .arg(picture.height())
        .arg(picture.devicePixelRatio())
        .arg(ordinary.width())
        .arg(ordinary.height());
  return {};
}

QString LabelFault(const QLabel* label, qreal ratio, const QString& what) {
  const QPixmap picture = label->pixmap();
  if (picture.isNull()) return what + QStringLiteral(": no picture");
  if (!qFuzzyCompare(picture.devicePixelRatio(), ratio))
    return QStringLiteral("%1: picture at ratio %2 in a window at %3").arg(what).arg(picture.devicePixelRatio()).arg(ratio);
  return {};
}

const QLabel* PictureLabel(const QWidget* window) {
  for (const QLabel* label : window->findChildren<QLabel*>())
    if (!label->pixmap().isNull()) return label;
  return nullptr;
}

}  // namespace

class HiDpiTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The check means nothing on a screen at the ordinary scale.
    QVERIFY2(qFuzzyCompare(qApp->devicePixelRatio(), 2.0), "run with QT_SCALE_FACTOR=2");
  }

  // The logo of the tool bar and of the About window, the lamps of the Parts window's switch
  // columns.
  void picturesOfTheProgramsWindowsAreMadeAtTheirRatio() {
    test::ProgramRig rig;
    rig.Show();
    MainWindow& main = rig.main();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const qreal ratio = main.devicePixelRatioF();
    QCOMPARE(ratio, 2.0);
    QStringList faults;

    const QLabel* logo = nullptr;
    for (const QToolBar* bar : main.findChildren<QToolBar*>())
      if (!logo) logo = PictureLabel(bar);
    QVERIFY(logo != nullptr);
    faults << LabelFault(logo, ratio, QStringLiteral("tool bar logo"));

    QVERIFY(input::ChooseMenu(&main, {QStringLiteral("&Help"), QStringLiteral("About")}));
    auto* about = main.findChild<AboutWindow*>();
    QVERIFY(about != nullptr);
    QVERIFY(PictureLabel(about) != nullptr);
    faults << LabelFault(PictureLabel(about), about->devicePixelRatioF(), QStringLiteral("About window logo"));
    about->close();

    main.SwitchMode(kModePerformance);
    QWidget* performance = main.editorWindow(kPerformanceEditor);
    QVERIFY(performance != nullptr);
    QVERIFY(input::ChooseMenu(performance, {QStringLiteral("&View"), QStringLiteral("&Parts")}));
    auto* parts = qobject_cast<PartWindow*>(main.editorWindow(kPartEditor));
    QVERIFY(parts != nullptr);
    QTableView* grid = parts->grid();
    QVERIFY(QTest::qWaitForWindowExposed(grid->window()));
    // The place an item view gives a cell's picture: its icon size, else the style's small icon.
    const int small = grid->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, grid);
    const QSize decoration = grid->iconSize().isValid() ? grid->iconSize() : QSize(small, small);
    int lamps = 0;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
      if (!IsPartGridSwitchColumn(column)) continue;
      const QIcon lamp = grid->model()->index(0, column).data(Qt::DecorationRole).value<QIcon>();
      QVERIFY2(!lamp.isNull(), qPrintable(PartGridHeader(column)));
      faults << SharpnessFault(lamp, decoration, grid->devicePixelRatioF(), PartGridHeader(column) + QStringLiteral(" lamp"));
      ++lamps;
    }
    QVERIFY(lamps > 0);
    faults.removeAll(QString());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }

  // The colour swatches of the patch viewer's font dialog.
  void colourSwatchesAreMadeAtTheDialogsRatio() {
    AppState state;
    PatchViewer viewer(state);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QStringList faults;
    int swatches = 0;
    input::AnswerNextModal([&](QWidget* dialog) {
      if (auto* colours = dialog->findChild<QComboBox*>(QStringLiteral("colourList"))) {
        for (int i = 0; i < colours->count(); ++i, ++swatches)
          faults << SharpnessFault(colours->itemIcon(i), colours->iconSize(), dialog->devicePixelRatioF(), colours->itemText(i));
      }
      dialog->close();
    });
    QVERIFY(input::ChooseMenu(&viewer, {QStringLiteral("&File"), QStringLiteral("Fo&nt")}));
    QVERIFY(swatches > 0);
    faults.removeAll(QString());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(HiDpiTest)
#include "HiDpiTest.moc"
