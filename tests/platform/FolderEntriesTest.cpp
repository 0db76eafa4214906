// New files beside a file whose name comes near the file system's limit:
// their names are shortened to fit, never inside a character, so a file of
// a 255-byte name is written through one like any other.
#include "TestSupport.h"

#include "platform/FolderEntries.h"
#include "platform/OwnerOnlySaveFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(FolderEntries, TheNameOfANewFileBesideAFileFitsTheLimit)
{
    const QByteArray folder = QFile::encodeName(TestSupport::home());
    // Every expected pattern below assumes a limit of 255 bytes on a name, so the test stops on a
    // file system that allows another length.
    ASSERT_EQ(FolderEntries::nameLimit(folder), 255);
    const QByteArray character("\xe4\xb8\xad");
    const struct {
        const char *what;
        QByteArray name;
        QByteArray pattern;
    } cases[] = {
        {"a short name", "doc.txt", "doc.txt.XXXXXX"},
        {"248 bytes", QByteArray(244, 'a') + ".txt", QByteArray(244, 'a') + ".txt.XXXXXX"},
        {"249 bytes", QByteArray(245, 'a') + ".txt", QByteArray(245, 'a') + ".tx.XXXXXX"},
        {"255 bytes", QByteArray(251, 'a') + ".txt", QByteArray(248, 'a') + ".XXXXXX"},
        {"a character across byte 248", "a" + character.repeated(83) + ".txt",
         "a" + character.repeated(82) + ".XXXXXX"},
    };
    // The kept stem is at most 248 bytes, so 248 plus the seven bytes of ".XXXXXX" gives 255. For
    // 251 a's and ".txt", 248 a's are kept. "a" followed by 83 three-byte characters is 250 bytes,
    // and the cut at byte 248 falls inside the 83rd character. Only 82 characters are kept (247
    // bytes), so the pattern comes to 254.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FolderEntries::temporaryPattern(folder + '/' + c.name), folder + '/' + c.pattern);
        // The expectation adds the seven bytes of ".XXXXXX" to the name, so only the short name
        // and the 248-byte name fit.
        EXPECT_EQ(FolderEntries::nameFits(folder + '/' + c.name, FolderEntries::kTemporarySuffixBytes),
                  c.name.size() + 7 <= 255);
    }
}

TEST(FolderEntries, AFileOfA255ByteNameIsWrittenThroughANewFile)
{
    const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".txt");
    const QString target = TestSupport::writeFile(QStringLiteral("long/") + name, "old\n");
    // The second round saves over the file that the first round committed. After each round the
    // folder lists only the target, hidden entries included, so no new file is left behind.
    for (int round = 0; round < 2; ++round) {
        OwnerOnlySaveFile file(target);
        ASSERT_TRUE(file.open()) << file.errorString().toStdString();
        EXPECT_LE(QFile::encodeName(QFileInfo(file.newFileName()).fileName()).size(), 255);
        ASSERT_EQ(file.file().write("new\n"), 4);
        ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
        EXPECT_EQ(TestSupport::readFile(target), QByteArray("new\n"));
        EXPECT_EQ(QDir(TestSupport::path(QStringLiteral("long"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{name});
    }
}
