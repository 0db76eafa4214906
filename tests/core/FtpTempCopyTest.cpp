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
    const QString base = QDir::cleanPath(ProgramFolder::path() + "/temp/ftp") + "/";
    struct Case {
        QString account, dir, name;
    };
    const Case cases[] = {{"work", "/", "index.htm"},
                          {"..", "/../..", ".."},
                          {"../../etc", "/a/../../b", "../../passwd"},
                          {"a/b", "\\x\\..", "sub\\..\\..\\evil"},
                          {"", "", ""},
                          {".", ".", "."},
                          {"site", "/../..", "..\\..\\evil.txt"},
                          {"a/b", "/", ".."},
                          {"work", "/web", QString(300, QChar('n')) + ".txt"},
                          {"work", "/web", QString::fromUtf8("na\xc3\xafve\nname\x01.txt")}};
    QStringList seen;
    for (const Case &c : cases) {
        const QString path = FtpTempCopyPath(c.account, c.dir, c.name);
        EXPECT_TRUE(QDir::cleanPath(path).startsWith(base)) << path.toStdString();
        EXPECT_EQ(QDir::cleanPath(path), path) << path.toStdString();  // no "." or ".." parts
        const QStringList parts = path.mid(base.size()).split('/');
        ASSERT_EQ(parts.size(), 3) << path.toStdString();
        for (const QString &part : parts) {
            EXPECT_FALSE(part.isEmpty());
            EXPECT_FALSE(part.startsWith('.'));
            EXPECT_LE(part.toUtf8().size(), 255);
        }
        seen.append(path);
        QString error;
        const QString written = WriteFtpTempCopy("bytes\r\n", c.account, c.dir, c.name, &error);
        ASSERT_EQ(written, path) << error.toStdString();
        EXPECT_EQ(TestSupport::readFile(written), "bytes\r\n");
    }
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), int(std::size(cases)));
}

TEST(FtpTempCopy, OneFolderPerAccountAndRemoteFolder)
{
    const QString a = FtpTempCopyPath("work", "/web", "index.htm");
    const QString b = FtpTempCopyPath("work", "/web/sub", "index.htm");
    const QString c = FtpTempCopyPath("home", "/web", "index.htm");
    const QString d = FtpTempCopyPath("work", "/web", "dir/index.htm");
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a, d);  // the last part of the name is the file's
    EXPECT_TRUE(a.endsWith("/index.htm"));
    EXPECT_EQ(WriteFtpTempCopy("", "work", "/web", "empty.txt"), FtpTempCopyPath("work", "/web", "empty.txt"));
    EXPECT_EQ(QFileInfo(FtpTempCopyPath("work", "/web", "empty.txt")).size(), 0);
}

} // namespace
