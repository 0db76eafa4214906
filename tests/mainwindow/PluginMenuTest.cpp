// The Plug-ins menu: the files of the plugins folder name the classes that
// the start-up asks for a caption, and a click creates the plug-in again
// and hands it a connector.
#include "PluginMenuFixture.h"
#include "TestSupport.h"

#include "automation/IConnect.h"
#include "automation/LateBinding.h"

#include <QPointer>
#include <QTest>

using namespace Dalvex;

namespace {

using ClassLibraries::install;

// One load scenario. items lists the expected menu elements in the host's "caption|tag" form.
struct LoadCase {
    const char *what;
    std::vector<const char *> libraries; // the test library copied into plugins under these names
    std::vector<const char *> files;     // plain files naming classes
    QStringList items;
};

// Names the load tests and adds nothing to the host.
class PluginMenu : public PluginMenuHost
{};

TEST_F(PluginMenu, TheStartUpListsThePluginsFolder)
{
    // A library's name or an .spl file's name before .spl names the class, and the file name
    // becomes the item's tag. Only endings exactly ".so" or ".spl" count, and dot-files are
    // skipped. When nothing is found, there is a single disabled "No Plugins Found" item.
    const std::vector<LoadCase> cases = {
        {"an empty folder", {}, {}, {QStringLiteral("No Plugins Found [off]")}},
        {"a library named for its class", {"Tool.so"}, {}, {QStringLiteral("&Tool|Tool.so")}},
        {"endings other than exactly .so, and dot-files",
         {"Tool.SO", ".Tool.so"},
         {"Tool.dll", "Tool.DLL", "Tool.Spl"},
         {QStringLiteral("No Plugins Found [off]")}},
        {"a .spl file names the class without its ending", {}, {"Other.spl"}, {QStringLiteral("Other Tool|Other.spl")}},
        {"the last plug-in's separator is added and hidden",
         {},
         {"Tool.IConnect.spl", "ZBreak.IConnect.spl"},
         {QStringLiteral("&Tool|Tool.IConnect.spl"), QStringLiteral("Z Break|ZBreak.IConnect.spl"),
          QStringLiteral("(hidden) - [off]")}},
        {"a blank caption with a break adds only the separator",
         {},
         {"BlankBreak.IConnect.spl", "Tool.IConnect.spl"},
         {QStringLiteral("-"), QStringLiteral("&Tool|Tool.IConnect.spl")}},
        {"a break, then one without",
         {},
         {"ABreak.IConnect.spl", "NoBreak.IConnect.spl", "Tool.IConnect.spl"},
         {QStringLiteral("A Break|ABreak.IConnect.spl"), QStringLiteral("-"),
          QStringLiteral("No Break|NoBreak.IConnect.spl"), QStringLiteral("&Tool|Tool.IConnect.spl")}},
        {"classes that cannot be created or named between two",
         {},
         {"First.IConnect.spl", "Missing.spl", "Nothing.IConnect.spl", "ThrowName.IConnect.spl", "Tool.IConnect.spl"},
         {QStringLiteral("First|First.IConnect.spl"), QStringLiteral("&Tool|Tool.IConnect.spl")}},
        {"the caption is not trimmed", {}, {"Padded.IConnect.spl"}, {QStringLiteral("  Padded  |Padded.IConnect.spl")}},
        {"a class found in any letter case", {}, {"tool.ICONNECT.spl"}, {QStringLiteral("&Tool|tool.ICONNECT.spl")}},
    };
    for (const LoadCase &c : cases) {
        // Each case gets a fresh main window and emptied plugins and Assistants folders, so no
        // file or item carries over from the case before.
        makeMain();
        QDir(folders().Plugins).removeRecursively();
        QDir(ProgramFolder::path() + QStringLiteral("/Assistants")).removeRecursively();
        QDir().mkpath(folders().Plugins);
        // The .spl cases find their classes in a library of the Assistants folder.
        if (!c.files.empty())
            install(QStringLiteral("TestClasses"), QStringLiteral("Assistants"), QStringLiteral("TestClasses.so"));
        for (const char *name : c.libraries)
            install(QStringLiteral("TestClasses"), QStringLiteral("plugins"), QString::fromLatin1(name));
        for (const char *name : c.files)
            plugFile(QString::fromLatin1(name));
        loadPlugins();
        EXPECT_EQ(elements(QStringLiteral("Plugin")), c.items) << c.what;
    }
}

// A library that fails to load is skipped quietly: no item and no dialog, while the library beside
// it is still listed.
TEST_F(PluginMenu, ALibraryThatDoesNotLoadShowsNothingAtLoad)
{
    // Its metadata lists the class, but a library it needs is not beside it.
    install(QStringLiteral("TestBroken"), QStringLiteral("plugins"), QStringLiteral("Broken.so"));
    install(QStringLiteral("TestClasses"), QStringLiteral("plugins"), QStringLiteral("Tool.so"));
    loadPlugins();
    EXPECT_EQ(elements(QStringLiteral("Plugin")), QStringList{QStringLiteral("&Tool|Tool.so")});
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

class PluginClick : public PluginMenuHost
{
protected:
    // Clears the two application properties the tests read after a click, so a value left by an
    // earlier test is never mistaken for a new object.
    void SetUp() override
    {
        PluginMenuHost::SetUp();
        qApp->setProperty("testInstance", QVariant());
        qApp->setProperty("testConnector", QVariant());
    }

    // Loads the menu from these files and clicks the item of the first.
    void loadAndClick(const QStringList &files)
    {
        install(QStringLiteral("TestClasses"), QStringLiteral("Assistants"), QStringLiteral("TestClasses.so"));
        for (const QString &file : files)
            plugFile(file);
        loadPlugins();
        QAction *item = main->menuElement(QStringLiteral("Plugin"), 0);
        ASSERT_NE(item, nullptr);
        item->trigger();
    }

    // Returns null when the property is unset or holds no QObject.
    static QObject *noted(const char *what) { return qApp->property(what).value<QObject *>(); }
};

TEST_F(PluginClick, AClassGoneAfterStartUpGivesTheTwoMessagesAndNothingElse)
{
    const QString tool = install(QStringLiteral("TestClasses"), QStringLiteral("plugins"), QStringLiteral("Tool.so"));
    loadPlugins();
    ASSERT_EQ(elements(QStringLiteral("Plugin")), QStringList{QStringLiteral("&Tool|Tool.so")});
    // The item was built at load time, so it remains after the file is gone; only the creation at
    // click time fails.
    ASSERT_TRUE(QFile::remove(tool));
    // Each expect queues the answer for the next message box, in order. Both boxes are answered
    // with OK, and the log records them in that order.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Unable to initialize the plug-in Tool.so"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("ActiveX component can't create object"));
    main->menuElement(QStringLiteral("Plugin"), 0)->trigger();
    EXPECT_EQ(
        TestSupport::dialogs().log(),
        QStringList(
            {QStringLiteral("msgbox | title=Plugin Error | icon=16 | buttons=0 | text=Unable to initialize the plug-in "
                            "Tool.so | answer=OK"),
             QStringLiteral("msgbox | title=") + Dialogs::applicationTitle()
                 + QStringLiteral(" | icon=0 | buttons=0 | text=ActiveX component can't create object | answer=OK")}));
}

TEST_F(PluginClick, AFailingPlugMainGivesTheTwoMessagesWithItsText)
{
    struct Case {
        const char *file;
        const char *description;
    };
    // Two failing plug-ins: the first message names the file, and the second carries each
    // failure's own text.
    for (const Case &c : {Case{"Thrower.IConnect.spl", "The plug-in broke down"},
                          Case{"NoMain.IConnect.spl", "Object doesn't support this property or method"}}) {
        // A new main window and empty plugins folder for each case, so the Plugin menu's first
        // item is always this case's file.
        makeMain();
        QDir(folders().Plugins).removeRecursively();
        QDir().mkpath(folders().Plugins);
        TestSupport::dialogs().clear();
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                      QStringLiteral("Unable to initialize the plug-in"));
        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QString::fromUtf8(c.description));
        loadAndClick({QString::fromUtf8(c.file)});
        EXPECT_EQ(TestSupport::dialogs().log(),
                  QStringList({QStringLiteral(
                                   "msgbox | title=Plugin Error | icon=16 | buttons=0 | text=Unable to initialize the "
                                   "plug-in ")
                                   + QString::fromLatin1(c.file) + QStringLiteral(" | answer=OK"),
                               QStringLiteral("msgbox | title=") + Dialogs::applicationTitle()
                                   + QStringLiteral(" | icon=0 | buttons=0 | text=")
                                   + QString::fromLatin1(c.description) + QStringLiteral(" | answer=OK")}))
            << c.file;
    }
}

TEST_F(PluginClick, APluginThatFinishedIsGoneWithItsConnector)
{
    loadAndClick({QStringLiteral("Tool.IConnect.spl")});
    // QPointers become null when their objects are deleted, which lets the test see both of them
    // go.
    const QPointer<QObject> instance = noted("testInstance");
    const QPointer<QObject> connector = noted("testConnector");
    ASSERT_TRUE(instance);
    ASSERT_TRUE(connector);
    // The connector is the object model, reachable through its interface.
    EXPECT_NE(qobject_cast<IConnectInterface *>(connector.data()), nullptr);
    // After a finishing plug-in runs, both the instance and its connector are deleted, and nothing
    // is reported.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !instance && !connector; }));
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
}

TEST_F(PluginClick, APluginThatStaysActiveLivesUntilItLetsGo)
{
    loadAndClick({QStringLiteral("Stay.IConnect.spl")});
    const QPointer<QObject> instance = noted("testInstance");
    const QPointer<QObject> connector = noted("testConnector");
    ASSERT_TRUE(instance);
    // Two rounds of events and deferred deletes: a plug-in that stays active must survive them
    // along with its connector.
    settle();
    settle();
    EXPECT_TRUE(instance);
    EXPECT_TRUE(connector);
    // Its own ExecQuit drops the last references: the editor held none.
    ASSERT_TRUE(LateBinding::call(instance, QStringLiteral("Quit")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !instance && !connector; }));
}

TEST_F(PluginClick, EachClickMakesANewPluginAndConnector)
{
    loadAndClick({QStringLiteral("Stay.IConnect.spl")});
    const QPointer<QObject> first = noted("testInstance");
    // A second click on the same item while the first instance is still alive. The newly noted
    // instance must be a different object.
    main->menuElement(QStringLiteral("Plugin"), 0)->trigger();
    const QPointer<QObject> second = noted("testInstance");
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_NE(noted("testConnector"), nullptr);
}

TEST_F(PluginClick, TheShutDownEndsPluginsStillActive)
{
    loadAndClick({QStringLiteral("Stay.IConnect.spl")});
    const QPointer<QObject> instance = noted("testInstance");
    const QPointer<QObject> connector = noted("testConnector");
    settle();
    ASSERT_TRUE(instance);
    // The main window's unload.
    main->close();
    ASSERT_TRUE(main->isUnloaded());
    EXPECT_FALSE(instance);
    EXPECT_FALSE(connector);
}

} // namespace
