// The built editor on the test desktop in the first moments after a click on
// the Design tab: a person who clicks another program at once keeps typing
// there (the editor takes no keyboard back from it), and dead keys typed
// while the page comes up compose their letters in the page.
#include "DesignKeysOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class DesktopWebViewKeys : public DesignKeysOnDesktop
{
protected:
    // The letters of the key presses the key watcher got, in their order.
    static QString lettersPressed(DesktopProgram &watcher)
    {
        static const QRegularExpression press(
            QStringLiteral("KeyPress event,[^\\n]*\\n[^\\n]*\\n[^\\n]*keysym 0x[0-9a-f]+, ([a-z])\\)"));
        QString letters;
        for (const QRegularExpressionMatch &match : press.globalMatch(watcher.output()))
            letters += match.captured(1);
        return letters;
    }
};

// The same, for each of a person's pauses (ms) after the click on Design:
// before a click into another program, or before dead keys.
class DesktopWebViewKeysElsewhere : public DesktopWebViewKeys, public testing::WithParamInterface<int>
{
};
class DesktopWebViewDeadKeys : public DesktopWebViewKeys, public testing::WithParamInterface<int>
{
};

std::string pauseName(const testing::TestParamInfo<int> &pause)
{
    return std::to_string(pause.param) + "ms";
}

} // namespace

// The page's window fills the editor, a small window of another program is
// kept above it, and the person clicks the Design tab, then, at once or
// 0.1 s or 0.2 s later, into the other program, and types a word there (40 ms
// a key): the whole word reaches the other program, which keeps the keyboard
// once the page has shown (the next keys go there too), and nothing reaches
// the page, which stays unchanged.
TEST_P(DesktopWebViewKeysElsewhere, KeysTypedIntoAnotherProgramClickedRightAfterDesignAllStayThere)
{
    {
        const int pauseMs = GetParam();
        const QString name = QStringLiteral("elsewhere%1.html").arg(pauseMs);
        const QString path = TestSupport::writeFile(name, kPage);
        DesktopProgram editor(QStringLiteral("Dalvex"), {path});
        const QString main = window(QStringLiteral("elsewhere%1\\.html").arg(pauseMs), editor);
        ASSERT_FALSE(main.isEmpty());
        QString otherWindow;
        std::unique_ptr<DesktopProgram> other;
        // The other program's small window is kept above the editor's, which
        // has the keyboard.
        ASSERT_NO_FATAL_FAILURE(keyWatcherBesideTheEditor(main, other, otherWindow));
        DesktopProgram above(QStringLiteral("window_above"), {otherWindow});
        ASSERT_TRUE(above.endsCleanly()) << above.output().toStdString();
        const std::optional<QRect> tab = designTab(editor);
        ASSERT_TRUE(tab.has_value());
        ASSERT_TRUE(editor.running());
        // The pause is the person's, between the two clicks.
        ASSERT_TRUE(desktop.xdotool(clickSteps(*tab, pauseMs)
                                    << clickSteps(QRect(1060, 160, 1, 1))
                                    << QStringList{QStringLiteral("type"), QStringLiteral("--delay"),
                                                   QStringLiteral("40"), QStringLiteral("secret")}));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(type(QStringLiteral("zq")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return lettersPressed(*other).contains(QStringLiteral("zq")); },
                                           TestSupport::kProgramCeilingMs));
        EXPECT_EQ(lettersPressed(*other), QStringLiteral("secretzq")) << other->output().toStdString();
        ASSERT_NO_FATAL_FAILURE(keyboardStayedElsewhere(editor, otherWindow, name, path));
    }
}

// A keyboard with dead keys (US International): a dead acute, grave and
// diaeresis, each before its letter, and an "x", typed 40 ms a key from the
// click on the Design tab, or 0.3 s or 0.7 s after it, while the page comes
// up: the page gets "éàüx", each composed letter once and no accent of its
// own, and the save puts them inside the body.
TEST_P(DesktopWebViewDeadKeys, DeadKeysTypedInTheFirstMomentsAfterAClickOnDesignComposeTheirLetters)
{
    ASSERT_TRUE(putOnTheKeyboard(kDeadKeysyms));
    {
        const int pauseMs = GetParam();
        const QString name = QStringLiteral("accents%1.html").arg(pauseMs);
        const QString path = TestSupport::writeFile(name, kPage);
        DesktopProgram editor(QStringLiteral("Dalvex"), {path});
        ASSERT_FALSE(window(QStringLiteral("accents%1\\.html").arg(pauseMs), editor).isEmpty());
        const std::optional<QRect> tab = designTab(editor);
        ASSERT_TRUE(tab.has_value());
        ASSERT_TRUE(editor.running());
        // The pause is the person's, between the click and the first key.
        ASSERT_TRUE(desktop.xdotool(clickSteps(*tab, pauseMs)
                                    << QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                   QStringLiteral("40")}
                                    << kDeadKeys));
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(screenShows(kPagePink)) << "the design view never showed the page";
        ASSERT_TRUE(editor.running());
        ASSERT_NO_FATAL_FAILURE(composedSavedOnceInsideTheBody(editor, path));
        ASSERT_TRUE(close(window(kMainTitle, editor)));
        EXPECT_TRUE(editor.endsCleanly());
    }
}

INSTANTIATE_TEST_SUITE_P(OtherProgramClickedAfter, DesktopWebViewKeysElsewhere, testing::Values(0, 100, 200), pauseName);
INSTANTIATE_TEST_SUITE_P(TypedAfter, DesktopWebViewDeadKeys, testing::Values(0, 300, 700), pauseName);
