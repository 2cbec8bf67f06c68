// Menus declared as tables: a chosen entry runs its command, rules grey and tick entries (and
// submenus) as the menu shows, shortcuts work while the window has the focus (window-wide
// ones whatever has it), and an entry without a command stays disabled and says why.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QtTest>

#include "RealInput.h"
#include "kit/MenuTable.h"

using namespace patchora;
namespace input = patchora::test::input;

namespace {

// A window with a menu bar declared as a table, and what its commands did.
struct TableRig {
  QWidget window;
  QLineEdit* field = new QLineEdit(&window);
  MenuTable* table = nullptr;
  QStringList ran;
  bool ready = false;
  int mode = 0;
  int shows = 0;

  TableRig() {
    auto* bar = new QMenuBar(&window);
    bar->setNativeMenuBar(false);
    auto* layout = new QVBoxLayout(&window);
    layout->setMenuBar(bar);
    layout->addWidget(field);
    const auto log = [this](const QString& what) { return [this, what] { ran << what; }; };
    std::vector<MenuItem> modes;
    for (int i = 0; i < 3; ++i)
      modes.push_back({.text = QStringLiteral("Mode %1").arg(i + 1),
                       .command = [this, i] { mode = i; },
                       .checked = [this, i] { return mode == i; }});
    table = MenuTable::Build(
        bar, &window,
        {Submenu(QStringLiteral("&File"),
                 {{.text = QStringLiteral("&Count"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_K),
                   .command = log(QStringLiteral("count")), .name = QStringLiteral("countEntry")},
                  {.text = QStringLiteral("&Send"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_E),
                   .command = log(QStringLiteral("send")), .enabled = [this] { return ready; },
                   .name = QStringLiteral("sendEntry")},
                  MenuSeparator(),
                  Submenu(QStringLiteral("More"), {{.text = QStringLiteral("Deep"), .command = log(QStringLiteral("deep"))}}),
                  {.text = QStringLiteral("Shown Key"), .shortcut = QKeySequence(Qt::Key_F8),
                   .command = log(QStringLiteral("shown")), .keys = KeyScope::Shown,
                   .name = QStringLiteral("shownEntry")},
                  {.text = QStringLiteral("Later"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_L),
                   .name = QStringLiteral("laterEntry")}},
                 QStringLiteral("fileMenu")),
         Submenu(QStringLiteral("&Mode"), std::move(modes), QStringLiteral("modeMenu")),
         {.text = QStringLiteral("GO"), .command = log(QStringLiteral("go"))}});
    table->OnMenuShow([this] { ++shows; });
    window.resize(400, 200);
    input::Show(&window);
    field->setFocus();
  }

  QStringList Entries(QMenu* menu) const {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
  }
};

}  // namespace

class MenuTableTest : public QObject {
  Q_OBJECT
 private slots:
  void theTableBuildsItsMenusInOrder() {
    TableRig rig;
    QMenu* file = rig.table->menu(QStringLiteral("fileMenu"));
    QVERIFY(file != nullptr);
    QCOMPARE(rig.Entries(file), (QStringList{"&Count", "&Send", "-", "More", "Shown Key", "Later"}));
    QStringList top;
    for (QAction* a : rig.window.findChild<QMenuBar*>()->actions()) top << a->text();
    QCOMPARE(top, (QStringList{"&File", "&Mode", "GO"}));
    QCOMPARE(rig.table->action(QStringLiteral("countEntry"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    QCOMPARE(rig.table->action(QStringLiteral("shownEntry"))->shortcut(), QKeySequence(Qt::Key_F8));
    QVERIFY(rig.table->action(QStringLiteral("missing")) == nullptr);
  }

  void aChosenEntryRunsItsCommand() {
    TableRig rig;
    QVERIFY(input::ChooseMenu(&rig.window, {"&File", "&Count"}));
    QVERIFY(input::ChooseMenu(&rig.window, {"&File", "More", "Deep"}));
    QVERIFY(input::ClickBarEntry(&rig.window, QStringLiteral("GO")));
    QCOMPARE(rig.ran, (QStringList{"count", "deep", "go"}));
  }

  void theEnabledRuleIsReadAsTheMenuShows() {
    TableRig rig;
    // Not ready: the entry is grey and cannot be chosen.
    QVERIFY(!input::ChooseMenu(&rig.window, {"&File", "&Send"}));
    QVERIFY(rig.ran.isEmpty());
    // Ready now, with nothing told to the table: opening the menu reads the rule again.
    rig.ready = true;
    QMenu* file = input::OpenMenu(&rig.window, QStringLiteral("&File"));
    QVERIFY(file != nullptr);
    QVERIFY(input::Entry(file, QStringLiteral("&Send"))->isEnabled());
    input::CloseMenus();
    QVERIFY(input::ChooseMenu(&rig.window, {"&File", "&Send"}));
    QCOMPARE(rig.ran, QStringList{"send"});
    // The hook runs each time one of the table's menus shows.
    QVERIFY(rig.shows >= 3);
  }

  void aShortcutRunsTheCommandWhileItsEntryIsEnabled() {
    TableRig rig;
    input::Key(rig.field, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(rig.ran, QStringList{"count"});
    // The disabled entry's key does nothing until the rules are read again.
    input::Key(rig.field, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(rig.ran, QStringList{"count"});
    rig.ready = true;
    rig.table->Refresh();
    input::Key(rig.field, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(rig.ran, (QStringList{"count", "send"}));
    // A key only shown is left to the window that serves it.
    input::Key(rig.field, Qt::Key_F8);
    QCOMPARE(rig.ran, (QStringList{"count", "send"}));
  }

  void checkedRulesTickTheEntryTheStateSays() {
    TableRig rig;
    QVERIFY(input::ChooseMenu(&rig.window, {"&Mode", "Mode 3"}));
    QCOMPARE(rig.mode, 2);
    // Read again after the command: one entry ticked, even before the menu shows again.
    QMenu* modes = rig.table->menu(QStringLiteral("modeMenu"));
    QVERIFY(!modes->actions()[0]->isChecked() && !modes->actions()[1]->isChecked());
    QVERIFY(modes->actions()[2]->isChecked());
    // A change from elsewhere shows when the menu opens.
    rig.mode = 1;
    QVERIFY(input::OpenMenu(&rig.window, QStringLiteral("&Mode")) == modes);
    QVERIFY(modes->actions()[1]->isChecked() && !modes->actions()[2]->isChecked());
    input::CloseMenus();
    // Choosing the ticked entry again keeps it ticked.
    QVERIFY(input::ChooseMenu(&rig.window, {"&Mode", "Mode 2"}));
    QVERIFY(modes->actions()[1]->isChecked());
  }

  void anEntryWithoutACommandStaysDisabledAndSaysWhy() {
    TableRig rig;
    QAction* later = rig.table->action(QStringLiteral("laterEntry"));
    QVERIFY(!later->isEnabled());
    QCOMPARE(later->toolTip(), kNotAvailableYet);
    // Opening the menu reads no rule that would enable it.
    QMenu* file = input::OpenMenu(&rig.window, QStringLiteral("&File"));
    QVERIFY(file != nullptr && !input::Entry(file, QStringLiteral("Later"))->isEnabled());
    input::CloseMenus();
    QVERIFY(!input::ChooseMenu(&rig.window, {"&File", "Later"}));
  }

  void windowWideKeysFurtherKeysAndSubmenuRules() {
    // A table of the main window's kind: keys that work whatever has the focus, a command
    // with a second key, and a submenu greyed by its rule.
    QWidget window;
    auto* bar = new QMenuBar(&window);
    bar->setNativeMenuBar(false);
    auto* layout = new QVBoxLayout(&window);
    layout->setMenuBar(bar);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    QStringList ran;
    bool rows = false;
    MenuTable* table = MenuTable::Build(
        bar, &window,
        {Submenu(QStringLiteral("&Edit"),
                 {{.text = QStringLiteral("Again"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_R),
                   .command = [&ran] { ran << "again"; }, .keys = KeyScope::TopWindow,
                   .moreKeys = {QKeySequence(Qt::Key_F5)}},
                  {.text = QStringLiteral("Local"), .shortcut = QKeySequence(Qt::CTRL | Qt::Key_K),
                   .command = [&ran] { ran << "local"; }},
                  Submenu(QStringLiteral("Rows"), {{.text = QStringLiteral("First"), .command = [&ran] { ran << "first"; }}},
                          QStringLiteral("rowsMenu"), [&rows] { return rows; })})});
    window.resize(300, 150);
    input::Show(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    // Both keys run the command; the entry shows the first.
    input::Key(field, Qt::Key_R, Qt::ControlModifier);
    input::Key(field, Qt::Key_F5);
    QCOMPARE(ran, (QStringList{"again", "again"}));
    QCOMPARE(table->menu(QStringLiteral("rowsMenu"))->menuAction()->isEnabled(), false);
    // With nothing focused in the active window, only the window-wide key still works.
    field->clearFocus();
    QVERIFY(QApplication::focusWidget() == nullptr);
    QTest::keyClick(&window, Qt::Key_F5);
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(ran, (QStringList{"again", "again", "again"}));
    // The submenu's rule is read as the menu shows.
    QVERIFY(!input::ChooseMenu(&window, {"&Edit", "Rows", "First"}));
    rows = true;
    QVERIFY(input::ChooseMenu(&window, {"&Edit", "Rows", "First"}));
    QCOMPARE(ran.last(), QStringLiteral("first"));
  }
};

QTEST_MAIN(MenuTableTest)
#include "MenuTableTest.moc"
