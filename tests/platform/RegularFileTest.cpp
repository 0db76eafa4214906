// Files the programs keep for themselves are opened only when they are
// regular files, without ever waiting in the open, and read up to a size.
#include "TestSupport.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>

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

} // namespace
