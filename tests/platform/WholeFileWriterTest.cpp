// The one writer of whole files: a write that does not reach the disk whole
// (the file size limit, a full disk) keeps the old file, leaves nothing
// beside it, says why and tells it on stderr.
#include "FullDisk.h"
#include "TestSupport.h"

#include "platform/WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QByteArray kOld = "the old text\r\n";

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

struct LimitCase {
    const char *name;
    rlim_t limit;
    int writes;     // how many blocks
    int blockBytes; // of this size each
    WholeFileWriter::Readers readers;
    bool fits;
};

class WholeFileUnderALimit : public testing::TestWithParam<LimitCase>
{};

TEST_P(WholeFileUnderALimit, KeepsTheOldFileUnlessEveryByteArrived)
{
    const LimitCase &c = GetParam();
    const QString folder = TestSupport::path(QStringLiteral("limited"));
    const QString target = TestSupport::writeFile(QStringLiteral("limited/kept.txt"), kOld);
    const QByteArray block(c.blockBytes, 'n');
    const LimitedRun run = runWithFileSizeLimit(c.limit, [&] {
        WholeFileWriter writer(target, c.readers);
        if (!writer.open())
            return 3;
        for (int i = 0; i < c.writes; ++i)
            writer.write(block);
        if (writer.commit())
            return 1;
        return writer.errorString().isEmpty() ? 2 : 0;
    });
    ASSERT_TRUE(run.exited) << "the child ended by a signal";
    if (c.fits) {
        EXPECT_EQ(run.code, 1) << run.errors.toStdString();
        EXPECT_EQ(TestSupport::readFile(target), block.repeated(c.writes));
        EXPECT_EQ(run.errors, QByteArray());
    } else {
        EXPECT_EQ(run.code, 0) << run.errors.toStdString();
        EXPECT_EQ(TestSupport::readFile(target), kOld);
        const QString told = QString::fromLocal8Bit(run.errors);
        EXPECT_EQ(told.count(target + QStringLiteral(" not written: File too large")), 1) << told.toStdString();
    }
    // Nothing half written is left beside it.
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("kept.txt")});
    if (c.readers == WholeFileWriter::Readers::OwnerOnly && c.fits) {
        EXPECT_EQ((QFileInfo(target).permissions() & 0x0077).toInt(), 0);
    }
}

using Readers = WholeFileWriter::Readers;

INSTANTIATE_TEST_SUITE_P(Writes, WholeFileUnderALimit,
                         testing::Values(LimitCase{"NoByteFits", 0, 1, 600, Readers::AsBefore, false},
                                         LimitCase{"OneWriteCutShort", 4096, 1, 20000, Readers::AsBefore, false},
                                         LimitCase{"TheLastOfSeveralWrites", 8192, 3, 4000, Readers::AsBefore, false},
                                         LimitCase{"OwnerOnlyNoByteFits", 0, 1, 600, Readers::OwnerOnly, false},
                                         LimitCase{"OwnerOnlyCutShort", 4096, 5, 3000, Readers::OwnerOnly, false},
                                         LimitCase{"EveryByteFits", 65536, 3, 4000, Readers::AsBefore, true},
                                         LimitCase{"OwnerOnlyEveryByteFits", 65536, 3, 4000, Readers::OwnerOnly, true}),
                         [](const testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

// A file that keeps failing is told once, and again after a write of it
// succeeded in between.
TEST(WholeFileWriter, AFileThatKeepsFailingIsToldOnceUntilAWriteSucceeds)
{
    const QString target = TestSupport::writeFile(QStringLiteral("settings.ini"), kOld);
    const LimitedRun run = runWithFileSizeLimit(4096, [&] {
        const QByteArray big(20000, 'b');
        int answer = 0;
        answer |= WholeFileWriter::writeFile(target, big) ? 1 : 0;
        answer |= WholeFileWriter::writeFile(target, big) ? 2 : 0;
        answer |= WholeFileWriter::writeFile(target, "small\r\n") ? 0 : 4;
        answer |= WholeFileWriter::writeFile(target, big) ? 8 : 0;
        return answer;
    });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(QString::fromLocal8Bit(run.errors).count(target + QStringLiteral(" not written: ")), 2)
        << run.errors.toStdString();
    EXPECT_EQ(TestSupport::readFile(target), QByteArray("small\r\n"));
}

// On a disk with no room left at all the reason names the full disk.
TEST(WholeFileWriter, AFullDiskIsNamedInTheReason)
{
    const QString folder = TestSupport::path(QStringLiteral("disk"));
    FullDisk disk(folder);
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString target = TestSupport::writeFile(folder + QStringLiteral("/list.dat"), kOld);
    disk.fill();
    const QStringList before = filesIn(folder);
    for (const Readers readers : {Readers::AsBefore, Readers::OwnerOnly}) {
        QString why;
        EXPECT_FALSE(WholeFileWriter::writeFile(target, QByteArray(64 * 1024, 'n'), &why, readers));
        EXPECT_TRUE(why.startsWith(QStringLiteral("The disk is full"))) << why.toStdString();
        EXPECT_EQ(TestSupport::readFile(target), kOld);
        EXPECT_EQ(filesIn(folder), before);
    }
}

// A device in the target's place (a link to /dev/full) is never written
// through nor replaced.
TEST(WholeFileWriter, ADeviceInTheTargetsPlaceIsLeftAlone)
{
    const QString link = TestSupport::path(QStringLiteral("full-device"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), link));
    QString why;
    EXPECT_FALSE(WholeFileWriter::writeFile(link, "text\r\n", &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QStringLiteral("/dev/full"));
}

// A cancelled write is no failure: nothing is told, the old file stays.
TEST(WholeFileWriter, ACancelledWriteKeepsTheOldFile)
{
    const QString target = TestSupport::writeFile(QStringLiteral("copy/kept.txt"), kOld);
    WholeFileWriter writer(target, Readers::OwnerOnly);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write("new"));
    writer.cancel();
    EXPECT_FALSE(writer.commit());
    EXPECT_EQ(TestSupport::readFile(target), kOld);
    EXPECT_EQ(filesIn(TestSupport::path(QStringLiteral("copy"))), QStringList{QStringLiteral("kept.txt")});
}

} // namespace
