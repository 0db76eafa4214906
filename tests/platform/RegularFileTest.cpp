// Files the programs keep for themselves are opened only when they are
// regular files, without ever waiting in the open, and read up to a size.
#include "TestSupport.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

struct StandInCase {
    const char *name;
    std::function<QString(const QString &)> make; // makes it at the path given, returns the path
    std::optional<QByteArray> read;               // what a read of at most 8 bytes gives
    bool told;                                    // a line on stderr says it was passed over
    bool opens;                                   // for writing (a missing file is made)
};

void PrintTo(const StandInCase &c, std::ostream *os)
{
    *os << c.name;
}

class RegularFileRead : public testing::TestWithParam<StandInCase>
{};

TEST_P(RegularFileRead, ReadsOnlyRegularFilesUpToTheirSize)
{
    const StandInCase &c = GetParam();
    const QString path = c.make(TestSupport::path(QStringLiteral("own/list.dat")));
    testing::internal::CaptureStderr();
    const std::optional<QByteArray> read = RegularFile::read(path, 8);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(QString::fromStdString(told).contains(path + QStringLiteral(" passed over")), c.told) << told;

    // Opened for writing too, it is never waited for, nor truncated when it
    // is not a regular file.
    QFile file;
    const bool opened = RegularFile::open(file, path, QIODevice::Append);
    EXPECT_EQ(opened, c.opens);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RegularFileRead,
    testing::Values(
        StandInCase{"ARegularFile",
                    [](const QString &) { return TestSupport::writeFile(QStringLiteral("own/list.dat"), "rows"); },
                    QByteArray("rows"), false, true},
        StandInCase{"AFullRegularFile",
                    [](const QString &) { return TestSupport::writeFile(QStringLiteral("own/list.dat"), "12345678"); },
                    QByteArray("12345678"), false, true},
        StandInCase{"ARegularFileTooLarge",
                    [](const QString &) { return TestSupport::writeFile(QStringLiteral("own/list.dat"), "123456789"); },
                    std::nullopt, true, true},
        StandInCase{"NoFile",
                    [](const QString &path) {
                        QDir().mkpath(QFileInfo(path).absolutePath());
                        return path;
                    },
                    std::nullopt, false, true},
        StandInCase{"AFifo",
                    [](const QString &path) {
                        QDir().mkpath(QFileInfo(path).absolutePath());
                        ::mkfifo(QFile::encodeName(path).constData(), 0600);
                        return path;
                    },
                    std::nullopt, true, false},
        StandInCase{"ALinkToAnEndlessDevice",
                    [](const QString &path) {
                        QDir().mkpath(QFileInfo(path).absolutePath());
                        QFile::link(QStringLiteral("/dev/zero"), path);
                        return path;
                    },
                    std::nullopt, true, false},
        StandInCase{"AFolder",
                    [](const QString &path) {
                        QDir().mkpath(path);
                        return path;
                    },
                    std::nullopt, true, false}),
    [](const testing::TestParamInfo<StandInCase> &info) { return std::string(info.param.name); });

// What a background read (a document's file, its autosave copy) opens: only
// an existing regular file, by the rule for links, and nothing else even for
// a moment (the open of a device may itself act, the open of a named pipe
// waits for a writer).
struct ReadCase {
    const char *name;
    // Makes what stands at the path given; the node whose opening the case
    // watches ("" for none).
    std::function<QString(const QString &path)> make;
    // Whether it opens with links followed, with no link at the name itself,
    // with no link anywhere on the way.
    std::array<bool, 3> opens;
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class RegularFileBackgroundRead : public testing::TestWithParam<ReadCase>
{};

// Whether anything opened the node since the watch began.
bool openedSince(int watch)
{
    pollfd ready{watch, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

TEST_P(RegularFileBackgroundRead, OpensOnlyARegularFileByTheRuleForLinks)
{
    const ReadCase &c = GetParam();
    const QString path = TestSupport::path(QStringLiteral("read/doc.txt"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString node = c.make(path);
    const RegularFile::Links rules[] = {RegularFile::Links::Follow, RegularFile::Links::NotLast,
                                        RegularFile::Links::None};
    for (size_t rule = 0; rule < 3; ++rule) {
        SCOPED_TRACE(rule);
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        if (!node.isEmpty()) {
            ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(node).constData(), IN_OPEN), 0);
        }
        QFile file;
        QString why;
        const bool opened = RegularFile::openToRead(file, path, rules[rule], &why);
        EXPECT_EQ(opened, c.opens[rule]) << why.toStdString();
        if (opened) {
            EXPECT_EQ(file.readAll(), QByteArray("text\n"));
        } else if (!node.isEmpty()) {
            EXPECT_FALSE(openedSince(watch)) << "the node was opened";
            EXPECT_FALSE(why.isEmpty());
        }
        ::close(watch);
    }
}

QString writeText(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("text\n") == 5);
    return path;
}

// A device of the test's own at `path` (only root may make one): its opening
// can be watched, where /dev/null is opened by every program at any time.
// "" when it cannot be made.
QString ownDevice(const QString &path)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0 ? path : QString();
}

bool linkTo(const QString &target, const QString &link)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RegularFileBackgroundRead,
    testing::Values(ReadCase{"ARegularFile",
                             [](const QString &path) {
                                 writeText(path);
                                 return QString();
                             },
                             {true, true, true}},
                    ReadCase{"NoFile", [](const QString &) { return QString(); }, {false, false, false}},
                    ReadCase{"AFifo",
                             [](const QString &path) {
                                 ::mkfifo(QFile::encodeName(path).constData(), 0600);
                                 return path;
                             },
                             {false, false, false}},
                    ReadCase{"ALinkToAFifo",
                             [](const QString &path) {
                                 const QString fifo = path + QStringLiteral("-pipe");
                                 ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
                                 linkTo(fifo, path);
                                 return fifo;
                             },
                             {false, false, false}},
                    ReadCase{"ADevice",
                             [](const QString &path) {
                                 // Where no device can be made here, a link to one stands in.
                                 const QString device = ownDevice(path);
                                 if (device.isEmpty())
                                     linkTo(QStringLiteral("/dev/null"), path);
                                 return device;
                             },
                             {false, false, false}},
                    ReadCase{"ALinkToADevice",
                             [](const QString &path) {
                                 const QString device = ownDevice(path + QStringLiteral("-device"));
                                 linkTo(device.isEmpty() ? QStringLiteral("/dev/null") : device, path);
                                 return device;
                             },
                             {false, false, false}},
                    ReadCase{"AFolder",
                             [](const QString &path) {
                                 QDir().mkpath(path);
                                 return QString();
                             },
                             {false, false, false}},
                    ReadCase{"ALinkToARegularFile",
                             [](const QString &path) {
                                 linkTo(writeText(path + QStringLiteral("-target")), path);
                                 return QString();
                             },
                             {true, false, false}},
                    ReadCase{"ARegularFileInAFolderReachedThroughALink",
                             [](const QString &path) {
                                 const QString folder = QFileInfo(path).absolutePath();
                                 writeText(folder + QStringLiteral("-real/doc.txt"));
                                 QDir(folder).removeRecursively();
                                 linkTo(folder + QStringLiteral("-real"), folder);
                                 return QString();
                             },
                             {true, true, false}}),
    [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

} // namespace
