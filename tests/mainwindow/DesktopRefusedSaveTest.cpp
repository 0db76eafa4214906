// Ctrl+S in the built editor, on a file that is written over itself (it has a
// second hard link), when the save is refused: the file keeps its bytes and
// the time of their last change, so that the next save, once there is room,
// is no "changed by another program" question; a refusal because the program
// folder cannot keep the bytes before the save names that folder and why
// they are kept there; and a start removes a copy of such bytes that no mark
// names any more.
#include "EditorOnDesktop.h"
#include "FullDisk.h"

#include "platform/InPlaceSaveMarks.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class DesktopRefusedSave : public EditorOnDesktop
{
protected:
    // The editor on `file` (none: no file), its message boxes answered by
    // `script` and logged; the program folder `programFolder` where given.
    void start(const QString &name, const QString &file, const QByteArray &script,
               const QString &programFolder = QString())
    {
        m_log = TestSupport::path(name + QStringLiteral(".log"));
        QProcessEnvironment env;
        env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"),
                   TestSupport::writeFile(name + QStringLiteral(".script"), script));
        env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), m_log);
        if (!programFolder.isEmpty())
            env.insert(QStringLiteral("DALVEX_HOME"), programFolder);
        const QStringList arguments = file.isEmpty() ? QStringList{QStringLiteral("/nointro")} : QStringList{file};
        editor.emplace(QStringLiteral("Dalvex"), arguments, env);
    }
    void TearDown() override
    {
        if (editor && editor->process().state() != QProcess::NotRunning) {
            ::kill(pid_t(editor->processId()), SIGKILL);
            TestSupport::waitUntil([&] { return editor->process().state() == QProcess::NotRunning; },
                                   TestSupport::kProgramCeilingMs);
        }
    }

    QString shown() const { return QString::fromUtf8(TestSupport::readFile(m_log)); }
    bool keys(const QString &windowId, const QStringList &keys)
    {
        for (const QString &key : keys) {
            if (!desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId,
                                  QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key}))
                return false;
        }
        return true;
    }

    std::optional<DesktopProgram> editor;

private:
    QString m_log;
};

QByteArray lines(int count)
{
    QByteArray text;
    for (int line = 0; line < count; ++line)
        text += "line " + QByteArray::number(line).rightJustified(13, '0') + '\n';
    return text;
}

// A file with a second name, which the editor writes over itself.
QString linkedFile(const QString &folder, const QByteArray &text)
{
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/doc.txt");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return QString();
    out.close();
    if (::link(QFile::encodeName(file).constData(),
               QFile::encodeName(folder + QStringLiteral("/other.txt")).constData())
        != 0)
        return QString();
    return file;
}

QStringList savingMarks(const QString &programFolder)
{
    return QDir(programFolder).entryList({QStringLiteral("Dalvex.saving-*")}, QDir::Files | QDir::Hidden);
}

} // namespace

// The disk holds about 100 KB more than the file: the save of the doubled
// text is refused. Once there is room, Ctrl+S saves it, asking nothing.
TEST_F(DesktopRefusedSave, TheSaveAfterARefusedOneAsksNothingOnceThereIsRoom)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small file system is mounted by root";
    const QString folder = TestSupport::path(QStringLiteral("disk"));
    FullDisk disk(folder);
    ASSERT_TRUE(disk.mounted());
    const QByteArray old = lines(15000);
    const QString file = linkedFile(folder, old);
    ASSERT_FALSE(file.isEmpty());
    disk.fill();
    {
        QFile filler(folder + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.resize(std::max<qint64>(0, filler.size() - 100 * 1024)));
    }

    start(QStringLiteral("refused"), file, "msgbox | OK | Unable to save the file\n");
    const QString main = window(QStringLiteral("doc\\.txt"), *editor);
    ASSERT_FALSE(main.isEmpty());
    // The whole text copied in front of itself, then Ctrl+S. A paste that
    // came before the clipboard held the copy changed nothing: copied again.
    bool told = false;
    for (int attempt = 0; attempt < 3 && !told; ++attempt) {
        ASSERT_TRUE(keys(main, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c"), QStringLiteral("ctrl+Home"),
                                QStringLiteral("ctrl+v")}));
        ASSERT_TRUE(editor->running());
        ASSERT_TRUE(keys(main, {QStringLiteral("ctrl+s")}));
        told = TestSupport::waitUntil([&] { return shown().contains(QStringLiteral("The disk is full")); },
                                      TestSupport::kEventCeilingMs);
    }
    ASSERT_TRUE(told) << shown().toStdString();
    ASSERT_TRUE(editor->running());
    EXPECT_EQ(TestSupport::readFile(file), old);

    // Room again: the save goes through, with no question.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/filler")));
    ASSERT_TRUE(keys(main, {QStringLiteral("ctrl+s")}));
    const auto saved = [&] {
        return TestSupport::readFile(file).size() > old.size() && savingMarks(ProgramFolder::path()).isEmpty();
    };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return saved() || shown().contains(QStringLiteral("File Changed")); },
                                       TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor->running());
    EXPECT_FALSE(shown().contains(QStringLiteral("File Changed"))) << shown().toStdString();
    EXPECT_TRUE(saved());
    EXPECT_TRUE(TestSupport::readFile(file).endsWith(old));
    EXPECT_EQ(TestSupport::readFile(folder + QStringLiteral("/other.txt")), TestSupport::readFile(file));
}

// The document's disk has room; the program folder, where the bytes before
// the save are kept, has none, or is read-only: the message names that
// folder, and the file stays as it was.
TEST_F(DesktopRefusedSave, ARefusalForWantOfThePlaceOfTheOldBytesNamesTheProgramFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small file system is mounted by root";
    const struct {
        const char *what;
        bool readOnly; // else full
    } cases[] = {{"the program folder's disk is full", false}, {"the program folder is read-only", true}};
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        const QString programFolder = TestSupport::path(QStringLiteral("program-%1").arg(round));
        FullDisk disk(programFolder);
        ASSERT_TRUE(disk.mounted());
        const QByteArray old = lines(15000);
        const QString file = linkedFile(TestSupport::path(QStringLiteral("work-%1").arg(round)), old);
        ASSERT_FALSE(file.isEmpty());

        start(QStringLiteral("place-%1").arg(round), file, "msgbox | OK | Unable to save the file\n", programFolder);
        const QString main = window(QStringLiteral("doc\\.txt"), *editor);
        ASSERT_FALSE(main.isEmpty());
        ASSERT_TRUE(desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), main}));
        ASSERT_TRUE(type(QStringLiteral("typed ")));
        ASSERT_TRUE(editor->running());
        if (c.readOnly) {
            ASSERT_EQ(::mount("dalvex-test", QFile::encodeName(programFolder).constData(), "tmpfs",
                              MS_REMOUNT | MS_RDONLY, "size=1m"),
                      0)
                << std::strerror(errno);
        } else {
            disk.fill();
        }
        ASSERT_TRUE(keys(main, {QStringLiteral("ctrl+s")}));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return shown().contains(QStringLiteral("Unable to save the file")); },
                                           TestSupport::kProgramCeilingMs))
            << shown().toStdString();
        ASSERT_TRUE(editor->running());
        const QString told = shown();
        EXPECT_TRUE(told.contains(QStringLiteral("could not be kept in the program folder"))) << told.toStdString();
        EXPECT_TRUE(told.contains(programFolder)) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("The disk is full"))) << told.toStdString();
        EXPECT_EQ(TestSupport::readFile(file), old);
        EXPECT_EQ(savingMarks(programFolder), QStringList());
        TearDown();
    }
}

// A start removes the copy of the bytes before a save whose mark is gone (a
// run ended between removing the two); the copy of a save cut short, whose
// mark stands, stays with it.
TEST_F(DesktopRefusedSave, AStartRemovesACopyOfOldBytesThatNoMarkNames)
{
    const QString folder = ProgramFolder::path();
    QDir().mkpath(folder);
    const QString orphan = folder + QStringLiteral("/Dalvex.saving-2049-4242.old");
    {
        QFile out(orphan);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.write(QByteArray(1024 * 1024, 'o')) > 0);
    }
    const QString cutShort = TestSupport::writeFile(QStringLiteral("work/cut.txt"), "half new\n");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(cutShort).constData(), &status), 0);
    InPlaceSaveMarks marks(QStringLiteral("Dalvex"), false);
    const QString kept = marks.keptCopyPath(status);
    {
        QFile out(kept);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.write("old\n") > 0);
    }
    InPlaceSaveMarks::Found written;
    ASSERT_TRUE(marks.write(cutShort, status, written, kept));

    start(QStringLiteral("start"), QString(), "msgbox | No | The last save of this file was interrupted\n");
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFileInfo::exists(orphan); }, TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor->running());
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return shown().contains(QStringLiteral("The last save of this file was interrupted")); },
        TestSupport::kProgramCeilingMs))
        << shown().toStdString();
    ASSERT_TRUE(editor->running());
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(marks.folderPath(status)));
}
