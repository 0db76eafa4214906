// The open file's bytes in memory: read from the file, changed in place,
// written out again, copied, and a file that ends early.
#include "support/TestSupport.h"

#include "binaryeditor/FileBytes.h"
#include "binaryeditor/FileCopier.h"

#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Tarvik;

namespace {

QByteArray counting(qint64 size)
{
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131) >> 3);
    return bytes;
}

int openForReading(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

TEST(FileBytes, ReadChangedAndWrittenOutAgain)
{
    for (const qint64 size : {qint64(1), qint64(4096), FileCopier::kBlockSize + 1}) {
        SCOPED_TRACE(size);
        const QByteArray original = counting(size);
        const QString path = TestSupport::writeFile(QStringLiteral("in.bin"), original);
        const int fd = openForReading(path);
        ASSERT_GE(fd, 0);
        FileBytes bytes;
        ASSERT_EQ(FileBytes::readFrom(fd, size, bytes), 0);
        ::close(fd);
        EXPECT_TRUE(bytes == original);
        EXPECT_EQ(bytes.at(size - 1), original[size - 1]);

        // A change reaches what is written out; the file itself keeps its bytes.
        bytes[size - 1] = char(~original[size - 1]);
        const FileBytes copy = bytes;
        bytes[0] = 'Z';
        QByteArray expected = original;
        expected[size - 1] = char(~original[size - 1]);
        EXPECT_TRUE(copy == expected); // a copy is its own
        expected[0] = 'Z';
        QTemporaryFile out;
        ASSERT_TRUE(out.open());
        EXPECT_EQ(bytes.writeTo(out.handle(), size), 0);
        EXPECT_TRUE(TestSupport::readFile(out.fileName()) == expected);
        EXPECT_TRUE(TestSupport::readFile(path) == original);

        // Only the first bytes asked for are written.
        QTemporaryFile part;
        ASSERT_TRUE(part.open());
        EXPECT_EQ(bytes.writeTo(part.handle(), size - 1), 0);
        EXPECT_TRUE(TestSupport::readFile(part.fileName()) == expected.left(size - 1));
    }
}

TEST(FileBytes, AFileThatEndsEarlyIsAnErrorAndChangesNothing)
{
    const QString path = TestSupport::writeFile(QStringLiteral("short.bin"), counting(1000));
    const int fd = openForReading(path);
    ASSERT_GE(fd, 0);
    FileBytes bytes = QByteArray("kept");
    EXPECT_EQ(FileBytes::readFrom(fd, 2000, bytes), EIO);
    ::close(fd);
    EXPECT_TRUE(bytes == QByteArray("kept"));
}
