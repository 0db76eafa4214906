/*
 * Drives the main window end to end through its public entry points: `startUp` with command-line
 * style arguments, the click handlers, the auto-save tick and a synthetic mouse release. Each test
 * writes real files through `TestSupport`, and scripts any message box with
 * `TestSupport::dialogs().expect`, giving the button to press and text the box must show. Screen
 * width is fixed at 1024 before start-up so the first-run page shape is 16 by 32. Most tests end
 * with `close`, which must return true and leaves the settings file in `AppDir`.
 */
#include "support/TestSupport.h"

#include "binaryeditor/DocumentViewer.h"
#include "binaryeditor/SharedOps.h"
#include "binaryeditor/frmMain.h"
#include "binaryeditor/frmQuickHelp.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace Tarvik;

namespace {

// Replaces the real document viewer and records each request as "path|caption", so a test can
// check what would have been shown.
struct RecordingViewer : DocumentViewer {
    QStringList shown;
    void showDoc(const QString &path, const QString &caption) override { shown << path + QLatin1Char('|') + caption; }
};

// Byte i holds i & 0xFF, so a page's hex text can be predicted from the position alone.
QByteArray counting(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

} // namespace

TEST(MainWindow, StartsWithAFileAndDrawsItsFirstPage)
{
    // 600 bytes is more than one 512-byte page, so `pageEnd` lands on the page boundary and not on
    // the file size.
    const QString path = TestSupport::writeFile(QStringLiteral("page.bin"), counting(600));
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    ASSERT_TRUE(window.startUp({path}));
    const BinaryEditorState &s = window.state();
    EXPECT_TRUE(s.FileLoaded);
    EXPECT_EQ(s.CharsInRow, 16);
    EXPECT_EQ(s.CharsInCol, 32);
    EXPECT_EQ(s.pageStart, 1);
    EXPECT_EQ(s.pageEnd, 512);
    const BinEditor::PageContent &page = window.lastPage();
    EXPECT_EQ(page.cells.size(), 512u);
    EXPECT_EQ(page.hexAt(0, 0), QStringLiteral("00"));
    // Arguments are row then column: row 4, column 1 is zero-based byte 65, which is 0x41, shown
    // as "A" in the character pane.
    EXPECT_EQ(page.hexAt(4, 1), QStringLiteral("41"));
    EXPECT_EQ(page.charAt(4, 1), QStringLiteral("A"));
    // Row offsets are zero-based and padded to the "##,##0" width chosen for a 600-byte file.
    EXPECT_EQ(page.offsets.at(1), QStringLiteral("    16"));
    EXPECT_EQ(window.statusText(2), QStringLiteral("600 bytes"));
    EXPECT_TRUE(window.statusText(1).endsWith(QStringLiteral("page.bin")));
    EXPECT_EQ(window.statusText(6), QStringLiteral("View Mode"));
    EXPECT_EQ(window.recentAction(1)->text(), path);
    // The backup is copied beside the shown file, and settled when done.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !window.files().backupCopy().pending(); }));
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".bak")));
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(QFileInfo::exists(s.AppDir + QStringLiteral("Tarvik.ini")));
}

TEST(MainWindow, ViewOnlyAndNotRemembered)
{
    const QString path = TestSupport::writeFile(QStringLiteral("v.bin"), counting(20));
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    // `/V` sets view-only and `/N` keeps the file out of the recent list. With `/N`, panel 1 shows
    // the product text instead of the path.
    ASSERT_TRUE(window.startUp({QStringLiteral("/V"), QStringLiteral("/N"), path}));
    EXPECT_TRUE(window.state().ViewOnly);
    EXPECT_TRUE(window.state().NoRecent);
    EXPECT_TRUE(window.state().RecentFiles[1].isEmpty());
    EXPECT_EQ(window.statusText(1), BinEditor::kProductText);
    EXPECT_EQ(window.statusText(2), QStringLiteral("20 bytes"));
    EXPECT_FALSE(window.findChild<QWidget *>(QStringLiteral("cmdSave"))->isEnabled());
    EXPECT_FALSE(window.findChild<QWidget *>(QStringLiteral("cmdFileOpen"))->isEnabled());
    EXPECT_FALSE(window.action(QStringLiteral("mnuEditMode"))->isEnabled());
    EXPECT_TRUE(window.close());
}

TEST(MainWindow, MissingCommandLineFileEndsTheProgram)
{
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Could not find the Specified file!"));
    // A missing start-up file shows the scripted message, makes `startUp` fail and ends the
    // window, yet settings are still written.
    EXPECT_FALSE(window.startUp({TestSupport::path(QStringLiteral("nothing.bin"))}));
    EXPECT_TRUE(window.hasEnded());
    EXPECT_TRUE(QFileInfo::exists(window.state().AppDir + QStringLiteral("Tarvik.ini")));
}

TEST(MainWindow, ReadmeFromTheHelpMenu)
{
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    RecordingViewer viewer;
    window.setDocumentViewer(&viewer);
    const QString folder = BinEditor::programFolderWithSlash();
    // `AppDir` is set by hand so that the readme path is known to the test.
    window.state().AppDir = folder;
    const QString readme = folder + QStringLiteral("docs/binedit/Tarvik_Readme.htm");

    // With the readme removed, the help click must show the not-found message and call the viewer
    // not at all.
    QFile::remove(readme);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Could not find the Readme file [") + readme + QStringLiteral("]."));
    window.cmdHelp_Click();
    EXPECT_TRUE(viewer.shown.isEmpty());

    TestSupport::writeFile(readme, "<html><body>Readme</body></html>");
    window.cmdHelp_Click();
    // Once the file exists, exactly one request reaches the viewer, with the trailing space in the
    // caption kept.
    EXPECT_EQ(viewer.shown, QStringList{readme + QStringLiteral("|Tarvik Readme File ")});
}

TEST(MainWindow, ViewerShowsTheDocumentUnderItsCaption)
{
    BinaryEditorState state;
    state.ShowReadme = true;
    const QString page = TestSupport::writeFile(QStringLiteral("doc.htm"),
                                                "<html><body><p>Hello reader</p></body></html>");
    // The dialog edits the passed state directly, so `accept` with the box unchecked clears
    // `ShowReadme` in the caller's state.
    frmQuickHelp viewer(state);
    viewer.load(page, QStringLiteral("Tarvik Readme File "));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Tarvik Readme File "));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QStringLiteral("Hello reader")));
    EXPECT_TRUE(viewer.showAtStartup()->isChecked());
    viewer.showAtStartup()->setChecked(false);
    viewer.accept();
    EXPECT_FALSE(state.ShowReadme);
}

TEST(MainWindow, AutoSaveTickShowsItselfAndRestoresTheStatus)
{
    const QString path = TestSupport::writeFile(QStringLiteral("auto.bin"), counting(32));
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    ASSERT_TRUE(window.startUp({path}));
    const QString before = window.statusText(1);
    // A zero interval and both dirty flags let a single direct tick write the crash copy straight
    // away.
    window.state().AutoSaveInterval = 0;
    window.state().FileData[0] = 'Q';
    window.state().Dirty = true;
    window.state().DirtySinceAutoSave = true;
    window.AutoSaveTimer_Timer();
    EXPECT_EQ(TestSupport::readFile(path + QStringLiteral(".tmp")).left(1), QByteArray("Q"));
    // The tick may change panel 1 while saving, but afterwards the panel must read as it did
    // before.
    EXPECT_EQ(window.statusText(1), before);
    // The close drops the changes and the crash copy with them.
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                  QStringLiteral("Byte(s) changed; save to file"));
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".tmp")));
}

// The recent list puts the last opened file first; slots are numbered from 1, and unused slots are
// hidden.
TEST(MainWindow, RecentEntryOpensThatFile)
{
    const QString a = TestSupport::writeFile(QStringLiteral("ra.bin"), counting(10));
    const QString b = TestSupport::writeFile(QStringLiteral("rb.bin"), counting(20));
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    ASSERT_TRUE(window.startUp({a}));
    window.state().CmdFile = b;
    window.cmdFileOpen_Click();
    EXPECT_EQ(window.recentAction(1)->text(), b);
    EXPECT_EQ(window.recentAction(2)->text(), a);
    EXPECT_FALSE(window.recentAction(3)->isVisible());
    // Opening slot 2 loads that file and moves it to the front, swapping the two entries.
    window.mnuFileRecent_Click(2);
    EXPECT_EQ(window.state().OpenFilePath, a);
    EXPECT_EQ(window.state().FileSize, 10);
    EXPECT_EQ(window.recentAction(1)->text(), a);
    EXPECT_EQ(window.recentAction(2)->text(), b);
    EXPECT_EQ(window.statusText(2), QStringLiteral("10 bytes"));
    EXPECT_TRUE(window.close());
}

TEST(MainWindow, ReleaseOnTheBareWindowTellsTheSizes)
{
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    window.state().ShowReadme = false;
    ASSERT_TRUE(window.startUp({TestSupport::writeFile(QStringLiteral("s.bin"), counting(8))}));
    QWidget *client = window.centralWidget();
    const QRect container = window.layoutResult().container;
    // Right of the navigation buttons' column, low in the window: no control there.
    const QPointF bare(window.layoutResult().navLeft + 50, container.bottom() - 2);
    ASSERT_EQ(client->childAt(bare.toPoint()), nullptr);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"), QStringLiteral("Screen:"));
    QMouseEvent release(QEvent::MouseButtonRelease, bare, client->mapToGlobal(bare), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(client, &release);
    ASSERT_FALSE(TestSupport::dialogs().log().isEmpty());
    // The release on the bare client shows a size report that includes a "  Form:" part.
    EXPECT_TRUE(TestSupport::dialogs().log().last().contains(QStringLiteral("  Form:")));

    // A release on a pane is the pane's own.
    QWidget *hex = window.findChild<QWidget *>(QStringLiteral("picHexDisp"));
    const QPointF inside(5, 5);
    QMouseEvent onPane(QEvent::MouseButtonRelease, inside, hex->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    // The dialog count is taken before the pane release, so any extra message box would show as
    // growth in the log.
    const int logged = int(TestSupport::dialogs().log().size());
    QApplication::sendEvent(hex, &onPane);
    EXPECT_EQ(int(TestSupport::dialogs().log().size()), logged);
    EXPECT_TRUE(window.close());
}

TEST(MainWindow, CommandLineStartOffersALeftoverCrashCopy)
{
    const QString path = TestSupport::writeFile(QStringLiteral("cr.bin"), QByteArray("original"));
    // A ".tmp" beside the file stands for a crash copy left by an earlier session.
    TestSupport::writeFile(path + QStringLiteral(".tmp"), QByteArray("recovered"));
    frmMain window;
    window.setScreenWidthForFirstRun(1024);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"),
                                  QStringLiteral("Do you want to load this file instead?"));
    ASSERT_TRUE(window.startUp({path}));
    // Answering Yes loads the ".tmp" file itself, so it, not the requested file, becomes the open
    // path and the first recent entry.
    EXPECT_EQ(window.state().OpenFilePath, path + QStringLiteral(".tmp"));
    EXPECT_EQ(window.state().FileData, QByteArray("recovered"));
    EXPECT_EQ(window.recentAction(1)->text(), path + QStringLiteral(".tmp"));
    EXPECT_TRUE(window.close());
}
