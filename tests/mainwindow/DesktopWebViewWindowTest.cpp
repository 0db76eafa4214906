// The built editor's main window on the test desktop as its first web views
// show: the keys typed after a change of view tab reach the view that shows,
// keys typed into another program stay there, a close that comes while a
// message box is open leaves the editor running under it, the main window's
// keys work while a page has the keyboard, and the caret shows where the keys
// go as the focus moves in and out of a page. On a Wayland desktop, the
// design view shows its page and the editor ends cleanly.
#include "DesignKeysOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"
#include "WaylandDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QString kCantCreate = QStringLiteral("Unable to switch to design view. Can't create the design template");

class DesktopWebViewWindow : public DesignKeysOnDesktop
{
protected:
    bool pause(int ms)
    {
        return ms <= 0 || desktop.xdotool({QStringLiteral("sleep"), QString::number(ms / 1000.0)}).has_value();
    }

    // Clicks the middle of the rectangle with the mouse.
    bool clickAt(const QRect &where) { return desktop.xdotool(clickSteps(where)).has_value(); }

    // Chooses a view tab with a real mouse click, or through its accessible
    // action as a screen reader does.
    bool chooseTab(DesktopProgram &editor, const QString &tab, bool withTheMouse)
    {
        return withTheMouse ? click(editor, QStringLiteral("page tab"), tab) : pressTab(editor, tab);
    }

    // The ids of the editor's main windows on the desktop now.
    QStringList mainWindowsNow()
    {
        return desktop.xdotool({QStringLiteral("search"), QStringLiteral("--name"), kMainTitle})
            .value_or(QString())
            .trimmed()
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Waits until the main window's title names the document.
    bool titleNames(const QString &name)
    {
        return !desktop
                    .waitForWindow(kMainTitle + QStringLiteral(".*") + QRegularExpression::escape(name)
                                       + QStringLiteral("\\]$"),
                                   TestSupport::kProgramCeilingMs)
                    .isEmpty();
    }

    // The document of the path in front, its page in the design view or in
    // the browser tab (Preview Now), and a click into the page, which then
    // has the keyboard.
    void pageWithTheKeys(DesktopProgram &editor, const QString &path, bool inDesignView)
    {
        const QString name = QFileInfo(path).fileName();
        ASSERT_TRUE(click(editor, QStringLiteral("page tab"), name));
        ASSERT_TRUE(titleNames(name));
        ASSERT_TRUE(editor.running());
        if (inDesignView) {
            ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
        } else {
            ASSERT_TRUE(click(editor, QStringLiteral("push button"), QStringLiteral("Preview Now")));
            ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | Browser")));
        }
        ASSERT_TRUE(screenShows(kPagePink)) << "the page never showed";
        ASSERT_TRUE(editor.running());
        std::optional<QRect> page;
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] {
                return (page = desktop.find(editor.processId(), QStringLiteral("document web"), QString())).has_value();
            },
            TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(desktop.xdotool({QStringLiteral("mousemove"), QString::number(page->x() + 40),
                                     QString::number(page->y() + 17), QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(editor.running());
    }

    // Ctrl+S, and the file then holds the word inside its body.
    void savedInsideTheBody(DesktopProgram &editor, const QString &path, const QString &word)
    {
        ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(path).contains(word.toUtf8()); },
                                           TestSupport::kProgramCeilingMs))
            << TestSupport::readFile(path).toStdString();
        ASSERT_TRUE(editor.running());
        const QByteArray saved = TestSupport::readFile(path);
        EXPECT_LT(saved.indexOf(word.toUtf8()), saved.indexOf("</body>")) << saved.toStdString();
    }

    // Where the page shows on the screen now (its background's extent).
    QRect pageOnTheScreen()
    {
        const QImage screen = desktop.grab(QStringLiteral("0"));
        QRect area;
        for (int y = 0; y < screen.height(); y += 4) {
            for (int x = 0; x < screen.width(); x += 4) {
                if (RealDesktop::countColour(screen, kPagePink, 24, QRect(x, y, 1, 1)) == 1)
                    area |= QRect(x, y, 1, 1);
            }
        }
        return area;
    }

    // Where an object of the program's accessible tree shows on the screen.
    QRect onTheScreen(DesktopProgram &editor, const QString &role, const QString &name)
    {
        std::optional<QRect> where;
        TestSupport::waitUntil([&] { return (where = desktop.find(editor.processId(), role, name)).has_value(); },
                               TestSupport::kProgramCeilingMs);
        return where.value_or(QRect());
    }

    // A caret blinks in `blinking` (the screen there shows it on, then off, or
    // the other way, twice), while `still` shows the same all along: no caret
    // there. `still` is watched from the first blink on, once the focus has
    // settled.
    testing::AssertionResult caretBlinksOnlyIn(const QRect &blinking, const QRect &still)
    {
        if (blinking.isEmpty() || still.isEmpty())
            return testing::AssertionFailure() << "no place to watch";
        QImage shown = desktop.grab(QStringLiteral("0"));
        QImage settled;
        int changes = 0;
        bool stillChanged = false;
        TestSupport::waitUntil(
            [&] {
                const QImage now = desktop.grab(QStringLiteral("0"));
                if (now.isNull())
                    return false;
                if (!settled.isNull())
                    stillChanged = now.copy(still) != settled.copy(still);
                if (now.copy(blinking) != shown.copy(blinking)) {
                    ++changes;
                    shown = now;
                    if (settled.isNull())
                        settled = now;
                }
                return stillChanged || changes >= 3;
            },
            TestSupport::kProgramCeilingMs);
        if (stillChanged)
            return testing::AssertionFailure() << "the screen changed where no caret should be";
        if (changes < 3)
            return testing::AssertionFailure() << "no caret blinked where the keys should go";
        return testing::AssertionSuccess();
    }

    // A click into the source view, and its caret to the end of the text.
    void caretAtTheEndOfTheSource(DesktopProgram &editor)
    {
        std::optional<QRect> source;
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return (source = desktop.find(editor.processId(), QStringLiteral("text"), QString())).has_value(); },
            TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(clickAt(*source));
        ASSERT_TRUE(key(QStringLiteral("ctrl+End")));
        ASSERT_TRUE(editor.running());
    }
};

// The editor on the Wayland desktop, which has no keyboard and no pointer:
// it is driven and read through the accessibility bus alone.
class DesktopWebViewWindowOnWayland : public testing::Test, protected AccessibleTreeChecks
{
protected:
    DesktopWebViewWindowOnWayland() : AccessibleTreeChecks(WaylandDesktop::shared()) {}

    void SetUp() override { ASSERT_EQ(wayland.missing(), QString()); }

    WaylandDesktop &wayland = WaylandDesktop::shared();
};

} // namespace

// The caret of the source view at the end of its text, then the Design tab
// chosen with the mouse or through its accessible action, the first time and
// once more after a return to the source view: the words typed go into the
// page, which shows them, and the save puts them inside its body, not after
// the end of the text where the hidden source view's caret stood.
TEST_F(DesktopWebViewWindow, KeysTypedAfterTheDesignTabIsChosenReachThePage)
{
    int round = 0;
    for (const bool withTheMouse : {true, false}) {
        SCOPED_TRACE(withTheMouse ? "a mouse click" : "the tab's accessible action");
        const QString name = QStringLiteral("keys%1.html").arg(++round);
        const QString path = TestSupport::writeFile(name, kPage);
        DesktopProgram editor(QStringLiteral("Dalvex"), {path});
        ASSERT_FALSE(window(QStringLiteral("keys%1\\.html").arg(round), editor).isEmpty());
        const QStringList words{QStringLiteral("firstvisit"), QStringLiteral("latervisit")};
        for (const QString &word : words) {
            SCOPED_TRACE(word.toStdString());
            ASSERT_NO_FATAL_FAILURE(caretAtTheEndOfTheSource(editor));
            ASSERT_TRUE(chooseTab(editor, QStringLiteral("Design"), withTheMouse));
            ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
            ASSERT_TRUE(editor.running());
            ASSERT_TRUE(type(word));
            ASSERT_TRUE(editor.running());
            ASSERT_NO_FATAL_FAILURE(savedInsideTheBody(editor, path, word));
            ASSERT_TRUE(chooseTab(editor, QStringLiteral("Edit"), withTheMouse));
            ASSERT_TRUE(treeHas(editor, word));
        }
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
    }
}

// A mouse click on the Design tab and a word typed at once after it, in one
// go (the first keys reach the main window before the page's own window has
// the keyboard):
// the word goes into the page and the save puts it inside the body.
TEST_F(DesktopWebViewWindow, KeysTypedAtOnceAfterAClickOnDesignReachThePage)
{
    const QString path = TestSupport::writeFile(QStringLiteral("atonce.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("atonce\\.html"), editor).isEmpty());
    const std::optional<QRect> tab = designTab(editor);
    ASSERT_TRUE(tab.has_value());
    ASSERT_TRUE(desktop.xdotool(clickSteps(*tab) << QStringList{QStringLiteral("type"), QStringLiteral("--delay"),
                                                                QStringLiteral("20"), QStringLiteral("atonce")}));
    ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
    ASSERT_TRUE(editor.running());
    ASSERT_NO_FATAL_FAILURE(savedInsideTheBody(editor, path, QStringLiteral("atonce")));
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

// The Design tab is pressed and the person clicks another program at once,
// and types there, before and after the page has shown: every key reaches
// that program, which keeps the focus, and the document is unchanged.
TEST_F(DesktopWebViewWindow, KeysTypedIntoAnotherProgramRightAfterAClickOnDesignStayThere)
{
    const QString path = TestSupport::writeFile(QStringLiteral("aside.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    const QString main = window(QStringLiteral("aside\\.html"), editor);
    ASSERT_FALSE(main.isEmpty());
    QString otherWindow;
    std::unique_ptr<DesktopProgram> other;
    // The other program's small window stands over the editor, which has
    // the focus.
    ASSERT_NO_FATAL_FAILURE(keyWatcherBesideTheEditor(main, other, otherWindow, true));
    ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | Design")));
    // The Design tab pressed (through its accessible action, which leaves the
    // other window on top), and at once a click into the other program.
    ASSERT_TRUE(desktop.doAction(editor.processId(), QStringLiteral("page tab"), QStringLiteral("Design"),
                                 QStringLiteral("press")));
    ASSERT_TRUE(desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("1060"), QStringLiteral("160"),
                                 QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(type(QStringLiteral("secret")));
    ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(type(QStringLiteral("zq")));
    EXPECT_TRUE(watcherGot(*other, QStringLiteral("tq"))) << other->output().toStdString();
    ASSERT_NO_FATAL_FAILURE(keyboardStayedElsewhere(editor, otherWindow, QStringLiteral("aside.html"), path));
}

// The design copy cannot be written (folders stand in its places), so the
// switch to the design view ends in a message box. A close that comes while
// the box is open (Alt+F4 right after the click on the Design tab, or File >
// Exit pressed by a screen reader) never takes the main window away under
// the box: the editor runs on, the box answers, and the editor then closes
// cleanly.
TEST_F(DesktopWebViewWindow, ACloseWhileTheDesignViewsMessageBoxIsOpenLeavesTheEditorRunning)
{
    const bool altF4AfterAClick[] = {true, false};
    int round = 0;
    for (const bool altF4 : altF4AfterAClick) {
        SCOPED_TRACE(altF4 ? "Alt+F4 0.2 s after a click on the Design tab" : "File > Exit while the box shows");
        const QString name = QStringLiteral("boxed%1.html").arg(++round);
        const QString path = TestSupport::writeFile(name, kPage);
        // Folders stand where the copy would go: beside the page, and in the
        // program folder, where a copy goes when the name beside it is taken.
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral(".tmp")));
        QString kept = QFileInfo(path).absoluteFilePath();
        kept.replace(QLatin1Char('%'), QStringLiteral("%25")).replace(QLatin1Char('/'), QStringLiteral("%2F"));
        ASSERT_TRUE(QDir().mkpath(qEnvironmentVariable("DALVEX_HOME") + QStringLiteral("/temp/autosave/files/") + kept
                                  + QStringLiteral(".tmp")));
        DesktopProgram editor(QStringLiteral("Dalvex"), {path});
        ASSERT_FALSE(window(QStringLiteral("boxed%1\\.html").arg(round), editor).isEmpty());
        if (altF4) {
            ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
            ASSERT_TRUE(pause(200));
            ASSERT_TRUE(key(QStringLiteral("alt+F4")));
            // The person looks a moment later. The key met the main window
            // before the click was taken (the editor ends as it would without
            // the box), or the box (which it closed), or the main window under
            // the box (which refused it): the editor did not end by a crash.
            ASSERT_TRUE(pause(1000));
            if (editor.process().state() == QProcess::NotRunning) {
                EXPECT_TRUE(editor.endsCleanly());
                continue;
            }
        } else {
            ASSERT_TRUE(chooseTab(editor, QStringLiteral("Design"), false));
            ASSERT_TRUE(treeHas(editor, kCantCreate));
            ASSERT_TRUE(desktop.doActionOnAny(editor.processId(), QStringLiteral("menu item"), QStringLiteral("Exit"),
                                              QStringLiteral("press")));
            // The box still answers, over the editor that still runs.
            ASSERT_TRUE(editor.running());
            ASSERT_TRUE(treeHas(editor, kCantCreate));
        }
        ASSERT_TRUE(editor.running());
        if (treeHoldsNow(editor, kCantCreate)) {
            ASSERT_TRUE(key(QStringLiteral("Return")));
        }
        ASSERT_TRUE(treeLacks(editor, kCantCreate));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | ") + name));
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
        EXPECT_EQ(TestSupport::readFile(path), kPage);
    }
}

// A real click on the Design tab and, from the click on, 1,200 letters
// typed 2 ms apart: the main window keeps its native window (the page shows
// in a window of its own inside it), every letter reaches the page in order,
// and the save puts them inside the body.
TEST_F(DesktopWebViewWindow, FromAClickOnDesignTheMainWindowStaysAndEveryLetterTypedReachesThePage)
{
    const QString path = TestSupport::writeFile(QStringLiteral("fast.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    const QString main = window(QStringLiteral("fast\\.html"), editor);
    ASSERT_FALSE(main.isEmpty());
    const std::optional<QRect> tab = designTab(editor);
    ASSERT_TRUE(tab.has_value());
    QString letters;
    for (int i = 0; i < 1200; ++i)
        letters += QChar(u'a' + i % 26);
    ASSERT_TRUE(desktop.xdotool(clickSteps(*tab) << QStringList{QStringLiteral("type"), QStringLiteral("--delay"),
                                                                QStringLiteral("2"), letters},
                                TestSupport::kProgramCeilingMs * 2));
    ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
    ASSERT_TRUE(editor.running());
    EXPECT_EQ(mainWindowsNow(), QStringList{main}) << "the main window was made anew";
    ASSERT_NO_FATAL_FAILURE(savedInsideTheBody(editor, path, letters));
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

// The first web view of each kind the editor shows (the design view after a
// click on its tab, the preview, the browser window opened from the address
// box, the help centre from F1): the main window keeps its native window.
TEST_F(DesktopWebViewWindow, TheMainWindowKeepsItsNativeWindowWhenItsFirstWebViewShows)
{
    struct Case {
        const char *what;
        std::function<bool(DesktopProgram &, const QString &)> open;
        std::function<bool(DesktopProgram &)> shown;
    };
    const QString helpTitle = QStringLiteral("^Quick Help$");
    const Case cases[] = {
        {"the design view",
         [&](DesktopProgram &editor, const QString &) {
             return click(editor, QStringLiteral("page tab"), QStringLiteral("Design"));
         },
         [&](DesktopProgram &) { return screenShows(kPagePink); }},
        {"the preview",
         [&](DesktopProgram &editor, const QString &) {
             return click(editor, QStringLiteral("push button"), QStringLiteral("Preview Now"));
         },
         [&](DesktopProgram &editor) {
             return screenShows(kPagePink) && treeHas(editor, QStringLiteral("page tab | Browser"));
         }},
        {"the browser window",
         [&](DesktopProgram &editor, const QString &path) {
             return click(editor, QStringLiteral("combo box"), QStringLiteral("about:blank"))
                    && key(QStringLiteral("ctrl+a")) && type(path) && key(QStringLiteral("Return"));
         },
         [&](DesktopProgram &editor) {
             return screenShows(kPagePink) && treeHas(editor, QStringLiteral("page tab | Browser"));
         }},
        {"the help centre", [&](DesktopProgram &, const QString &) { return key(QStringLiteral("F1")); },
         [&](DesktopProgram &editor) {
             const QString help = window(helpTitle, editor);
             return !help.isEmpty()
                    && TestSupport::waitUntil(
                        [&] { return RealDesktop::countColour(desktop.grab(help), QColor(0, 0, 238), 40) >= 100; },
                        TestSupport::kProgramCeilingMs);
         }},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("first%1.html").arg(++round);
        const QString path = TestSupport::writeFile(name, kPage);
        DesktopProgram editor(QStringLiteral("Dalvex"), {path});
        const QString main = window(QStringLiteral("first%1\\.html").arg(round), editor);
        ASSERT_FALSE(main.isEmpty());
        ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | Design")));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(c.open(editor, path));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(c.shown(editor)) << "the web view never showed its page";
        ASSERT_TRUE(editor.running());
        EXPECT_EQ(mainWindowsNow(), QStringList{main}) << "the main window was made anew";
        if (desktop.hasWindow(helpTitle)) {
            ASSERT_TRUE(close(window(helpTitle, editor)));
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(helpTitle); }));
            ASSERT_TRUE(editor.running());
        }
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
    }
}

// A program that asks for the keyboard all along the first click on the
// Design tab and the load of the page is never refused it: the editor holds
// no grab of the keyboard meanwhile.
TEST_F(DesktopWebViewWindow, NoGrabOfTheKeyboardIsHeldFromAClickOnDesignUntilThePageShows)
{
    const QString path = TestSupport::writeFile(QStringLiteral("nograb.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("nograb\\.html"), editor).isEmpty());
    ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | Design")));
    const QString stop = TestSupport::path(QStringLiteral("nograb.stop"));
    QFile::remove(stop);
    DesktopProgram watch(QStringLiteral("keyboard_grab_watch"), {stop});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return watch.output().contains(QStringLiteral("watching")); },
                                       TestSupport::kProgramCeilingMs))
        << watch.output().toStdString();
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
    ASSERT_TRUE(editor.running());
    TestSupport::writeFile(stop, QByteArray());
    EXPECT_TRUE(watch.endsCleanly()) << watch.output().toStdString();
    const QString seen = watch.output();
    EXPECT_TRUE(seen.contains(QStringLiteral("done "))) << seen.toStdString();
    EXPECT_FALSE(seen.contains(QStringLiteral("refused"))) << seen.toStdString();
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

// Alt+F4 0.2 s after a click on the Design tab of an unchanged page closes
// the editor: it ends cleanly and its main window goes.
TEST_F(DesktopWebViewWindow, AltF4RightAfterAClickOnDesignClosesTheEditor)
{
    const QString path = TestSupport::writeFile(QStringLiteral("altf4.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("altf4\\.html"), editor).isEmpty());
    ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | Design")));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(click(editor, QStringLiteral("page tab"), QStringLiteral("Design")));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(pause(200));
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(key(QStringLiteral("alt+F4")));
    EXPECT_TRUE(editor.endsCleanly(TestSupport::kProgramCeilingMs));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(kMainTitle); }));
    EXPECT_EQ(TestSupport::readFile(path), kPage);
}

// A keyboard with dead keys (US International): a dead acute, grave and
// diaeresis, each before its letter, and an "x", typed with the click on the
// Design tab (the first keys reach the main window while the page loads) or
// once the page shows: the page gets "éàüx", each composed letter once and
// no accent of its own, and the save puts them inside the body.
TEST_F(DesktopWebViewWindow, DeadKeysTypedAtAClickOnDesignComposeTheirLettersInThePage)
{
    ASSERT_TRUE(putOnTheKeyboard(kDeadKeysyms));
    struct Case {
        const char *what;
        bool atTheClick;
    };
    const Case cases[] = {{"typed with the click", true}, {"typed once the page shows", false}};
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("dead%1.html").arg(++round);
        const QString path = TestSupport::writeFile(name, kPage);
        DesktopProgram editor(QStringLiteral("Dalvex"), {path});
        ASSERT_FALSE(window(QStringLiteral("dead%1\\.html").arg(round), editor).isEmpty());
        const std::optional<QRect> tab = designTab(editor);
        ASSERT_TRUE(tab.has_value());
        ASSERT_TRUE(editor.running());
        QStringList steps = clickSteps(*tab);
        if (c.atTheClick)
            steps << QStringLiteral("key") << kDeadKeys;
        ASSERT_TRUE(desktop.xdotool(steps));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
        ASSERT_TRUE(editor.running());
        if (!c.atTheClick) {
            ASSERT_TRUE(desktop.xdotool(QStringList{QStringLiteral("key")} << kDeadKeys));
            ASSERT_TRUE(editor.running());
        }
        ASSERT_NO_FATAL_FAILURE(composedSavedOnceInsideTheBody(editor, path));
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
    }
}

// The main window's keys pressed while a page has the keyboard after a click
// into it (the design view's page, or the page in the browser tab): each does
// what it does from the source view, and what is typed after it goes where
// the editor shows it. Two documents are open, the page's and another one.
TEST_F(DesktopWebViewWindow, TheMainWindowsKeysWorkWhileAPageHasTheKeyboard)
{
    struct Files {
        QString page, other, third;
        QString name(const QString &path) const { return QFileInfo(path).fileName(); }
    };
    struct Case {
        const char *keys;
        bool inDesignView;
        const char *what;
        // A word typed into the page before the keys ("" for none).
        const char *typedBefore;
        std::function<void(DesktopProgram &, const Files &)> follows;
    };
    const auto openDialogOpensTheTypedName = [&](DesktopProgram &editor, const Files &files) {
        ASSERT_TRUE(treeHas(editor, QStringLiteral("dialog | Open File")));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(type(files.third));
        ASSERT_TRUE(key(QStringLiteral("Return")));
        ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | ") + files.name(files.third)));
        ASSERT_TRUE(titleNames(files.name(files.third)));
    };
    const auto fileMenuOpens = [&](DesktopProgram &editor, const Files &) {
        ASSERT_TRUE(treeHas(editor, QStringLiteral("menu item | New Document")));
        ASSERT_TRUE(editor.running());
        // The menu, then the menu bar's keyboard mode, let go of the keys.
        ASSERT_TRUE(key(QStringLiteral("Escape")));
        ASSERT_TRUE(treeLacks(editor, QStringLiteral("menu item | New Document")));
        ASSERT_TRUE(key(QStringLiteral("Escape")));
    };
    const Case cases[] = {
        {"ctrl+s", true, "the document is saved", "savedword",
         [&](DesktopProgram &editor, const Files &files) {
             EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(files.page).contains("savedword"); },
                                                TestSupport::kProgramCeilingMs))
                 << TestSupport::readFile(files.page).toStdString();
             ASSERT_TRUE(tabUnmarked(editor, files.name(files.page)));
         }},
        {"ctrl+o", true, "the Open dialog shows and opens the name typed into it", "", openDialogOpensTheTypedName},
        {"ctrl+f", true, "the find box shows and takes the typed text; the document stays unchanged", "",
         [&](DesktopProgram &editor, const Files &files) {
             ASSERT_TRUE(treeHas(editor, QStringLiteral("dialog | Find")));
             ASSERT_TRUE(editor.running());
             ASSERT_TRUE(type(QStringLiteral("Second")));
             ASSERT_TRUE(treeHas(editor, QStringLiteral("text | Find what: | Second")));
             ASSERT_TRUE(key(QStringLiteral("Return")));
             ASSERT_TRUE(treeLacks(editor, QStringLiteral("dialog | Find")));
             ASSERT_TRUE(editor.running());
             EXPECT_TRUE(tabUnmarked(editor, files.name(files.page)));
         }},
        {"ctrl+w", true, "the document closes", "",
         [&](DesktopProgram &editor, const Files &files) {
             ASSERT_TRUE(treeLacks(editor, QStringLiteral("page tab | ") + files.name(files.page)));
             ASSERT_TRUE(titleNames(files.name(files.other)));
         }},
        {"ctrl+Tab", true, "the other document shows and takes the keys, and Ctrl+Tab there comes back", "",
         [&](DesktopProgram &editor, const Files &files) {
             ASSERT_TRUE(titleNames(files.name(files.other)));
             ASSERT_TRUE(type(QStringLiteral("nextword")));
             ASSERT_TRUE(tabMarked(editor, files.name(files.other)));
             ASSERT_TRUE(editor.running());
             EXPECT_TRUE(tabUnmarked(editor, files.name(files.page)));
             ASSERT_NO_FATAL_FAILURE(savedInsideTheBody(editor, files.other, QStringLiteral("nextword")));
             ASSERT_TRUE(key(QStringLiteral("ctrl+Tab")));
             ASSERT_TRUE(titleNames(files.name(files.page)));
             ASSERT_TRUE(type(QStringLiteral("backword")));
             ASSERT_NO_FATAL_FAILURE(savedInsideTheBody(editor, files.page, QStringLiteral("backword")));
         }},
        {"alt+f", true, "the File menu opens, and the page has the keys again after it", "",
         [&](DesktopProgram &editor, const Files &files) {
             ASSERT_NO_FATAL_FAILURE(fileMenuOpens(editor, files));
             ASSERT_TRUE(type(QStringLiteral("menuword")));
             ASSERT_NO_FATAL_FAILURE(savedInsideTheBody(editor, files.page, QStringLiteral("menuword")));
         }},
        {"alt+F4", true, "the editor ends", "",
         [&](DesktopProgram &editor, const Files &) { EXPECT_TRUE(editor.endsCleanly()); }},
        {"ctrl+o", false, "the Open dialog shows and opens the name typed into it", "", openDialogOpensTheTypedName},
        {"ctrl+Tab", false, "the document shows and takes the keys", "",
         [&](DesktopProgram &editor, const Files &files) {
             ASSERT_TRUE(titleNames(files.name(files.page)));
             ASSERT_TRUE(type(QStringLiteral("nextword")));
             ASSERT_TRUE(tabMarked(editor, files.name(files.page)));
             ASSERT_TRUE(editor.running());
             ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
             ASSERT_TRUE(tabUnmarked(editor, files.name(files.page)));
             EXPECT_TRUE(TestSupport::readFile(files.page).contains("nextword"));
         }},
        {"alt+f", false, "the File menu opens", "", fileMenuOpens},
        {"alt+F4", false, "the editor ends", "",
         [&](DesktopProgram &editor, const Files &) { EXPECT_TRUE(editor.endsCleanly()); }},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.inDesignView ? " in the design view: " : " in the browser tab: ")
                     + c.what);
        ++round;
        Files files;
        files.page = TestSupport::writeFile(QStringLiteral("keyspage%1.html").arg(round), kPage);
        files.other = TestSupport::writeFile(QStringLiteral("keysother%1.html").arg(round), kPage);
        files.third = TestSupport::writeFile(QStringLiteral("keysthird%1.html").arg(round), kPage);
        DesktopProgram editor(QStringLiteral("Dalvex"), {files.page, files.other});
        ASSERT_FALSE(window(QStringLiteral("keysother%1\\.html").arg(round), editor).isEmpty());
        ASSERT_NO_FATAL_FAILURE(pageWithTheKeys(editor, files.page, c.inDesignView));
        if (*c.typedBefore) {
            ASSERT_TRUE(type(QString::fromLatin1(c.typedBefore)));
            ASSERT_TRUE(tabMarked(editor, files.name(files.page)));
        }
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(key(QString::fromLatin1(c.keys)));
        if (QString::fromLatin1(c.keys) != QLatin1String("alt+F4")) {
            ASSERT_TRUE(editor.running());
        }
        ASSERT_NO_FATAL_FAILURE(c.follows(editor, files));
        if (editor.process().state() == QProcess::NotRunning)
            continue;
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
    }
}

// The editor gets no processor time from just before a real click on the
// Design tab until a word has been typed after it (a busy machine): the
// click and the keys reach it at once, and the word goes into the page all
// the same, saved inside the body.
TEST_F(DesktopWebViewWindow, KeysTypedWithAClickOnDesignWhileTheEditorIsHeldUpReachThePage)
{
    const QString path = TestSupport::writeFile(QStringLiteral("heldup.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path});
    ASSERT_FALSE(window(QStringLiteral("heldup\\.html"), editor).isEmpty());
    const std::optional<QRect> tab = designTab(editor);
    ASSERT_TRUE(tab.has_value());
    ASSERT_TRUE(editor.running());
    {
        ASSERT_EQ(::kill(pid_t(editor.processId()), SIGSTOP), 0);
        const std::shared_ptr<void> goOn(nullptr, [&](void *) { ::kill(pid_t(editor.processId()), SIGCONT); });
        ASSERT_TRUE(desktop.xdotool(clickSteps(*tab) << QStringList{QStringLiteral("type"), QStringLiteral("--delay"),
                                                                    QStringLiteral("20"), QStringLiteral("heldup")}));
    }
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
    ASSERT_TRUE(editor.running());
    ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(path).contains("heldup"); },
                                       TestSupport::kProgramCeilingMs))
        << TestSupport::readFile(path).toStdString();
    ASSERT_TRUE(editor.running());
    const QByteArray saved = TestSupport::readFile(path);
    EXPECT_GT(saved.indexOf("heldup"), saved.indexOf("<body")) << saved.toStdString();
    EXPECT_LT(saved.indexOf("heldup"), saved.indexOf("</body>")) << saved.toStdString();
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}

// On a Wayland desktop (a headless compositor: no keyboard, no pointer), a
// page opens in the design view, which shows it (the page's own accessible
// tree: its title and its first paragraph), Design and Edit switch back and
// forth, and File > Exit ends the editor cleanly: exit code 0, the page
// unchanged, no file left beside it, no crash noted.
TEST_F(DesktopWebViewWindowOnWayland, APageShowsInTheDesignViewTheViewsSwitchAndTheEditorEndsCleanly)
{
    const QString path = TestSupport::writeFile(QStringLiteral("wayland.html"), DesignPageOnDesktop::kPage);
    DesktopProgram editor(wayland, QStringLiteral("Dalvex"), {path});
    ASSERT_TRUE(treeHas(editor, QStringLiteral("page tab | wayland.html"))) << editor.output().toStdString();
    ASSERT_TRUE(editor.running());
    for (const char *visit : {"first visit", "second visit"}) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(pressTab(editor, QStringLiteral("Design")));
        ASSERT_TRUE(editor.running());
        EXPECT_TRUE(treeHas(editor, QStringLiteral("document web | Tabs"))) << "the design view never showed the page";
        EXPECT_TRUE(treeHas(editor, QStringLiteral("label | Hello there")));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(pressTab(editor, QStringLiteral("Edit")));
        ASSERT_TRUE(editor.running());
        EXPECT_TRUE(treeHas(editor, QStringLiteral("<p class=\"first\">Hello there</p>")));
        EXPECT_TRUE(treeLacks(editor, QStringLiteral("document web")));
        ASSERT_TRUE(editor.running());
    }
    EXPECT_TRUE(treeLacks(editor, QStringLiteral("wayland.html *")));
    ASSERT_TRUE(wayland.doActionOnAny(editor.processId(), QStringLiteral("menu item"), QStringLiteral("Exit"),
                                      QStringLiteral("press")));
    EXPECT_TRUE(editor.endsCleanly());
    EXPECT_FALSE(editor.output().contains(QStringLiteral("ended unexpectedly"))) << editor.output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(qEnvironmentVariable("DALVEX_HOME") + QStringLiteral("/crash.log")));
    EXPECT_EQ(TestSupport::readFile(path), DesignPageOnDesktop::kPage);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("wayland.html")});
}

// The focus moves into the design view's page and out of it by clicks, out
// of it by Ctrl+Tab and back into it by Ctrl+Tab from the other document
// (whose window hid the page's while it showed): the caret blinks where the
// keys go, and only there (the page's caret stops while another part has the
// keys, and the other part's stops while the page has them), and the words
// typed land there.
TEST_F(DesktopWebViewWindow, TheCaretShowsWhereTheKeysGoAsTheFocusMovesInAndOutOfThePage)
{
    const QString path = TestSupport::writeFile(QStringLiteral("caret.html"), kPage);
    const QString other = TestSupport::writeFile(QStringLiteral("caretother.html"), kPage);
    DesktopProgram editor(QStringLiteral("Dalvex"), {path, other});
    ASSERT_FALSE(window(QStringLiteral("caretother\\.html"), editor).isEmpty());
    ASSERT_NO_FATAL_FAILURE(pageWithTheKeys(editor, path, true));
    const QRect page = pageOnTheScreen();
    const QRect addressBox = onTheScreen(editor, QStringLiteral("combo box"), QStringLiteral("about:blank"));
    ASSERT_FALSE(page.isEmpty());
    ASSERT_FALSE(addressBox.isEmpty());
    // The page's caret may sit on its first line only: the page's area
    // watched for it is the top of the page, clear of the address box.
    const QRect pageTop(page.x(), page.y(), page.width(), std::min(page.height(), 80));

    enum class Place { Page, AddressBox, OtherSource };
    struct Move {
        const char *how;
        std::function<bool()> move;
        Place keysGo;
        const char *word;
    };
    const Move moves[] = {
        {"a click into the page", [] { return true; }, Place::Page, "firstword"},
        {"a click into the address box", [&] { return clickAt(addressBox); }, Place::AddressBox, "boxword"},
        {"a click back into the page", [&] { return clickAt(QRect(page.x() + 40, page.y() + 17, 1, 1)); }, Place::Page,
         "againword"},
        {"Ctrl+Tab to the other document", [&] { return key(QStringLiteral("ctrl+Tab")); }, Place::OtherSource,
         "otherword"},
        {"Ctrl+Tab back to the design view's document", [&] { return key(QStringLiteral("ctrl+Tab")); }, Place::Page,
         "backword"},
    };
    for (const Move &m : moves) {
        SCOPED_TRACE(m.how);
        ASSERT_TRUE(m.move());
        ASSERT_TRUE(editor.running());
        const QString word = QString::fromLatin1(m.word);
        switch (m.keysGo) {
        case Place::Page:
            ASSERT_TRUE(titleNames(QStringLiteral("caret.html")));
            EXPECT_TRUE(caretBlinksOnlyIn(pageTop, addressBox));
            ASSERT_TRUE(type(word));
            ASSERT_NO_FATAL_FAILURE(savedInsideTheBody(editor, path, word));
            ASSERT_TRUE(tabUnmarked(editor, QStringLiteral("caret.html")));
            break;
        case Place::AddressBox:
            EXPECT_TRUE(caretBlinksOnlyIn(addressBox, pageTop));
            ASSERT_TRUE(type(word));
            EXPECT_TRUE(treeHas(editor, QStringLiteral("about:blank") + word));
            EXPECT_TRUE(tabUnmarked(editor, QStringLiteral("caret.html")));
            break;
        case Place::OtherSource:
            ASSERT_TRUE(titleNames(QStringLiteral("caretother.html")));
            EXPECT_TRUE(caretBlinksOnlyIn(onTheScreen(editor, QStringLiteral("text"), QString()), addressBox));
            ASSERT_TRUE(type(word));
            ASSERT_TRUE(tabMarked(editor, QStringLiteral("caretother.html")));
            ASSERT_TRUE(key(QStringLiteral("ctrl+s")));
            EXPECT_TRUE(TestSupport::waitUntil([&] { return TestSupport::readFile(other).contains(word.toUtf8()); },
                                               TestSupport::kProgramCeilingMs));
            break;
        }
        ASSERT_TRUE(editor.running());
    }
    ASSERT_TRUE(close(window(kMainTitle, editor)));
    EXPECT_TRUE(editor.endsCleanly());
}
