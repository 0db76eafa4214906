// The editor run by root, as on a fresh machine without a desktop user: the
// web engine refuses to start as root with its sandbox on and ends the whole
// program with its first page. The editor switches the sandbox off itself
// and says so once; where the person switched it off, it says nothing.
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QColor>
#include <QList>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace {

const QString kMainTitle = QStringLiteral("^Quorbel Editor Professional");
const QString kWelcomeTitle = QStringLiteral("^Welcome To Quorbel Editor Professional 3\\.0 Freeware$");
// The heading colour of the shipped welcome page.
const QColor kWelcomeHeading(0x1f, 0x4e, 0x79);
// The background of the test page: no part of the editor itself has it.
const QColor kPagePink(0xd0, 0x40, 0x80);
const QString kSandboxLine = QStringLiteral("Web pages are shown without the web engine's sandbox");
const QString kDisableSandbox = QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX");

TEST(DesktopWebAsRoot, WebPagesShowAndTheEditorStaysUpWhateverTheSandboxVariableSays)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs to run as root";
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    const QString page = TestSupport::writeFile(
        QStringLiteral("page.html"),
        "<!DOCTYPE html>\n<html>\n<body style=\"background:#d04080\">\n<p>Hello there</p>\n</body>\n</html>\n");
    struct Case {
        const char *what;
        bool withPage;
        // The sandbox variable as the person left it: unset, or set.
        bool variableSet;
        // The editor's line about the sandbox, once, or never.
        bool sandboxLine;
    } cases[] = {
        {"no file, the variable unset", false, false, true},
        {"a page, the variable set", true, true, false},
        // Last: the line typed here leaves an autosave copy that a later
        // start would offer back.
        {"a page and a line typed, the variable unset", true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment extra;
        QStringList unset;
        if (c.variableSet)
            extra.insert(kDisableSandbox, QStringLiteral("1"));
        else
            unset << kDisableSandbox;
        DesktopProgram editor(QStringLiteral("Dalvex"), c.withPage ? QStringList{page} : QStringList{}, extra, unset);
        // The environment the editor was started with, as the system keeps it.
        // (The system fills it in as the program starts.)
        QByteArray started;
        TestSupport::waitUntil([&] {
            started = TestSupport::readFile(QStringLiteral("/proc/%1/environ").arg(editor.processId()));
            return !started.isEmpty();
        });
        ASSERT_FALSE(started.isEmpty());
        const QList<QByteArray> variables = started.split('\0');
        EXPECT_EQ(
            std::any_of(variables.begin(), variables.end(),
                        [](const QByteArray &variable) { return variable.startsWith("QTWEBENGINE_DISABLE_SANDBOX="); }),
            c.variableSet);
        const QString main = desktop.waitForWindow(c.withPage ? QStringLiteral("page\\.html") : kWelcomeTitle,
                                                   TestSupport::kProgramCeilingMs);
        ASSERT_FALSE(main.isEmpty()) << (editor.running() ? "no window showed" : editor.output().toStdString());
        ASSERT_TRUE(editor.running());
        if (c.withPage && !c.variableSet) {
            ASSERT_TRUE(desktop.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                                         QStringLiteral("<!-- typed line -->")}));
            ASSERT_TRUE(editor.running());
        }
        if (c.withPage) {
            ASSERT_TRUE(TestSupport::waitUntil(
                [&] { return desktop.click(editor.processId(), QStringLiteral("page tab"), QStringLiteral("Design")); },
                TestSupport::kProgramCeilingMs));
            EXPECT_TRUE(TestSupport::waitUntil(
                [&] { return RealDesktop::countColour(desktop.grab(QStringLiteral("0")), kPagePink) >= 2000; },
                TestSupport::kProgramCeilingMs))
                << "the design view never showed the page";
        } else {
            EXPECT_TRUE(TestSupport::waitUntil(
                [&] { return RealDesktop::countColour(desktop.grab(main), kWelcomeHeading) >= 200; },
                TestSupport::kProgramCeilingMs))
                << "the welcome page never showed";
        }
        ASSERT_TRUE(editor.running());
        // The page stands and the editor with it, its main window included.
        EXPECT_FALSE(desktop.waitForWindow(kMainTitle, TestSupport::kProgramCeilingMs).isEmpty());
        ASSERT_TRUE(editor.running());
        const QString output = editor.output();
        EXPECT_EQ(output.count(kSandboxLine), c.sandboxLine ? 1 : 0) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("Running as root without"))) << output.toStdString();
        if (c.withPage && !c.variableSet) {
            // The typed line would be asked about: the last case ends it here.
            editor.process().kill();
            ASSERT_TRUE(editor.process().waitForFinished(TestSupport::kProgramCeilingMs));
        } else {
            if (!c.withPage) {
                ASSERT_TRUE(desktop.xdotool(
                    {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Escape")}));
                EXPECT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(kWelcomeTitle); }));
            }
            // Closed as a person closes it, so that the web engine's
            // processes end with it before the next case starts the editor.
            const QString mainWindow = desktop.waitForWindow(kMainTitle, TestSupport::kProgramCeilingMs);
            ASSERT_TRUE(
                desktop
                    .xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow,
                              QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("alt+F4")})
                    .has_value());
            EXPECT_TRUE(editor.endsCleanly());
        }
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !desktop.hasWindow(kMainTitle); }));
    }
}

} // namespace
