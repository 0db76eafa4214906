// The built editor's main window as a screen reader reads it on a desktop as
// a person has one (an X display through the xcb platform, a window manager,
// the accessibility bus): every button and picture a person can reach has a
// name, its tip or its caption.
#include "RealDesktop.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The showing buttons and pictures of the program's accessible tree that
// have no name.
QStringList unnamedControls(const RealDesktop &desktop, qint64 processId)
{
    static const QStringList roles{QStringLiteral("push button"),     QStringLiteral("toggle button"),
                                   QStringLiteral("check box"),       QStringLiteral("radio button"),
                                   QStringLiteral("image"),           QStringLiteral("icon"),
                                   QStringLiteral("push button menu")};
    QStringList found;
    for (const QString &line : desktop.accessibleTree(processId)) {
        // "role | name", or "role | name | text"; an empty name leaves "role |".
        const qsizetype bar = line.indexOf(QLatin1String(" |"));
        const QString role = line.left(bar).trimmed();
        const QString name = line.mid(bar + 2).section(QStringLiteral(" | "), 0, 0).trimmed();
        if (bar >= 0 && roles.contains(role) && name.isEmpty())
            found << line.trimmed();
    }
    return found;
}

TEST(DesktopAccessibleNames, EveryButtonAndPictureOfTheMainWindowHasAName)
{
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    const QString file = TestSupport::writeFile(QStringLiteral("named.txt"), "one line\n");
    DesktopProgram editor(QStringLiteral("Dalvex"), {file});
    ASSERT_FALSE(desktop.waitForWindow(QStringLiteral("named\\.txt"), TestSupport::kProgramCeilingMs).isEmpty())
        << editor.output().toStdString();
    ASSERT_TRUE(editor.running());
    // The toolbar is there (its picture-only buttons among the rest).
    const auto treeHas = [&](const QString &line) {
        return TestSupport::waitUntil(
            [&] { return desktop.accessibleTree(editor.processId()).join(QLatin1Char('\n')).contains(line); },
            TestSupport::kProgramCeilingMs);
    };
    EXPECT_TRUE(treeHas(QStringLiteral("push button | Save All Open Files")));
    EXPECT_TRUE(treeHas(QStringLiteral("push button | Toggles Workdesk")));
    EXPECT_EQ(unnamedControls(desktop, editor.processId()), QStringList())
        << desktop.accessibleTree(editor.processId()).join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(editor.running());
}

} // namespace
