// The built editor asked to end by a signal on the test desktop: a logout
// (SIGTERM) or the terminal that started it closing (SIGHUP) keeps the words
// just typed, in the source view or the design view, in the file's autosave
// copy; started under nohup, a closed terminal leaves it running.
#include "DesignPageOnDesktop.h"

#include "core/SettingsKeys.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using DesktopEndSignals = DesignPageOnDesktop;

TEST_F(DesktopEndSignals, AWordTypedRightBeforeTheSignalIsKeptUnlessTheSignalIsIgnored)
{
    struct Case {
        const char *what;
        int signal;
        bool designView;
        // Started under nohup: SIGHUP is ignored from the start.
        bool underNohup;
    } cases[] = {
        {"SIGTERM in the source view", SIGTERM, false, false}, {"SIGTERM in the design view", SIGTERM, true, false},
        {"SIGHUP in the source view", SIGHUP, false, false},   {"SIGHUP in the design view", SIGHUP, true, false},
        {"SIGHUP under nohup", SIGHUP, false, true},
    };
    // No tick of the autosave timer writes a copy: what is there at the end,
    // the end wrote.
    ASSERT_TRUE(Dalvex::SaveSetting(Dalvex::SettingsKeys::Autosave, false));
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("signal%1.html").arg(++round);
        const QString path = TestSupport::writeFile(name, kPage);
        const QString copy = path + QStringLiteral(".auto");
        const QString program = c.underNohup ? QStringLiteral("/usr/bin/nohup") : QStringLiteral("Dalvex");
        QStringList arguments{path};
        if (c.underNohup)
            arguments.prepend(TestSupport::binaryDir() + QStringLiteral("/Dalvex"));
        DesktopProgram editor(program, arguments);
        const QString main = window(QRegularExpression::escape(name), editor);
        ASSERT_FALSE(main.isEmpty());
        if (c.designView) {
            ASSERT_NO_FATAL_FAILURE(designViewWithCaret(editor));
            ASSERT_TRUE(key(QStringLiteral("End")));
        } else {
            ASSERT_TRUE(desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main}));
        }
        ASSERT_TRUE(type(QStringLiteral(" zebra")));
        ASSERT_TRUE(tabMarked(editor, name));
        ASSERT_TRUE(editor.running());

        ::kill(pid_t(editor.processId()), c.signal);
        if (c.underNohup) {
            // The signal went by: the editor takes the next word, and a
            // logout still ends it with both words kept.
            ASSERT_TRUE(type(QStringLiteral(" yak")));
            EXPECT_TRUE(treeHas(editor, QStringLiteral(" zebra yak")));
            ASSERT_TRUE(editor.running());
            ::kill(pid_t(editor.processId()), SIGTERM);
        }
        EXPECT_TRUE(editor.endsCleanly());
        EXPECT_EQ(TestSupport::readFile(path), kPage);
        const QByteArray kept = TestSupport::readFile(copy);
        EXPECT_TRUE(kept.contains(c.designView ? "Hello there zebra</p>" : " zebra")) << kept.toStdString();
        if (c.underNohup) {
            EXPECT_TRUE(kept.contains(" zebra yak")) << kept.toStdString();
        }
        // The next start offers no copy of this round.
        QFile::remove(copy);
    }
}

} // namespace
