#pragma once

// What the tests of hand-overs between the built programs on the test
// desktop share: the programs' boxes answered from a script and logged, the
// editor a person starts and when it has come up, the documents an editor
// shows, and which editor holds the instance lock.
#include "RealDesktop.h"
#include "TestSupport.h"

#include "platform/dde/EditorPresence.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>

namespace EditorHandOver {

inline const QString kMainTitle = QStringLiteral("^Quorbel Editor Professional");

// A test of the built programs on the test desktop, which must be there, for
// each parameter of type P.
template <typename P>
class OnTheDesktop : public testing::TestWithParam<P>
{
protected:
    RealDesktop &desktop = RealDesktop::shared();
    void SetUp() override { ASSERT_EQ(desktop.missing(), QString()); }
};

// The environment of a program whose boxes are answered by `script` and
// logged (as "<name>.log"); a box the script does not expect ends the
// program (exit code 97).
inline QProcessEnvironment scriptedBoxes(const QString &name, const QByteArray &script)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"),
               TestSupport::writeFile(name + QStringLiteral(".script"), script));
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), TestSupport::path(name + QStringLiteral(".log")));
    return env;
}

// The boxes logged so far, one line each.
inline QStringList loggedBoxes(const QString &name)
{
    return QString::fromUtf8(TestSupport::readFile(TestSupport::path(name + QStringLiteral(".log"))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The files the editor with the process id shows in document windows (each
// window's frame is named by its file's full path), in the tree's order.
inline QStringList openDocuments(RealDesktop &desktop, qint64 editor)
{
    static const QRegularExpression frame(QStringLiteral("^\\s*frame \\| (/.*)$"));
    QStringList windows;
    for (const QString &line : desktop.accessibleTree(editor)) {
        const QRegularExpressionMatch match = frame.match(line);
        if (match.hasMatch() && !windows.contains(match.captured(1)))
            windows << match.captured(1);
    }
    return windows;
}

// The editor that holds the instance lock (the one that runs), by the
// process id its lock file names; 0 when none does.
inline qint64 runningEditor()
{
    const QByteArray pid = TestSupport::readFile(qEnvironmentVariable("XDG_RUNTIME_DIR")
                                                 + QStringLiteral("/orvane-dde/Dalvex.lock"));
    const qint64 id = pid.trimmed().toLongLong();
    return id > 0 && ::kill(pid_t(id), 0) == 0 ? id : 0;
}

// The editor a person starts without a file ("/nointro"), in the current
// folder, its boxes answered from the script "editor", which expects none.
inline DesktopProgram idleEditor()
{
    return DesktopProgram(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")},
                          scriptedBoxes(QStringLiteral("editor"), QByteArray()));
}

// How far an editor's start is waited for: until it holds the instance
// lock, or until it takes the names handed over to it.
enum class Awaited { TheLock, HandOvers };

// Whether the editor came up in time: its main window shows (`window`, when
// given, gets its id) and it is as far as awaited. A failure tells what the
// editor wrote.
inline testing::AssertionResult cameUp(RealDesktop &desktop, DesktopProgram &editor, Awaited awaited,
                                       QString *window = nullptr)
{
    const QString shown = desktop.waitForWindow(kMainTitle, TestSupport::kProgramCeilingMs);
    if (window)
        *window = shown;
    if (shown.isEmpty())
        return testing::AssertionFailure() << "no main window: " << editor.output().toStdString();
    const bool far = awaited == Awaited::HandOvers
                         ? TestSupport::waitUntil([] { return EditorPresence::now() == EditorPresence::State::Ready; },
                                                  TestSupport::kProgramCeilingMs)
                         : TestSupport::waitUntil([] { return runningEditor() != 0; }, TestSupport::kProgramCeilingMs);
    if (!far)
        return testing::AssertionFailure() << (awaited == Awaited::HandOvers ? "takes no hand-overs: " : "no lock: ")
                                           << editor.output().toStdString();
    return testing::AssertionSuccess();
}

// Whether the editor shows exactly these files, in any order, within the
// ceiling.
inline testing::AssertionResult showsOnly(RealDesktop &desktop, qint64 editor, QStringList files)
{
    std::sort(files.begin(), files.end());
    QStringList shown;
    const bool done = TestSupport::waitUntil(
        [&] {
            shown = openDocuments(desktop, editor);
            std::sort(shown.begin(), shown.end());
            return shown == files;
        },
        TestSupport::kProgramCeilingMs);
    if (done)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "shown: " << shown.join(QLatin1Char(' ')).toStdString();
}

// Hands the names over from another program, the launcher ("opener") or a
// second start of the editor ("Dalvex"), started in `folder` (the current
// one for none), its boxes answered from the script "sender", which expects
// none: it ends with 0 and shows no box.
inline void handsOverCleanly(const QString &program, const QStringList &names, const QString &folder = QString())
{
    if (!folder.isEmpty())
        QDir::setCurrent(folder);
    DesktopProgram sender(program, names, scriptedBoxes(QStringLiteral("sender"), QByteArray()));
    if (!folder.isEmpty())
        QDir::setCurrent(TestSupport::home());
    EXPECT_TRUE(sender.endsCleanly(3 * TestSupport::kProgramCeilingMs));
    EXPECT_EQ(loggedBoxes(QStringLiteral("sender")), QStringList());
}

} // namespace EditorHandOver
