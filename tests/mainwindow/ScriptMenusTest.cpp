// The script menus: ".vbs" files fill the Scripts submenu of the Plug-ins
// menu, ".evbs" files the Edit menu's group; an item runs its file's text
// under its caption.
#include "PluginMenuFixture.h"

namespace {

class ScriptMenus : public PluginMenuHost
{
protected:
    static void script(const QString &name, const QByteArray &text)
    {
        QFile file(ScriptsFolder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    void load()
    {
        loadScripts();
    }
};

struct ListCase {
    const char *what;
    std::vector<const char *> files;
    QStringList scripts;
    QStringList editScripts;
};

TEST_F(ScriptMenus, TheFilesFillTheirTwoLists)
{
    const std::vector<ListCase> cases = {
        {"no files", {}, {"No Scripts Found [off]"}, {"Edit Menu Scripts [off]"}},
        {"three scripts", {"C.vbs", "A.vbs", "B.vbs"},
         {"&1 A Script|A.vbs", "&2 B Script|B.vbs", "&3 C Script|C.vbs"}, {"Edit Menu Scripts [off]"}},
        {"an edit script of two words", {"My Tool.evbs"}, {"No Scripts Found [off]"}, {"My Tool|My Tool.evbs"}},
        {"further dots, an upper-case ending, and neither list takes the other's",
         {"a.b.vbs", "X.VBS", "a.evbs", "b.vbs.txt", "c.evbs.vbs"},
         {"&1 a.b Script|a.b.vbs", "&2 c.evbs Script|c.evbs.vbs", "&3 X Script|X.VBS"}, {"a|a.evbs"}},
    };
    for (const ListCase &c : cases) {
        QDir(ScriptsFolder).removeRecursively();
        QDir().mkpath(ScriptsFolder);
        for (const char *name : c.files)
            script(QString::fromLatin1(name), "Sub Main()\r\nEnd Sub\r\n");
        load();
        EXPECT_EQ(elements("mnuScriptsSub"), c.scripts) << c.what;
        EXPECT_EQ(elements("mnuEditScript"), c.editScripts) << c.what;
    }
}

TEST_F(ScriptMenus, TheSecondItemRunsTheSecondFileUnderItsName)
{
    script("A.vbs", "Sub Main()\r\nEnd Sub\r\n");
    script("B.vbs", "' the text of B, which has no main procedure\r\n");
    script("C.vbs", "Sub Main()\r\nEnd Sub\r\n");
    load();
    TestSupport::dialogs().expect("msgbox", "OK", "Sub Main() not found");
    main->menuElement("mnuScriptsSub", 1)->trigger();
    EXPECT_EQ(TestSupport::dialogs().log().size(), 1);
    EXPECT_TRUE(TestSupport::dialogs().log().value(0).endsWith("in the script 'B Script' | answer=OK"));
}

TEST_F(ScriptMenus, TheEleventhScriptRunsWithoutItsNumber)
{
    for (char letter = 'A'; letter <= 'K'; ++letter)
        script(QString(QChar(letter)) + ".vbs", "x = 1\r\n");
    load();
    QAction *eleventh = main->menuElement("mnuScriptsSub", 10);
    ASSERT_NE(eleventh, nullptr);
    EXPECT_EQ(eleventh->text(), "&11 K Script");
    TestSupport::dialogs().expect("msgbox", "OK", "Sub Main() not found");
    eleventh->trigger();
    EXPECT_TRUE(TestSupport::dialogs().log().value(0).endsWith("in the script 'K Script' | answer=OK"));
}

TEST_F(ScriptMenus, AnEditScriptRunsUnderItsCaption)
{
    script("My Tool.evbs", "' nothing to run\r\n");
    load();
    TestSupport::dialogs().expect("msgbox", "OK", "Sub Main() not found");
    main->menuElement("mnuEditScript", 0)->trigger();
    EXPECT_TRUE(TestSupport::dialogs().log().value(0).endsWith("in the script 'My Tool' | answer=OK"));
}

TEST_F(ScriptMenus, AFileDeletedAfterTheLastRefreshHasNoCode)
{
    script("A.vbs", "Sub Main()\r\nEnd Sub\r\n");
    script("B.vbs", "Sub Main()\r\nEnd Sub\r\n");
    load();
    ASSERT_TRUE(QFile::remove(ScriptsFolder + "/B.vbs"));
    TestSupport::dialogs().expect("msgbox", "OK", "No code found");
    main->menuElement("mnuScriptsSub", 1)->trigger();
    EXPECT_EQ(TestSupport::dialogs().log(),
              QStringList{"msgbox | title=" + Dialogs::applicationTitle() +
                          " | icon=16 | buttons=0 | text=No code found for the script 'B Script' | answer=OK"});
}

TEST_F(ScriptMenus, RefreshAfterEveryScriptWasDeletedLeavesOnlyThePlaceholder)
{
    script("A.vbs", "Sub Main()\r\nEnd Sub\r\n");
    script("B.vbs", "Sub Main()\r\nEnd Sub\r\n");
    script("E.evbs", "Sub Main()\r\nEnd Sub\r\n");
    load();
    ASSERT_EQ(elements("mnuScriptsSub").size(), 2);
    QFile::remove(ScriptsFolder + "/A.vbs");
    QFile::remove(ScriptsFolder + "/B.vbs");
    QAction *refresh = main->menuItem("mnuRefreshScripts");
    ASSERT_NE(refresh, nullptr);
    refresh->trigger();
    EXPECT_EQ(elements("mnuScriptsSub"), QStringList{"No Scripts Found [off]"});
    EXPECT_EQ(elements("mnuEditScript"), QStringList{"E|E.evbs"});
}

} // namespace
