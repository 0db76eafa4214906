// A run of the editor ended (kill -9) while a save in place wrote its mark or
// its copy of the bytes before the save into the program folder: the new file
// of either, which never took its name ("Dalvex.saving-<device>-<inode>" and
// six letters more), is removed at the next start. The save had not begun
// to write its file: nothing is offered. Nothing else is touched: not the
// binary editor's files, not a look-alike name, not a link or a folder.
#include "EditorOnDesktop.h"

#include "platform/InPlaceSaveMarks.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class DesktopHalfWrittenMark : public EditorOnDesktop
{};

QString writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace

TEST_F(DesktopHalfWrittenMark, AStartRemovesTheNewFileOfAMarkThatNeverTookItsName)
{
    const QString programFolder = ProgramFolder::path();
    QDir().mkpath(programFolder);
    // A file with a second name: the editor writes it over itself.
    const QString file = TestSupport::writeFile(QStringLiteral("work/doc.txt"), "text\n");
    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                     QFile::encodeName(TestSupport::path(QStringLiteral("work/other.txt"))).constData()),
              0);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    // The mark whole, as the save writes it, but under the name of its new
    // file: the run ended before it took its name.
    InPlaceSaveMarks marks(QStringLiteral("Dalvex"), false);
    const QString mark = marks.folderPath(status);
    InPlaceSaveMarks::Found written;
    ASSERT_TRUE(marks.write(file, status, written, marks.keptCopyPath(status)));
    const QString halfMark = mark + QStringLiteral(".Ab12Cd");
    ASSERT_TRUE(QFile::rename(mark, halfMark));
    const QString halfCopy = writeBytes(marks.keptCopyPath(status) + QStringLiteral(".x9Y8z7"), "te");
    ASSERT_FALSE(halfCopy.isEmpty());

    // Names that are not the editor's new files of marks, and what is no
    // regular file: each stays.
    const QString precious = TestSupport::writeFile(QStringLiteral("precious.txt"), "precious\n");
    QStringList staying;
    for (const QString &name :
         {QStringLiteral("Tarvik.saving-2049-77.Ab12Cd"), QStringLiteral("Dalvex.saving-2049-77.Ab12C"),
          QStringLiteral("Dalvex.saving-2049-77.Ab12Cd.txt"), QStringLiteral("Dalvex.saving-x-77.Ab12Cd"),
          QStringLiteral("Dalvex.saving-2049-77.old.bak"), QStringLiteral("notes.Ab12Cd")}) {
        staying << writeBytes(QDir(programFolder).filePath(name), "someone's\n");
        ASSERT_FALSE(staying.last().isEmpty());
    }
    const QString link = QDir(programFolder).filePath(QStringLiteral("Dalvex.saving-2049-78.Qw12Er"));
    ASSERT_EQ(::symlink(QFile::encodeName(precious).constData(), QFile::encodeName(link).constData()), 0);
    const QString folder = QDir(programFolder).filePath(QStringLiteral("Dalvex.saving-2049-79.Qw12Er"));
    ASSERT_TRUE(QDir().mkpath(folder));

    DesktopProgram editor(QStringLiteral("Dalvex"), {QStringLiteral("/nointro")});
    ASSERT_FALSE(window(QStringLiteral("^Quorbel Editor Professional"), editor).isEmpty());
    ASSERT_TRUE(editor.running());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFileInfo::exists(halfMark) && !QFileInfo::exists(halfCopy); },
                                       TestSupport::kProgramCeilingMs));
    ASSERT_TRUE(editor.running());
    for (const QString &path : staying)
        EXPECT_EQ(TestSupport::readFile(path), QByteArray("someone's\n")) << path.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TestSupport::readFile(precious), QByteArray("precious\n"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(TestSupport::readFile(file), QByteArray("text\n"));
    // The save had not begun: its file is not opened to be told of.
    EXPECT_FALSE(desktop.hasWindow(QStringLiteral("doc\\.txt")));
    ASSERT_TRUE(editor.running());
    ::kill(pid_t(editor.processId()), SIGKILL);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.process().state() == QProcess::NotRunning; },
                                       TestSupport::kProgramCeilingMs));
}
