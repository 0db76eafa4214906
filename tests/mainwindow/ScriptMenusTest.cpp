// The script menus: ".vbs" files fill the Scripts submenu of the Plug-ins
// menu, ".evbs" files the Edit menu's group; an item runs its file's text
// under its caption.
#include "PluginMenuFixture.h"

namespace {

// Tests write script files into the scripts folder and then call load(); the menus show what the
// folder held at the last load or refresh, not what it holds when an item is triggered.
class ScriptMenus : public PluginMenuHost
{
protected:
    // Writes `text` as the whole content of `name` in the scripts folder, replacing any earlier
    // file of that name. A failed ASSERT here returns only from this helper, so the caller goes
    // on.
    void script(const QString &name, const QByteArray &text)
    {
        QFile file(folders().Scripts + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Every test calls this after writing its files, because the menus are built here and not when
    // a file appears.
    void load() { loadScripts(); }
};

// One folder content: the file names to create and both menus' expected elements, in the form
// elements() returns them.
struct ListCase {
    const char *what;
    std::vector<const char *> files;
    QStringList scripts;
    QStringList editScripts;
};

TEST_F(ScriptMenus, TheFilesFillTheirTwoLists)
{
    // Traced from the cases: an empty list shows its placeholder, disabled. C, A, B come out as A,
    // B, C, and a.b, c.evbs, X sort without regard to case. Only the last ending decides the list:
    // X.VBS joins Scripts, c.evbs.vbs goes to Scripts, and b.vbs.txt joins neither. A Scripts
    // caption is numbered and ends in " Script"; an edit caption is the bare name.
    const std::vector<ListCase> cases = {
        {"no files", {}, {QStringLiteral("No Scripts Found [off]")}, {QStringLiteral("Edit Menu Scripts [off]")}},
        {"three scripts",
         {"C.vbs", "A.vbs", "B.vbs"},
         {QStringLiteral("&1 A Script|A.vbs"), QStringLiteral("&2 B Script|B.vbs"),
          QStringLiteral("&3 C Script|C.vbs")},
         {QStringLiteral("Edit Menu Scripts [off]")}},
        {"an edit script of two words",
         {"My Tool.evbs"},
         {QStringLiteral("No Scripts Found [off]")},
         {QStringLiteral("My Tool|My Tool.evbs")}},
        {"further dots, an upper-case ending, and neither list takes the other's",
         {"a.b.vbs", "X.VBS", "a.evbs", "b.vbs.txt", "c.evbs.vbs"},
         {QStringLiteral("&1 a.b Script|a.b.vbs"), QStringLiteral("&2 c.evbs Script|c.evbs.vbs"),
          QStringLiteral("&3 X Script|X.VBS")},
         {QStringLiteral("a|a.evbs")}},
    };
    // Emptying and recreating the folder each round keeps one case's files out of the next case's
    // lists.
    for (const ListCase &c : cases) {
        QDir(folders().Scripts).removeRecursively();
        QDir().mkpath(folders().Scripts);
        for (const char *name : c.files)
            script(QString::fromLatin1(name), "Sub Main()\r\nEnd Sub\r\n");
        load();
        // The case's name is printed with a failure, since all cases share these two checks.
        EXPECT_EQ(elements(QStringLiteral("mnuScriptsSub")), c.scripts) << c.what;
        EXPECT_EQ(elements(QStringLiteral("mnuEditScript")), c.editScripts) << c.what;
    }
}

// B's text has no main procedure, so running it shows "Sub Main() not found", naming the script it
// ran. Seeing "B Script" proves that item 1 ran B's text under B's caption.
TEST_F(ScriptMenus, TheSecondItemRunsTheSecondFileUnderItsName)
{
    script(QStringLiteral("A.vbs"), "Sub Main()\r\nEnd Sub\r\n");
    script(QStringLiteral("B.vbs"), "' the text of B, which has no main procedure\r\n");
    script(QStringLiteral("C.vbs"), "Sub Main()\r\nEnd Sub\r\n");
    load();
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Sub Main() not found"));
    main->menuElement(QStringLiteral("mnuScriptsSub"), 1)->trigger();
    EXPECT_EQ(TestSupport::dialogs().log().size(), 1);
    EXPECT_TRUE(TestSupport::dialogs().log().value(0).endsWith(QStringLiteral("in the script 'B Script' | answer=OK")));
}

// With files A to K, index 10 is K. Its menu text carries "&11", but the message names it "K
// Script", without the number.
TEST_F(ScriptMenus, TheEleventhScriptRunsWithoutItsNumber)
{
    for (char letter = 'A'; letter <= 'K'; ++letter)
        script(QString(QLatin1Char(letter)) + QStringLiteral(".vbs"), "x = 1\r\n");
    load();
    QAction *eleventh = main->menuElement(QStringLiteral("mnuScriptsSub"), 10);
    ASSERT_NE(eleventh, nullptr);
    EXPECT_EQ(eleventh->text(), QStringLiteral("&11 K Script"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Sub Main() not found"));
    eleventh->trigger();
    EXPECT_TRUE(TestSupport::dialogs().log().value(0).endsWith(QStringLiteral("in the script 'K Script' | answer=OK")));
}

// An edit script's caption has no " Script" suffix, and the message uses the caption as shown.
TEST_F(ScriptMenus, AnEditScriptRunsUnderItsCaption)
{
    script(QStringLiteral("My Tool.evbs"), "' nothing to run\r\n");
    load();
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Sub Main() not found"));
    main->menuElement(QStringLiteral("mnuEditScript"), 0)->trigger();
    EXPECT_TRUE(TestSupport::dialogs().log().value(0).endsWith(QStringLiteral("in the script 'My Tool' | answer=OK")));
}

// The item outlives its file because the menu is not rebuilt. The file is read only when the item
// runs, so the missing B gives "No code found". The whole logged line is compared, which pins
// title, icon and buttons too.
TEST_F(ScriptMenus, AFileDeletedAfterTheLastRefreshHasNoCode)
{
    script(QStringLiteral("A.vbs"), "Sub Main()\r\nEnd Sub\r\n");
    script(QStringLiteral("B.vbs"), "Sub Main()\r\nEnd Sub\r\n");
    load();
    ASSERT_TRUE(QFile::remove(folders().Scripts + QStringLiteral("/B.vbs")));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("No code found"));
    main->menuElement(QStringLiteral("mnuScriptsSub"), 1)->trigger();
    EXPECT_EQ(TestSupport::dialogs().log(),
              QStringList{QStringLiteral("msgbox | title=") + Dialogs::applicationTitle()
                          + QStringLiteral(
                              " | icon=16 | buttons=0 | text=No code found for the script 'B Script' | answer=OK")});
}

// A refresh rebuilds both lists from the folder independently: Scripts falls back to its
// placeholder while the edit list keeps E.
TEST_F(ScriptMenus, RefreshAfterEveryScriptWasDeletedLeavesOnlyThePlaceholder)
{
    script(QStringLiteral("A.vbs"), "Sub Main()\r\nEnd Sub\r\n");
    script(QStringLiteral("B.vbs"), "Sub Main()\r\nEnd Sub\r\n");
    script(QStringLiteral("E.evbs"), "Sub Main()\r\nEnd Sub\r\n");
    load();
    ASSERT_EQ(elements(QStringLiteral("mnuScriptsSub")).size(), 2);
    QFile::remove(folders().Scripts + QStringLiteral("/A.vbs"));
    QFile::remove(folders().Scripts + QStringLiteral("/B.vbs"));
    QAction *refresh = main->menuItem(QStringLiteral("mnuRefreshScripts"));
    ASSERT_NE(refresh, nullptr);
    refresh->trigger();
    EXPECT_EQ(elements(QStringLiteral("mnuScriptsSub")), QStringList{QStringLiteral("No Scripts Found [off]")});
    EXPECT_EQ(elements(QStringLiteral("mnuEditScript")), QStringList{QStringLiteral("E|E.evbs")});
}

} // namespace
