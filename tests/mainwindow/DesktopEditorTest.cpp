// The built editor on a desktop as a person has one (an X display through the
// xcb platform, a window manager, the accessibility bus): what a person sees
// and does, checked through the screen's pixels and the accessible tree, and
// after every step that the editor is still running.
#include "EditorOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString kMainTitle = QStringLiteral("^Quorbel Editor Professional");
const QString kWelcomeTitle = QStringLiteral("^Welcome To Quorbel Editor Professional 3\\.0 Freeware$");
// The heading colour of the shipped welcome page.
const QColor kWelcomeHeading(0x1f, 0x4e, 0x79);
// The background of the test pages: no part of the editor itself has it.
const QColor kPagePink(0xd0, 0x40, 0x80);

QString pinkPage(const QString &name)
{
    return TestSupport::writeFile(name, "<!DOCTYPE html>\n<html>\n<head><title>Trip</title></head>\n"
                                        "<body style=\"background:#d04080\">\n<p class=\"first\">Hello there</p>\n"
                                        "<!-- kept as it is -->\n<P>Second</P>\n</body>\n</html>\n");
}

using DesktopWebStart = EditorOnDesktop;
using DesktopWebPages = EditorOnDesktop;
using DesktopTools = EditorOnDesktop;
using DesktopCrash = EditorOnDesktop;
using DesktopSaving = EditorOnDesktop;

TEST_F(DesktopWebStart, AStartWithoutAFileShowsTheWelcomePageAndTheEditorStaysUp)
{
    DesktopProgram editor(QStringLiteral("Dalvex"), {});
    const QString welcome = window(kWelcomeTitle, editor);
    ASSERT_FALSE(welcome.isEmpty());
    ASSERT_TRUE(editor.running());
    // The page of the dialog is drawn by the web engine.
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return RealDesktop::countColour(desktop.grab(welcome), kWelcomeHeading) >= 200; },
                               TestSupport::kProgramCeilingMs))
        << "the welcome page never showed";
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(treeHas(editor, QStringLiteral("dialog | Welcome To Quorbel Editor Professional 3.0 Freeware")));
    EXPECT_TRUE(treeHas(editor, QStringLiteral("list item | New Project")));

    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(kWelcomeTitle); }));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

TEST_F(DesktopWebPages, AWordTypedInTheDesignViewIsSavedAndTheFileKeepsEverythingElse)
{
    const QString page = pinkPage(QStringLiteral("trip.html"));
    const QByteArray before = TestSupport::readFile(page);
    DesktopProgram editor(QStringLiteral("Dalvex"), {page});
    ASSERT_FALSE(window(QStringLiteral("trip\\.html"), editor).isEmpty());
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
    ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
    ASSERT_TRUE(editor.running());
    // Into the first paragraph (the page's first line), to its end, a word.
    const std::optional<QRect> page_ = desktop.find(editor.processId(), QStringLiteral("document web"), QString());
    ASSERT_TRUE(page_.has_value());
    ASSERT_TRUE(desktop.xdotool({QStringLiteral("mousemove"), QString::number(page_->x() + 40),
                                 QString::number(page_->y() + 17), QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(type(QStringLiteral(" added")));
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Edit")));
    // The source view shows the word where it was typed.
    EXPECT_TRUE(treeHas(editor, QStringLiteral("<p class=\"first\">Hello there added</p>")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    QByteArray expected = before;
    expected.replace("Hello there</p>", "Hello there added</p>");
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return TestSupport::readFile(page) == expected; }, TestSupport::kProgramCeilingMs))
        << TestSupport::readFile(page).toStdString();
    ASSERT_TRUE(editor.running());

    // The preview shows the saved page in the browser window.
    ASSERT_TRUE(screenShows(QColor(Qt::white), 1000));
    ASSERT_TRUE(click(editor, QStringLiteral("push button"), QStringLiteral("Preview Now")));
    EXPECT_TRUE(screenShows(kPagePink)) << "the preview never showed the page";
    EXPECT_TRUE(treeHas(editor, QStringLiteral("page tab | Browser")));
    ASSERT_TRUE(editor.running());

    const QString main = window(kMainTitle, editor);
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

// Where the desktop offers no OpenGL the pages are drawn without it; where the
// web engine cannot be loaded at all, the design view says so where its page
// would be. The editor stays up either way.
TEST_F(DesktopWebPages, WithoutOpenGLOrWithoutTheWebEngineTheEditorStaysUpAndTheDesignViewSaysWhatItCan)
{
    // The editor alone in a folder, with its data but without its web engine library.
    const QString bare = TestSupport::path(QStringLiteral("bare"));
    ASSERT_TRUE(QDir().mkpath(bare));
    ASSERT_TRUE(QFile::copy(TestSupport::binaryDir() + QStringLiteral("/Dalvex"), bare + QStringLiteral("/Dalvex")));
    ASSERT_TRUE(QFile::link(TestSupport::binaryDir() + QStringLiteral("/data"), bare + QStringLiteral("/data")));
    struct Case {
        const char *what;
        QString program;
        QString variable;
        QString value;
        bool pageDrawn;
    } cases[] = {
        {"no OpenGL", QStringLiteral("Dalvex"), QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"), true},
        {"no web engine library", bare + QStringLiteral("/Dalvex"), QString(), QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString page = pinkPage(QStringLiteral("page.html"));
        QProcessEnvironment extra;
        if (!c.variable.isEmpty())
            extra.insert(c.variable, c.value);
        DesktopProgram editor(c.program, {page}, extra);
        ASSERT_FALSE(window(QStringLiteral("page\\.html"), editor).isEmpty());
        ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
        if (c.pageDrawn) {
            EXPECT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
            ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Edit")));
        } else {
            // The switch is refused with the editor's message, over the
            // notice where the page would be; the source view comes back.
            EXPECT_TRUE(treeHas(editor, QStringLiteral("label | Web pages cannot be shown: ")));
            EXPECT_TRUE(treeHas(editor, QStringLiteral("label | Unable to switch to design view.")));
            ASSERT_TRUE(key(QStringLiteral("Return")));
        }
        ASSERT_TRUE(editor.running());
        // Nothing was edited: the document is not marked changed.
        EXPECT_TRUE(treeHas(editor, QStringLiteral("page tab list | Edit")));
        EXPECT_FALSE(desktop.accessibleTree(editor.processId())
                         .join(QLatin1Char('\n'))
                         .contains(QStringLiteral("page tab | page.html *")));
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(kMainTitle); }));
    }
}

TEST_F(DesktopWebPages, NewDocumentTheBrowserAndTheHelpCenterShowTheirPages)
{
    const QString notes = TestSupport::writeFile(QStringLiteral("notes.txt"), "notes\n");
    const QString page = pinkPage(QStringLiteral("pink.html"));
    DesktopProgram editor(QStringLiteral("Dalvex"), {notes});
    ASSERT_FALSE(window(QStringLiteral("notes\\.txt"), editor).isEmpty());
    ASSERT_TRUE(editor.running());

    // File > New Document: the welcome dialog, on its "New File" pane; its
    // "Welcome" pane shows the page.
    ASSERT_TRUE(key(QStringLiteral("ctrl+n")));
    const QString welcome = window(kWelcomeTitle, editor);
    ASSERT_FALSE(welcome.isEmpty());
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(click(editor, QStringLiteral("list item"), QStringLiteral("Welcome")));
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return RealDesktop::countColour(desktop.grab(welcome), kWelcomeHeading) >= 200; },
                               TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(kWelcomeTitle); }));
    ASSERT_TRUE(editor.running());

    // A local page typed into the address box opens in the browser window.
    ASSERT_TRUE(click(editor, QStringLiteral("combo box"), QStringLiteral("about:blank")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+a")));
    ASSERT_TRUE(type(page));
    ASSERT_TRUE(key(QStringLiteral("Return")));
    EXPECT_TRUE(screenShows(kPagePink)) << "the browser never showed the page";
    EXPECT_TRUE(treeHas(editor, QStringLiteral("page tab | Browser")));
    ASSERT_TRUE(editor.running());

    // Help > Help Center (F1): the help centre's page, its links drawn.
    ASSERT_TRUE(key(QStringLiteral("F1")));
    const QString help = window(QStringLiteral("^Quick Help$"), editor);
    ASSERT_FALSE(help.isEmpty());
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return RealDesktop::countColour(desktop.grab(help), QColor(0, 0, 238), 40) >= 100; },
        TestSupport::kProgramCeilingMs))
        << "the help page never showed";
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(help));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(QStringLiteral("^Quick Help$")); }));

    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

TEST_F(DesktopTools, PictureViewerFtpBrowserLanguageManagerLookupToolboxAndAPlugIn)
{
    const QString notes = TestSupport::writeFile(QStringLiteral("notes.txt"), "one two\nthree\n");
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(kPagePink);
    const QString picture = TestSupport::path(QStringLiteral("holiday.png"));
    ASSERT_TRUE(image.save(picture));
    DesktopProgram editor(QStringLiteral("Dalvex"), {notes});
    ASSERT_FALSE(window(QStringLiteral("notes\\.txt"), editor).isEmpty());

    // A picture handed to the running editor shows in the picture viewer.
    DesktopProgram second(QStringLiteral("Dalvex"), {picture});
    const QString viewer = window(QStringLiteral("^Quorbel Picture Viewer - .*holiday\\.png$"), editor);
    ASSERT_FALSE(viewer.isEmpty());
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return RealDesktop::countColour(desktop.grab(viewer), kPagePink) >= 240 * 160 / 2; },
        TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(second.endsCleanly());
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(viewer));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(QStringLiteral("^Quorbel Picture Viewer")); }));

    // File > Open From FTP (Ctrl+T).
    ASSERT_TRUE(key(QStringLiteral("ctrl+t")));
    const QString ftp = window(QStringLiteral("^Open From FTP$"), editor);
    ASSERT_FALSE(ftp.isEmpty());
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(ftp));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(QStringLiteral("^Open From FTP$")); }));
    ASSERT_TRUE(editor.running());

    // Tools > Language Manager.
    ASSERT_TRUE(click(editor, QStringLiteral("menu item"), QStringLiteral("Tools")));
    ASSERT_TRUE(click(editor, QStringLiteral("menu item"), QStringLiteral("Language Manager")));
    const QString languages = window(QStringLiteral("^Language Manager$"), editor);
    ASSERT_FALSE(languages.isEmpty());
    EXPECT_TRUE(treeHas(editor, QStringLiteral("dialog | Language Manager")));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(languages));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(QStringLiteral("^Language Manager$")); }));

    // View > Lookup Toolbox (F4) hides the toolbox and shows it again.
    ASSERT_TRUE(treeHas(editor, QStringLiteral("frame | Lookup")));
    ASSERT_TRUE(key(QStringLiteral("F4")));
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        const QStringList tree = desktop.accessibleTree(editor.processId());
        return !tree.isEmpty() && !tree.join(QLatin1Char('\n')).contains(QStringLiteral("frame | Lookup"));
    }));
    ASSERT_TRUE(key(QStringLiteral("F4")));
    EXPECT_TRUE(treeHas(editor, QStringLiteral("frame | Lookup")));
    ASSERT_TRUE(editor.running());

    // The Plug-ins menu's first item: the shipped statistics plug-in counts
    // the document into the assistant pane.
    ASSERT_TRUE(click(editor, QStringLiteral("menu item"), QStringLiteral("Plug-ins")));
    ASSERT_TRUE(click(editor, QStringLiteral("menu item"), QStringLiteral("Document Statistics")));
    EXPECT_TRUE(treeHas(editor, QStringLiteral("text |  | \\n-> Lines: 3, Words: 3")));
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

// Ctrl+S writes the typed text into a file of several blocks, in the file's
// own encoding and line ends.
TEST_F(DesktopSaving, CtrlSSavesTheTypedTextInTheFilesEncoding)
{
    const QByteArray body = QByteArray("caf\xe9 au lait\r\n").repeated(250000);
    const QString path = TestSupport::writeFile(QStringLiteral("menu.txt"), body);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    const QString main = window(QStringLiteral("menu\\.txt"), editor);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(type(QStringLiteral("typed ")));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(path) == "typed " + body; },
                                       TestSupport::kProgramCeilingMs))
        << "the file holds " << QFileInfo(path).size() << " bytes";
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(main));
    EXPECT_TRUE(editor.endsCleanly());
    EXPECT_TRUE(TestSupport::readFile(path) == "typed " + body);
}

TEST_F(DesktopCrash, ACrashIsNamedAndTheNextStartOffersTheAutosavedText)
{
    const QString path = TestSupport::writeFile(QStringLiteral("report.txt"), "saved text\n");
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("report\\.txt"), editor).isEmpty());
    ASSERT_TRUE(type(QStringLiteral("typed ")));
    // The autosave writes its copy within its ten-second tick.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return TestSupport::readFile(path + QStringLiteral(".auto")) == "typed saved text\n"; },
        TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor.running());

    ::kill(pid_t(editor.processId()), SIGSEGV);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.process().state() == QProcess::NotRunning; },
                                       TestSupport::kProgramCeilingMs));
    EXPECT_EQ(editor.process().exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(editor.process().exitCode(), SIGSEGV);
    const QString line = QStringLiteral("Dalvex ended unexpectedly (SIGSEGV, segmentation fault).");
    EXPECT_TRUE(editor.output().contains(line)) << editor.output().toStdString();
    const QString log = QString::fromLocal8Bit(
        TestSupport::readFile(ProgramFolder::path() + QStringLiteral("/crash.log")));
    EXPECT_TRUE(log.contains(line)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("temp/autosave"))) << log.toStdString();
    // On the test desktop the debugger writes where the program was.
    if (!QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty()) {
        EXPECT_TRUE(editor.output().contains(QStringLiteral("#0 "))) << editor.output().toStdString();
    }
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("saved text\n"));

    // The next start asks whether to take the autosaved text, and takes it.
    DesktopProgram again(QStringLiteral("Dalvex"), {path});
    const QString question = window(QStringLiteral("^Autosave Feature$"), again);
    ASSERT_FALSE(question.isEmpty());
    ASSERT_TRUE(key(QStringLiteral("Return"))); // Yes
    EXPECT_TRUE(treeHas(again, QStringLiteral("text |  | typed saved text")));
    ASSERT_TRUE(again.running());
    ::kill(pid_t(again.processId()), SIGKILL);
}

} // namespace
