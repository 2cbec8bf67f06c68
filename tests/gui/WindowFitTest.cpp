// Every window of the program opened on the screen the test runs on (a 1280x720 screen, and a
// 2560x1440 one at twice the scale), at the desktop's font and at one and a half times it:
// each window lies on the screen, no control reaches outside what shows it unless a scroll bar
// leads there, and no label, button or drop-down shows less than its whole text.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include "EditorRigs.h"
#include "RealInput.h"
#include "app/Application.h"
#include "app/EditorTable.h"
#include "app/MainWindow.h"
#include "dialogs/AboutWindow.h"
#include "kit/ChoiceLabel.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/MessageWindow.h"
#include "transfer/MidiSetupWindow.h"
#include "transfer/TransferWindow.h"

using namespace patchora;

namespace {

// Names a widget in a failure: its class, object name and text.
QString Describe(const QWidget* w) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  else if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  else if (auto* box = qobject_cast<const QComboBox*>(w)) text = box->currentText();
  QString path;
  for (const QWidget* p = w; p != nullptr; p = p->parentWidget())
    if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) {
      path = p->objectName();
      break;
    }
  return QStringLiteral("%1 \"%2\" in %3").arg(QString::fromLatin1(w->metaObject()->className()), text, path);
}

// The text a control shows, without the mnemonic marks.
QString Shown(QString text) {
  text.replace(QLatin1String("&&"), QString(QChar(1)));
  text.remove(QLatin1Char('&'));
  text.replace(QChar(1), QLatin1Char('&'));
  return text;
}

int WidestLine(const QFontMetrics& metrics, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

// The room a control's text has, and the width the text needs; 0 room for what is not checked.
std::pair<int, int> TextRoom(const QWidget* w) {
  const QFontMetrics metrics = w->fontMetrics();
  // A choice label shows one of its menu's entries at a time: it has room for the widest.
  if (auto* choice = qobject_cast<const ChoiceLabel*>(w)) {
    int widest = 0;
    for (const QAction* entry : choice->menu()->actions()) widest = std::max(widest, WidestLine(metrics, Shown(entry->text())));
    const int indent = choice->indent() > 0 ? choice->indent() : 0;
    return {choice->contentsRect().width() - 2 * choice->margin() - indent, widest};
  }
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    // Wrapped, rich and elided texts are laid out by the label itself.
    if (label->text().isEmpty() || label->wordWrap() || rich || label->text().contains(QChar(0x2026))) return {0, 0};
    const int indent = label->indent() > 0 ? label->indent() : 0;
    const int room = label->contentsRect().width() - 2 * label->margin() - indent;
    return {room, WidestLine(metrics, Shown(label->text()))};
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
    if (button->text().isEmpty() || (qobject_cast<const QToolButton*>(w) != nullptr && button->text().contains(QChar(0x2026))))
      return {0, 0};
    int room = button->contentsRect().width();
    if (!button->icon().isNull()) room -= button->iconSize().width();
    if (qobject_cast<const QCheckBox*>(w) != nullptr || qobject_cast<const QRadioButton*>(w) != nullptr)
      room -= w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
              w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    return {room, WidestLine(metrics, Shown(button->text()))};
  }
  if (auto* box = qobject_cast<const QComboBox*>(w)) {
    if (box->isEditable() || box->count() == 0) return {0, 0};
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    int widest = 0;
    for (int i = 0; i < box->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    return {field.width(), widest};
  }
  return {0, 0};
}

// The scroll area whose viewport `w` is, or null.
const QAbstractScrollArea* ScrollAreaOf(const QWidget* viewport) {
  auto* area = viewport != nullptr ? qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
  return area != nullptr && area->viewport() == viewport ? area : nullptr;
}

// What is wrong with the shown top-level `window` on its screen.
QStringList Faults(const QWidget* window) {
  QStringList faults;
  const QRect screen = window->screen()->availableGeometry();
  if (!screen.contains(window->frameGeometry()))
    faults << QStringLiteral("%1 reaches past the screen: %2,%3 %4x%5")
                  .arg(window->objectName())
                  .arg(window->frameGeometry().x())
                  .arg(window->frameGeometry().y())
                  .arg(window->frameGeometry().width())
                  .arg(window->frameGeometry().height());
  for (const QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(window) || w->objectName().startsWith(QLatin1String("qt_"))) continue;
    const QWidget* parent = w->parentWidget();
    const QRect room = parent->rect();
    const QRect place = w->geometry();
    // A control without area (a hidden title bar) shows nothing that could be cut off.
    if (place.isEmpty()) continue;
    if (const QAbstractScrollArea* area = ScrollAreaOf(parent)) {
      // Inside a scroll area a control may lie beyond the view when a scroll bar leads to it;
      // the cells of item views are the view's own business.
      if (area->inherits("QAbstractItemView")) continue;
      const bool wider = place.left() < room.left() || place.right() > room.right();
      const bool taller = place.top() < room.top() || place.bottom() > room.bottom();
      if ((wider && area->horizontalScrollBar()->maximum() == 0) || (taller && area->verticalScrollBar()->maximum() == 0))
        faults << QStringLiteral("%1 is cut off without a scroll bar: %2,%3 %4x%5 in %6x%7")
                      .arg(Describe(w))
                      .arg(place.x())
                      .arg(place.y())
                      .arg(place.width())
                      .arg(place.height())
                      .arg(room.width())
                      .arg(room.height());
    } else if (!room.contains(place) && !parent->inherits("QAbstractItemView") && !ScrollAreaOf(w)) {
      faults << QStringLiteral("%1 reaches outside %2").arg(Describe(w), Describe(parent));
    }
    const auto [width, needed] = TextRoom(w);
    if (needed > width && width >= 0 && needed > 0)
      faults << QStringLiteral("%1 is clipped: needs %2, has %3").arg(Describe(w)).arg(needed).arg(width);
  }
  return faults;
}

// What is wrong with the editor windows shown in the main window's area: each lies whole in
// the area's view (caption and close box in sight), however little room the mixer and the bank
// panel leave it; a window smaller than its contents scrolls them inside itself.
QStringList AreaFaults(const MainWindow& main) {
  QStringList faults;
  const QWidget* view = main.editorArea()->viewport();
  for (const QMdiSubWindow* frame : main.editorArea()->subWindowList()) {
    if (!frame->isVisible() || frame->widget() == nullptr) continue;
    if (!view->rect().contains(frame->geometry()))
      faults << QStringLiteral("%1 reaches past the editor area: %2,%3 %4x%5 in %6x%7")
                    .arg(frame->widget()->objectName())
                    .arg(frame->geometry().x())
                    .arg(frame->geometry().y())
                    .arg(frame->geometry().width())
                    .arg(frame->geometry().height())
                    .arg(view->width())
                    .arg(view->height());
  }
  return faults;
}

// Lets the windows lay themselves out, the layouts asked for by the last events included.
void Settle() {
  test::Pump([] { return false; }, std::chrono::milliseconds(80));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

}  // namespace

class WindowFitTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { m_font = QApplication::font(); }
  void cleanup() { QApplication::setFont(m_font); }

  // Each dialog the menus open shows whole on the screen, touching or over the parent's frame:
  // About and the help beside it, their top at the parent's top unless that would put their
  // bottom below the screen's; every other dialog centred over it. Their controls show their
  // whole texts.
  void dialogsOpenBesideTheirParents_data() { FontScales(); }
  void dialogsOpenBesideTheirParents() {
    QFETCH(double, fontScale);
    UseFontScale(fontScale);
    test::ProgramRig rig({.fetchBuffer = false});
    MainWindow& main = rig.main();
    main.show();
    Settle();
    main.ShowEditorWindow(kToneEditor);
    Settle();
    const QList<QStringList> paths{
        {QStringLiteral("&Help"), QStringLiteral("About")},
        {QStringLiteral("&Help"), QStringLiteral("Help Contents")},
        {QStringLiteral("&File"), QStringLiteral("Se&ttings...")},
        {QStringLiteral("&View"), QStringLiteral("Receive RS Data")},
        {QStringLiteral("&File"), QStringLiteral("&Load  RS Data File")},
        {QStringLiteral("&Midi Setup ")},
        {QStringLiteral("&Edit"), QStringLiteral("&Mutate...")},
        {QStringLiteral("&Edit"), QStringLiteral("M&orph...")},
    };
    QStringList faults;
    for (const QStringList& path : paths) {
      const QString what = path.join(QStringLiteral(" > "));
      QPointer<QWidget> opened;
      bool seen = false;
      const auto look = [&] {
        if (seen) return;
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible() && w->windowType() == Qt::Dialog && w->parentWidget() != nullptr) opened = w;
        if (opened == nullptr) return;
        seen = true;
        Settle();
        const QRect frame = opened->frameGeometry();
        const QRect parent = opened->parentWidget()->window()->frameGeometry();
        const QRect screen = opened->screen()->availableGeometry();
        const auto at = [](const QRect& r) {
          return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        const QString where = QStringLiteral("%1 (%2) at %3, parent at %4, screen %5")
                                  .arg(what, opened->objectName(), at(frame), at(parent), at(screen));
        if (!screen.contains(frame)) faults << where + QStringLiteral(": reaches past the screen");
        if (!parent.adjusted(-1, -1, 1, 1).intersects(frame)) faults << where + QStringLiteral(": away from its parent");
        const bool beside = path.last() == QLatin1String("About") || path.last() == QLatin1String("Help Contents");
        const QPoint off = frame.center() - parent.center();
        const bool atEdge = frame.left() == screen.left() || frame.right() == screen.right() ||
                            frame.top() == screen.top() || frame.bottom() == screen.bottom();
        if (beside && frame.top() != parent.top() && frame.bottom() != screen.bottom())
          faults << where + QStringLiteral(": not level with its parent's top");
        if (!beside && !atEdge && (std::abs(off.x()) > 1 || std::abs(off.y()) > 1))
          faults << where + QStringLiteral(": not centred over its parent");
        for (const QString& fault : Faults(opened)) faults << what + QStringLiteral(": ") + fault;
        opened->close();
      };
      QTimer poll;
      poll.setInterval(0);
      connect(&poll, &QTimer::timeout, look);
      poll.start();
      const bool chosen = path.size() == 1 ? test::input::ClickBarEntry(&main, path.first())
                                           : test::input::ChooseMenu(&main, path);
      if (!chosen) faults << what + QStringLiteral(": no such menu entry");
      test::Pump([&] { return seen; }, std::chrono::milliseconds(2000));
      poll.stop();
      if (!seen) faults << what + QStringLiteral(": no dialog opened");
      Settle();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }

  // The message window and the About window take the size of their contents: they cannot be
  // resized and show no size grip.
  void messageWindowsHaveNoGrip() {
    test::ProgramRig rig({.fetchBuffer = false});
    MainWindow& main = rig.main();
    main.show();
    Settle();
    ShowMessage(QStringLiteral("A short message."), false, &main);
    QVERIFY(test::input::ChooseMenu(&main, {QStringLiteral("&Help"), QStringLiteral("About")}));
    Settle();
    const QList<QWidget*> windows{main.findChild<MessageWindow*>(), main.findChild<AboutWindow*>()};
    for (QWidget* window : windows) {
      QVERIFY(window != nullptr && window->isVisible());
      QCOMPARE(window->minimumSize(), window->maximumSize());
      for (const QSizeGrip* grip : window->findChildren<QSizeGrip*>())
        QVERIFY2(!grip->isVisible(), qPrintable(window->objectName()));
    }
  }

  void everyWindowFitsItsScreen_data() { FontScales(); }
  void everyWindowFitsItsScreen() {
    QFETCH(double, fontScale);
    UseFontScale(fontScale);
    test::ProgramRig rig({.fetchBuffer = false});
    MainWindow& main = rig.main();
    main.show();
    QStringList faults;
    const auto check = [&](const QWidget* window, const QString& what) {
      Settle();
      for (const QString& fault : Faults(window)) faults << what + QStringLiteral(": ") + fault;
      if (window == &main)
        for (const QString& fault : AreaFaults(main)) faults << what + QStringLiteral(": ") + fault;
    };
    check(&main, QStringLiteral("main window"));
    // Each editor as its menu entry or key shows it, on its own in the area.
    for (const EditorEntry& e : main.editorRegistry().entries()) {
      if (!e.available() || e.id == kMixerPanel) continue;
      main.ShowEditorWindow(e.id);
      QWidget* window = main.builtEditorWindow(e.id);
      if (window == nullptr) continue;
      window->show();
      // The drum map shows a map built from a template, as its Create menu makes it.
      if (e.id == kDrumMapEditor) QMetaObject::invokeMethod(window, "BuildGm64Template");
      check(window->isWindow() ? window : &main, e.id);
      // The drum map and the libraries' entries open showing all their columns: their windows
      // ask for the room.
      for (const QTableView* table : window->findChildren<QTableView*>())
        if (table->objectName() == QLatin1String("drumMapGrid") || table->objectName() == QLatin1String("entryGrid"))
          if (table->isVisible() && table->horizontalScrollBar()->maximum() > 0)
            faults << QStringLiteral("%1: %2 needs a horizontal scroll bar").arg(e.id, Describe(table));
      if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) frame->hide();
      else window->hide();
    }
    // The editors beside the bank panel and under the mixer, and the drum kit with its key grid.
    for (const int mode : {kModePerformance, kModeDrumKit, kModeArpeggiator, kModeSystem}) {
      main.SwitchMode(mode);
      if (main.gridDock()->isHidden()) main.SwitchMode(kModePerformanceGrid);
      if (main.mixerPanel() == nullptr || main.mixerPanel()->isHidden()) main.ToggleMixer();
      check(&main, QStringLiteral("mode %1 with the bank panel and the mixer").arg(mode));
    }
    // The part editor opened from the performance editor's EDIT button beside them: whole in the
    // area, and its grid shows all sixteen parts without scrolling.
    main.SwitchMode(kModePerformance);
    if (auto* edit = main.builtEditorWindow(kPerformanceEditor)->findChild<QPushButton*>(QStringLiteral("editButton")))
      test::input::Click(edit);
    else
      faults << QStringLiteral("no EDIT button in the performance editor");
    check(&main, QStringLiteral("parts with the bank panel and the mixer"));
    if (QWidget* parts = main.builtEditorWindow(kPartEditor)) {
      auto* grid = parts->findChild<QTableView*>(QStringLiteral("partGrid"));
      if (grid == nullptr || !grid->isVisible() || grid->verticalScrollBar()->maximum() > 0)
        faults << QStringLiteral("the part grid does not show all sixteen parts");
      if (auto* frame = qobject_cast<QMdiSubWindow*>(parts->parentWidget())) frame->hide();
    }
    main.ToggleMixer();
    main.SwitchMode(kModePerformanceGrid);
    main.SwitchMode(kModeDrumKit);
    if (QWidget* drums = main.builtEditorWindow(kDrumKitEditor)) QMetaObject::invokeMethod(drums, "ToggleKeyGrid");
    check(&main, QStringLiteral("drum kit with its key grid"));
    // The windows of their own.
    rig.app->midiSetup()->show();
    check(rig.app->midiSetup(), QStringLiteral("MIDI setup"));
    rig.app->midiSetup()->hide();
    TransferWindow* receive = rig.app->OpenReceiveWindow(TransferKind::AllBuffer, false, false);
    check(receive, QStringLiteral("receive window"));
    receive->close();
    QVERIFY(test::input::ChooseMenu(&main, {QStringLiteral("&Help"), QStringLiteral("About")}));
    auto* about = main.findChild<AboutWindow*>();
    QVERIFY(about != nullptr);
    check(about, QStringLiteral("About window"));
    about->close();
    QVERIFY(test::input::ChooseMenu(&main, {QStringLiteral("&Help"), QStringLiteral("Help Contents")}));
    QVERIFY(main.findChild<HelpWindow*>() != nullptr);
    check(main.findChild<HelpWindow*>(), QStringLiteral("help window"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
  }

 private:
  static void FontScales() {
    QTest::addColumn<double>("fontScale");
    QTest::newRow("desktop font") << 1.0;
    QTest::newRow("font one and a half times") << 1.5;
  }
  void UseFontScale(double scale) {
    QFont font = m_font;
    font.setPointSizeF(m_font.pointSizeF() * scale);
    QApplication::setFont(font);
  }

  QFont m_font;
};

QTEST_MAIN(WindowFitTest)
#include "WindowFitTest.moc"
