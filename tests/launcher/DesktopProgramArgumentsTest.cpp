// The command lines of the built programs are their own: names that look like
// the widget toolkit's options ("-style", "-platform", "-geometry", ...) are
// file names like any other, for the editor's first start, its second start,
// the launcher and the binary editor, on the test desktop.
#include "EditorHandOver.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "platform/dde/EditorLink.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace EditorHandOver;

// The pattern is anchored at both ends, so waitForWindow counts only a window whose whole title is
// the binary editor's.
const QString kBinaryEditorTitle = QStringLiteral("^Orvane Quorbel BinEditor$");

// How the arguments arrive: to the editor as it starts, through a second start of the editor or
// the launcher to an editor already running, or to the binary editor.
enum class Road { EditorStart, SecondStart, Launcher, BinaryEditor };

struct ArgumentsCase {
    const char *what;
    Road road;
    // "%FOLDER%" stands for the folder the programs run in.
    QStringList arguments;
    // For the binary editor: the one file its arguments name, and its size.
    const char *binaryFile = nullptr;
    // The file holds this many 'b' bytes, and the binary editor must show that count, which tells
    // that it opened this one file.
    int binarySize = 0;
    // The files the arguments name, when they are not the arguments themselves.
    QStringList files = {};
};

// gtest uses this to print a case by its description in failure output, instead of dumping the
// struct's bytes.
void PrintTo(const ArgumentsCase &c, std::ostream *out)
{
    *out << c.what;
}

// Its SetUp, from OnTheDesktop, stops each case at once when the test desktop is missing.
class DesktopProgramArguments : public OnTheDesktop<ArgumentsCase>
{
};

TEST_P(DesktopProgramArguments, EveryArgumentIsTheProgramsOwn)
{
    const ArgumentsCase &c = GetParam();
    // The programs run in the folder that holds a file of each name.
    const QString folder = TestSupport::path(QStringLiteral("args"));
    QDir().mkpath(folder);
    // Relative names resolve against this folder: the programs started here inherit it, and
    // handsOverCleanly, given no folder, starts its sender here too.
    QDir::setCurrent(folder);
    QStringList arguments = c.arguments;
    arguments.replaceInStrings(QStringLiteral("%FOLDER%"), folder);

    if (c.road == Road::BinaryEditor) {
        // The arguments name one file, e.g. "-platform" and "c.txt" together name the file
        // "-platform c.txt" of 77 bytes.
        const QString file = TestSupport::writeFile(QStringLiteral("args/") + QLatin1String(c.binaryFile),
                                                    QByteArray(c.binarySize, 'b'));
        DesktopProgram tarvik(QStringLiteral("Tarvik"), arguments, scriptedBoxes(QStringLiteral("tarvik"), {}));
        ASSERT_FALSE(desktop.waitForWindow(kBinaryEditorTitle, TestSupport::kProgramCeilingMs).isEmpty())
            << tarvik.output().toStdString();
        ASSERT_TRUE(tarvik.running());
        const QString size = QStringLiteral("label | %1 bytes").arg(c.binarySize);
        // The accessible tree is polled until a label reads e.g. "123 bytes" in the -reverse case.
        // An argument taken by the toolkit would leave that file unopened.
        EXPECT_TRUE(TestSupport::waitUntil(
            [&] { return desktop.accessibleTree(tarvik.processId()).join(QLatin1Char('\n')).contains(size); },
            TestSupport::kProgramCeilingMs))
            << desktop.accessibleTree(tarvik.processId()).join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(tarvik.running());
        // The script expects no box, so any logged line is a box that should not have appeared.
        EXPECT_EQ(loggedBoxes(QStringLiteral("tarvik")), QStringList());
        return;
    }

    QStringList files;
    // With no explicit list each argument is a file, so kStyleAndTitle makes six files, "fusion"
    // and "title" among them. Each file holds its own name and a newline.
    for (const QString &name : c.files.isEmpty() ? c.arguments : c.files)
        files << TestSupport::writeFile(QStringLiteral("args/") + name, name.toUtf8() + '\n');
    std::sort(files.begin(), files.end());

    std::unique_ptr<DesktopProgram> editor;
    if (c.road == Road::EditorStart) {
        editor = std::make_unique<DesktopProgram>(QStringLiteral("Dalvex"), arguments,
                                                  scriptedBoxes(QStringLiteral("editor"), {}));
    } else {
        // The other roads start an idle editor first and wait for the instance lock, so the
        // arguments go to a running editor and do not become its first start.
        editor = std::make_unique<DesktopProgram>(QStringLiteral("Dalvex"), QStringList{QStringLiteral("/nointro")},
                                                  scriptedBoxes(QStringLiteral("editor"), {}));
        ASSERT_TRUE(cameUp(desktop, *editor, Awaited::TheLock));
        ASSERT_TRUE(editor->running());
        // The launcher or a second start of the editor passes the arguments on, and must end with
        // 0 and show no box.
        handsOverCleanly(c.road == Road::Launcher ? QStringLiteral("opener") : QStringLiteral("Dalvex"), arguments);
    }
    ASSERT_TRUE(editor->running());
    // Exactly the named files must be open. A toolkit option that swallowed its value, as -style
    // would swallow "fusion", leaves that file out.
    EXPECT_TRUE(showsOnly(desktop, editor->processId(), files));
    ASSERT_TRUE(editor->running());
    EXPECT_EQ(loggedBoxes(QStringLiteral("editor")), QStringList());
}

// Names the toolkit would read as options with their values; here every one is a file.
const QStringList kStyleAndTitle{QStringLiteral("a.txt"),  QStringLiteral("-reverse"),      QStringLiteral("-style"),
                                 QStringLiteral("fusion"), QStringLiteral("-qwindowtitle"), QStringLiteral("title")};
const QStringList kGeometryAndPlatform{
    QStringLiteral("b.txt"), QStringLiteral("-geometry"), QStringLiteral("10x10"), QStringLiteral("-session"),
    QStringLiteral("sess"),  QStringLiteral("-platform"), QStringLiteral("c.txt")};

// Builds a unique test name from the road and the case's index, e.g. the sixth case gives
// "BinaryEditor5".
std::string caseName(const ArgumentsCase &c, size_t index)
{
    std::string road;
    switch (c.road) {
    case Road::EditorStart: road = "EditorStart"; break;
    case Road::SecondStart: road = "SecondStart"; break;
    case Road::Launcher: road = "Launcher"; break;
    case Road::BinaryEditor: road = "BinaryEditor"; break;
    }
    return road + std::to_string(index);
}

// File addresses with percent escapes, the second with a localhost host. kAddressedFiles lists the
// files they name, e.g. a%20b.txt as "a b.txt".
const QStringList kAddresses{QStringLiteral("file://%FOLDER%/a%20b.txt"),
                             QStringLiteral("file://localhost%FOLDER%/caf%C3%A9.txt")};
const QStringList kAddressedFiles{QStringLiteral("a b.txt"), QStringLiteral("caf\u00e9.txt")};

INSTANTIATE_TEST_SUITE_P(
    Programs, DesktopProgramArguments,
    testing::Values(
        ArgumentsCase{"the editor's start with style and title options", Road::EditorStart, kStyleAndTitle},
        ArgumentsCase{"the editor's start with geometry and platform options", Road::EditorStart, kGeometryAndPlatform},
        ArgumentsCase{"a second start with style and title options", Road::SecondStart, kStyleAndTitle},
        ArgumentsCase{"a second start with geometry and platform options", Road::SecondStart, kGeometryAndPlatform},
        ArgumentsCase{"the launcher with geometry and platform options", Road::Launcher, kGeometryAndPlatform},
        ArgumentsCase{"the binary editor with the reverse option",
                      Road::BinaryEditor,
                      {QStringLiteral("-reverse")},
                      "-reverse",
                      123},
        ArgumentsCase{"the binary editor with the platform option",
                      Road::BinaryEditor,
                      {QStringLiteral("-platform"), QStringLiteral("c.txt")},
                      "-platform c.txt",
                      77},
        // A desktop may hand over file addresses: each is the file it names.
        ArgumentsCase{"the editor's start with file addresses", Road::EditorStart, kAddresses, nullptr, 0,
                      kAddressedFiles},
        ArgumentsCase{"a second start with file addresses", Road::SecondStart, kAddresses, nullptr, 0, kAddressedFiles},
        ArgumentsCase{"the launcher with file addresses", Road::Launcher, kAddresses, nullptr, 0, kAddressedFiles},
        ArgumentsCase{"the binary editor with a file address", Road::BinaryEditor,
                      QStringList{QStringLiteral("file://%FOLDER%/bin%20ary.dat")}, "bin ary.dat", 55}),
    [](const testing::TestParamInfo<ArgumentsCase> &info) { return caseName(info.param, info.index); });

// The launcher's box (a name too long to hand over) comes from the widget
// toolkit too: a name that looks like its platform option stays a name there.
TEST(DesktopLauncherArguments, TheLaunchersBoxTakesNoNameForAnOption)
{
    RealDesktop &desktop = RealDesktop::shared();
    // An empty answer means the test desktop is there in full.
    ASSERT_EQ(desktop.missing(), QString());
    const QString folder = TestSupport::path(QStringLiteral("box"));
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    const QStringList names{QStringLiteral("-platform"), QStringLiteral("c.txt")};
    QStringList files;
    for (const QString &name : names)
        files << TestSupport::writeFile(QStringLiteral("box/") + name, "text\n");
    // The idle editor, once it holds the lock, is the one that receives whatever names the
    // launcher hands over.
    DesktopProgram editor = idleEditor();
    ASSERT_TRUE(cameUp(desktop, editor, Awaited::TheLock));

    // A name 40000 characters long inside folder, placed before the option-like names, which the
    // launcher cannot hand over.
    const QString tooLong = folder + QLatin1Char('/') + QString(40000, QLatin1Char('n'));
    // The script answers the single expected box, the too-long notice, with OK.
    DesktopProgram launcher(QStringLiteral("opener"), QStringList{tooLong} + names,
                            scriptedBoxes(QStringLiteral("launcher"), "msgbox | OK | too long\n"));
    // The launcher is given up to three ceilings to end on its own.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return launcher.process().state() == QProcess::NotRunning; },
                                       3 * TestSupport::kProgramCeilingMs));
    EXPECT_EQ(launcher.process().exitStatus(), QProcess::NormalExit) << launcher.output().toStdString();
    // The run ends normally but with code 1, for the name it could not hand over.
    EXPECT_EQ(launcher.process().exitCode(), 1) << launcher.output().toStdString();
    const QStringList boxes = loggedBoxes(QStringLiteral("launcher"));
    ASSERT_EQ(boxes.size(), 1);
    // Exactly one box, and it carries the line EditorLink gives for this name.
    EXPECT_TRUE(boxes.first().contains(EditorLink::nameTooLongLine(tooLong)));
    // The names after the too-long one still arrive, "-platform" among them, so the box's toolkit
    // took no option from the command line.
    EXPECT_TRUE(showsOnly(desktop, editor.processId(), files));
    ASSERT_TRUE(editor.running());
}

} // namespace
