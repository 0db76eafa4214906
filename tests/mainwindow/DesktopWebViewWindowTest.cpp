// The built editor's main window on the test desktop as its first web view
// shows: a close that comes while a message box is open leaves the editor
// running under it.
#include "EditorOnDesktop.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

const QString kMainTitle = QStringLiteral("^Quorbel Editor Professional");

const QByteArray kPage = "<!DOCTYPE html>\n<html>\n<head><title>Tabs</title></head>\n"
                         "<body style=\"background:#d04080\">\n<p class=\"first\">Hello there</p>\n"
                         "<P>Second</P>\n</body>\n</html>\n";

const QString kCantCreate = QStringLiteral("Unable to switch to design view. Can't create the design template");

class DesktopWebViewWindow : public EditorOnDesktop
{
protected:
    // Whether a line of the program's accessible tree holds the text now.
    bool treeHoldsNow(DesktopProgram &program, const QString &text)
    {
        const QStringList tree = desktop.accessibleTree(program.processId());
        return std::any_of(tree.begin(), tree.end(), [&](const QString &line) { return line.contains(text); });
    }

    bool pause(int ms)
    {
        return ms <= 0 || desktop.xdotool({QStringLiteral("sleep"), QString::number(ms / 1000.0)}).has_value();
    }

    // Chooses a view tab with a real mouse click, or through its accessible
    // action as a screen reader does.
    bool chooseTab(DesktopProgram &editor, const QString &tab, bool withTheMouse)
    {
        if (withTheMouse)
            return click(editor, QStringLiteral("page tab"), tab);
        return TestSupport::waitUntil(
            [&] {
                return desktop.doAction(editor.processId(), QStringLiteral("page tab"), tab, QStringLiteral("press"));
            },
            TestSupport::kProgramCeilingMs);
    }
};

} // namespace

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
