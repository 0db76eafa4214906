#include "TestSupport.h"

#include "core/Forms.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/frmSplash.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/panels/DockingPanelManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Neighbours that record their calls (with the splash line showing at the time).
struct Recorder {
    QStringList calls;
    frmSplash *splash = nullptr;
    bool result = false;

    EditorNeighbours::Step step(const QString &name)
    {
        return [this, name] {
            calls << (splash ? name + " @ " + splash->info() : name);
            return result;
        };
    }

    EditorNeighbours neighbours()
    {
        EditorNeighbours n;
        n.LoadToolBars = step("LoadToolBars");
        n.Inithtml = step("Inithtml");
        n.LoadPlugins = step("LoadPlugins");
        n.LoadScripts = step("LoadScripts");
        n.LoadMenuScripts = step("LoadMenuScripts");
        n.RemoveEditorHotkeys = step("RemoveEditorHotkeys");
        n.UnregisterAllLangs = step("UnregisterAllLangs");
        n.LoadLanguages = step("LoadLanguages");
        n.TTLoadPanels = step("TTLoadPanels");
        n.UpdateViewModeMenus = [this](bool design, int index) {
            calls << QString("UpdateViewModeMenus(%1,%2)").arg(design).arg(index);
            return result;
        };
        n.RecoverAutosaveFiles = step("RecoverAutosaveFiles");
        n.SaveToolBars = step("SaveToolBars");
        n.TTSavePanels = step("TTSavePanels");
        n.RegisterFileTypes = step("RegisterFileTypes");
        n.ReleaseScriptHost = step("ReleaseScriptHost");
        return n;
    }
};

class MainWindowLife : public testing::Test
{
protected:
    void TearDown() override
    {
        for (QWidget *window : Forms::loaded())
            Forms::unload(window);
        QApplication::processEvents();
    }
};

TEST_F(MainWindowLife, LoadRunsItsStagesInOrderWithTheirSplashLinesEvenWhenEachFails)
{
    Recorder recorder;
    frmSplash splash;
    recorder.splash = &splash;
    recorder.result = false;
    frmMain window(recorder.neighbours());
    window.setSplash(&splash);
    window.MDIForm_Load();

    EXPECT_EQ(recorder.calls, (QStringList{
        "LoadToolBars @ Loading Toolbars..",
        "Inithtml @ Initializing Editor Components..",
        "LoadPlugins @ Loading Available Plugins..",
        "LoadScripts @ Loading Available Plugins..",
        "LoadMenuScripts @ Loading Available Plugins..",
        "RemoveEditorHotkeys @ Reading Settings And Options..",
        "UnregisterAllLangs @ Loading Language Definitions..",
        "LoadLanguages @ Loading Language Definitions..",
        "TTLoadPanels @ Initializing The Interface..",
        "UpdateViewModeMenus(0,-1)",
        "RecoverAutosaveFiles @ Initializing The Interface..",
    }));
    EXPECT_EQ(window.TTMain()->count(), 3);
    EXPECT_EQ(window.TTMain()->panel(1)->key(), "workpanel");
    EXPECT_EQ(window.TTMain()->panel("outpanel")->side(), DockingPanelManager::Bottom);
    EXPECT_EQ(window.TTMain()->option(), 10);
    EXPECT_TRUE(Forms::find("frmLookup"));
    EXPECT_EQ(window.windowTitle(), "Quorbel Editor Professional");
}

TEST_F(MainWindowLife, TheFirstLoadSizesTheAssistantPanelOnce)
{
    auto outputHeight = [](bool firstRun) {
        frmMain window({});
        window.setWindowState(0);
        window.resize(1000, 800);
        window.MDIForm_Load();
        window.show();
        QApplication::processEvents();
        const int height = window.TTMain()->panel("outpanel")->dock()->height();
        EXPECT_EQ(GetInterfaceSetting("", "Times", "First", "missing").toString(), "0") << firstRun;
        return height;
    };
    const int first = outputHeight(true);
    SaveInterfaceSetting("", "outpanel", "marker", 1);
    const int later = outputHeight(false);
    const int expected = Twips::toPixels(2100, QApplication::primaryScreen()->logicalDotsPerInchY());
    EXPECT_NEAR(first, expected, 12);
    EXPECT_GT(std::abs(later - expected), 12);
}

TEST_F(MainWindowLife, TheAutosaveTimerFollowsTheSetting)
{
    struct Case { const char *stored; bool on; } cases[] = {{nullptr, true}, {"False", false}, {"True", true}, {"0", false}};
    for (const Case &c : cases) {
        if (c.stored)
            SaveInterfaceSetting("", "Autosave", "Value", QString(c.stored));
        frmMain window({});
        window.MDIForm_Load();
        EXPECT_EQ(window.mnuAutosave()->isChecked(), c.on) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(window.timAutosave().isActive(), c.on) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(window.timAutosave().interval(), 10000);
    }
}

class AutoSavingDocument : public QWidget
{
    Q_OBJECT
public:
    int saves = 0;
    Q_INVOKABLE void AutoSave() { ++saves; }
};

TEST_F(MainWindowLife, TheAutosaveTickAsksTheActiveDocumentAndIgnoresOtherWindows)
{
    frmMain window({});
    window.MDIForm_Load();
    window.show();
    auto *document = new AutoSavingDocument;
    window.mdiArea()->addSubWindow(document)->show();
    window.mdiArea()->setActiveSubWindow(window.mdiArea()->subWindowList().first());
    window.timAutosave().setInterval(1);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return document->saves > 0; }));

    // A window without that member: the ticks go on and ask no one.
    window.mdiArea()->addSubWindow(new QWidget)->show();
    window.mdiArea()->setActiveSubWindow(window.mdiArea()->subWindowList().last());
    const int savesBefore = document->saves;
    int ticks = 0;
    QObject::connect(&window.timAutosave(), &QTimer::timeout, &window, [&ticks] { ++ticks; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ticks >= 3; }));
    EXPECT_EQ(document->saves, savesBefore);
    EXPECT_TRUE(window.timAutosave().isActive());
    EXPECT_EQ(window.mdiArea()->activeSubWindow(), window.mdiArea()->subWindowList().last());
}

TEST_F(MainWindowLife, CancellingTheExitQuestionKeepsEverything)
{
    Recorder recorder;
    EditorNeighbours neighbours = recorder.neighbours();
    neighbours.CloseAllWindows = [] { return false; };
    auto *window = new frmMain(neighbours);
    window->MDIForm_Load();
    window->show();
    recorder.calls.clear();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Quorbel Editor Professional");
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_FALSE(SettingsStore::read(Hive::CurrentUser, "Software\\Orvane\\Dalvex\\Window", "windowstate"));
    EXPECT_TRUE(window->timAutosave().isActive());
    delete window;
}

TEST_F(MainWindowLife, ShutDownSavesInOrderThenUnloadsTheWindowsInOrder)
{
    Recorder recorder;
    EditorNeighbours neighbours = recorder.neighbours();
    auto windowWritten = [] {
        return SettingsStore::read(Hive::CurrentUser, "Software\\Orvane\\Dalvex\\Window", "windowstate").has_value();
    };
    auto whitespaceWritten = [] {
        return SettingsStore::read(Hive::CurrentUser, "Software\\Orvane\\Dalvex\\Settings", "whitespace").has_value();
    };
    QString caption;
    auto *window = new frmMain(neighbours);
    neighbours.SaveToolBars = [&] { return recorder.calls << QString("SaveToolBars %1").arg(windowWritten()), true; };
    neighbours.TTSavePanels = [&] {
        caption = window->windowTitle();
        return recorder.calls << QString("TTSavePanels %1%2").arg(windowWritten()).arg(whitespaceWritten()), true;
    };
    neighbours.RegisterFileTypes = [&] {
        return recorder.calls << QString("RegisterFileTypes panels=%1 shown=%2")
                                     .arg(window->TTMain()->count()).arg(window->isVisible()), true;
    };
    window->neighbours() = neighbours;
    window->MDIForm_Load();
    for (const char *name : {"frmUpload", "frmAbout", "frmDoc", "frmExtra"}) {
        auto *other = new QWidget;
        other->setObjectName(name);
        Forms::add(other);
    }
    QStringList unloaded;
    QObject::connect(window, &frmMain::windowUnloading, [&](const QString &name) { unloaded << name; });
    window->show();
    recorder.calls.clear();

    EXPECT_TRUE(window->close());
    EXPECT_EQ(caption, "Closing - Quorbel Editor Professional");
    EXPECT_EQ(recorder.calls, (QStringList{"SaveToolBars 0", "TTSavePanels 11",
                                           "RegisterFileTypes panels=0 shown=0", "ReleaseScriptHost"}));
    EXPECT_EQ(unloaded, (QStringList{"frmAbout", "frmDoc", "frmLookup", "frmOutput", "frmWork", "frmUpload",
                                     "frmExtra"}));
    EXPECT_FALSE(window->timAutosave().isActive());
    EXPECT_EQ(window->TTMain()->panel("outpanel"), nullptr);
    EXPECT_FALSE(window->TTMain()->show("outpanel"));
    QApplication::processEvents();
}

TEST_F(MainWindowLife, FlushTempKeepsFoldersHiddenFilesAndAutosaveCopies)
{
    ProgramFolder::prepare();
    const QString temp = ProgramFolder::path() + "/temp";
    for (const char *name : {"a.txt", "b", ".hidden", "doc.html.auto", "autosave/New1.auto", "ftp/site/x.txt"})
        TestSupport::writeFile(temp + "/" + name, "x");
    frmMain window({});
    window.MDIForm_Load();
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{".hidden", "autosave", "doc.html.auto", "ftp"}));
    EXPECT_TRUE(QFileInfo::exists(temp + "/autosave/New1.auto"));
}

TEST_F(MainWindowLife, WindowSettingsRoundTripThroughTheRealWindow)
{
    {
        frmMain window({});
        window.MDIForm_Load();
        window.setWindowState(0);
        window.setBound(WindowSettingsTarget::Bound::Width, 9000);
        window.setBound(WindowSettingsTarget::Bound::Height, 6000);
        window.setFileTabStripHeight(0);
        window.setStatusBarVisible(false);
        window.setIndentationChecked(true);
        window.show();
        QApplication::processEvents();
        window.close();
    }
    frmMain again({});
    again.MDIForm_Load();
    EXPECT_EQ(again.windowState(), 0);
    EXPECT_NEAR(*again.bound(WindowSettingsTarget::Bound::Width), 9000, 30);
    EXPECT_EQ(again.fileTabStripHeight(), 0);
    EXPECT_EQ(again.statusBarVisible(), false);
    EXPECT_EQ(again.indentationChecked(), true);
    EXPECT_FALSE(again.findChild<QAction *>("mnuWindowTabs")->isChecked());
    EXPECT_FALSE(again.findChild<QAction *>("statusbar2")->isChecked());
}

} // namespace

#include "frmMainTest.moc"
