// The main window as a person uses it, over the whole program against its built-in simulated
// instrument: the View menu's bank grids, the help window, and what the part tabs and the
// performance editor say about the parts of the instrument's edit buffer.
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include "EditorRigs.h"
#include "RealInput.h"
#include "kit/ClickableLabel.h"
#include "app/EditorTable.h"
#include "app/GridPanel.h"
#include "dialogs/HelpWindow.h"
#include "kit/PartTabs.h"
#include "editors/performance/PerformanceWindow.h"

using namespace patchora;
using namespace patchora::test;

Q_DECLARE_METATYPE(GridKind)

namespace {

struct Link {
  QString text;
  QString href;
  int position;  // in the document, inside the link's text
};

// The links of the page the browser shows, in document order.
std::vector<Link> LinksOf(const QTextBrowser* browser) {
  std::vector<Link> links;
  for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid() && fragment.charFormat().isAnchor())
        links.push_back({fragment.text(), fragment.charFormat().anchorHref(), fragment.position() + 1});
    }
  return links;
}

// The pictures the page shows, as the addresses the page names them by.
QStringList PicturesOf(const QTextBrowser* browser) {
  QStringList pictures;
  for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) pictures << it.fragment().charFormat().toImageFormat().name();
  return pictures;
}

// Clicks the link at document position `position` where the browser shows it.
void ClickLink(QTextBrowser* browser, int position) {
  QTextCursor cursor(browser->document());
  cursor.setPosition(position);
  browser->setTextCursor(cursor);
  browser->ensureCursorVisible();
  test::Pump([&] { return browser->viewport()->rect().contains(browser->cursorRect(cursor).center()); });
  input::Click(browser->viewport(), Qt::LeftButton, browser->cursorRect(cursor).center());
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // Asking for a grid from the View menu shows that grid, whichever grid the panel showed;
  // asking again for the grid it shows closes the panel.
  void viewMenuShowsTheGridAskedFor_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<GridKind>("shown");
    QTest::newRow("drum kits, then performance bank") << "Drum Kits" << "Performance Bank" << GridKind::Performance;
    QTest::newRow("performance bank, then tone banks") << "Performance Bank" << "Tone Banks" << GridKind::Tone;
    QTest::newRow("tone banks, then drum kits") << "Tone Banks" << "Drum Kits" << GridKind::Drum;
  }
  void viewMenuShowsTheGridAskedFor() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(GridKind, shown);
    ProgramRig rig;
    MainWindow& main = rig.main();
    QVERIFY(input::ChooseMenu(&main, {QStringLiteral("&View"), first}));
    QVERIFY(main.gridDock()->isVisible());
    QVERIFY(input::ChooseMenu(&main, {QStringLiteral("&View"), second}));
    QVERIFY(main.gridDock()->isVisible());
    QCOMPARE(main.gridPanel()->shownGrid(), shown);
    QVERIFY(main.gridPanel()->view(shown)->isVisible());
    QVERIFY(input::ChooseMenu(&main, {QStringLiteral("&View"), second}));
    QVERIFY(main.gridDock()->isHidden());
  }

  // F1 opens the manual's contents; every link there opens its page with its pictures, and
  // Back and Forward step between the pages seen.
  void helpLinksOpenTheirPagesWithBackAndForward() {
    ProgramRig rig;
    MainWindow& main = rig.main();
    input::Key(&main, Qt::Key_F1);
    auto* help = main.findChild<HelpWindow*>();
    QVERIFY(help != nullptr);
    QVERIFY(help->isVisible());
    QTextBrowser* browser = help->browser();
    const QUrl contents = browser->source();
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Patchora user manual")));
    QVERIFY(!help->backButton()->isEnabled());

    const QString contentsText = browser->toPlainText();
    const std::vector<Link> links = LinksOf(browser);
    QVERIFY(links.size() >= 9);
    for (const Link& link : links) {
      ClickLink(browser, link.position);
      QCOMPARE(browser->source(), contents.resolved(QUrl(link.href)));
      // The page itself, not an empty one nor the contents left standing.
      const QString page = browser->toPlainText();
      QVERIFY2(!page.trimmed().isEmpty() && page != contentsText, qPrintable(link.href + " does not show its page"));
      for (const QString& picture : PicturesOf(browser)) {
        const QVariant image = browser->document()->resource(QTextDocument::ImageResource, QUrl(picture));
        QVERIFY2(image.isValid() && !image.value<QImage>().isNull(), qPrintable(link.href + ": no picture " + picture));
      }
      QVERIFY(help->backButton()->isEnabled());
      input::Click(help->backButton());
      QCOMPARE(browser->source(), contents);
      QVERIFY(browser->toPlainText().contains(QStringLiteral("Patchora user manual")));
    }

    // Forward returns to the last page left with Back; Contents goes home from any page.
    const Link& last = links.back();
    QVERIFY(help->forwardButton()->isEnabled());
    input::Click(help->forwardButton());
    QCOMPARE(browser->source(), contents.resolved(QUrl(last.href)));
    input::Click(help->homeButton());
    QCOMPARE(browser->source(), contents);
  }

  // The search field looks through every page: a word of another page lists that page, Enter
  // opens it with the word selected; Alt+Left, Alt+Right and Alt+Home step back, forward and
  // home. A word no page holds lists nothing to open.
  void helpSearchFindsWordsOnOtherPages() {
    ProgramRig rig;
    MainWindow& main = rig.main();
    input::Key(&main, Qt::Key_F1);
    auto* help = main.findChild<HelpWindow*>();
    QVERIFY(help != nullptr);
    QTextBrowser* browser = help->browser();
    const QUrl contents = browser->source();
    QVERIFY(!browser->toPlainText().contains(QStringLiteral("instrument definitions"), Qt::CaseInsensitive));

    input::Type(help->searchField(), QStringLiteral("instrument definitions"));
    QVERIFY(help->results()->isVisible());
    QVERIFY(help->results()->count() >= 1);
    QVERIFY(help->results()->item(0)->text().startsWith(QStringLiteral("Patch viewer")));
    input::Key(help->searchField(), Qt::Key_Return);
    QCOMPARE(browser->source(), contents.resolved(QUrl(QStringLiteral("patch-viewer.md"))));
    QCOMPARE(browser->textCursor().selectedText().toLower(), QStringLiteral("instrument definitions"));

    // A key of a button shows the button pressed for a moment before it acts.
    const auto keyLeadsTo = [&](Qt::Key key, const QUrl& page) {
      input::Key(browser, key, Qt::AltModifier);
      return test::Pump([&] { return browser->source() == page; });
    };
    QVERIFY(keyLeadsTo(Qt::Key_Left, contents));
    QVERIFY(keyLeadsTo(Qt::Key_Right, contents.resolved(QUrl(QStringLiteral("patch-viewer.md")))));
    QVERIFY(keyLeadsTo(Qt::Key_Home, contents));

    // A page found from the list by a click, too.
    input::ReplaceText(help->searchField(), QStringLiteral("keyboard-controller"));
    QVERIFY(help->results()->count() >= 1);
    QVERIFY(input::ClickCellAfterWheel(help->results(), help->results()->model()->index(0, 0)));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("keyboard-controller"), Qt::CaseInsensitive));
    QVERIFY(browser->source() != contents);

    const QUrl before = browser->source();
    input::ReplaceText(help->searchField(), QStringLiteral("zyxwvut"));
    QCOMPARE(help->results()->count(), 1);
    QVERIFY(!(help->results()->item(0)->flags() & Qt::ItemIsEnabled));
    input::Key(help->searchField(), Qt::Key_Return);
    QCOMPARE(browser->source(), before);
  }

  // A picture is drawn no wider than the page in a narrow window, keeping its proportions,
  // and at its own size again once the window is wide enough; the image keeps all its pixels.
  void helpPicturesFitTheWindowWidth() {
    ProgramRig rig;
    MainWindow& main = rig.main();
    input::Key(&main, Qt::Key_F1);
    auto* help = main.findChild<HelpWindow*>();
    QVERIFY(help != nullptr);
    QTextBrowser* browser = help->browser();
    const auto pictureSizes = [&] {
      std::vector<std::pair<QSizeF, QSize>> sizes;  // drawn at, image
      for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
          if (it.fragment().charFormat().isImageFormat()) {
            const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
            const QImage image = browser->document()->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
            sizes.push_back({QSizeF(f.width(), f.height()), image.size()});
          }
      return sizes;
    };
    help->resize(420, 500);
    test::Pump([&] { return browser->viewport()->width() < 420; });
    auto sizes = pictureSizes();
    QVERIFY(!sizes.empty());
    QVERIFY(sizes[0].second.width() > 420);
    for (const auto& [drawn, image] : sizes) {
      QVERIFY(drawn.width() <= browser->viewport()->width());
      QVERIFY(qAbs(drawn.height() / drawn.width() - double(image.height()) / image.width()) < 0.01);
    }
    QCOMPARE(browser->horizontalScrollBar()->maximum(), 0);

    help->resize(sizes[0].second.width() + 200, 600);
    test::Pump([&] { return browser->viewport()->width() > sizes[0].second.width() + 40; });
    sizes = pictureSizes();
    QCOMPARE(sizes[0].first.width(), double(sizes[0].second.width()));
    QCOMPARE(sizes[0].first.height(), double(sizes[0].second.height()));
  }

  // F1 in an editor opens the manual at that editor's page.
  void f1InAnEditorOpensItsPage_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("heading");
    QTest::newRow("tone editor") << kToneEditor << "tones.md" << "Tones";
    QTest::newRow("performance") << kPerformanceEditor << "performance.md" << "Performance, parts and mixer";
    QTest::newRow("drum kit") << kDrumKitEditor << "drum-kits.md" << "Drum kits";
  }
  void f1InAnEditorOpensItsPage() {
    QFETCH(QString, editor);
    QFETCH(QString, page);
    QFETCH(QString, heading);
    ProgramRig rig;
    MainWindow& main = rig.main();
    if (editor == kToneEditor) {
      input::Click(main.partTabs()->tab(0));
    } else {
      QVERIFY(input::ChooseMenu(&main, {QStringLiteral("&View"), editor == kDrumKitEditor ? QStringLiteral("Drums")
                                                                                         : QStringLiteral("Performance")}));
    }
    QWidget* window = main.builtEditorWindow(editor);
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    input::Click(window, Qt::LeftButton, QPoint(2, 2));
    input::Key(window, Qt::Key_F1);
    auto* help = main.findChild<HelpWindow*>();
    QVERIFY(help != nullptr);
    QVERIFY(help->isVisible());
    QCOMPARE(help->browser()->source(), QUrl(kManualResource).resolved(QUrl(page)));
    QVERIFY(help->browser()->toPlainText().startsWith(heading));
  }

  // The part tabs (the parts' tones) and the performance editor's part lines (the tones the
  // parts refer to) name the same tone for every part of the instrument's edit buffer.
  void partTabsAndPartLinesNameTheSameTone() {
    ProgramRig rig;
    MainWindow& main = rig.main();
    QVERIFY(input::ChooseMenu(&main, {QStringLiteral("&View"), QStringLiteral("Performance")}));
    auto* window = qobject_cast<PerformanceWindow*>(main.editorWindow(kPerformanceEditor));
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    for (int p = 0; p < kPartCount; ++p) {
      const QString tab = main.partTabs()->tab(p)->toolTip();
      const QString prefix = QString::number(p + 1) + QLatin1Char(' ');
      QVERIFY(tab.startsWith(prefix));
      const QString toneName = tab.mid(prefix.size());
      QVERIFY(!toneName.trimmed().isEmpty());
      const QString line = window->partLine(p)->text();
      QVERIFY2(line.endsWith(QLatin1Char(' ') + toneName), qPrintable(QStringLiteral("part %1: the line says \"%2\", the tab \"%3\"")
                                                                      .arg(p + 1).arg(line, tab)));
    }
  }
  // The Window menu: the open editors listed with the active one checked, Ctrl+F6 and
  // Ctrl+Shift+F6 going round them, a listed one made active by its entry, and Tile sharing the
  // area out so that no two overlap and each lies whole in the area.
  void windowMenuListsAndArrangesTheOpenEditors() {
    ProgramRig rig({.fetchBuffer = false, .shown = true});
    MainWindow& main = rig.main();
    QMdiArea* area = main.editorArea();
    for (const QString& entry : {QStringLiteral("System"), QStringLiteral("Multi-Effects"), QStringLiteral("Find Sounds")})
      QVERIFY(input::ChooseMenu(&main, {QStringLiteral("&View"), entry}));
    const auto listed = [&] {
      QStringList entries;
      QMenu* menu = input::OpenMenu(&main, QStringLiteral("&Window"));
      if (menu == nullptr) return entries;
      for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("openWindow"))
          entries << (a->isChecked() ? QStringLiteral("* ") : QString()) + a->text().mid(3);
      input::CloseMenus();
      return entries;
    };
    const QString arp = main.builtEditorWindow(kSystemEditor)->windowTitle();
    const QString mfx = main.builtEditorWindow(kMfxEditor)->windowTitle();
    const QString find = main.builtEditorWindow(kFindWindow)->windowTitle();
    QCOMPARE(listed(), (QStringList{arp, mfx, QStringLiteral("* ") + find}));
    const auto active = [&] { return area->activeSubWindow() ? area->activeSubWindow()->widget()->windowTitle() : QString(); };
    input::Key(&main, Qt::Key_F6, Qt::ControlModifier);
    const QString next = active();
    QVERIFY(next != find && !next.isEmpty());
    input::Key(&main, Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(active(), find);
    QVERIFY(input::ChooseMenu(&main, {QStringLiteral("&Window"), QStringLiteral("1 ") + arp}));
    QCOMPARE(active(), arp);
    QCOMPARE(listed(), (QStringList{QStringLiteral("* ") + arp, mfx, find}));
    // A window closed by its close box leaves the list.
    area->activeSubWindow()->close();
    QCOMPARE(listed(), (QStringList{mfx, find}));
    QVERIFY(input::ChooseMenu(&main, {QStringLiteral("&Window"), QStringLiteral("Tile")}));
    QList<QRect> places;
    for (QMdiSubWindow* frame : area->subWindowList())
      if (frame->isVisible()) places << frame->geometry();
    QCOMPARE(places.size(), 2);
    QVERIFY(!places[0].intersects(places[1]));
    // A window wider than its share reaches on past the view, where the area's scroll bar leads.
    for (const QRect& place : places) {
      QVERIFY(area->viewport()->rect().contains(place.topLeft()));
      QVERIFY(place.right() < area->viewport()->width() || area->horizontalScrollBar()->maximum() > 0);
      QVERIFY(place.bottom() < area->viewport()->height() || area->verticalScrollBar()->maximum() > 0);
    }
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
