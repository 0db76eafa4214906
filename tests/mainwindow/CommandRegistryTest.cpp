// The command registry: every command is declared once with its handler, and
// every menu item, toolbar button and ExecM name that runs it reaches it.
#include "TestSupport.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MenuTable.h"
#include "mainwindow/ToolbarTable.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace Dalvex;

namespace {

class Counter
{
public:
    void plain() { ++runs; }
    QString failing()
    {
        ++runs;
        return QStringLiteral("it failed");
    }
    QVariant variant()
    {
        ++runs;
        return QStringLiteral("not a text result");
    }
    int runs = 0;
};

TEST(CommandRegistry, DeclaresRunsAndReportsAsEachCommandSays)
{
    Counter counter;
    QList<QString> triggered;
    CommandRegistry registry([&](QAction *, const Command &command) { triggered << command.id(); });
    QSignalSpy ran(&registry, &CommandRegistry::commandRan);

    const Command &reported = registry.add({"reported", CommandErrors::Reported}, &counter, &Counter::failing);
    const Command &skipped = registry.add({"skipped"}, &counter, &Counter::failing);
    const Command &plain = registry.add({"plain", CommandErrors::Reported}, &counter, &Counter::plain);
    const Command &variant = registry.add({"variant", CommandErrors::Reported}, &counter, &Counter::variant);
    const Command &none = registry.add({"none", CommandErrors::None}, &counter, &Counter::plain);
    // A second declaration of an id changes nothing.
    EXPECT_EQ(&registry.add({"plain"}, &counter, &Counter::failing), &plain);
    EXPECT_EQ(registry.commands().size(), 5);

    const struct {
        const Command *command;
        QString result;
        int runs;
    } cases[] = {
        {&reported, QStringLiteral("it failed"), 1},
        {&skipped, QString(), 1},
        {&plain, QString(), 1},
        {&variant, QString(), 1},
        {&none, QString(), 0},
    };
    for (const auto &c : cases) {
        counter.runs = 0;
        ran.clear();
        EXPECT_EQ(registry.run(*c.command), c.result) << c.command->id().toStdString();
        EXPECT_EQ(counter.runs, c.runs) << c.command->id().toStdString();
        ASSERT_EQ(ran.size(), 1);
        EXPECT_EQ(ran.at(0).at(0).toString(), c.command->id());
    }
    EXPECT_FALSE(none.runsSomething());
    EXPECT_TRUE(skipped.runsSomething());

    // Ids compare exactly as written; unknown ids and foreign actions give null.
    EXPECT_EQ(registry.find(QStringLiteral("plain")), &plain);
    EXPECT_EQ(registry.find(QStringLiteral("Plain")), nullptr);
    EXPECT_EQ(registry.find(QString()), nullptr);
    QAction foreign;
    EXPECT_EQ(registry.commandOf(&foreign), nullptr);
    EXPECT_EQ(registry.commandOf(nullptr), nullptr);

    // A runner takes the handlers' place and still reports as declared.
    registry.setRunner([](const Command &command) { return command.id() + QStringLiteral(" recorded"); });
    counter.runs = 0;
    EXPECT_EQ(registry.run(reported), QStringLiteral("reported recorded"));
    EXPECT_EQ(registry.run(skipped), QString());
    EXPECT_EQ(counter.runs, 0);
    registry.setRunner({});
    EXPECT_EQ(registry.run(reported), QStringLiteral("it failed"));

    // The first menu placement is the command's own action; later ones are new
    // actions that carry the command; all trigger it.
    QMenu menu;
    QAction *first = registry.placeInMenu(plain, &menu, QStringLiteral("&Plain"));
    QAction *second = registry.placeInMenu(plain, &menu, QStringLiteral("P&lain again"));
    EXPECT_EQ(first, plain.action());
    EXPECT_NE(second, first);
    EXPECT_EQ(first->text(), QStringLiteral("&Plain"));
    EXPECT_EQ(registry.commandOf(second), &plain);
    EXPECT_EQ(menu.actions(), (QList<QAction *>{first, second}));
    first->trigger();
    second->trigger();
    reported.action()->trigger();
    EXPECT_EQ(triggered,
              (QList<QString>{QStringLiteral("plain"), QStringLiteral("plain"), QStringLiteral("reported")}));

    QAction button;
    registry.bind(&button, &skipped);
    EXPECT_EQ(registry.commandOf(&button), &skipped);
    registry.bind(&button, nullptr);
    EXPECT_EQ(registry.commandOf(&button), nullptr);
}

// Every action that carries a command, where the main window put it.
QList<QAction *> placementsOf(frmMain &main, const Command &command)
{
    QList<QAction *> actions;
    QList<QAction *> all = main.menuBar()->findChildren<QAction *>();
    all += main.tBar()->actions();
    for (QAction *button : main.tBar()->actions()) {
        if (button->menu())
            all += button->menu()->actions();
    }
    for (QAction *action : all) {
        if (main.commands().commandOf(action) == &command && !actions.contains(action))
            actions << action;
    }
    return actions;
}

TEST(CommandRegistry, EveryIdResolvesToItsActionWhereTheMenusAndToolbarPutItAndEveryActionRunsIt)
{
    frmMain main;
    CommandRegistry &registry = main.commands();
    const QList<const Command *> commands = registry.commands();
    ASSERT_FALSE(commands.isEmpty());

    // Every command item of the menu table and every toolbar key names a
    // registered command.
    std::map<QString, QList<const MenuEntry *>> rows;
    for (const MenuEntry &entry : MenuTable()) {
        if (entry.route != MenuRoute::Command || !entry.target)
            continue;
        ASSERT_NE(main.findCommand(QString::fromLatin1(entry.target)), nullptr) << entry.name;
        rows[QString::fromLatin1(entry.target)] << &entry;
    }
    std::map<QString, QList<QString>> keys;
    for (const ToolbarButton &button : StandardToolbar()) {
        if (!button.key)
            continue;
        const QString key = QString::fromLatin1(button.key);
        ASSERT_NE(main.findCommand(key.toLower()), nullptr) << button.key;
        keys[key.toLower()] << key;
    }

    for (const Command *command : commands) {
        const std::string id = command->id().toStdString();
        QAction *action = command->action();
        ASSERT_NE(action, nullptr) << id;
        EXPECT_EQ(registry.commandOf(action), command) << id;
        EXPECT_EQ(main.findCommand(command->id()), command) << id;
        EXPECT_EQ(command->runsSomething(), command->errors() != CommandErrors::None) << id;

        // The first menu row that names it shows the command's own action, in
        // that row's menu, with its caption and shortcut; the others carry it.
        const QList<const MenuEntry *> itsRows = rows[command->id()];
        for (const MenuEntry *row : itsRows) {
            QAction *item = main.menuItem(QString::fromLatin1(row->name));
            ASSERT_NE(item, nullptr) << row->name;
            EXPECT_EQ(registry.commandOf(item), command) << row->name;
            EXPECT_EQ(item->text(), QString::fromLatin1(row->caption)) << row->name;
            EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromLatin1(row->shortcut))) << row->name;
            auto *menu = qobject_cast<QMenu *>(item->parent());
            ASSERT_NE(menu, nullptr) << row->name;
            EXPECT_EQ(menu->objectName(), QString::fromLatin1(row->parent)) << row->name;
            EXPECT_TRUE(menu->actions().contains(item)) << row->name;
        }
        if (!itsRows.isEmpty()) {
            EXPECT_EQ(main.menuItem(QString::fromLatin1(itsRows.front()->name)), action) << id;
        }
        for (const QString &key : keys[command->id()]) {
            QAction *button = main.toolbarButton(key);
            ASSERT_NE(button, nullptr) << key.toStdString();
            EXPECT_EQ(registry.commandOf(button), command) << key.toStdString();
        }
    }

    // Triggering any action that carries a command, and ExecM with its id,
    // hands that command to the registry; the runner records instead of
    // running the features.
    QList<QString> runs;
    registry.setRunner([&](const Command &command) {
        runs << command.id();
        return QString();
    });
    int triggered = 0;
    for (const Command *command : commands) {
        const std::string id = command->id().toStdString();
        QList<QAction *> actions = placementsOf(main, *command);
        if (!actions.contains(command->action()))
            actions.prepend(command->action());
        // Its own action, every menu item of its rows and every button of its key.
        EXPECT_GE(actions.size(),
                  qsizetype(std::max<size_t>(1, rows[command->id()].size() + keys[command->id()].size())))
            << id;
        for (QAction *action : actions) {
            action->setVisible(true);
            action->setEnabled(true);
            runs.clear();
            action->trigger();
            EXPECT_EQ(runs, QList<QString>{command->id()}) << id << " " << action->text().toStdString();
            ++triggered;
        }
        runs.clear();
        EXPECT_EQ(main.ExecM(command->id()), QString()) << id;
        EXPECT_EQ(runs, QList<QString>{command->id()}) << id;
    }
    EXPECT_GT(triggered, commands.size());
    registry.setRunner({});
}

TEST(CommandRegistry, AMenuItemRunsItsHandlerAndReportsTheRun)
{
    frmMain main;
    const Command *tabs = main.findCommand(QStringLiteral("window_tabs"));
    ASSERT_NE(tabs, nullptr);
    QSignalSpy ran(&main.commands(), &CommandRegistry::commandRan);
    const bool before = tabs->action()->isChecked();
    tabs->action()->trigger();
    EXPECT_EQ(tabs->action()->isChecked(), !before) << "the handler itself moves the check mark";
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran.at(0).at(0).toString(), QStringLiteral("window_tabs"));
}

} // namespace
