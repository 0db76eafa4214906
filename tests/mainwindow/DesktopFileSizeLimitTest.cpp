// The built editor under a limit on the size of the files it may write
// (`ulimit -f`), as root and as an ordinary user: a document just under the
// limit grows past it by typing. The autosave tick's copy cannot be written
// whole: it is removed, and the person is told once that the document has
// no copy; Ctrl+S is refused with the system's reason. The editor runs on
// through both, the document keeps its bytes, and no temporary file stays.
#include "FileSizeLimited.h"
#include "OrdinaryUser.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include "documents/AutosavePlaces.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <utility>

#include <unistd.h>

namespace {

// The limit: the ticks' copies and the save of a document this large are
// written in a moment, and its lines load at once.
constexpr qint64 kLimit = 1024 * 1024;

// A text of `size` bytes, in lines.
QByteArray textOf(qint64 size)
{
    QByteArray text;
    for (int line = 0; text.size() < size; ++line)
        text += "line " + QByteArray::number(line).rightJustified(40, '0') + '\n';
    text.truncate(qsizetype(size - 1));
    return text + '\n';
}

// A key, or text typed, to the window, raised first.
bool key(const QString &window, const QString &keys)
{
    return RealDesktop::shared()
        .xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("key"),
                  QStringLiteral("--clearmodifiers"), keys})
        .has_value();
}

bool type(const QString &window, const QString &text)
{
    return RealDesktop::shared()
        .xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("type"),
                  QStringLiteral("--delay"), QStringLiteral("40"), text})
        .has_value();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

TEST(DesktopFileSizeLimit, TheTicksCopyAndTheSavePastTheLimitAreToldAndTheEditorRunsOn)
{
    ASSERT_EQ(RealDesktop::shared().missing(), QString());
    if (FileSizeLimited::prlimit().isEmpty())
        GTEST_SKIP() << "prlimit (util-linux) is not installed";
    ASSERT_TRUE(FileSizeLimited::signalAtDefault()) << "the test program ignores SIGXFSZ";
    // Root's cases first: the ordinary user's takes over the test's home.
    const struct {
        const char *what;
        bool ordinary;
        // The document has a second name: it is written over itself.
        bool linked;
    } cases[] = {
        {"root", false, false},
        {"root, a document written over itself", false, true},
        {"the ordinary user", true, false},
    };
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        if (c.ordinary && !OrdinaryUser::available())
            GTEST_SKIP() << "no ordinary user to run the editor as";
        const QString folder = TestSupport::path(QStringLiteral("case%1").arg(n));
        const QByteArray text = textOf(kLimit - 100);
        const QString file = TestSupport::writeFile(QStringLiteral("case%1/doc.txt").arg(n), text);
        QStringList beside{QStringLiteral("doc.txt")};
        if (c.linked) {
            ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                             QFile::encodeName(folder + QStringLiteral("/other.txt")).constData()),
                      0);
            beside << QStringLiteral("other.txt");
        }
        if (c.ordinary) {
            ASSERT_TRUE(OrdinaryUser::handOverHome());
        }
        const QString copyFolder = QFileInfo(Dalvex::AutosavePlaces::copyInProgramFolder(file)).absolutePath();

        const QString name = QStringLiteral("case%1").arg(n);
        const QString log = TestSupport::path(name + QStringLiteral(".log"));
        QProcessEnvironment env;
        env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"),
                   TestSupport::writeFile(name + QStringLiteral(".script"), "msgbox | OK | could not be written\n"
                                                                            "msgbox | OK | Unable to save the file\n"));
        env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), log);
        std::optional<std::pair<uid_t, gid_t>> runAs;
        if (const std::optional<OrdinaryUser::Ids> ids = OrdinaryUser::switchTo(); ids && c.ordinary)
            runAs = std::pair{ids->user, ids->group};
        DesktopProgram editor(FileSizeLimited::prlimit(),
                              FileSizeLimited::arguments(kLimit, QStringLiteral("Dalvex"), {file}), env, {}, runAs);
        const auto shown = [&] { return QString::fromUtf8(TestSupport::readFile(log)); };
        const QString window = RealDesktop::shared().waitForWindow(QStringLiteral("doc\\.txt"),
                                                                   TestSupport::kProgramCeilingMs);
        ASSERT_FALSE(window.isEmpty()) << editor.output().toStdString();

        // About 120 characters: the document passes the limit.
        ASSERT_TRUE(key(window, QStringLiteral("ctrl+End")));
        ASSERT_TRUE(type(window, QStringLiteral("Typed past the limit on the size of the file: the autosave tick comes "
                                                "within ten seconds, and then the save is tried.")));
        ASSERT_TRUE(editor.running()) << shown().toStdString();
        // The tick: no copy beside the document, none in the program folder.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return shown().contains(QStringLiteral("could not be written")); },
                                           TestSupport::kProgramCeilingMs))
            << shown().toStdString() << editor.output().toStdString();
        ASSERT_TRUE(editor.running()) << shown().toStdString();
        EXPECT_TRUE(shown().contains(tooLarge)) << shown().toStdString();
        EXPECT_EQ(entries(folder), beside);
        EXPECT_EQ(entries(copyFolder).filter(QStringLiteral(".auto")), QStringList());
        EXPECT_EQ(TestSupport::readFile(file), text);

        // Ctrl+S: refused, with the system's reason.
        ASSERT_TRUE(key(window, QStringLiteral("ctrl+s")));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return shown().contains(QStringLiteral("Unable to save the file")); },
                                           TestSupport::kProgramCeilingMs))
            << shown().toStdString() << editor.output().toStdString();
        ASSERT_TRUE(editor.running()) << shown().toStdString();
        const QString told = shown();
        EXPECT_EQ(told.count(tooLarge), 2) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("disk is full"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("UNEXPECTED"))) << told.toStdString();
        EXPECT_EQ(TestSupport::readFile(file), text);
        EXPECT_EQ(entries(folder), beside);
        EXPECT_EQ(entries(copyFolder).filter(QStringLiteral(".auto")), QStringList());
        EXPECT_EQ(
            QDir(ProgramFolder::path()).entryList({QStringLiteral("Dalvex.saving-*")}, QDir::Files | QDir::Hidden),
            QStringList());
        ASSERT_TRUE(editor.running()) << shown().toStdString();
        ::kill(pid_t(editor.processId()), SIGKILL);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.process().state() == QProcess::NotRunning; },
                                           TestSupport::kProgramCeilingMs));
    }
}
