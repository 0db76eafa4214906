// Many names handed to the running editor at once, through the built
// launcher and the built editor on the test desktop: the editor opens what
// its window limit allows, names every file it could not open (missing, or
// past the limit) in one box that fits the screen, and takes further
// hand-overs meanwhile (their names wait for the box); the launcher's
// hand-off succeeds. And a launcher started while the editor itself starts
// hands its names over, and nothing else.
#include "EditorHandOver.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>

namespace {

const QString kBoxTitle = QStringLiteral("^(Cannot Open|Unable To Open)$");
const QString kLimitMessage = QStringLiteral("You already have the maximum number of windows opened in Quorbel Editor. "
                                             "Kindly close some Windows, and try again.");
constexpr int kWindowLimit = 99;
// The test desktop's screen.
const QRect kScreen(0, 0, 1280, 800);

using namespace EditorHandOver;

// The names handed over: below "many" (every other one below "many2" when
// they alternate); every `missingEvery`th name is not written.
QStringList makeNames(int count, bool alternate, int missingEvery, QStringList *missing)
{
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        const QString folder = alternate && i % 2 == 0 ? QStringLiteral("many2") : QStringLiteral("many");
        const QString relative = folder + QStringLiteral("/file-%1.txt").arg(i, 4, 10, QLatin1Char('0'));
        if (missingEvery > 0 && i % missingEvery == 0) {
            names << TestSupport::path(relative);
            *missing << names.last();
        } else {
            names << TestSupport::writeFile(relative, QByteArray("text of file ") + QByteArray::number(i) + "\n");
        }
    }
    return names;
}

// The files the editor shows in document windows.
QStringList documentWindows(RealDesktop &desktop, qint64 editor)
{
    static const QRegularExpression file(QStringLiteral("/file-\\d+\\.txt$"));
    return EditorHandOver::openDocuments(desktop, editor).filter(file);
}

// The box's text for the names not opened, as the dialog log writes it: the
// missing ones a line each, then the window limit's message with one line
// per run of names of one folder.
QString notOpenedText(const QStringList &missing, const QStringList &refused)
{
    QStringList parts;
    QStringList lines;
    for (const QString &name : missing)
        lines << QStringLiteral("Unable to open the file ") + name + QStringLiteral(". The file may not exists.");
    if (!lines.isEmpty())
        parts << lines.join(QStringLiteral("\\n"));
    lines.clear();
    QString lineFolder;
    for (const QString &name : refused) {
        const QString folder = name.left(name.lastIndexOf(QLatin1Char('/')));
        const QString file = name.mid(folder.size() + 1);
        if (!lines.isEmpty() && folder == lineFolder)
            lines.last() += QStringLiteral("; ") + file;
        else
            lines << folder + QStringLiteral(": ") + file;
        lineFolder = folder;
    }
    if (!lines.isEmpty())
        parts << kLimitMessage + QStringLiteral("\\n\\nThese files were not opened:\\n")
                     + lines.join(QStringLiteral("\\n"));
    return parts.join(QStringLiteral("\\n\\n"));
}

int visibleWindows(RealDesktop &desktop, const QString &titlePattern)
{
    const auto found = desktop.xdotool(
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern});
    // xdotool fails when it finds none.
    return found ? int(found->split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) : 0;
}

struct HandOverCase {
    const char *what;
    int names;
    bool alternate = false; // between two folders
    int missingEvery = 0;   // every that many'th name is missing
    bool closeByMouse = false;
};

void PrintTo(const HandOverCase &c, std::ostream *out)
{
    *out << c.what;
}

class DesktopHandOver : public OnTheDesktop<HandOverCase>
{
};

TEST_P(DesktopHandOver, TheEditorOpensUpToItsLimitNamesTheRestInOneBoxThatFitsTheScreen)
{
    const HandOverCase &c = GetParam();
    QStringList missing;
    const QStringList files = makeNames(c.names, c.alternate, c.missingEvery, &missing);
    QStringList present = files;
    for (const QString &name : missing)
        present.removeOne(name);
    QStringList opened = present.mid(0, kWindowLimit);
    const QStringList refused = present.mid(kWindowLimit);
    const bool boxDue = !missing.isEmpty() || !refused.isEmpty();

    DesktopProgram editor(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")},
                          scriptedBoxes(QStringLiteral("editor"), "msgbox | Show\n"));
    ASSERT_FALSE(desktop.waitForWindow(kMainTitle, TestSupport::kProgramCeilingMs).isEmpty())
        << editor.output().toStdString();
    ASSERT_TRUE(editor.running());

    DesktopProgram opener(QStringLiteral("opener"), files, scriptedBoxes(QStringLiteral("opener"), QByteArray()));
    EXPECT_TRUE(opener.endsCleanly(3 * TestSupport::kProgramCeilingMs));
    EXPECT_EQ(loggedBoxes(QStringLiteral("opener")), QStringList());
    ASSERT_TRUE(editor.running());

    // Every file within the limit shows as a document.
    EXPECT_TRUE(
        TestSupport::waitUntil([&] { return documentWindows(desktop, editor.processId()).size() >= opened.size(); },
                               3 * TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor.running());

    QString box;
    if (boxDue) {
        box = desktop.waitForWindow(kBoxTitle, TestSupport::kProgramCeilingMs);
        ASSERT_FALSE(box.isEmpty());
        ASSERT_TRUE(editor.running());
    }

    // The editor still takes a hand-off; while the box shows, the name waits
    // for it to close, and its sender waits for the name's answer.
    DesktopProgram again(QStringLiteral("opener"), {present.first()},
                         scriptedBoxes(QStringLiteral("again"), QByteArray()));
    if (!boxDue)
        EXPECT_TRUE(again.endsCleanly(TestSupport::kProgramCeilingMs));
    else
        EXPECT_TRUE(again.running());
    EXPECT_EQ(loggedBoxes(QStringLiteral("again")), QStringList());
    ASSERT_TRUE(editor.running());

    QStringList windows = documentWindows(desktop, editor.processId());
    std::sort(windows.begin(), windows.end());
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(windows, opened);
    EXPECT_EQ(visibleWindows(desktop, kBoxTitle), boxDue ? 1 : 0);

    // One box at most, naming every file that was not opened.
    const QStringList boxes = loggedBoxes(QStringLiteral("editor"));
    if (!boxDue) {
        EXPECT_EQ(boxes, QStringList());
        return;
    }
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxes.first(),
              QStringLiteral("msgbox | title=")
                  + (refused.isEmpty() ? QStringLiteral("Unable To Open") : QStringLiteral("Cannot Open"))
                  + QStringLiteral(" | icon=64 | buttons=0 | text=") + notOpenedText(missing, refused)
                  + QStringLiteral(" | answer=Show"));

    // However many names it holds, the box fits the screen, its button too.
    const auto geometry = desktop.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), box});
    ASSERT_TRUE(geometry.has_value());
    const auto value = [&](const char *key) {
        return QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(key)))
            .match(*geometry)
            .captured(1)
            .toInt();
    };
    const QRect shown(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
    EXPECT_TRUE(kScreen.contains(shown)) << geometry->toStdString();
    const std::optional<QRect> button = desktop.find(editor.processId(), QStringLiteral("push button"),
                                                     QStringLiteral("OK"));
    ASSERT_TRUE(button.has_value());
    EXPECT_TRUE(kScreen.contains(*button));
    EXPECT_TRUE(shown.contains(button->center()));

    // A click on OK, or Enter, closes it; the editor goes on.
    if (c.closeByMouse) {
        ASSERT_TRUE(desktop.click(editor.processId(), QStringLiteral("push button"), QStringLiteral("OK")));
    } else {
        ASSERT_TRUE(
            desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), box, QStringLiteral("key"),
                             QStringLiteral("--clearmodifiers"), QStringLiteral("Return")}));
    }
    EXPECT_TRUE(TestSupport::waitUntil([&] { return visibleWindows(desktop, kBoxTitle) == 0; },
                                       TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor.running());
    EXPECT_EQ(loggedBoxes(QStringLiteral("editor")).size(), 1);
    // The name handed over meanwhile had its turn: its sender is done.
    EXPECT_TRUE(again.endsCleanly(TestSupport::kProgramCeilingMs));
    EXPECT_EQ(loggedBoxes(QStringLiteral("again")), QStringList());
    ASSERT_TRUE(editor.running());
}

INSTANTIATE_TEST_SUITE_P(Names, DesktopHandOver,
                         testing::Values(HandOverCase{"twenty names, all opened", 20},
                                         HandOverCase{"two hundred names, past the window limit", 200},
                                         HandOverCase{"two hundred names of two folders in turn, past the limit", 200,
                                                      true, 0, true},
                                         HandOverCase{"a thousand names, past the window limit", 1000},
                                         HandOverCase{"two hundred names, every tenth missing", 200, false, 10, true},
                                         HandOverCase{"thirty names, every tenth missing", 30, false, 10}),
                         [](const testing::TestParamInfo<HandOverCase> &info) {
                             return QStringLiteral("Names%1%2%3")
                                 .arg(info.param.names)
                                 .arg(info.param.alternate ? QStringLiteral("TwoFolders") : QString())
                                 .arg(info.param.missingEvery ? QStringLiteral("Missing") : QString())
                                 .toStdString();
                         });

struct StartCase {
    const char *what;
    bool secondStartFirst; // a second "Dalvex /nointro" once the editor runs, then the launcher
};

void PrintTo(const StartCase &c, std::ostream *out)
{
    *out << c.what;
}

class DesktopEditorStart : public OnTheDesktop<StartCase>
{
};

// A launcher that finds no editor answering yet starts one with "/nointro";
// that copy, finding the first, has no name to hand over and ends without a
// word: only the launcher's names arrive, and no box shows anywhere.
TEST_P(DesktopEditorStart, OnlyTheLaunchersNamesArriveAndNoBoxShows)
{
    const StartCase &c = GetParam();
    QStringList files;
    for (int i = 1; i <= 3; ++i)
        files << TestSupport::writeFile(QStringLiteral("start/file-%1.txt").arg(i), "text\n");
    // Any box ends the program that shows it (exit code 97).
    DesktopProgram editor = idleEditor();
    if (c.secondStartFirst) {
        ASSERT_FALSE(desktop.waitForWindow(kMainTitle, TestSupport::kProgramCeilingMs).isEmpty())
            << editor.output().toStdString();
        DesktopProgram second(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")},
                              scriptedBoxes(QStringLiteral("second"), QByteArray()));
        EXPECT_TRUE(second.endsCleanly(TestSupport::kProgramCeilingMs));
        EXPECT_EQ(loggedBoxes(QStringLiteral("second")), QStringList());
        ASSERT_TRUE(editor.running());
    }
    // The editor the launcher may start shares the launcher's boxes.
    DesktopProgram opener(QStringLiteral("opener"), files, scriptedBoxes(QStringLiteral("opener"), QByteArray()));
    EXPECT_TRUE(opener.endsCleanly(3 * TestSupport::kProgramCeilingMs));

    // Whichever copy won the start runs and shows the three files.
    qint64 running = 0;
    const auto shown = [&] {
        running = runningEditor();
        QStringList windows = running ? documentWindows(desktop, running) : QStringList();
        std::sort(windows.begin(), windows.end());
        return windows;
    };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return shown() == files; }, 3 * TestSupport::kProgramCeilingMs))
        << shown().join(QLatin1Char(' ')).toStdString();
    ASSERT_NE(running, 0);
    if (running == editor.processId())
        EXPECT_TRUE(editor.running());
    else
        EXPECT_TRUE(editor.endsCleanly(TestSupport::kProgramCeilingMs));
    EXPECT_EQ(runningEditor(), running);
    EXPECT_EQ(loggedBoxes(QStringLiteral("editor")), QStringList());
    EXPECT_EQ(loggedBoxes(QStringLiteral("opener")), QStringList());
    EXPECT_FALSE(desktop.hasWindow(kBoxTitle));
    // The copy the launcher started is no child of this test.
    if (running != editor.processId())
        ::kill(pid_t(running), SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Starts, DesktopEditorStart,
                         testing::Values(StartCase{"the launcher at once after the editor's start", false},
                                         StartCase{"a second start with the switch while the editor runs", true}),
                         [](const testing::TestParamInfo<StartCase> &info) {
                             return info.param.secondStartFirst ? std::string("SecondStartWithTheSwitch")
                                                                : std::string("LauncherAtOnce");
                         });

} // namespace
