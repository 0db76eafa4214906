/*
 * Checks that FtpTempCopyPath turns an account, a remote folder and a remote file name into a
 * local path below temp/ftp in the program folder, and that WriteFtpTempCopy writes given bytes to
 * that same path. The first test feeds names holding "..", backslashes, empty and dot parts, an
 * overlong name and control characters. It requires exactly three non-empty, non-hidden parts
 * below that base, each at most 255 UTF-8 bytes, and a distinct path for each case. The other two
 * tests pin down which inputs share a local folder or copy and which must not.
 */
#include "TestSupport.h"

#include "core/FtpTempCopy.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

TEST(FtpTempCopy, NamesFromServersNeverLeaveTheTempFolder)
{
    // The base is cleaned and then given a trailing slash, so that startsWith cannot accept a
    // sibling folder whose name merely begins with "ftp".
    const QString base = QDir::cleanPath(ProgramFolder::path() + QStringLiteral("/temp/ftp")) + QStringLiteral("/");
    struct Case {
        QString account, dir, name;
    };
    // All ten cases must map to different paths, including the empty one and the one made only of
    // dots.
    const Case cases[] = {
        {QStringLiteral("work"), QStringLiteral("/"), QStringLiteral("index.htm")},
        {QStringLiteral(".."), QStringLiteral("/../.."), QStringLiteral("..")},
        {QStringLiteral("../../etc"), QStringLiteral("/a/../../b"), QStringLiteral("../../passwd")},
        {QStringLiteral("a/b"), QStringLiteral("\\x\\.."), QStringLiteral("sub\\..\\..\\evil")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("."), QStringLiteral("."), QStringLiteral(".")},
        {QStringLiteral("site"), QStringLiteral("/../.."), QStringLiteral("..\\..\\evil.txt")},
        {QStringLiteral("a/b"), QStringLiteral("/"), QStringLiteral("..")},
        {QStringLiteral("work"), QStringLiteral("/web"), QString(300, QLatin1Char('n')) + QStringLiteral(".txt")},
        {QStringLiteral("work"), QStringLiteral("/web"), QString::fromUtf8("na\xc3\xafve\nname\x01.txt")}};
    QStringList seen;
    for (const Case &c : cases) {
        const QString path = FtpTempCopyPath(c.account, c.dir, c.name);
        EXPECT_TRUE(QDir::cleanPath(path).startsWith(base)) << path.toStdString();
        // A cleaned path equal to the raw one has no ".", ".." or doubled separators left.
        EXPECT_EQ(QDir::cleanPath(path), path) << path.toStdString(); // no "." or ".." parts
        const QStringList parts = path.mid(base.size()).split(QLatin1Char('/'));
        // Three parts below the base: one per account, one per remote folder and one for the file,
        // as OneFolderPerAccountAndRemoteFolder relies on.
        ASSERT_EQ(parts.size(), 3) << path.toStdString();
        for (const QString &part : parts) {
            EXPECT_FALSE(part.isEmpty());
            EXPECT_FALSE(part.startsWith(QLatin1Char('.')));
            // The 300-character name must be cut down so that no part exceeds 255 bytes in UTF-8.
            EXPECT_LE(part.toUtf8().size(), 255);
        }
        seen.append(path);
        QString error;
        // WriteFtpTempCopy returns the path it wrote and fills error otherwise. ASSERT_EQ stops
        // this test before reading a file that was not written. The CR LF bytes must come back
        // unchanged.
        const QString written = WriteFtpTempCopy("bytes\r\n", c.account, c.dir, c.name, &error);
        ASSERT_EQ(written, path) << error.toStdString();
        EXPECT_EQ(TestSupport::readFile(written), "bytes\r\n");
    }
    // After duplicates are removed, ten paths must remain, so no two cases collide.
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), int(std::size(cases)));
}

TEST(FtpTempCopy, OneFolderPerAccountAndRemoteFolder)
{
    const QString a = FtpTempCopyPath(QStringLiteral("work"), QStringLiteral("/web"), QStringLiteral("index.htm"));
    const QString b = FtpTempCopyPath(QStringLiteral("work"), QStringLiteral("/web/sub"), QStringLiteral("index.htm"));
    const QString c = FtpTempCopyPath(QStringLiteral("home"), QStringLiteral("/web"), QStringLiteral("index.htm"));
    // A name holding a slash is resolved against the folder, so "dir/index.htm" in /web lands with
    // "index.htm" in /web/dir.
    const QString d = FtpTempCopyPath(QStringLiteral("work"), QStringLiteral("/web"), QStringLiteral("dir/index.htm"));
    const QString e = FtpTempCopyPath(QStringLiteral("work"), QStringLiteral("/web/dir"), QStringLiteral("index.htm"));
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, d); // "dir/index.htm" lies in "/web/dir"
    EXPECT_EQ(d, e);
    EXPECT_TRUE(a.endsWith(QStringLiteral("/index.htm")));
    EXPECT_TRUE(d.endsWith(QStringLiteral("/index.htm")));
    // An empty byte string still creates the file, with length 0, and the error pointer may be
    // left out.
    EXPECT_EQ(WriteFtpTempCopy("", QStringLiteral("work"), QStringLiteral("/web"), QStringLiteral("empty.txt")),
              FtpTempCopyPath(QStringLiteral("work"), QStringLiteral("/web"), QStringLiteral("empty.txt")));
    EXPECT_EQ(
        QFileInfo(FtpTempCopyPath(QStringLiteral("work"), QStringLiteral("/web"), QStringLiteral("empty.txt"))).size(),
        0);
}

// Each pair names two different remote files: their local copies differ.
TEST(FtpTempCopy, TwoRemoteFilesNeverShareALocalCopy)
{
    struct Remote {
        const char *dir;
        const char *name;
    };
    const struct {
        Remote first, second;
    } pairs[] = {
        {{"/", "../../../etc/passwd"}, {"/", "/etc/passwd"}},
        {{"/", "sub/x.txt"}, {"/", "x.txt"}},
        {{"/web", "a\\b.txt"}, {"/web", "a/b.txt"}},
        {{"/web", "../x.txt"}, {"/web", "x.txt"}},
        {{"/", "/etc/passwd"}, {"/", "etc%2Fpasswd"}},
        {{"/a/b", "c.txt"}, {"/a", "b%2Fc.txt"}},
        {{"/", "..."}, {"/", "%2E.."}},
    };
    for (const auto &pair : pairs) {
        const QString first = FtpTempCopyPath(QStringLiteral("work"), QString::fromUtf8(pair.first.dir),
                                              QString::fromUtf8(pair.first.name));
        const QString second = FtpTempCopyPath(QStringLiteral("work"), QString::fromUtf8(pair.second.dir),
                                               QString::fromUtf8(pair.second.name));
        EXPECT_NE(first, second) << pair.first.name << " and " << pair.second.name;
    }
    // One remote file spelled two ways keeps one copy.
    EXPECT_EQ(FtpTempCopyPath(QStringLiteral("work"), QStringLiteral("/"), QStringLiteral("/etc/passwd")),
              FtpTempCopyPath(QStringLiteral("work"), QStringLiteral("/web"), QStringLiteral("/etc/passwd")));
    // A trailing slash on the folder does not create a separate folder.
    EXPECT_EQ(FtpTempCopyPath(QStringLiteral("work"), QStringLiteral("/web/"), QStringLiteral("sub/x.txt")),
              FtpTempCopyPath(QStringLiteral("work"), QStringLiteral("/web/sub"), QStringLiteral("x.txt")));
}

} // namespace
