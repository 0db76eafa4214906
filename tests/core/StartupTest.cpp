/*
 * Tests the start-up sequence in Main against RecordingServices, a fake that logs each service
 * call as a string and answers as each test sets it. Checks are made on that log: the order of
 * steps, when the first-run file type registration happens, how a command-line string and an
 * argument list become file names, the hand-off to a running copy, files that arrive during
 * loading, and failure while loading. The first-run marker lives in the program settings, so one
 * start's write decides what the next start does.
 */
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/Registry.h"
#include "core/Startup.h"
#include "core/StartupServices.h"
#include "platform/SettingsStore.h"

#include <QDir>

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Records every call start-up makes, in order.
class RecordingServices : public StartupServices
{
public:
    // Returned by appState(), so the test can read what Main set in it.
    AppState state;
    QStringList calls;
    // The answer given when Main asks whether another copy is already running.
    bool running = false;
    // When set, loadMainWindow returns this error and start-up fails.
    std::optional<Error> loadError;
    // Runs inside loadMainWindow, so a test can look at the state at the exact moment the main
    // window loads.
    std::function<void()> duringLoad;
    std::function<void(const QString &)> onOpen;

    AppState &appState() override { return state; }
    // The comma operator logs the call first, then returns the flag.
    bool previousInstanceRunning() override { return calls << QStringLiteral("instance?"), running; }
    bool handOffTaken = true;
    // When set: the running copy took this many texts, refused the rest as
    // it ended, and is gone.
    std::optional<qsizetype> takenBeforeTheOtherEnded;
    // Texts is taken by reference. On ThisCopyIsFirst the fake leaves only the names the other
    // copy did not take, and Main opens those. For example, with 1 taken, a, b and c become b and
    // c.
    HandOff handOffToRunningCopy(QStringList &texts) override
    {
        calls << QStringLiteral("handoff:") + texts.join(QLatin1Char('|'));
        if (takenBeforeTheOtherEnded) {
            texts = texts.mid(*takenBeforeTheOtherEnded);
            return HandOff::ThisCopyIsFirst;
        }
        return handOffTaken ? HandOff::Taken : HandOff::NotTaken;
    }
    bool showSplash() override { return calls << QStringLiteral("splash"), true; }
    bool prepareProgramFolder() override { return calls << QStringLiteral("program folder"), true; }
    std::optional<Error> loadMainWindow() override
    {
        calls << QStringLiteral("load");
        if (duringLoad)
            duringLoad();
        return loadError;
    }
    // The picture viewer and the panes report failure, yet the expected order in the first test
    // shows that start-up goes on past both.
    bool loadPictureViewer() override { return calls << QStringLiteral("picture viewer"), false; }
    bool closeSplash() override { return calls << QStringLiteral("close splash"), true; }
    bool layoutPanes() override { return calls << QStringLiteral("panes"), false; }
    bool registerFileTypes() override { return calls << QStringLiteral("register"), true; }
    bool refreshDesktopFiles() override { return calls << QStringLiteral("refresh desktop"), true; }
    bool showMainWindow() override { return calls << QStringLiteral("show"), true; }
    // Steps for the main window's first drawing run at once, unless the
    // test holds them back to run them itself.
    bool holdStepsUntilDrawn = false;
    std::vector<std::function<bool()>> heldSteps;
    // The step either runs at once with its result returned, or is stored with true returned so
    // the test can run it later.
    bool afterMainWindowDrawn(std::function<bool()> step) override
    {
        if (!holdStepsUntilDrawn)
            return step();
        heldSteps.push_back(std::move(step));
        return true;
    }
    bool showWelcome() override { return calls << QStringLiteral("welcome"), true; }
    bool openDocumentFile(const QString &name) override
    {
        calls << QStringLiteral("open:") + name;
        if (onOpen)
            onOpen(name);
        return true;
    }
    void pendingOpenFileHandled(qsizetype index) override { calls << QStringLiteral("handled:%1").arg(index); }
    bool focusMainWindow() override { return calls << QStringLiteral("focus"), true; }
    bool createScriptHost() override
    {
        // Logs AppReady as it is at this moment; "ready=1" in the first test shows the script host
        // is made after the editor is ready.
        return calls << QStringLiteral("script host, ready=%1").arg(state.AppReady), true;
    }
    void endWithCriticalError(const QString &message) override { calls << QStringLiteral("critical:") + message; }
};

class Startup : public testing::Test
{};

TEST_F(Startup, FirstCopyRunsTheStepsInOrderAndRegistersFileTypesOnlyOnItsFirstRun)
{
    RecordingServices first;
    // The empty line assumes that no first-run marker is stored yet, so the file types are
    // registered and the marker becomes "1".
    ASSERT_EQ(Main(QStringLiteral(""), first), StartOutcome::Running);
    EXPECT_EQ(
        first.calls,
        (QStringList{QStringLiteral("instance?"), QStringLiteral("splash"), QStringLiteral("program folder"),
                     QStringLiteral("load"), QStringLiteral("picture viewer"), QStringLiteral("close splash"),
                     QStringLiteral("panes"), QStringLiteral("register"), QStringLiteral("show"),
                     QStringLiteral("welcome"), QStringLiteral("focus"), QStringLiteral("script host, ready=1")}));
    EXPECT_TRUE(first.state.AppReady);
    EXPECT_EQ(
        SettingsStore::readProgramSetting(QStringLiteral("Dalvex"), QStringLiteral("Info"), QStringLiteral("Times")),
        QStringLiteral("1"));

    RecordingServices second;
    // On the second start, a stored marker means the desktop files are refreshed instead of
    // registered, and /nointro leaves out the welcome.
    Main(QStringLiteral("/nointro"), second);
    EXPECT_FALSE(second.calls.contains(QStringLiteral("register")));
    EXPECT_TRUE(second.calls.contains(QStringLiteral("refresh desktop")));
    EXPECT_FALSE(first.calls.contains(QStringLiteral("refresh desktop")));
    EXPECT_FALSE(second.calls.contains(QStringLiteral("welcome")));
}

TEST_F(Startup, FolderPathsRegistryRootAndFiltersAreSetBeforeTheMainWindowLoads)
{
    RecordingServices services;
    QString seenLanguageFolder, seenRoot;
    FileFilters seenFilters;
    // Copies the folders, the settings root and the filters at load time to show they were already
    // set before the main window loads.
    services.duringLoad = [&] {
        seenLanguageFolder = services.state.Folders.Language;
        seenRoot = RegistryRoot;
        seenFilters = services.state.Filters;
    };
    // These values are set in advance to show that start-up overwrites them with the defaults.
    services.state.Filters.Open = QStringLiteral("changed by a language");
    services.state.Filters.DefaultMostFiles = QStringLiteral("changed by a language");
    Main(QStringLiteral("/nointro"), services);
    // Every folder is derived from the DALVEX_HOME environment variable.
    const QString home = qEnvironmentVariable("DALVEX_HOME");
    EXPECT_EQ(seenLanguageFolder, home + QStringLiteral("/language/"));
    EXPECT_EQ(seenRoot, QStringLiteral("Software\\Orvane\\Dalvex"));
    EXPECT_EQ(services.state.Folders.AppData, home + QStringLiteral("/appdata/"));
    EXPECT_EQ(services.state.Folders.Plugins, home + QStringLiteral("/plugins"));
    EXPECT_EQ(services.state.Folders.NoteCategoriesFile, home + QStringLiteral("/appdata/categ.dat"));
    EXPECT_EQ(services.state.Folders.TaskCategoriesFile, home + QStringLiteral("/appdata/catnote.dat"));
    EXPECT_TRUE(seenFilters.Open.startsWith(QStringLiteral("Text Files|*.txt|Html Files|")));
    EXPECT_EQ(seenFilters.DefaultOpen, seenFilters.Open);
    EXPECT_EQ(seenFilters.DefaultMostFiles, seenFilters.MostFiles);
    // MostFiles reads "Most Files|" followed by patterns separated by semicolons: 45 in all, with
    // "*.js" and "*.php" each listed twice.
    const QStringList patterns = seenFilters.MostFiles.section(QLatin1Char('|'), 1).split(QLatin1Char(';'));
    EXPECT_EQ(seenFilters.MostFiles.section(QLatin1Char('|'), 0, 0), QStringLiteral("Most Files"));
    EXPECT_EQ(patterns.size(), 45);
    EXPECT_EQ(patterns.count(QStringLiteral("*.js")), 2);
    EXPECT_EQ(patterns.count(QStringLiteral("*.php")), 2);
}

// As a single string, only an exact lower-case "/nointro" leaves out the welcome. Any other text,
// even the switch with a trailing space, is one name. Quotes are removed, and two quoted names
// become one name joined by a space.
TEST_F(Startup, TheCommandLineDecidesWhatOpens)
{
    struct Case {
        QString line;
        QStringList expected;
    } cases[] = {
        {QStringLiteral(""), {QStringLiteral("welcome")}},
        {QStringLiteral("/nointro"), {}},
        {QStringLiteral("/NOINTRO"), {QStringLiteral("open:/NOINTRO")}},
        {QStringLiteral("/nointro "), {QStringLiteral("open:/nointro ")}},
        {QStringLiteral("/nointro x.txt"), {QStringLiteral("open:/nointro x.txt")}},
        {QStringLiteral("\"/tmp/a b.txt\""), {QStringLiteral("open:/tmp/a b.txt")}},
        {QStringLiteral("\"/tmp/a.txt\" \"/tmp/b.txt\""), {QStringLiteral("open:/tmp/a.txt /tmp/b.txt")}},
        {QStringLiteral("notes.txt"), {QStringLiteral("open:notes.txt")}},
    };
    for (const Case &c : cases) {
        RecordingServices services;
        Main(c.line, services);
        QStringList opened;
        for (const QString &call : services.calls) {
            if (call.startsWith(QStringLiteral("open:")) || call == QLatin1String("welcome"))
                opened << call;
        }
        EXPECT_EQ(opened, c.expected) << c.line.toStdString();
    }
}

// The program's arguments: each one name, opened or handed over exactly as
// given and in their order.
TEST_F(Startup, EachArgumentOpensAsAFileOfItsOwn)
{
    // An empty list or one empty argument shows the welcome. The switch counts only when it is the
    // sole argument; next to a name it is opened as a file too.
    struct Case {
        QStringList arguments;
        QStringList expected;
    } cases[] = {
        {{}, {QStringLiteral("welcome")}},
        {{QStringLiteral("")}, {QStringLiteral("welcome")}},
        {{QStringLiteral("/nointro")}, {}},
        {{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt")},
         {QStringLiteral("open:/tmp/a.txt"), QStringLiteral("open:/tmp/b.txt")}},
        {{QStringLiteral("/tmp/q\"uote.txt"), QStringLiteral("/tmp/ lead.txt"), QStringLiteral("/tmp/trail.txt ")},
         {QStringLiteral("open:/tmp/q\"uote.txt"), QStringLiteral("open:/tmp/ lead.txt"),
          QStringLiteral("open:/tmp/trail.txt ")}},
        {{QStringLiteral("/nointro"), QStringLiteral("/tmp/x.txt")},
         {QStringLiteral("open:/nointro"), QStringLiteral("open:/tmp/x.txt")}},
    };
    for (const Case &c : cases) {
        RecordingServices services;
        EXPECT_EQ(Main(c.arguments, services), StartOutcome::Running);
        QStringList opened;
        for (const QString &call : services.calls) {
            if (call.startsWith(QStringLiteral("open:")) || call == QLatin1String("welcome"))
                opened << call;
        }
        EXPECT_EQ(opened, c.expected) << c.arguments.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(Startup, ASecondCopyHandsEachArgumentOverAndFailsWhenTheHandOffFails)
{
    RecordingServices taken;
    taken.running = true;
    // When the hand-off is taken, Main stops right after it with HandedOff. A refused hand-off
    // gives Failed for both the list and the string form.
    EXPECT_EQ(Main(QStringList{QStringLiteral("/tmp/a b.txt"), QStringLiteral("/tmp/q\"uote.txt ")}, taken),
              StartOutcome::HandedOff);
    EXPECT_EQ(taken.calls,
              (QStringList{QStringLiteral("instance?"), QStringLiteral("handoff:/tmp/a b.txt|/tmp/q\"uote.txt ")}));

    RecordingServices refused;
    refused.running = true;
    refused.handOffTaken = false;
    EXPECT_EQ(Main(QStringList{QStringLiteral("/tmp/a.txt")}, refused), StartOutcome::Failed);
    EXPECT_EQ(Main(QStringLiteral("\"/tmp/a.txt\""), refused), StartOutcome::Failed);
}

// The running copy took the first name and refused the others as it ended:
// this copy is the editor then and opens those the other did not take, the
// names as the command line gave them.
TEST_F(Startup, ASecondCopyWhoseNamesTheEndingCopyRefusedOpensThemItself)
{
    RecordingServices services;
    services.running = true;
    // The running copy took only a.txt, so this copy carries on as the editor and opens b.txt and
    // c.txt.
    services.takenBeforeTheOtherEnded = 1;
    EXPECT_EQ(
        Main(QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt"), QStringLiteral("/tmp/c.txt")},
             services),
        StartOutcome::Running);
    EXPECT_EQ(services.calls.filter(QStringLiteral("open:")),
              (QStringList{QStringLiteral("open:/tmp/b.txt"), QStringLiteral("open:/tmp/c.txt")}));

    RecordingServices quoted;
    quoted.running = true;
    quoted.takenBeforeTheOtherEnded = 0;
    // With nothing taken, the quoted name opens without its quotes and no welcome is shown.
    EXPECT_EQ(Main(QStringLiteral("\"/tmp/a b.txt\""), quoted), StartOutcome::Running);
    EXPECT_EQ(quoted.calls.filter(QStringLiteral("open:")), QStringList{QStringLiteral("open:/tmp/a b.txt")});
    EXPECT_FALSE(quoted.calls.contains(QStringLiteral("welcome")));
}

TEST_F(Startup, FilesSentDuringStartUpOpenAfterwardsInTheirOrder)
{
    RecordingServices services;
    // Files queued while the main window loads are handled after focus. Each is opened in order
    // and then reported handled by its index.
    services.duringLoad = [&] {
        services.state.PendingOpenFiles << QStringLiteral("/tmp/one.txt") << QStringLiteral("/tmp/two.txt");
    };
    services.onOpen = [&](const QString &name) {
        // The command line opens before the editor is ready, the queued files after.
        EXPECT_EQ(services.state.AppReady, name != QLatin1String("/tmp/cmd.txt")) << name.toStdString();
    };
    Main(QStringLiteral("/tmp/cmd.txt"), services);
    const qsizetype cmd = services.calls.indexOf(QStringLiteral("open:/tmp/cmd.txt"));
    const qsizetype focus = services.calls.indexOf(QStringLiteral("focus"));
    EXPECT_LT(cmd, focus);
    // Whoever handed each over hears of it once it has had its open.
    EXPECT_EQ(services.calls.mid(focus + 1, 4),
              (QStringList{QStringLiteral("open:/tmp/one.txt"), QStringLiteral("handled:0"),
                           QStringLiteral("open:/tmp/two.txt"), QStringLiteral("handled:1")}));
    // The queue itself is left in place after its files are handled.
    EXPECT_EQ(services.state.PendingOpenFiles.size(), 2);
}

TEST_F(Startup, ASecondCopyHandsItsCommandLineOnOrSaysTheEditorRuns)
{
    RecordingServices withFile;
    withFile.running = true;
    // The string form hands the command line over raw, quotes included.
    EXPECT_EQ(Main(QStringLiteral("\"my file.txt\""), withFile), StartOutcome::HandedOff);
    EXPECT_EQ(withFile.calls, (QStringList{QStringLiteral("instance?"), QStringLiteral("handoff:\"my file.txt\"")}));

    RecordingServices empty;
    empty.running = true;
    // With an empty line and a running copy there is nothing to hand over. A message box is shown
    // instead and the outcome is still HandedOff.
    TestSupport::dialogs().expect(
        QStringLiteral("msgbox"), QStringLiteral("OK"),
        QStringLiteral("Another instance of Quorbel Editor Freeware 3.0 Freeware is already running"));
    EXPECT_EQ(Main(QStringLiteral(""), empty), StartOutcome::HandedOff);
    EXPECT_EQ(empty.calls, QStringList{QStringLiteral("instance?")});
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains(
        QStringLiteral("title=Quorbel Editor Professional 3.0 Freeware | icon=64 | buttons=0")));
}

// The switch alone names no file: a second copy started with it (as the
// launcher starts the editor) hands nothing over and ends without a box.
TEST_F(Startup, ASecondCopyStartedWithTheSwitchAloneHandsNothingOverAndEndsQuietly)
{
    const std::function<StartOutcome(RecordingServices &)> starts[] = {
        [](RecordingServices &services) { return Main(QStringLiteral("/nointro"), services); },
        [](RecordingServices &services) { return Main(QStringList{QStringLiteral("/nointro")}, services); },
    };
    for (const auto &start : starts) {
        RecordingServices services;
        services.running = true;
        EXPECT_EQ(start(services), StartOutcome::HandedOff);
        EXPECT_EQ(services.calls, QStringList{QStringLiteral("instance?")});
        // An empty dialog log means no message box appeared for the switch alone.
        EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
            << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
    }
    // Not the switch: handed over as a name.
    RecordingServices blank;
    blank.running = true;
    // The trailing space makes this a name, so it is handed over.
    EXPECT_EQ(Main(QStringList{QStringLiteral("/nointro ")}, blank), StartOutcome::HandedOff);
    EXPECT_EQ(blank.calls, (QStringList{QStringLiteral("instance?"), QStringLiteral("handoff:/nointro ")}));
}

TEST_F(Startup, AnErrorWhileTheMainWindowLoadsIsReportedAndEndsTheStart)
{
    RecordingServices services;
    services.loadError.emplace(StartupServices::Error{QStringLiteral("Class not registered"), 429});
    EXPECT_EQ(Main(QStringLiteral(""), services), StartOutcome::Failed);
    // The five calls are: the instance check, splash, program folder, load, then the critical
    // message. Nothing after the load runs.
    ASSERT_EQ(services.calls.size(), 5);
    EXPECT_TRUE(services.calls[4].startsWith(QStringLiteral(
        "critical:Quorbel Editor Freeware cannot start because some critical system files are missing or corrupt."
        " Either Re-install the software or visit ")));
    EXPECT_TRUE(services.calls[4].endsWith(
        QStringLiteral(" to report the following error. \r\n\r\nError:Class not registered")));
    // The error number is kept as text under LastErr in the Info key.
    EXPECT_EQ(RegReadString(Hive::CurrentUser, QStringLiteral("Software\\Orvane\\Dalvex\\Info"),
                            QStringLiteral("LastErr"), {}),
              QVariant(QStringLiteral("429")));
    EXPECT_FALSE(services.state.AppReady);
}

TEST_F(Startup, TheFirstRunIsNotedOnceTheMainWindowIsDrawn)
{
    const auto marker = [] {
        return SettingsStore::readProgramSetting(QStringLiteral("Dalvex"), QStringLiteral("Info"),
                                                 QStringLiteral("Times"));
    };
    RecordingServices services;
    // Holds the registration step back to show that the marker is written only when the step runs
    // after the first drawing.
    services.holdStepsUntilDrawn = true;
    ASSERT_EQ(Main(QStringLiteral("/nointro"), services), StartOutcome::Running);
    EXPECT_TRUE(services.calls.contains(QStringLiteral("register")));
    EXPECT_FALSE(marker().has_value()) << "no disk write before the main window is on the screen";
    ASSERT_EQ(services.heldSteps.size(), 1u);
    EXPECT_TRUE(services.heldSteps.front()());
    EXPECT_EQ(marker(), QStringLiteral("1"));

    // A start that ended before its window was drawn registers again.
    RecordingServices ended;
    ended.holdStepsUntilDrawn = true;
    // The marker is reset to "0". The next start never runs its held step, so the marker stays "0"
    // and the following start registers again instead of refreshing.
    SettingsStore::writeProgramSetting(QStringLiteral("Dalvex"), QStringLiteral("Info"), QStringLiteral("Times"),
                                       QStringLiteral("0"));
    Main(QStringLiteral("/nointro"), ended);
    RecordingServices next;
    Main(QStringLiteral("/nointro"), next);
    EXPECT_TRUE(next.calls.contains(QStringLiteral("register")));
    EXPECT_FALSE(next.calls.contains(QStringLiteral("refresh desktop")));
}

TEST_F(Startup, AFirstRunMarkerOtherThanZeroMeansNoRegistration)
{
    struct Case {
        const char *marker;
        bool registers;
    } cases[] = {{"0", true}, {"2", false}, {"1", false}};
    for (const Case &c : cases) {
        SettingsStore::writeProgramSetting(QStringLiteral("Dalvex"), QStringLiteral("Info"), QStringLiteral("Times"),
                                           QString::fromUtf8(c.marker));
        RecordingServices services;
        Main(QStringLiteral("/nointro"), services);
        EXPECT_EQ(services.calls.contains(QStringLiteral("register")), c.registers) << c.marker;
    }
}

} // namespace
