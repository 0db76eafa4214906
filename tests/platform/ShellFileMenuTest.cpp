/*
 * Tests ShellFileMenu, the pop-up menu for one file or folder: the caller's own entries placed on
 * top or among the verbs, the fixed file actions, how a path is checked before any menu is shown,
 * and Rename. PopupAnswer stands in for the user, recording the entries and position of the menu
 * shown and choosing an entry by its text. The dialogs helper answers the rename prompts in turn
 * and logs them.
 */
#include "PopupAnswer.h"
#include "TestSupport.h"

#include "platform/explorer/ShellFileMenu.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = ShellFileMenu::Choice::Kind;

class ShellFileMenuTest : public testing::Test
{
protected:
    // Each test gets a file "a b.txt" with a space in its name, an empty folder "sub", and an
    // owner widget that is shown.
    void SetUp() override
    {
        file = TestSupport::writeFile(QStringLiteral("files/a b.txt"), "a");
        QDir().mkpath(TestSupport::path(QStringLiteral("files/sub")));
        owner = std::make_unique<QWidget>();
        owner->show();
    }

    QString file;
    std::unique_ptr<QWidget> owner;
};

TEST_F(ShellFileMenuTest, TheCallersEntriesStandOnTopAndAmongTheVerbs)
{
    ShellFileMenu menu(owner.get(), file);
    // addEntry returns indexes in call order across both placements: Top, Verb, Top give 0, 1, 2.
    EXPECT_EQ(menu.addEntry(QStringLiteral("First"), ShellFileMenu::Placement::Top), 0);
    EXPECT_EQ(menu.addEntry(QStringLiteral("Verb"), ShellFileMenu::Placement::Verb, false), 1);
    EXPECT_EQ(menu.addEntry(QStringLiteral("Second"), ShellFileMenu::Placement::Top), 2);
    PopupAnswer popup(QStringLiteral("Second"));
    const ShellFileMenu::Choice choice = menu.exec(QPoint(30, 30));
    // Top entries come first in the order added, then "&Open" and the caller's verb, disabled as
    // asked, then the folder and path actions and the rename and trash actions; "-" marks a
    // separator.
    EXPECT_EQ(popup.entries,
              QStringList({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("&Open"),
                           QStringLiteral("Verb (disabled)"), QStringLiteral("-"),
                           QStringLiteral("Open &Containing Folder"), QStringLiteral("Copy &Path"), QStringLiteral("-"),
                           QStringLiteral("Re&name..."), QStringLiteral("Move to &Trash")}));
    EXPECT_EQ(popup.topLeft, QPoint(30, 30));
    EXPECT_EQ(choice.kind, Kind::OwnEntry);
    // "Second" is third in the menu, but the choice gives its own index, 2; the file is still
    // there because no file action ran.
    EXPECT_EQ(choice.entry, 2);
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(ShellFileMenuTest, AnEntryTriggeredWithoutTheKeysCountsAsChosen)
{
    // The trailing slash is dropped: path() gives the folder without it, and isFolder is true.
    ShellFileMenu menu(owner.get(), TestSupport::path(QStringLiteral("files/sub/")));
    EXPECT_TRUE(menu.isFolder());
    EXPECT_EQ(menu.path(), TestSupport::path(QStringLiteral("files/sub")));
    menu.addEntry(QStringLiteral("Mine"), ShellFileMenu::Placement::Top);
    // An empty answer chooses nothing by text; the callback triggers "Mine" from code, and that
    // still counts as choosing it.
    PopupAnswer popup(QStringLiteral(""), [](QMenu &shown) {
        for (QAction *item : shown.actions()) {
            if (item->text() == QLatin1String("Mine"))
                item->trigger();
        }
    });
    const ShellFileMenu::Choice choice = menu.exec(QPoint(10, 10));
    EXPECT_TRUE(popup.seen);
    EXPECT_EQ(choice.kind, Kind::OwnEntry);
    EXPECT_EQ(choice.entry, 0);
}

TEST_F(ShellFileMenuTest, APathThatNamesNothingShowsNoMenu)
{
    // An empty path, a relative path and a path to nothing each fail usablePath, and exec then
    // returns NotShown without popping anything up.
    for (const QString &path :
         {QString(), QStringLiteral("files/a b.txt"), TestSupport::path(QStringLiteral("files/none"))}) {
        EXPECT_EQ(ShellFileMenu::usablePath(path), QString()) << path.toStdString();
        ShellFileMenu menu(owner.get(), path);
        PopupAnswer popup{QString()};
        EXPECT_EQ(menu.exec(QPoint(10, 10)).kind, Kind::NotShown);
        EXPECT_FALSE(popup.seen);
    }
    // A link whose target is gone is still an item of its folder.
    const QString link = TestSupport::path(QStringLiteral("files/dangling"));
    // The link points to a file that does not exist, yet usablePath keeps it as it is.
    ASSERT_TRUE(QFile::link(TestSupport::path(QStringLiteral("files/gone")), link));
    EXPECT_EQ(ShellFileMenu::usablePath(link), link);
}

TEST_F(ShellFileMenuTest, RenameNeverReplacesAndReportsUnderTheCallersTitle)
{
    const QString sibling = TestSupport::writeFile(QStringLiteral("files/taken.txt"), "taken");
    ShellFileMenu menu(owner.get(), file);
    menu.setMessageTitle(QStringLiteral("My Title"));
    // The name prompt is answered with "taken.txt", the name of an existing file, and the failure
    // message is acknowledged with OK.
    TestSupport::dialogs().expect(QStringLiteral("input"), QStringLiteral("taken.txt"),
                                  QStringLiteral("Enter the new name"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to rename a b.txt to taken.txt."));
    PopupAnswer popup(QStringLiteral("Re&name..."));
    const ShellFileMenu::Choice choice = menu.exec(QPoint(10, 10));
    EXPECT_EQ(choice.kind, Kind::FileAction);
    EXPECT_EQ(choice.action, ShellFileMenu::Action::Rename);
    // Rename will not replace the existing file, so it reports failure and both files keep their
    // contents.
    EXPECT_FALSE(choice.succeeded);
    // The failure message carries the title set with setMessageTitle.
    EXPECT_TRUE(TestSupport::dialogs().log().last().startsWith(QStringLiteral("msgbox | title=My Title | icon=64")));
    EXPECT_EQ(TestSupport::readFile(sibling), "taken");
    EXPECT_EQ(TestSupport::readFile(file), "a");
}

} // namespace
