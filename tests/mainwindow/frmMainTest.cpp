/*
 * Drives the real main window through the program's own start-up and shut-down, using
 * EditorStartup rather than building frmMain directly. The MainWindowLife fixture copies its
 * ProgramFolders into the start-up state and then loads the window, optionally behind the splash.
 * It tracks the window through a QPointer, and its unload removes every loaded form, deletes the
 * window and drops the start-up object, so a test can load several times in a row. The tests cover
 * what the load builds, first-run panel sizing, the autosave timer, the exit question, the order
 * of the shutdown's saves and unloads, the temp-folder flush and the round trip of window
 * settings.
 */
#include "TestSupport.h"

#include "core/Forms.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/frmSplash.h"
#include "ModalAnswer.h"
#include "core/AppState.h"
#include "core/FileTypes.h"
#include "documents/DocumentOpen.h"
#include "documents/frmAskSave.h"
#include "documents/frmDoc.h"
#include "ftp/FtpHost.h"
#include "ftp/frmUpload.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/EditorStartup.h"
#include "mainwindow/LanguageWiring.h"
#include "platform/sourceview/SourceView.h"
#include "languages/ExtensionTable.h"
#include "languages/LanguageHost.h"
#include "panes/frmLookup.h"
#include "panes/frmOutput.h"
#include "panes/frmWork.h"
#include "platform/sourceview/LanguageRegistry.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/panels/DockingPanelManager.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace Dalvex;

namespace {

class MainWindowLife : public testing::Test
{
protected:
    // Runs even when an ASSERT left the test early, so no window or form carries over into the
    // next test.
    void TearDown() override { unloadShipped(); }

    // The main window as the program's start-up loads it, after its splash
    // when asked.
    frmMain *loadShipped(bool withSplash = false)
    {
        // Each load uses a fresh EditorStartup. `folders` is copied into its state before the
        // load, so a test must set `folders` before calling this.
        startup = std::make_unique<EditorStartup>();
        startup->appState().Folders = folders;
        if (withSplash) {
            EXPECT_TRUE(startup->showSplash());
        }
        // gtest evaluates the streamed message only on failure, so `failure->description` is read
        // only when a failure was returned.
        const auto failure = startup->loadMainWindow();
        EXPECT_FALSE(failure) << failure->description.toStdString();
        shipped = startup->mainWindow();
        return shipped;
    }

    // Everything the load brought up goes, as between two runs.
    void unloadShipped()
    {
        // Every registered form is unloaded before the main window is deleted, and pending events
        // run so deferred deletions finish first.
        for (QWidget *window : Forms::loaded())
            Forms::unload(window);
        QApplication::processEvents();
        // `shipped` is null if the window was already destroyed; deleting a null pointer does
        // nothing.
        delete shipped.data();
        QApplication::processEvents();
        startup.reset();
    }

    // The shipped main window shown with one document open whose text changed.
    frmDoc *changedDocument(const char *name)
    {
        // Writes a CRLF file, opens it and replaces its text. Running events lets the document see
        // the edit, so Changed is set. Returns nullptr if the load or the open failed.
        frmMain *window = loadShipped();
        if (!window)
            return nullptr;
        window->show();
        QString path = TestSupport::writeFile(QString::fromUtf8(name), "text\r\n");
        EXPECT_TRUE(OpenDocumentFile(window, path));
        auto *document = qobject_cast<frmDoc *>(window->activeChild());
        if (!document)
            return nullptr;
        document->rt()->SetText(QStringLiteral("changed"));
        QApplication::processEvents();
        EXPECT_TRUE(document->Changed);
        return document;
    }

    // The program folders the next start-up hands to its main window.
    ProgramFolders folders;
    std::unique_ptr<EditorStartup> startup;
    // Nulls itself when the window is destroyed; the host test relies on this to show that the
    // unload deleted it.
    QPointer<frmMain> shipped;
};

// The splash stays up with its last message, scripts of both kinds reach their menus, the language
// from the program folder is listed, the three panes exist with their panels docked, and no dialog
// was shown.
TEST_F(MainWindowLife, TheLoadBringsUpEveryPartOfTheEditor)
{
    // A script of each list and a language in the program folder.
    ASSERT_TRUE(ProgramFolder::prepare());
    folders = ProgramFolders::below(ProgramFolder::path());
    TestSupport::writeFile(folders.Scripts + QStringLiteral("/Tidy.vbs"), "x = 1\r\n");
    TestSupport::writeFile(folders.Scripts + QStringLiteral("/My Tool.evbs"), "x = 1\r\n");
    folders.Language = TestSupport::path(QStringLiteral("language/"));
    TestSupport::writeFile(QStringLiteral("language/C.qel2"), "Name=C\r\nFile Extensions=c\r\nKeywords=int\r\n");
    frmMain *shown = loadShipped(true);
    ASSERT_NE(shown, nullptr);
    frmMain &window = *shown;
    auto *splash = qobject_cast<frmSplash *>(Forms::find(QStringLiteral("frmSplash")));
    ASSERT_NE(splash, nullptr);

    EXPECT_EQ(splash->info(), QStringLiteral("Initializing The Interface.."));
    QStringList scripts;
    // menuElement returns null past the last entry, which ends the loop.
    for (int i = 0; QAction *item = window.menuElement(QStringLiteral("mnuScriptsSub"), i); ++i)
        scripts << item->text();
    // The .vbs script appears exactly once under "Tidy Script", and the .evbs script appears in
    // mnuEditScript by its base name.
    EXPECT_TRUE(scripts.filter(QStringLiteral("Tidy Script")).size() == 1)
        << scripts.join(QStringLiteral(", ")).toStdString();
    QStringList editScripts;
    for (int i = 0; QAction *item = window.menuElement(QStringLiteral("mnuEditScript"), i); ++i)
        editScripts << item->text();
    EXPECT_TRUE(editScripts.contains(QStringLiteral("My Tool")))
        << editScripts.join(QStringLiteral(", ")).toStdString();
    QStringList languages;
    for (QAction *item : window.languageMenuItems())
        languages << item->text();
    EXPECT_TRUE(languages.contains(QStringLiteral("C"))) << languages.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(qobject_cast<frmWork *>(Forms::find(QStringLiteral("frmWork"))));
    EXPECT_TRUE(qobject_cast<frmLookup *>(Forms::find(QStringLiteral("frmLookup"))));
    EXPECT_TRUE(qobject_cast<frmOutput *>(Forms::find(QStringLiteral("frmOutput"))));
    // Three panels with workpanel at index 1 and outpanel docked at the bottom.
    EXPECT_EQ(window.TTMain()->count(), 3);
    EXPECT_EQ(window.TTMain()->panel(1)->key(), QStringLiteral("workpanel"));
    EXPECT_EQ(window.TTMain()->panel(QStringLiteral("outpanel"))->side(), DockingPanelManager::Bottom);
    EXPECT_EQ(window.TTMain()->option(), 10);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorbel Editor Professional"));
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
    // The load registers the language globally; clearing the registry and the extension table
    // keeps it out of later tests.
    LanguageRegistry::unregisterAll();
    ExtensionTable::clear();
}

// The first load gives the output panel a fixed height; a later load with a stored panel marker
// keeps its own height instead.
TEST_F(MainWindowLife, TheFirstLoadSizesTheAssistantPanelOnce)
{
    // Each run stores a non-maximised 1000 by 800 pixel window, converted to the stored units at
    // the screen's dpi, so both runs start from the same size. The load must leave the Times/First
    // setting at "0" in both runs.
    auto outputHeight = [this](bool firstRun) {
        // A window of 1000 by 800 pixels, not maximised, as a former run left it.
        const int dpiX = QApplication::primaryScreen()->logicalDotsPerInchX();
        const int dpiY = QApplication::primaryScreen()->logicalDotsPerInchY();
        SaveSetting(SettingsKeys::WindowState, 0);
        SaveSetting(SettingsKeys::WindowWidth, Twips::fromPixels(1000, dpiX));
        SaveSetting(SettingsKeys::WindowHeight, Twips::fromPixels(800, dpiY));
        frmMain *window = loadShipped();
        if (!window)
            return -1;
        window->show();
        QApplication::processEvents();
        const int height = window->TTMain()->panel(QStringLiteral("outpanel"))->dock()->height();
        EXPECT_EQ(GetInterfaceSetting(QStringLiteral(""), QStringLiteral("Times"), QStringLiteral("First"),
                                      QStringLiteral("missing"))
                      .toString(),
                  QStringLiteral("0"))
            << firstRun;
        unloadShipped();
        return height;
    };
    const int first = outputHeight(true);
    // The marker saved under outpanel between the runs is what makes the second load skip the
    // first-run sizing.
    SaveInterfaceSetting(QStringLiteral(""), QStringLiteral("outpanel"), QStringLiteral("marker"), 1);
    const int later = outputHeight(false);
    // The first height must fall within 12 pixels of 2100 converted at the vertical dpi, and the
    // later one must lie outside that band.
    const int expected = Twips::toPixels(2100, QApplication::primaryScreen()->logicalDotsPerInchY());
    EXPECT_NEAR(first, expected, 12);
    EXPECT_GT(std::abs(later - expected), 12);
}

// Each host is a child of the window. Its destroyed signal records its name only if the window
// still casts to frmMain at that moment.
TEST_F(MainWindowLife, TheHostsThatReachTheWindowGoWhileItIsStillTheMainWindow)
{
    // The FTP and language hosts call the window as a main window up to
    // their last moment; once the window's own end has passed, what is left
    // of it is a plain widget that must not be reached that way any more.
    frmMain *window = loadShipped();
    ASSERT_NE(window, nullptr);
    QObject *asObject = window;
    struct Host {
        const char *name;
        QObject *object;
    };
    const Host hosts[] = {{"FTP host", dynamic_cast<QObject *>(window->ftpHost())},
                          {"language host", dynamic_cast<QObject *>(window->languageHost())}};
    QStringList wentWhole;
    for (const Host &host : hosts) {
        ASSERT_NE(host.object, nullptr) << host.name;
        ASSERT_EQ(host.object->parent(), asObject) << host.name;
        // qobject_cast goes through the virtual metaObject, so once frmMain's destructor has
        // finished it fails. A host deleted only by the QObject child cleanup would therefore go
        // unrecorded.
        QObject::connect(host.object, &QObject::destroyed, [&wentWhole, asObject, name = host.name] {
            if (qobject_cast<frmMain *>(asObject))
                wentWhole << QString::fromLatin1(name);
        });
    }
    unloadShipped();
    ASSERT_TRUE(shipped.isNull());
    // Both hosts must be recorded, FTP host first.
    EXPECT_EQ(wentWhole, QStringList({QStringLiteral("FTP host"), QStringLiteral("language host")}));
}

TEST_F(MainWindowLife, TheAutosaveTimerFollowsTheSetting)
{
    // The unstored case comes first, since each stored value stays for the later rounds. A missing
    // value means on, "False" and "0" mean off, and the interval is 10000 ms whatever the value.
    struct Case {
        const char *stored;
        bool on;
    } cases[] = {{nullptr, true}, {"False", false}, {"True", true}, {"0", false}};
    for (const Case &c : cases) {
        if (c.stored)
            SaveInterfaceSetting(QStringLiteral(""), QStringLiteral("Autosave"), QStringLiteral("Value"),
                                 QString::fromUtf8(c.stored));
        frmMain *window = loadShipped();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->mnuAutosave()->isChecked(), c.on) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(window->timAutosave().isActive(), c.on) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(window->timAutosave().interval(), 10000);
        unloadShipped();
    }
}

// A changed active document gets a ".auto" copy on a tick. Switching to a plain widget window
// keeps the timer running but writes no further copy.
TEST_F(MainWindowLife, TheAutosaveTickAsksTheActiveDocumentAndIgnoresOtherWindows)
{
    frmDoc *document = changedDocument("ticked.txt");
    ASSERT_NE(document, nullptr);
    frmMain *window = shipped;
    const QString copy = TestSupport::path(QStringLiteral("ticked.txt")) + QStringLiteral(".auto");
    // A 1 ms interval makes ticks come at once instead of after the 10 s default.
    window->timAutosave().setInterval(1);
    window->timAutosave().start();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(copy); }));

    // A window without that member: the ticks go on and ask no one.
    window->mdiArea()->addSubWindow(new QWidget)->show();
    window->mdiArea()->setActiveSubWindow(window->mdiArea()->subWindowList().last());
    QApplication::processEvents();
    // Leaving the document wrote its copy once more: it goes now.
    QFile::remove(copy);
    // Three ticks counted after the copy was removed show the timer kept running without writing,
    // and without moving the active window.
    int ticks = 0;
    QObject::connect(&window->timAutosave(), &QTimer::timeout, window, [&ticks] { ++ticks; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ticks >= 3; }));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(window->timAutosave().isActive());
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), window->mdiArea()->subWindowList().last());
    // Clears the change so the unload in TearDown meets no unsaved text.
    document->Changed = false;
}

// The changed document makes close ask frmAskSave, which is answered Cancel.
TEST_F(MainWindowLife, CancellingTheExitQuestionKeepsEverything)
{
    frmDoc *document = changedDocument("kept.txt");
    ASSERT_NE(document, nullptr);
    frmMain *window = shipped;
    // Cancelling must keep the window shown and loaded, the autosave timer running, and nothing
    // written to the window state key.
    auto asked = whenModalShown<frmAskSave>([](frmAskSave &dialog) { dialog.cmdCancel_Click(); });
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(*asked);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isUnloaded());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Quorbel Editor Professional")))
        << window->windowTitle().toStdString();
    EXPECT_FALSE(SettingsStore::read(Hive::CurrentUser, QStringLiteral("Software\\Orvane\\Dalvex\\Window"),
                                     QStringLiteral("windowstate")));
    EXPECT_TRUE(window->timAutosave().isActive());
    document->Changed = false;
}

// Records the state at the first windowUnloading signal and the order in which every form unloads.
TEST_F(MainWindowLife, ShutDownSavesThenUnloadsTheWindowsInOrder)
{
    auto windowWritten = [] {
        return SettingsStore::read(Hive::CurrentUser, QStringLiteral("Software\\Orvane\\Dalvex\\Window"),
                                   QStringLiteral("windowstate"))
            .has_value();
    };
    auto whitespaceWritten = [] {
        return SettingsStore::read(Hive::CurrentUser, QStringLiteral("Software\\Orvane\\Dalvex\\Settings"),
                                   QStringLiteral("whitespace"))
            .has_value();
    };
    // The program's first own file type must not be registered before the close, so its
    // registration can be seen at the first unload.
    const QString ownType = OwnFileTypes().first().ext;
    QPointer<frmMain> window = loadShipped();
    ASSERT_NE(window, nullptr);
    // Windows of kinds the unload knows, loaded out of its order, and one of
    // a kind it does not know.
    ASSERT_NE(window->ftpHost(), nullptr);
    auto *extra = new QWidget;
    extra->setObjectName(QStringLiteral("frmExtra"));
    // Added to Forms out of the unload's order: upload, about, document, then the unknown
    // frmExtra.
    for (QWidget *other : std::initializer_list<QWidget *>{new frmUpload(*window->ftpHost(), nullptr), new frmAbout,
                                                           new frmDoc(window.data()), extra})
        Forms::add(other);
    ASSERT_EQ(FileTypeIdentifier(ownType), QString());
    // What stands when the first window unloads: everything is saved and
    // the file types are registered, the window hidden and its panels gone.
    QStringList unloaded;
    QString atFirstUnload;
    // QString::arg on a bool prints 1 or 0. The expected snapshot means the title already starts
    // with "Closing - ", the window and whitespace settings and both bar layouts are written, and
    // the own type is registered. It also shows no panel is left and the window is hidden.
    QObject::connect(window.data(), &frmMain::windowUnloading, [&](const QString &name) {
        if (unloaded.isEmpty()) {
            atFirstUnload = QStringLiteral(
                                "%1 | window %2 whitespace %3 | bands %4 | panels %5 %6 | types %7 | shown %8")
                                .arg(window->windowTitle())
                                .arg(windowWritten())
                                .arg(whitespaceWritten())
                                .arg(GetInterfaceSetting(QStringLiteral(""), QStringLiteral("Toolbars"),
                                                         QStringLiteral("Toolbar1"), QStringLiteral("none"))
                                         .toString()
                                     != QStringLiteral("none"))
                                .arg(window->TTMain()->count())
                                .arg(GetInterfaceSetting(QStringLiteral(""), QStringLiteral("QeBars"),
                                                         QStringLiteral("outpanel"), QStringLiteral("none"))
                                         .toString()
                                     != QStringLiteral("none"))
                                .arg(!FileTypeIdentifier(ownType).isEmpty())
                                .arg(window->isVisible());
        }
        unloaded << name;
    });
    window->show();

    EXPECT_TRUE(window->close());
    EXPECT_EQ(atFirstUnload,
              QStringLiteral("Closing - Quorbel Editor Professional | window 1 whitespace 1 | bands 1 | panels 0 1 | "
                             "types 1 | shown 0"));
    // The unload follows its own fixed order, whatever the order of loading: frmAbout, frmDoc,
    // frmLookup, frmOutput, frmWork, frmUpload, then the unknown kind last.
    EXPECT_EQ(unloaded, (QStringList{QStringLiteral("frmAbout"), QStringLiteral("frmDoc"), QStringLiteral("frmLookup"),
                                     QStringLiteral("frmOutput"), QStringLiteral("frmWork"),
                                     QStringLiteral("frmUpload"), QStringLiteral("frmExtra")}));
    // The close keeps the window object alive, but its timer is stopped and its output panel is
    // removed, so showing it fails.
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->timAutosave().isActive());
    EXPECT_EQ(window->TTMain()->panel(QStringLiteral("outpanel")), nullptr);
    EXPECT_FALSE(window->TTMain()->show(QStringLiteral("outpanel")));
    QApplication::processEvents();
}

// Before the load, the temp folder holds plain files, a hidden file, a ".auto" copy and two
// subfolders.
TEST_F(MainWindowLife, FlushTempKeepsFoldersHiddenFilesAndAutosaveCopies)
{
    ProgramFolder::prepare();
    const QString temp = ProgramFolder::path() + QStringLiteral("/temp");
    for (const char *name : {"a.txt", "b", ".hidden", "doc.html.auto", "autosave/New1.auto", "ftp/site/x.txt"})
        TestSupport::writeFile(temp + QStringLiteral("/") + QString::fromUtf8(name), "x");
    frmMain *shown = loadShipped();
    ASSERT_NE(shown, nullptr);
    frmMain &window = *shown;
    // Only a.txt and b are removed. The hidden file, the ".auto" copy and the folders stay.
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("autosave"), QStringLiteral("doc.html.auto"),
                           QStringLiteral("ftp")}));
    // The autosave copy outlived the flush: the load's recovery restored it.
    ASSERT_EQ(window.mdiArea()->subWindowList().size(), 1);
    // The single restored window must hold the copy's text. Changed is then cleared for the
    // unload.
    auto *restored = qobject_cast<frmDoc *>(window.mdiArea()->subWindowList().first());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->rt()->Text(), QStringLiteral("x"));
    restored->Changed = false;
}

// A "temp" that is a symbolic link: the start empties a real folder of its
// own in its place and leaves the folder the link named, and its files, alone.
TEST_F(MainWindowLife, TheStartNeverEmptiesAFolderThatTempLinksTo)
{
    // A counter gives each round its own home and link target, so the two rounds never share a
    // folder.
    struct Case {
        const char *name;
        bool targetExists;
    } cases[] = {
        {"a link to a folder elsewhere", true},
        {"a link to nothing", false},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString home = TestSupport::path(QStringLiteral("home-%1").arg(++round));
        // Set before ProgramFolder::prepare so the program folder of this round lies under its own
        // home.
        qputenv("DALVEX_HOME", QFile::encodeName(home));
        ASSERT_TRUE(QDir().mkpath(home));
        const QString elsewhere = TestSupport::path(QStringLiteral("elsewhere-%1").arg(round));
        QStringList before;
        if (c.targetExists) {
            for (const char *name : {"a.txt", "report.doc", "sub/inner.txt"})
                TestSupport::writeFile(elsewhere + QStringLiteral("/") + QString::fromUtf8(name), "keep");
            before = QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        }
        const QString temp = home + QStringLiteral("/temp");
        // temp is made a symbolic link to `elsewhere`, which exists only in the first case.
        ASSERT_TRUE(QFile::link(elsewhere, temp));

        // As the program starts: the folder prepared, then the main window loaded.
        ASSERT_TRUE(ProgramFolder::prepare());
        frmMain *window = loadShipped();
        ASSERT_NE(window, nullptr);

        if (c.targetExists) {
            EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
            EXPECT_EQ(TestSupport::readFile(elsewhere + QStringLiteral("/a.txt")), QByteArray("keep"));
        } else {
            EXPECT_FALSE(QFileInfo::exists(elsewhere));
        }
        // After the start, temp is a real folder with an autosave folder inside, not the link.
        const QFileInfo own(temp);
        EXPECT_FALSE(own.isSymLink());
        EXPECT_TRUE(own.isDir());
        EXPECT_TRUE(QFileInfo(temp + QStringLiteral("/autosave")).isDir());
        unloadShipped();
    }
}

// Settings changed on one window are saved by its close and read back by a fresh load.
TEST_F(MainWindowLife, WindowSettingsRoundTripThroughTheRealWindow)
{
    {
        frmMain *window = loadShipped();
        ASSERT_NE(window, nullptr);
        window->setWindowState(0);
        window->setBound(WindowSettingsTarget::Bound::Width, 9000);
        window->setBound(WindowSettingsTarget::Bound::Height, 6000);
        // A strip height of 0 and a hidden status bar must come back as unchecked mnuWindowTabs
        // and statusbar2 actions.
        window->setFileTabStripHeight(0);
        window->setStatusBarVisible(false);
        window->setIndentationChecked(true);
        window->show();
        QApplication::processEvents();
        EXPECT_TRUE(window->close());
        unloadShipped();
    }
    frmMain *again = loadShipped();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowState(), 0);
    // Width is compared within 30 units rather than exactly.
    EXPECT_NEAR(*again->bound(WindowSettingsTarget::Bound::Width), 9000, 30);
    EXPECT_EQ(again->fileTabStripHeight(), 0);
    EXPECT_EQ(again->statusBarVisible(), false);
    EXPECT_EQ(again->indentationChecked(), true);
    EXPECT_FALSE(again->findChild<QAction *>(QStringLiteral("mnuWindowTabs"))->isChecked());
    EXPECT_FALSE(again->findChild<QAction *>(QStringLiteral("statusbar2"))->isChecked());
}

} // namespace
