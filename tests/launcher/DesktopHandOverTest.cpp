// Many names handed to the running editor at once, through the built
// launcher and the built editor on the test desktop: the editor opens what
// its window limit allows, names every file it did not open in one box, and
// keeps answering meanwhile; the launcher's hand-off succeeds.
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kMainTitle = QStringLiteral("^Quorbel Editor Professional");
const QString kLimitTitle = QStringLiteral("^Cannot Open$");
const QString kLimitMessage = QStringLiteral("You already have the maximum number of windows opened in Quorbel Editor. "
                                             "Kindly close some Windows, and try again.");
constexpr int kWindowLimit = 99;
// The height of the test desktop's screen.
constexpr int kScreenHeight = 800;

// The environment of a program whose boxes are logged: the window limit's box
// shown for real, any other box unexpected (which ends the editor).
QProcessEnvironment scriptedBoxes(const QString &name, const QByteArray &script)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"),
               TestSupport::writeFile(name + QStringLiteral(".script"), script));
    env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), TestSupport::path(name + QStringLiteral(".log")));
    return env;
}

QStringList loggedBoxes(const QString &name)
{
    return QString::fromUtf8(TestSupport::readFile(TestSupport::path(name + QStringLiteral(".log"))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList makeFiles(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << TestSupport::writeFile(QStringLiteral("many/file-%1.txt").arg(i, 3, 10, QLatin1Char('0')),
                                        QByteArray("text of file ") + QByteArray::number(i) + "\n");
    return names;
}

// The files the editor shows in document windows.
QStringList documentWindows(RealDesktop &desktop, DesktopProgram &editor)
{
    static const QRegularExpression frame(QStringLiteral("^\\s*frame \\| (/.*/many/file-\\d+\\.txt)$"));
    QStringList windows;
    for (const QString &line : desktop.accessibleTree(editor.processId())) {
        const QRegularExpressionMatch match = frame.match(line);
        if (match.hasMatch() && !windows.contains(match.captured(1)))
            windows << match.captured(1);
    }
    return windows;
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
};

void PrintTo(const HandOverCase &c, std::ostream *out)
{
    *out << c.what;
}

class DesktopHandOver : public testing::TestWithParam<HandOverCase>
{
protected:
    RealDesktop &desktop = RealDesktop::shared();
    void SetUp() override { ASSERT_EQ(desktop.missing(), QString()); }
};

TEST_P(DesktopHandOver, TheEditorOpensUpToItsLimitNamesTheRestInOneBoxAndTheLauncherSucceeds)
{
    const HandOverCase &c = GetParam();
    const QStringList files = makeFiles(c.names);
    const QStringList opened = files.mid(0, kWindowLimit);
    const QStringList refused = files.mid(kWindowLimit);

    DesktopProgram editor(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")},
                          scriptedBoxes(QStringLiteral("editor"), "msgbox | Show | maximum number of windows\n"));
    ASSERT_FALSE(desktop.waitForWindow(kMainTitle, TestSupport::kProgramCeilingMs).isEmpty())
        << editor.output().toStdString();
    ASSERT_TRUE(editor.running());

    DesktopProgram opener(QStringLiteral("opener"), files, scriptedBoxes(QStringLiteral("opener"), QByteArray()));
    EXPECT_TRUE(opener.endsCleanly(3 * TestSupport::kProgramCeilingMs));
    EXPECT_EQ(loggedBoxes(QStringLiteral("opener")), QStringList());
    ASSERT_TRUE(editor.running());

    // Every file within the limit shows as a document.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return documentWindows(desktop, editor).size() >= opened.size(); },
                                       3 * TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor.running());

    if (!refused.isEmpty()) {
        const QString box = desktop.waitForWindow(kLimitTitle, TestSupport::kProgramCeilingMs);
        ASSERT_FALSE(box.isEmpty());
        // However many names it holds, the box fits the screen, its button too.
        const auto geometry = desktop.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), box});
        ASSERT_TRUE(geometry.has_value());
        const QRegularExpressionMatch height = QRegularExpression(QStringLiteral("HEIGHT=(\\d+)")).match(*geometry);
        ASSERT_TRUE(height.hasMatch()) << geometry->toStdString();
        EXPECT_LT(height.captured(1).toInt(), kScreenHeight);
    }

    // The editor still answers a hand-off (while the box shows, when there is one).
    DesktopProgram again(QStringLiteral("opener"), {files.first()},
                         scriptedBoxes(QStringLiteral("again"), QByteArray()));
    EXPECT_TRUE(again.endsCleanly(TestSupport::kProgramCeilingMs));
    EXPECT_EQ(loggedBoxes(QStringLiteral("again")), QStringList());
    ASSERT_TRUE(editor.running());

    QStringList windows = documentWindows(desktop, editor);
    std::sort(windows.begin(), windows.end());
    EXPECT_EQ(windows, opened);
    EXPECT_EQ(visibleWindows(desktop, kLimitTitle), refused.isEmpty() ? 0 : 1);

    const QStringList boxes = loggedBoxes(QStringLiteral("editor"));
    if (refused.isEmpty()) {
        EXPECT_EQ(boxes, QStringList());
    } else {
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
        const QString prefix = QStringLiteral("msgbox | title=Cannot Open | icon=64 | buttons=0 | text=")
                               + kLimitMessage + QStringLiteral("\\n\\nThese files were not opened:\\n");
        ASSERT_TRUE(boxes.first().startsWith(prefix)) << boxes.first().toStdString();
        QString list = boxes.first().mid(prefix.size());
        const QString end = QStringLiteral(" | answer=");
        ASSERT_TRUE(list.contains(end));
        list.truncate(list.lastIndexOf(end));
        // One line per folder: the folder, then its files.
        const QString folder = TestSupport::path(QStringLiteral("many"));
        ASSERT_TRUE(list.startsWith(folder + QStringLiteral(": "))) << list.toStdString();
        QStringList named;
        for (const QString &name : list.mid(folder.size() + 2).split(QStringLiteral("; ")))
            named << folder + QStringLiteral("/") + name;
        EXPECT_EQ(named, refused);
    }
    ASSERT_TRUE(editor.running());
}

INSTANTIATE_TEST_SUITE_P(Names, DesktopHandOver,
                         testing::Values(HandOverCase{"twenty names, all opened", 20},
                                         HandOverCase{"two hundred names, past the window limit", 200}),
                         [](const testing::TestParamInfo<HandOverCase> &info) {
                             return QStringLiteral("Names%1").arg(info.param.names).toStdString();
                         });

} // namespace
