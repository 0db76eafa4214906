// The built editor's design view on the test desktop: what reaches the file
// when the view tab changes by another way than the mouse, when a save or a
// script is started through the accessibility bus right after typing, when
// the editor is ended by SIGTERM, what a plain click, a quick visit or Save As
// does to the document's change mark, and closing right after a click.
#include "DesignPageOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>

namespace {

class DesktopDesignView : public DesignPageOnDesktop
{
protected:
    // Whether the document's tab shows, without the "*" of a changed document.
    testing::AssertionResult tabUnmarked(DesktopProgram &editor, const QString &name)
    {
        if (!treeHas(editor, QStringLiteral("page tab | ") + name))
            return testing::AssertionFailure() << "no tab " << name.toStdString();
        const QStringList tree = desktop.accessibleTree(editor.processId());
        if (std::any_of(tree.begin(), tree.end(),
                        [&](const QString &line) { return line.contains(name + QStringLiteral(" *")); }))
            return testing::AssertionFailure() << tree.join(QLatin1Char('\n')).toStdString();
        return testing::AssertionSuccess();
    }

    // Ctrl+S, and the file then holds exactly the bytes expected.
    void savesWithCtrlS(DesktopProgram &editor, const QString &path, const QByteArray &expected)
    {
        ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(path) == expected; },
                                           TestSupport::kProgramCeilingMs))
            << TestSupport::readFile(path).toStdString();
        ASSERT_TRUE(editor.running());
    }

    // The person's pause between two steps of a case.
    bool pause(int ms)
    {
        return ms <= 0 || desktop.xdotool({QStringLiteral("sleep"), QString::number(ms / 1000.0)}).has_value();
    }

    // Presses File > Save Document through its accessible action, as a
    // screen reader does.
    bool saveByAccessibleAction(DesktopProgram &editor)
    {
        return desktop.doActionOnAny(editor.processId(), QStringLiteral("menu item"), QStringLiteral("Save Document"),
                                     QStringLiteral("press"));
    }

    // Ends the editor as a logout does; success when it ended by itself
    // with exit code 0 (no crash).
    testing::AssertionResult endsOnSigterm(DesktopProgram &editor)
    {
        ::kill(pid_t(editor.processId()), SIGTERM);
        return editor.endsCleanly();
    }

    // Whether the file or its autosave copy beside it holds the text.
    static bool keptBesideOrInCopy(const QString &path, const QByteArray &text)
    {
        return TestSupport::readFile(path).contains(text)
               || TestSupport::readFile(path + QStringLiteral(".auto")).contains(text);
    }
};

} // namespace

// A screen reader changes the view tab through the tab's accessible action,
// without a mouse or a key: the word typed in the design view comes along.
TEST_F(DesktopDesignView, AWordTypedGoesAlongWhenTheViewTabChangesThroughItsAccessibleAction)
{
    const QString path = TestSupport::writeFile(QStringLiteral("tabs.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("tabs\\.html"), editor).isEmpty());
    ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(type(QStringLiteral(" added")));
    ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | tabs.html *")));
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(desktop.doAction(editor.processId(), QStringLiteral("page tab"), QStringLiteral("Edit"),
                                 QStringLiteral("press")));
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(treeHas(editor, QStringLiteral("<p class=\"first\">Hello there added</p>")));
    QByteArray expected = kPage;
    expected.replace("Hello there</p>", "Hello there added</p>");
    ASSERT_NO_FATAL_FAILURE(savesWithCtrlS(editor, path, expected));
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

// A click that changes nothing leaves the document unmarked: its tab has no
// "*" and it closes without asking to save.
TEST_F(DesktopDesignView, APlainClickLeavesTheDocumentUnchanged)
{
    const QString path = TestSupport::writeFile(QStringLiteral("click.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("click\\.html"), editor).isEmpty());
    ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(tabUnmarked(editor, QStringLiteral("click.html")));
    ASSERT_TRUE(editor.running());
    // Closing asks nothing (the click and the key reached the editor before
    // the closing key did): the editor ends by itself.
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
    EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Save$")));
    EXPECT_EQ(TestSupport::readFile(path), kPage);
}

// A screen reader saves through the accessible action of File > Save Document
// or of the toolbar's Save button, without a key or a click, at once or a
// moment after the last key: the file holds every word typed in the design
// view, the document is unmarked and the design view still shows the word.
TEST_F(DesktopDesignView, ASaveThroughTheAccessibilityBusKeepsTheWordJustTyped)
{
    const struct {
        const char *what;
        const char *role;
        const char *name;
        int pauseMs;
    } cases[] = {
        {"the menu item at once", "menu item", "Save Document", 0},
        {"the menu item after 0.3 s", "menu item", "Save Document", 300},
        {"the toolbar button after 0.8 s", "push button", "Save", 800},
        {"the menu item after 1.5 s", "menu item", "Save Document", 1500},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("save%1.html").arg(++round);
        const QString path = TestSupport::writeFile(name, kPage);
        DesktopProgram editor(QStringLiteral("Dalvex"), {path});
        ASSERT_FALSE(window(QStringLiteral("save%1\\.html").arg(round), editor).isEmpty());
        ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
        ASSERT_TRUE(key(QStringLiteral("End")));
        ASSERT_TRUE(type(QStringLiteral(" added")));
        ASSERT_TRUE(pause(c.pauseMs));
        ASSERT_TRUE(desktop.doActionOnAny(editor.processId(), QString::fromLatin1(c.role), QString::fromLatin1(c.name),
                                          QStringLiteral("press")));
        ASSERT_TRUE(editor.running());
        QByteArray expected = kPage;
        expected.replace("Hello there</p>", "Hello there added</p>");
        EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(path) == expected; },
                                           TestSupport::kProgramCeilingMs))
            << TestSupport::readFile(path).toStdString();
        ASSERT_TRUE(editor.running());
        EXPECT_TRUE(treeLacks(editor, name + QStringLiteral(" *")));
        // The design view shows the saved page, word and all: the source view
        // gets it back unchanged.
        ASSERT_TRUE(desktop.doAction(editor.processId(), QStringLiteral("page tab"), QStringLiteral("Edit"),
                                     QStringLiteral("press")));
        EXPECT_TRUE(treeHas(editor, QStringLiteral("<p class=\"first\">Hello there added</p>")));
        ASSERT_TRUE(editor.running());
        // Nothing is left to save: the editor ends without a question.
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
        EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Save$")));
        EXPECT_EQ(TestSupport::readFile(path), expected);
    }
}

// A script run from the Plug-ins menu through its accessible action over a
// word just typed in the design view: the script works on the text with the
// word in it, and its change stands after the switch to the source view.
TEST_F(DesktopDesignView, AScriptOverAPendingDesignEditKeepsBothTheEditAndItsOwnChange)
{
    const QByteArray blanks = "<!DOCTYPE html>  \n<html>\t\n<head><title>Tabs</title></head> \n"
                              "<body style=\"background:#d04080\">\n<p class=\"first\">Hello there</p>   \n"
                              "<P>Second</P>\t \n</body>\n</html>\n";
    const QString path = TestSupport::writeFile(QStringLiteral("blanks.html"), blanks);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("blanks\\.html"), editor).isEmpty());
    ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(type(QStringLiteral(" added")));
    ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | blanks.html *")));
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(desktop.doActionOnAny(editor.processId(), QStringLiteral("menu item"),
                                      QStringLiteral("2 Remove Trailing Blanks Script"), QStringLiteral("press")));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(desktop.doAction(editor.processId(), QStringLiteral("page tab"), QStringLiteral("Edit"),
                                 QStringLiteral("press")));
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(treeHas(editor, QStringLiteral("<p class=\"first\">Hello there added</p>\\n<P>Second</P>\\n")));
    ASSERT_NO_FATAL_FAILURE(
        savesWithCtrlS(editor, path,
                       "<!DOCTYPE html>\n<html>\n<head><title>Tabs</title></head>\n"
                       "<body style=\"background:#d04080\">\n<p class=\"first\">Hello there added</p>\n"
                       "<P>Second</P>\n</body>\n</html>\n"));
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

// The Design tab and then the Edit tab clicked 50 ms apart, before the page
// has loaded, the first time and after a first visit: nothing of the text
// changed, so the document stays unmarked and closes without a question.
// (A preview has shown a web view before, as it would for a person who
// previewed the page first.)
TEST_F(DesktopDesignView, DesignThenEditAtOnceLeavesTheDocumentUnmarked)
{
    for (const bool visitedBefore : {false, true}) {
        SCOPED_TRACE(visitedBefore ? "after a first visit" : "the first visit");
        const QString name = visitedBefore ? QStringLiteral("again.html") : QStringLiteral("quick.html");
        const QString path = TestSupport::writeFile(name, kPage);
        DesktopProgram editor(QStringLiteral("Dalvex"), {path});
        ASSERT_FALSE(window(QRegularExpression::escape(name), editor).isEmpty());
        ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | Design")));
        if (visitedBefore) {
            ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
            ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
            ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Edit")));
        } else {
            ASSERT_TRUE(desktop.doAction(editor.processId(), QStringLiteral("push button"),
                                         QStringLiteral("Preview Now"), QStringLiteral("press")));
            ASSERT_TRUE(screenShows(kPagePink)) << "the preview never showed the page";
            ASSERT_TRUE(click(editor, QStringLiteral("page tab"), name));
        }
        ASSERT_TRUE(treeHas(editor, QStringLiteral("<p class=\"first\">Hello there</p>\\n<P>Second</P>")));
        ASSERT_TRUE(editor.running());
        const std::optional<QRect> design = desktop.find(editor.processId(), QStringLiteral("page tab"),
                                                         QStringLiteral("Design"));
        const std::optional<QRect> edit = desktop.find(editor.processId(), QStringLiteral("page tab"),
                                                       QStringLiteral("Edit"));
        ASSERT_TRUE(design && edit);
        ASSERT_TRUE(desktop.xdotool(
            {QStringLiteral("mousemove"), QString::number(design->center().x()), QString::number(design->center().y()),
             QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.05"),
             QStringLiteral("mousemove"), QString::number(edit->center().x()), QString::number(edit->center().y()),
             QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(editor.running());
        // Back in the source view, its text as it was.
        EXPECT_TRUE(treeHas(editor, QStringLiteral("<p class=\"first\">Hello there</p>\\n<P>Second</P>")));
        EXPECT_TRUE(treeLacks(editor, name + QStringLiteral(" *")));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly(TestSupport::kProgramCeilingMs / 2));
        EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Save$")));
        EXPECT_EQ(TestSupport::readFile(path), kPage);
    }
}

// A real click on the Design tab (the first web view shows while the button
// is down); closing right after, with Alt+F4, ends the editor cleanly, round
// after round.
TEST_F(DesktopDesignView, ClosingRightAfterAClickOnTheDesignTabEndsCleanly)
{
    const QString path = TestSupport::writeFile(QStringLiteral("closing.html"), kPage);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        DesktopProgram editor(QStringLiteral("Dalvex"), {path});
        ASSERT_FALSE(window(QStringLiteral("closing\\.html"), editor).isEmpty());
        ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
        ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
        EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Save$")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(kMainTitle); }));
    }
    EXPECT_EQ(TestSupport::readFile(path), kPage);
}

// A screen reader saves, and the person types on at once, while the save is
// still being finished: the page that shows the saved text stays (its caret,
// and the keys on their way to it), so the next save holds both words in
// their place. A word typed right before SIGTERM is in the autosave copy.
TEST_F(DesktopDesignView, WordsTypedRightAfterAnAccessibleSaveAreKept)
{
    const QString path = TestSupport::writeFile(QStringLiteral("onward.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("onward\\.html"), editor).isEmpty());
    ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(type(QStringLiteral(" added")));
    ASSERT_TRUE(saveByAccessibleAction(editor));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(type(QStringLiteral(" more")));
    ASSERT_TRUE(saveByAccessibleAction(editor));
    ASSERT_TRUE(editor.running());
    QByteArray expected = kPage;
    expected.replace("Hello there</p>", "Hello there added more</p>");
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return TestSupport::readFile(path) == expected; }, TestSupport::kProgramCeilingMs))
        << TestSupport::readFile(path).toStdString();
    EXPECT_TRUE(treeLacks(editor, QStringLiteral("onward.html *")));
    ASSERT_TRUE(editor.running());

    ASSERT_TRUE(type(QStringLiteral(" last")));
    ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | onward.html *")));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(endsOnSigterm(editor));
    EXPECT_EQ(TestSupport::readFile(path), expected);
    EXPECT_TRUE(keptBesideOrInCopy(path, "Hello there added more last</p>"))
        << TestSupport::readFile(path + QStringLiteral(".auto")).toStdString();
}

// SIGTERM while a save through the accessibility bus reads a big page, at
// once or a moment after the press: the editor ends by itself (no crash),
// and the word typed before the save is in the file or its autosave copy.
TEST_F(DesktopDesignView, SigtermDuringAnAccessibleSaveEndsCleanlyAndKeepsTheWord)
{
    QByteArray page = "<!DOCTYPE html>\n<html>\n<head><title>Big</title></head>\n"
                      "<body style=\"background:#d04080\">\n<p class=\"first\">Hello there</p>\n";
    for (int line = 1; line <= 3000; ++line)
        page += "<p>Line " + QByteArray::number(line) + " of the page, with a few words in it.</p>\n";
    page += "</body>\n</html>\n";
    int round = 0;
    for (const int pauseMs : {0, 150, 400}) {
        SCOPED_TRACE(pauseMs);
        const QString name = QStringLiteral("ending%1.html").arg(++round);
        const QString path = TestSupport::writeFile(name, page);
        // A program folder and settings of the round's own: the next start
        // offers no copy the round before kept.
        QProcessEnvironment own;
        for (const char *variable : {"DALVEX_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const QString folder = TestSupport::path(QStringLiteral("round%1/").arg(round)
                                                     + QString::fromLatin1(variable));
            ASSERT_TRUE(QDir().mkpath(folder));
            own.insert(QString::fromLatin1(variable), folder);
        }
        DesktopProgram editor(QStringLiteral("Dalvex"), {path}, own);
        ASSERT_FALSE(window(QRegularExpression::escape(name), editor).isEmpty());
        ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
        ASSERT_TRUE(key(QStringLiteral("End")));
        ASSERT_TRUE(type(QStringLiteral(" added")));
        ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | ") + name + QStringLiteral(" *")));
        ASSERT_TRUE(editor.running());
        QProcess screenReader;
        screenReader.setProcessEnvironment(desktop.environment());
        screenReader.start(QStringLiteral("/usr/bin/python3"),
                           {TestSupport::binaryDir() + QStringLiteral("/accessible_tree.py"),
                            QString::number(editor.processId()), QStringLiteral("--do-any"),
                            QStringLiteral("menu item"), QStringLiteral("Save Document"), QStringLiteral("press")});
        ASSERT_TRUE(screenReader.waitForStarted(TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(pause(pauseMs));
        EXPECT_TRUE(endsOnSigterm(editor));
        screenReader.waitForFinished(TestSupport::kProgramCeilingMs);
        EXPECT_TRUE(keptBesideOrInCopy(path, "Hello there added</p>"));
    }
}

// Save As from the design view with a word typed: the new file holds it and
// the document is unchanged from then on (its tab unmarked, the close asks
// nothing), as after Save As from the source view.
TEST_F(DesktopDesignView, SaveAsFromTheDesignViewLeavesTheDocumentUnchanged)
{
    const QString path = TestSupport::writeFile(QStringLiteral("old.html"), kPage);
    const QString saved = TestSupport::path(QStringLiteral("new.html"));
    const QString log = TestSupport::path(QStringLiteral("dialogs.log"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"),
               TestSupport::writeFile(QStringLiteral("dialogs.txt"), "save | " + saved.toUtf8() + "\n"));
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), log);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path}, env);
    ASSERT_FALSE(window(QStringLiteral("old\\.html"), editor).isEmpty());
    ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(type(QStringLiteral(" added")));
    ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | old.html *")));
    ASSERT_TRUE(desktop.doActionOnAny(editor.processId(), QStringLiteral("menu item"),
                                      QStringLiteral("Save Document As"), QStringLiteral("press")));
    ASSERT_TRUE(editor.running());
    QByteArray expected = kPage;
    expected.replace("Hello there</p>", "Hello there added</p>");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(saved) == expected; },
                                       TestSupport::kProgramCeilingMs))
        << TestSupport::readFile(saved).toStdString();
    EXPECT_TRUE(treeHas(editor, QStringLiteral("page tab | new.html")));
    // The caret moves (the page reports its state again): still unchanged.
    ASSERT_TRUE(key(QStringLiteral("Home")));
    ASSERT_TRUE(key(QStringLiteral("End")));
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(treeLacks(editor, QStringLiteral("new.html *")));
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly()) << TestSupport::readFile(log).toStdString();
    EXPECT_FALSE(TestSupport::readFile(log).contains("msgbox")) << TestSupport::readFile(log).toStdString();
    EXPECT_EQ(TestSupport::readFile(saved), expected);
    EXPECT_EQ(TestSupport::readFile(path), kPage);
}

// Alt+F4 at once, or a moment after a real mouse click on the Design tab
// (the first web view in the main window): the editor closes.
TEST_F(DesktopDesignView, AltF4RightAfterAClickOnTheDesignTabCloses)
{
    const QString path = TestSupport::writeFile(QStringLiteral("altf4.html"), kPage);
    for (const int pauseMs : {0, 200, 500, 1000}) {
        SCOPED_TRACE(pauseMs);
        DesktopProgram editor(QStringLiteral("Dalvex"), {path});
        ASSERT_FALSE(window(QStringLiteral("altf4\\.html"), editor).isEmpty());
        ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
        ASSERT_TRUE(pause(pauseMs));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(key(QStringLiteral("alt+F4")));
        EXPECT_TRUE(editor.endsCleanly(TestSupport::kProgramCeilingMs / 2));
        EXPECT_FALSE(desktop.hasWindow(QStringLiteral("^Save$")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(kMainTitle); }));
    }
    EXPECT_EQ(TestSupport::readFile(path), kPage);
}
