#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Registry.h"
#include "core/Startup.h"
#include "core/StartupServices.h"
#include "platform/SettingsStore.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Records every call start-up makes, in order.
class RecordingServices : public StartupServices
{
public:
    QStringList calls;
    bool running = false;
    std::optional<Error> loadError;
    std::function<void()> duringLoad;
    std::function<void(const QString &)> onOpen;

    bool previousInstanceRunning() override { return calls << "instance?", running; }
    void handOffToRunningCopy(const QString &line) override { calls << "handoff:" + line; }
    bool showSplash() override { return calls << "splash", true; }
    std::optional<Error> loadMainWindow() override
    {
        calls << "load";
        if (duringLoad)
            duringLoad();
        return loadError;
    }
    bool loadPictureViewer() override { return calls << "picture viewer", false; }
    bool closeSplash() override { return calls << "close splash", true; }
    bool layoutPanes() override { return calls << "panes", false; }
    bool registerFileTypes() override { return calls << "register", true; }
    bool refreshDesktopFiles() override { return calls << "refresh desktop", true; }
    bool showMainWindow() override { return calls << "show", true; }
    bool showWelcome() override { return calls << "welcome", true; }
    bool openDocumentFile(const QString &name) override
    {
        calls << "open:" + name;
        if (onOpen)
            onOpen(name);
        return true;
    }
    bool focusMainWindow() override { return calls << "focus", true; }
    bool createScriptHost() override { return calls << QString("script host, ready=%1").arg(AppReady), true; }
    void endWithCriticalError(const QString &message) override { calls << "critical:" + message; }
};

class Startup : public testing::Test
{
protected:
    void SetUp() override
    {
        AppReady = false;
        PendingOpenFiles.clear();
    }
    void TearDown() override { PendingOpenFiles.clear(); }
};

TEST_F(Startup, FirstCopyRunsTheStepsInOrderAndRegistersFileTypesOnlyOnItsFirstRun)
{
    RecordingServices first;
    ASSERT_EQ(Main("", first), StartOutcome::Running);
    EXPECT_EQ(first.calls, (QStringList{"instance?", "splash", "load", "picture viewer", "close splash", "panes",
                                        "register", "show", "welcome", "focus", "script host, ready=1"}));
    EXPECT_TRUE(AppReady);
    EXPECT_EQ(SettingsStore::readProgramSetting("Dalvex", "Info", "Times"), QString("1"));

    RecordingServices second;
    Main("/nointro", second);
    EXPECT_FALSE(second.calls.contains("register"));
    EXPECT_TRUE(second.calls.contains("refresh desktop"));
    EXPECT_FALSE(first.calls.contains("refresh desktop"));
    EXPECT_FALSE(second.calls.contains("welcome"));
}

TEST_F(Startup, FolderPathsRegistryRootAndFiltersAreSetBeforeTheMainWindowLoads)
{
    RecordingServices services;
    QString seenLanguageFolder, seenRoot;
    services.duringLoad = [&] {
        seenLanguageFolder = LanguageFolder;
        seenRoot = RegistryRoot;
    };
    OpenFilter = "changed by a language";
    Main("/nointro", services);
    const QString home = qEnvironmentVariable("DALVEX_HOME");
    EXPECT_EQ(seenLanguageFolder, home + "/language/");
    EXPECT_EQ(seenRoot, "Software\\Orvane\\Dalvex");
    EXPECT_EQ(AppDataFolder, home + "/appdata/");
    EXPECT_EQ(PluginsFolder, home + "/plugins");
    EXPECT_EQ(NoteCategoriesFile, home + "/appdata/categ.dat");
    EXPECT_EQ(TaskCategoriesFile, home + "/appdata/catnote.dat");
    EXPECT_TRUE(OpenFilter.startsWith("Text Files|*.txt|Html Files|"));
    EXPECT_EQ(DefaultOpenFilter, OpenFilter);
    const QStringList patterns = MostFilesFilter.section('|', 1).split(';');
    EXPECT_EQ(MostFilesFilter.section('|', 0, 0), "Most Files");
    EXPECT_EQ(patterns.size(), 45);
    EXPECT_EQ(patterns.count("*.js"), 2);
    EXPECT_EQ(patterns.count("*.php"), 2);
}

TEST_F(Startup, TheCommandLineDecidesWhatOpens)
{
    struct Case { QString line; QStringList expected; } cases[] = {
        {"", {"welcome"}},
        {"/nointro", {}},
        {"/NOINTRO", {"open:/NOINTRO"}},
        {"/nointro ", {"open:/nointro "}},
        {"/nointro x.txt", {"open:/nointro x.txt"}},
        {"\"/tmp/a b.txt\"", {"open:/tmp/a b.txt"}},
        {"\"/tmp/a.txt\" \"/tmp/b.txt\"", {"open:/tmp/a.txt /tmp/b.txt"}},
        {"notes.txt", {"open:notes.txt"}},
    };
    for (const Case &c : cases) {
        RecordingServices services;
        Main(c.line, services);
        QStringList opened;
        for (const QString &call : services.calls) {
            if (call.startsWith("open:") || call == "welcome")
                opened << call;
        }
        EXPECT_EQ(opened, c.expected) << c.line.toStdString();
    }
}

TEST_F(Startup, FilesSentDuringStartUpOpenAfterwardsInTheirOrder)
{
    RecordingServices services;
    services.duringLoad = [] { PendingOpenFiles << "/tmp/one.txt" << "/tmp/two.txt"; };
    services.onOpen = [](const QString &name) {
        // The command line opens before the editor is ready, the queued files after.
        EXPECT_EQ(AppReady, name != "/tmp/cmd.txt") << name.toStdString();
    };
    Main("/tmp/cmd.txt", services);
    const qsizetype cmd = services.calls.indexOf("open:/tmp/cmd.txt");
    const qsizetype focus = services.calls.indexOf("focus");
    EXPECT_LT(cmd, focus);
    EXPECT_EQ(services.calls.mid(focus + 1, 2), (QStringList{"open:/tmp/one.txt", "open:/tmp/two.txt"}));
    EXPECT_EQ(PendingOpenFiles.size(), 2);
}

TEST_F(Startup, ASecondCopyHandsItsCommandLineOnOrSaysTheEditorRuns)
{
    RecordingServices withFile;
    withFile.running = true;
    EXPECT_EQ(Main("\"my file.txt\"", withFile), StartOutcome::HandedOff);
    EXPECT_EQ(withFile.calls, (QStringList{"instance?", "handoff:\"my file.txt\""}));

    RecordingServices empty;
    empty.running = true;
    TestSupport::dialogs().expect("msgbox", "OK", "Another instance of Quorbel Editor Freeware 3.0 Freeware is already running");
    EXPECT_EQ(Main("", empty), StartOutcome::HandedOff);
    EXPECT_EQ(empty.calls, QStringList{"instance?"});
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains("title=Quorbel Editor Professional 3.0 Freeware | icon=64 | buttons=0"));
}

TEST_F(Startup, AnErrorWhileTheMainWindowLoadsIsReportedAndEndsTheStart)
{
    RecordingServices services;
    services.loadError = StartupServices::Error{"Class not registered", 429};
    EXPECT_EQ(Main("", services), StartOutcome::Failed);
    ASSERT_EQ(services.calls.size(), 4);
    EXPECT_TRUE(services.calls[3].startsWith(
        "critical:Quorbel Editor Freeware cannot start because some critical system files are missing or corrupt."
        " Either Re-install the software or visit "));
    EXPECT_TRUE(services.calls[3].endsWith(" to report the following error. \r\n\r\nError:Class not registered"));
    EXPECT_EQ(RegReadString(Hive::CurrentUser, "Software\\Orvane\\Dalvex\\Info", "LastErr", {}), QVariant("429"));
    EXPECT_FALSE(AppReady);
}

TEST_F(Startup, AFirstRunMarkerOtherThanZeroMeansNoRegistration)
{
    struct Case { const char *marker; bool registers; } cases[] = {{"0", true}, {"2", false}, {"1", false}};
    for (const Case &c : cases) {
        SettingsStore::writeProgramSetting("Dalvex", "Info", "Times", c.marker);
        RecordingServices services;
        Main("/nointro", services);
        EXPECT_EQ(services.calls.contains("register"), c.registers) << c.marker;
    }
}

} // namespace
