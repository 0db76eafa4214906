// The built editor on the test desktop when the process that draws a page
// ends under it (as the system's out-of-memory killer or a crash ends it):
// the design view says so in a line on the screen, shows the page again
// from the document's text with the edits the page had handed over, keeps
// the document marked changed, and a save writes that text; nothing is left
// beside the document at the end. The browser tab shows its page again too.
#include "DesignPageOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include <sys/types.h>

namespace {

const QString kNotice = QStringLiteral("label | The process that showed this page ended");

class DesktopRendererEnd : public DesignPageOnDesktop
{
protected:
    // The page renderers started for the program, as /proc lists them now
    // (ended ones left aside): its descendants whose command line says so,
    // and those forked by its zygote that kept the zygote's command line.
    static QList<pid_t> renderersOf(qint64 program)
    {
        QHash<pid_t, pid_t> parents;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            bool number = false;
            const pid_t pid = entry.toInt(&number);
            if (!number)
                continue;
            // "pid (name) state ppid ...": the name may hold blanks and brackets.
            const QByteArray stat = TestSupport::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
            const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
            if (fields.size() < 2 || fields.at(0) == "Z" || fields.at(0) == "X")
                continue;
            parents.insert(pid, pid_t(fields.at(1).toInt()));
        }
        QList<pid_t> renderers;
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            bool descendant = false;
            for (pid_t up = it.value(), steps = 0; up > 1 && steps < 64 && !descendant; up = parents.value(up), ++steps)
                descendant = up == pid_t(program);
            if (!descendant)
                continue;
            const QByteArray line = TestSupport::readFile(QStringLiteral("/proc/%1/cmdline").arg(it.key()));
            const QByteArray parentLine = TestSupport::readFile(QStringLiteral("/proc/%1/cmdline").arg(it.value()));
            if (line.contains("--type=renderer")
                || (line.contains("--type=zygote") && parentLine.contains("--type=zygote")))
                renderers << it.key();
        }
        return renderers;
    }

    // Ends every page renderer of the program by SIGKILL, as the system's
    // out-of-memory killer does, and waits until they are gone.
    testing::AssertionResult endRenderers(DesktopProgram &editor)
    {
        QList<pid_t> ended;
        TestSupport::waitUntil([&] { return !(ended = renderersOf(editor.processId())).isEmpty(); },
                               TestSupport::kProgramCeilingMs);
        if (ended.isEmpty())
            return testing::AssertionFailure() << "the editor has no page renderer";
        for (pid_t pid : ended)
            ::kill(pid, SIGKILL);
        const bool gone = TestSupport::waitUntil(
            [&] {
                const QList<pid_t> now = renderersOf(editor.processId());
                return std::none_of(ended.begin(), ended.end(), [&](pid_t pid) { return now.contains(pid); });
            },
            TestSupport::kProgramCeilingMs);
        if (!gone)
            return testing::AssertionFailure() << "a killed renderer stayed";
        return testing::AssertionSuccess();
    }

    // A pause as a person makes one between two steps (an interval the
    // steps need, not a verdict): the page hands its edits over a moment
    // after the last key.
    bool pause(int ms) { return desktop.xdotool({QStringLiteral("sleep"), QString::number(ms / 1000.0)}).has_value(); }

    // Whether anything the editor wrote lies beside the document.
    static QStringList besideTheDocument(const QString &path)
    {
        const QFileInfo document(path);
        QStringList others = document.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
        others.removeAll(document.fileName());
        return others;
    }

    // The page in the design view with " keepword" typed at the end of its
    // first paragraph; then, after the person's pause, its renderer is killed.
    void typedThenRendererKilled(DesktopProgram &editor, const QString &path)
    {
        ASSERT_FALSE(window(QStringLiteral("page\\.html"), editor).isEmpty());
        ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
        ASSERT_TRUE(key(QStringLiteral("End")));
        ASSERT_TRUE(type(QStringLiteral(" keepword")));
        ASSERT_TRUE(tabMarked(editor, QStringLiteral("page.html")));
        ASSERT_TRUE(pause(1500));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(endRenderers(editor));
        ASSERT_TRUE(editor.running());
        EXPECT_TRUE(QFile::exists(path));
    }
};

// After the kill: the line that says so, the page on the screen again, a
// click and more typing at the end of its first paragraph (which holds the
// word typed before), a save by Ctrl+S that writes both words, and at the
// close nothing left beside the document.
TEST_F(DesktopRendererEnd, TheDesignViewTellsShowsThePageAgainAndSavesWhatItHeld)
{
    const QString path = TestSupport::writeFile(QStringLiteral("ended/page.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_NO_FATAL_FAILURE(typedThenRendererKilled(editor, path));

    EXPECT_TRUE(treeHas(editor, kNotice)) << "no line tells of the page's end";
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(screenShows(kPagePink)) << "the page is not on the screen again";
    EXPECT_TRUE(treeHoldsNow(editor, QStringLiteral("page tab | page.html *"))) << "the document lost its mark";
    ASSERT_TRUE(editor.running());

    // The page takes keys again; Ctrl+S writes its text with both words.
    ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(type(QStringLiteral(" again")));
    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return TestSupport::readFile(path).contains("Hello there keepword again</p>"); },
        TestSupport::kProgramCeilingMs))
        << TestSupport::readFile(path).toStdString();
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(tabUnmarked(editor, QStringLiteral("page.html")));

    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
    EXPECT_EQ(besideTheDocument(path), QStringList());
}

// The end of the program right after the kill: "Save Files" asks, its Yes
// writes the word the page had handed over, and the editor ends with
// nothing left beside the document.
TEST_F(DesktopRendererEnd, AnExitAfterTheEndSavesWhatThePageHadHandedOver)
{
    const QString path = TestSupport::writeFile(QStringLiteral("exit/page.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_NO_FATAL_FAILURE(typedThenRendererKilled(editor, path));
    EXPECT_TRUE(treeHas(editor, kNotice)) << "no line tells of the page's end";
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(close(window(kMainTitle, editor)));
    const QString ask = window(QStringLiteral("^Save Files$"), editor);
    ASSERT_FALSE(ask.isEmpty());
    ASSERT_TRUE(click(editor, QStringLiteral("push button"), QStringLiteral("Yes")));
    EXPECT_TRUE(editor.endsCleanly());
    EXPECT_TRUE(TestSupport::readFile(path).contains("Hello there keepword</p>")) << TestSupport::readFile(path).toStdString();
    EXPECT_EQ(besideTheDocument(path), QStringList());
}

// The browser tab's page (Preview Now): after the kill a line says so and
// the page is loaded again, by a renderer of its own, onto the screen.
TEST_F(DesktopRendererEnd, TheBrowserTabTellsAndShowsThePageAgain)
{
    const QString path = TestSupport::writeFile(QStringLiteral("browser/page.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("page\\.html"), editor).isEmpty());
    ASSERT_TRUE(click(editor, QStringLiteral("push button"), QStringLiteral("Preview Now")));
    ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | Browser")));
    ASSERT_TRUE(screenShows(kPagePink)) << "the page never showed";
    ASSERT_TRUE(editor.running());
    const QList<pid_t> before = renderersOf(editor.processId());
    ASSERT_TRUE(endRenderers(editor));
    ASSERT_TRUE(editor.running());

    EXPECT_TRUE(treeHas(editor, kNotice)) << "no line tells of the page's end";
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] {
            const QList<pid_t> now = renderersOf(editor.processId());
            return std::any_of(now.begin(), now.end(), [&](pid_t pid) { return !before.contains(pid); });
        },
        TestSupport::kProgramCeilingMs))
        << "no renderer shows the page again";
    EXPECT_TRUE(screenShows(kPagePink)) << "the page is not on the screen again";
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

} // namespace
