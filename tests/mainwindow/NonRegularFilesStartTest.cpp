// Something that is not a regular file where the programs keep their own
// files (a FIFO, a link to an endless device): the built editor and the
// binary editor start, pass each over with one line on stderr, keep their
// memory and end on SIGTERM.
#include "ProgramRun.h"
#include "NonRegularFiles.h"
#include "TestSupport.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// The two kinds of non-regular file put where a program expects its own files.
enum class Special { Fifo, EndlessDeviceLink };

struct NonRegularFilesCase {
    const char *name;
    const char *program;
    Special special;
    // Each entry is created as the chosen special file before the program starts.
    QStringList files; // below the program folder
    // "$HOME" in an argument is replaced with the test home before the run.
    QStringList arguments;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const NonRegularFilesCase &c, std::ostream *os)
{
    *os << c.name;
}

bool isDevice(const QString &path)
{
    struct stat info = {};
    // stat follows links, so this is true only for an existing character device.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

bool makeSpecial(const QString &path, Special special)
{
    // Parent folders are made first; a failure here shows up as the create below failing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (special == Special::Fifo)
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    // QFile::link returns false if something already has that name.
    return QFile::link(NonRegularFiles::endlessDevice(), path);
}

// The resident memory of a running program in kB, from its status file.
qint64 residentKb(qint64 pid)
{
    // For "VmRSS:   12345 kB", mid(6) then trimmed gives "12345 kB" and the first word is 12345;
    // an unreadable file or a missing line gives 0.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

class NonRegularFilesStart : public testing::TestWithParam<NonRegularFilesCase>
{};

TEST_P(NonRegularFilesStart, EachIsPassedOverWithOneLineAndTheProgramRunsAndEnds)
{
    const NonRegularFilesCase &c = GetParam();
    // The program folder must exist before the special files are placed in it.
    ASSERT_TRUE(ProgramFolder::prepare());
    QStringList paths;
    for (const QString &file : c.files) {
        paths << ProgramFolder::path() + QLatin1Char('/') + file;
        ASSERT_TRUE(makeSpecial(paths.last(), c.special)) << file.toStdString();
    }
    QStringList arguments = c.arguments;
    for (QString &argument : arguments)
        argument.replace(QStringLiteral("$HOME"), TestSupport::home());
    // Every absolute argument gets a 300-byte file, so the program has a real document to open.
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1Char('/')))
            continue;
        TestSupport::writeFile(argument, QByteArray(300, 'x'));
    }

    ProgramRun program(QString::fromLatin1(c.program), arguments);
    // 1024 × 1024 kB is 1 GiB; reading an endless device into memory would pass it.
    constexpr qint64 kFloodKb = 1024 * 1024; // far above what a start takes
    // True once each special path is named with " passed over" on stderr; with no paths it is
    // trivially true.
    const auto allTold = [&] {
        const QString errors = program.errors();
        for (const QString &path : paths) {
            if (!errors.contains(path + QStringLiteral(" passed over")))
                return false;
        }
        return true;
    };
    qint64 memoryKb = 0;
    // The peak RSS is kept across polls. Waiting stops on all told, a flood or an exit, and the
    // asserts below decide which.
    TestSupport::waitUntil(
        [&] {
            memoryKb = std::max(memoryKb, residentKb(program.process().processId()));
            return allTold() || memoryKb > kFloodKb || !program.running();
        },
        TestSupport::kProgramCeilingMs);
    // Running is checked first, so a crash is reported with stderr, the dialog log and the exit
    // code.
    ASSERT_TRUE(program.running()) << program.errors().toStdString() << program.dialogLog().toStdString() << " exit "
                                   << program.process().exitCode();
    EXPECT_LT(memoryKb, kFloodKb);
    ASSERT_TRUE(allTold()) << program.errors().toStdString();
    for (const QString &path : paths)
        EXPECT_EQ(program.errors().count(path + QStringLiteral(" passed over")), 1) << program.errors().toStdString();

    // The window answers: the program ends on SIGTERM as it does on a close.
    ::kill(pid_t(program.process().processId()), SIGTERM);
    ASSERT_TRUE(program.finished()) << "still running a minute after SIGTERM";
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    // Nothing was written where a link leads.
    if (c.special == Special::EndlessDeviceLink) {
        // The link's target must still be a character device.
        EXPECT_TRUE(isDevice(NonRegularFiles::endlessDevice()));
    }
    for (const QString &path : paths)
        EXPECT_FALSE(QFileInfo(path).isFile()) << path.toStdString();
}

// The leading blank in the autosave name is part of the file's name.
const QStringList kEditorFiles{QStringLiteral("appdata/tasks.dat"), QStringLiteral("appdata/notes.dat"),
                               QStringLiteral("appdata/recent.dat"),
                               QStringLiteral("temp/autosave/ New Document 1.auto")};

// The editor reads its lists when the opened file enters the recent list;
// the binary editor its settings at the start.
INSTANTIATE_TEST_SUITE_P(Programs, NonRegularFilesStart,
                         testing::Values(NonRegularFilesCase{"EditorFifos",
                                                          "Dalvex",
                                                          Special::Fifo,
                                                          kEditorFiles,
                                                          {QStringLiteral("$HOME/work/opened.txt")}},
                                         NonRegularFilesCase{"EditorDeviceLinks",
                                                          "Dalvex",
                                                          Special::EndlessDeviceLink,
                                                          kEditorFiles,
                                                          {QStringLiteral("$HOME/work/opened.txt")}},
                                         NonRegularFilesCase{"BinaryEditorFifo",
                                                          "Tarvik",
                                                          Special::Fifo,
                                                          {QStringLiteral("Tarvik.ini")},
                                                          {QStringLiteral("$HOME/work/opened.bin")}},
                                         NonRegularFilesCase{"BinaryEditorDeviceLink",
                                                          "Tarvik",
                                                          Special::EndlessDeviceLink,
                                                          {QStringLiteral("Tarvik.ini")},
                                                          {QStringLiteral("$HOME/work/opened.bin")}}),
                         [](const testing::TestParamInfo<NonRegularFilesCase> &info) {
                             // The case name becomes the test's suffix, for example
                             // ".../EditorFifos".
                             return std::string(info.param.name);
                         });

} // namespace
