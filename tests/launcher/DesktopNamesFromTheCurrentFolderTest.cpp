// Names on their way into the built editor from the folder they were given
// in, on the test desktop: the editor's first start, a second start and the
// launcher. A name with ".." after a symbolic link opens the file the system
// opens by it (above the link's target), given relative or absolute; a
// relative name from a current folder that was removed is told, and never
// looked for in the editor's own folder, while the other names open.
#include "EditorHandOver.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "platform/CommandLine.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

using namespace EditorHandOver;

enum class Road { EditorStart, SecondStart, Launcher };

struct NamesCase {
    const char *what;
    Road road;
    bool absolute = false; // the names given with the folder in front
};

void PrintTo(const NamesCase &c, std::ostream *out)
{
    *out << c.what;
}

std::string caseName(const testing::TestParamInfo<NamesCase> &info)
{
    std::string road;
    switch (info.param.road) {
    case Road::EditorStart: road = "EditorStart"; break;
    case Road::SecondStart: road = "SecondStart"; break;
    case Road::Launcher: road = "Launcher"; break;
    }
    return road + (info.param.absolute ? "Absolute" : "Relative");
}

// The editor to hand names to, started in `folder` without a file; null
// (with a failure) when it did not come up.
std::unique_ptr<DesktopProgram> startEditor(RealDesktop &desktop, const QString &folder)
{
    QDir::setCurrent(folder);
    auto editor = std::make_unique<DesktopProgram>(QStringLiteral("Dalvex"), QStringList{QStringLiteral("/nointro")},
                                                   scriptedBoxes(QStringLiteral("editor"), {}));
    QDir::setCurrent(TestSupport::home());
    if (const testing::AssertionResult up = cameUp(desktop, *editor, Awaited::TheLock); !up) {
        ADD_FAILURE() << "the editor did not come up: " << up.message();
        return nullptr;
    }
    return editor;
}

class DesktopNamesThroughALink : public OnTheDesktop<NamesCase>
{
};

// "cwd" holds "x.txt" and "link", a symbolic link to "../target/sub";
// "target" holds its own "x.txt" and a "y.txt" that "cwd" has not. The
// programs run in "cwd" and are given "link/../x.txt" and "link/../y.txt".
TEST_P(DesktopNamesThroughALink, ADotDotAfterALinkOpensTheFileTheSystemOpens)
{
    const NamesCase &c = GetParam();
    const QString cwd = TestSupport::path(QStringLiteral("cwd"));
    const QString target = TestSupport::path(QStringLiteral("target"));
    TestSupport::writeFile(QStringLiteral("cwd/x.txt"), "the folder's own x\n");
    const QStringList files{TestSupport::writeFile(QStringLiteral("target/x.txt"), "the target's x\n"),
                            TestSupport::writeFile(QStringLiteral("target/y.txt"), "the target's y\n")};
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/sub")));
    ASSERT_EQ(::symlink("../target/sub", QFile::encodeName(cwd + QStringLiteral("/link")).constData()), 0);
    QStringList names{QStringLiteral("link/../x.txt"), QStringLiteral("link/../y.txt")};
    if (c.absolute) {
        for (QString &name : names)
            name.prepend(cwd + QLatin1Char('/'));
    }
    // As the shell reads the name.
    ASSERT_EQ(TestSupport::readFile(cwd + QStringLiteral("/link/../x.txt")), QByteArray("the target's x\n"));

    std::unique_ptr<DesktopProgram> editor;
    if (c.road == Road::EditorStart) {
        QDir::setCurrent(cwd);
        editor = std::make_unique<DesktopProgram>(QStringLiteral("Dalvex"), names,
                                                  scriptedBoxes(QStringLiteral("editor"), {}));
        QDir::setCurrent(TestSupport::home());
    } else {
        editor = startEditor(desktop, TestSupport::home());
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->running());
        handsOverCleanly(c.road == Road::Launcher ? QStringLiteral("opener") : QStringLiteral("Dalvex"), names, cwd);
    }
    ASSERT_TRUE(editor->running());
    EXPECT_TRUE(showsOnly(desktop, editor->processId(), files));
    ASSERT_TRUE(editor->running());
    EXPECT_EQ(loggedBoxes(QStringLiteral("editor")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Programs, DesktopNamesThroughALink,
                         testing::Values(NamesCase{"the editor's first start, relative", Road::EditorStart, false},
                                         NamesCase{"the editor's first start, absolute", Road::EditorStart, true},
                                         NamesCase{"a second start, relative", Road::SecondStart, false},
                                         NamesCase{"a second start, absolute", Road::SecondStart, true},
                                         NamesCase{"the launcher, relative", Road::Launcher, false},
                                         NamesCase{"the launcher, absolute", Road::Launcher, true}),
                         caseName);

class DesktopNamesFromARemovedFolder : public OnTheDesktop<NamesCase>
{
};

// The program runs in a folder that was removed and is given "decoy.txt"
// and the absolute name of "good.txt"; the running editor's own folder holds
// a "decoy.txt". The relative name is told by the program that was given
// it, in its "Unable to open the file" words with the system's word on the
// folder, and nothing opens the editor's "decoy.txt"; "good.txt" opens.
TEST_P(DesktopNamesFromARemovedFolder, ARelativeNameIsToldAndTheOthersOpen)
{
    const NamesCase &c = GetParam();
    const QString own = TestSupport::path(QStringLiteral("own"));
    TestSupport::writeFile(QStringLiteral("own/decoy.txt"), "the editor's own decoy\n");
    const QString good = TestSupport::writeFile(QStringLiteral("elsewhere/good.txt"), "good\n");
    const QString gone = TestSupport::path(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(gone));
    const QStringList names{QStringLiteral("decoy.txt"), good};
    const QString told = CommandLine::folderUnknownLine(QStringLiteral("decoy.txt"),
                                                        QString::fromLocal8Bit(std::strerror(ENOENT)));
    const QByteArray answer = "msgbox | OK | decoy.txt\n";

    // Started in the folder, which is then removed under it.
    const auto startInGoneFolder = [&](const QString &program, const QString &logName) {
        QDir::setCurrent(gone);
        EXPECT_EQ(::rmdir(QFile::encodeName(gone).constData()), 0);
        auto started = std::make_unique<DesktopProgram>(program, names, scriptedBoxes(logName, answer));
        QDir::setCurrent(TestSupport::home());
        return started;
    };

    std::unique_ptr<DesktopProgram> editor;
    if (c.road == Road::EditorStart) {
        editor = startInGoneFolder(QStringLiteral("Dalvex"), QStringLiteral("editor"));
        ASSERT_FALSE(desktop.waitForWindow(kMainTitle, TestSupport::kProgramCeilingMs).isEmpty())
            << editor->output().toStdString();
        ASSERT_TRUE(editor->running());
        EXPECT_TRUE(TestSupport::waitUntil([] { return !loggedBoxes(QStringLiteral("editor")).isEmpty(); },
                                           TestSupport::kProgramCeilingMs));
        const QStringList boxes = loggedBoxes(QStringLiteral("editor"));
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(boxes.first().contains(told)) << boxes.first().toStdString();
    } else {
        editor = startEditor(desktop, own);
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->running());
        std::unique_ptr<DesktopProgram> sender = startInGoneFolder(
            c.road == Road::Launcher ? QStringLiteral("opener") : QStringLiteral("Dalvex"), QStringLiteral("sender"));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return sender->process().state() == QProcess::NotRunning; },
                                           3 * TestSupport::kProgramCeilingMs));
        EXPECT_EQ(sender->process().exitStatus(), QProcess::NormalExit) << sender->output().toStdString();
        EXPECT_EQ(sender->process().exitCode(), 1) << sender->output().toStdString();
        ASSERT_TRUE(editor->running());
        EXPECT_TRUE(showsOnly(desktop, editor->processId(), {good}));
        const QStringList boxes = loggedBoxes(QStringLiteral("sender"));
        EXPECT_EQ(boxes.size(), 1) << sender->output().toStdString();
        EXPECT_TRUE(boxes.value(0).contains(told)) << boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(loggedBoxes(QStringLiteral("editor")), QStringList());
    }
    ASSERT_TRUE(editor->running());
    EXPECT_TRUE(showsOnly(desktop, editor->processId(), {good}));
    ASSERT_TRUE(editor->running());
}

INSTANTIATE_TEST_SUITE_P(Programs, DesktopNamesFromARemovedFolder,
                         testing::Values(NamesCase{"the editor's first start", Road::EditorStart},
                                         NamesCase{"a second start", Road::SecondStart},
                                         NamesCase{"the launcher", Road::Launcher}),
                         caseName);

} // namespace
