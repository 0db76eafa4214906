/*
 * Checks four FTP helpers: how a document caption is built, how an error is reported, how transfer
 * progress is counted, and how private the temporary copy of a download is. Error reports go
 * through an FtpRecorders host, which keeps each status line in `output`. The dialog each report
 * shows is announced to `TestSupport::dialogs()` before the call that shows it.
 */
#include "FtpRecorders.h"
#include "TestSupport.h"

#include "core/FtpTempCopy.h"
#include "ftp/modFTP.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Dalvex;

namespace {

TEST(FtpDocumentCaption, NamesAccountFolderAndFile)
{
    // The root folder "/" adds no segment, and the slashes of "/web/sub" become backslashes after
    // the account name.
    EXPECT_EQ(FtpDocumentCaption(QStringLiteral("work"), QStringLiteral("/"), QStringLiteral("index.htm")),
              QStringLiteral("FTP - work\\index.htm"));
    EXPECT_EQ(FtpDocumentCaption(QStringLiteral("work"), QStringLiteral("/web/sub"), QStringLiteral("a.css")),
              QStringLiteral("FTP - work\\web\\sub\\a.css"));
}

TEST(ReportFtpError, WritesTheBlockAndShowsOneBox)
{
    FtpRecorders recorders;
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("An error has occurred while trying to upload the file. "
                                                 "Kindly see the output window for details"));
    // The last argument does not appear in the output: for this code the third line is made from
    // the code and its own message.
    ReportFtpError(recorders, 12029, QStringLiteral("Error While Uploading"), QStringLiteral("ignored"));
    ASSERT_EQ(recorders.output.size(), 3);
    // No "(plain) " prefix, so each line of the block was put with both status flags set.
    EXPECT_EQ(recorders.output[0], QString(54, QLatin1Char('-')));
    EXPECT_TRUE(recorders.output[1].startsWith(QStringLiteral("FTP Error Message At ")));
    // Longer than the 21-character prefix, so something follows it.
    EXPECT_GT(recorders.output[1].size(), 25);
    EXPECT_EQ(recorders.output[2], QStringLiteral("Error While Uploading error code: 12029 Message: "
                                                  "A connection with the server could not be established\r\n"));

    recorders.output.clear();
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Kindly see the output window"));
    // With a server reply given, the reply alone is the third line.
    ReportFtpError(recorders, 12003, QStringLiteral("Rename"), QStringLiteral("550 No such file."));
    ASSERT_EQ(recorders.output.size(), 3);
    EXPECT_EQ(recorders.output[2], QStringLiteral("550 No such file."));

    recorders.output.clear();
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("OK"),
                                  QStringLiteral("Kindly see the output window"));
    // An empty text leaves nothing after "Message: ".
    ReportFtpError(recorders, 6, QStringLiteral("ListDir"), QString());
    ASSERT_EQ(recorders.output.size(), 3);
    EXPECT_EQ(recorders.output[2], QStringLiteral("ListDir error code: 6 Message: "));
}

TEST(TransferProgress, GrowsWithBlocksAndEndsAtTheRealEnd)
{
    TransferProgress progress;
    progress.start(1500);
    progress.block(1024);
    EXPECT_EQ(progress.maximum(), 1500);
    // 1024 of 1500 is 68.3 percent, reported as 68.
    EXPECT_EQ(progress.percent(), 68);
    progress.block(100); // a short block in the middle is not the end
    EXPECT_EQ(progress.maximum(), 1500);
    // 1024 + 100 + 376 reaches the announced 1500.
    progress.block(376);
    progress.finish();
    EXPECT_EQ(progress.value(), 1500);
    EXPECT_EQ(progress.maximum(), 1500);

    TransferProgress unknown;
    unknown.start(0);
    unknown.block(4000);
    EXPECT_EQ(unknown.maximum(), 4000); // grows when no size was announced
    // With the maximum grown to 4000, the 4000 bytes received make 100.
    EXPECT_EQ(unknown.percent(), 100);

    TransferProgress huge;
    // Five billion does not fit an int, so the bar is checked by its ratio: 2.5 of 5 billion must
    // stay within 0.001 of one half.
    huge.start(5'000'000'000LL);
    huge.block(2'500'000'000LL);
    EXPECT_EQ(huge.percent(), 50);
    EXPECT_GT(huge.barMaximum(), 0);
    EXPECT_NEAR(double(huge.barValue()) / huge.barMaximum(), 0.5, 0.001);
}

} // namespace

namespace {

TEST(FtpTempCopy, TheCopyOfADownloadedTextIsReadableByItsOwnerOnly)
{
    QString error;
    const QString path = WriteFtpTempCopy("text\n", QStringLiteral("work"), QStringLiteral("/web"),
                                          QStringLiteral("page.htm"), &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // The mask keeps the permission and special bits; 0600 is read and write for the owner only.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    // Written again over a copy that others could read, it is private again.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                                | QFile::ReadGroup | QFile::ReadOther));
    // The same account, folder and name lead to the same path, so this write replaces the first
    // copy.
    ASSERT_EQ(WriteFtpTempCopy("again\n", QStringLiteral("work"), QStringLiteral("/web"), QStringLiteral("page.htm")),
              path);
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(TestSupport::readFile(path), "again\n");
}

} // namespace
