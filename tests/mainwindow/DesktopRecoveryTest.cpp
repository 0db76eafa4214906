// The start after a crash on a desktop as a person has one: each autosave
// copy left beside a document is offered in a question of its own, which
// names the document and stands above every window of the editor (the
// splash window included), so that its buttons take a click of the mouse.
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString kQuestionTitle = QStringLiteral("^Autosave Feature$");

// The ids of the desktop's managed windows, bottom first, as the window
// manager stacks them (decimal, as xdotool names windows).
QStringList stacking(RealDesktop &desktop)
{
    QProcess xprop;
    xprop.setProcessEnvironment(desktop.environment());
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!xprop.waitForFinished(TestSupport::kProgramCeilingMs) || xprop.exitCode() != 0)
        return {};
    const QString output = QString::fromLatin1(xprop.readAllStandardOutput());
    QStringList ids;
    for (const QString &hex : output.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qulonglong id = hex.trimmed().toULongLong(&ok, 16);
        if (ok)
            ids << QString::number(id);
    }
    return ids;
}

// The visible windows whose title matches, by id.
QStringList windows(RealDesktop &desktop, const QString &title)
{
    const auto found = desktop.xdotool(
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title});
    return found ? found->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

TEST(DesktopRecovery, EachQuestionAfterACrashIsTopmostNamesItsDocumentAndTakesAClick)
{
    RealDesktop &desktop = RealDesktop::shared();
    ASSERT_EQ(desktop.missing(), QString());
    const QStringList names{QStringLiteral("alpha.txt"), QStringLiteral("beta.txt"), QStringLiteral("gamma.txt")};
    QStringList paths;
    for (const QString &name : names)
        paths << TestSupport::writeFile(QStringLiteral("work/") + name, "saved text\n");

    // First run: a line typed into each document, each written to its
    // autosave copy (the one left for another and the ticking one), then
    // the editor killed.
    {
        DesktopProgram editor(QStringLiteral("Dalvex"), paths);
        ASSERT_FALSE(desktop.waitForWindow(QStringLiteral("gamma\\.txt"), TestSupport::kProgramCeilingMs).isEmpty())
            << editor.output().toStdString();
        for (int i = int(names.size()) - 1; i >= 0; --i) {
            ASSERT_TRUE(TestSupport::waitUntil(
                [&] { return desktop.click(editor.processId(), QStringLiteral("page tab"), names.at(i)); },
                TestSupport::kProgramCeilingMs));
            ASSERT_TRUE(editor.running());
            ASSERT_TRUE(desktop.xdotool(
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("typed ")}));
            ASSERT_TRUE(TestSupport::waitUntil(
                [&] {
                    return desktop.accessibleTree(editor.processId())
                        .join(QLatin1Char('\n'))
                        .contains(names.at(i) + QStringLiteral(" *"));
                },
                TestSupport::kProgramCeilingMs));
            ASSERT_TRUE(editor.running());
        }
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] {
                return std::all_of(paths.begin(), paths.end(), [](const QString &path) {
                    return TestSupport::readFile(path + QStringLiteral(".auto")) == "typed saved text\n";
                });
            },
            TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(editor.running());
        ::kill(pid_t(editor.processId()), SIGKILL);
        ASSERT_TRUE(editor.process().waitForFinished(TestSupport::kProgramCeilingMs));
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return windows(desktop, QStringLiteral("Quorbel")).isEmpty(); }));

    // The start after: one question for each copy, each answered Yes with a
    // click on its button.
    DesktopProgram again(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")});
    QSet<QString> answered;
    QStringList named;
    for (int round = 0; round < int(paths.size()); ++round) {
        SCOPED_TRACE(round);
        QString question;
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] {
                for (const QString &id : windows(desktop, kQuestionTitle)) {
                    if (!answered.contains(id))
                        question = id;
                }
                return !question.isEmpty() || !again.running();
            },
            TestSupport::kProgramCeilingMs));
        ASSERT_TRUE(again.running());
        ASSERT_FALSE(question.isEmpty()) << "no question showed";
        // Above every other window, the splash window included.
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            const QStringList order = stacking(desktop);
            return !order.isEmpty() && order.last() == question;
        })) << stacking(desktop).join(QLatin1Char(' ')).toStdString()
            << " question " << question.toStdString();
        // The question's own text, then the document on a line of its own.
        QString document;
        QString tree;
        TestSupport::waitUntil([&] {
            tree = desktop.accessibleTree(again.processId()).join(QLatin1Char('\n'));
            for (const QString &path : paths) {
                const QRegularExpression pattern(QStringLiteral("retreive your latest changes\\?(\\\\r|\\\\n|\\s)+")
                                                 + QRegularExpression::escape(path)
                                                 + QStringLiteral("($|\\s|\\\\r|\\\\n)"));
                if (pattern.match(tree).hasMatch())
                    document = path;
            }
            return !document.isEmpty();
        });
        EXPECT_FALSE(document.isEmpty()) << tree.toStdString();
        EXPECT_FALSE(named.contains(document)) << document.toStdString();
        named << document;
        // A person's click on Yes answers it.
        ASSERT_TRUE(desktop.click(again.processId(), QStringLiteral("push button"), QStringLiteral("Yes")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !windows(desktop, kQuestionTitle).contains(question); }))
            << "the click on Yes did not reach the question";
        answered.insert(question);
        ASSERT_TRUE(again.running());
    }
    // Every copy was taken: the documents hold the typed text again, as a
    // change, and the files their own.
    EXPECT_FALSE(desktop.waitForWindow(QStringLiteral("^Quorbel Editor Professional"), TestSupport::kProgramCeilingMs)
                     .isEmpty());
    ASSERT_TRUE(again.running());
    for (const QString &name : names) {
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            return desktop.accessibleTree(again.processId())
                .join(QLatin1Char('\n'))
                .contains(QStringLiteral("page tab | ") + name + QStringLiteral(" *"));
        })) << name.toStdString();
    }
    EXPECT_EQ(named.size(), paths.size());
    for (const QString &path : paths)
        EXPECT_EQ(TestSupport::readFile(path), QByteArray("saved text\n"));
    EXPECT_TRUE(windows(desktop, kQuestionTitle).isEmpty());
    ASSERT_TRUE(again.running());
}

} // namespace
