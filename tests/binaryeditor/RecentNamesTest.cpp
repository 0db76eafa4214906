// Names in the recent list that a plain line of Tarvik.ini would not keep: a
// line break, a blank at the end, bytes that are not UTF-8. Each is stored so
// that no byte of it ends its entry, read back exactly at the next start and
// opened from the list; an ordinary name stays stored as it always was.
#include "EditorFixture.h"
#include "support/NativeNames.h"

#include "binaryeditor/SharedOps.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString settingsText()
{
    return QString::fromUtf8(TestSupport::readFile(BinEditor::programFolderWithSlash() + QStringLiteral("Tarvik.ini")));
}

} // namespace

TEST(RecentNames, EveryNameIsStoredWholeAndOpensAgainAtTheNextStart)
{
    struct Case {
        const char *what;
        QByteArray name;          // bytes, in the test folder
        QByteArray lookalike;     // another file whose name Qt shows the same way
        bool storedPlain = false; // the entry's line is "1.=" and the name as it is
    } cases[] = {
        {"an ordinary name", "plain name.bin", {}, true},
        {"a name holding line breaks", "line\n[Misc Settings]\nMake Backup Files=False\r\nend.bin", {}},
        {"a name ending in a blank", "ends in a blank.bin ", {}},
        {"a name that is not UTF-8", "caf\xE9.bin", "caf\xE8.bin"},
        {"a name with a backslash and quotes", "\"back\\slash\".bin", {}, true},
    };
    const NativeNames::Cleanup cleanup;
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(BinEditor::programFolderWithSlash() + QStringLiteral("Tarvik.ini"));
        const QByteArray folder = "work/round" + QByteArray::number(++round);
        ASSERT_TRUE(QDir().mkpath(TestSupport::home() + QLatin1Char('/') + QString::fromLatin1(folder)));
        const QByteArray content = "recent " + QByteArray::number(round);
        const QString path = NativeNames::writeFile(folder + '/' + c.name, content);
        ASSERT_FALSE(path.isEmpty());
        if (!c.lookalike.isEmpty()) {
            ASSERT_FALSE(NativeNames::writeFile(folder + '/' + c.lookalike, "look-alike").isEmpty());
        }
        const QString other = NativeNames::writeFile(folder + "/other.bin", "o");

        {
            frmMain window;
            window.setScreenWidthForFirstRun(1024);
            ASSERT_TRUE(window.startUp({path}));
            ASSERT_EQ(window.state().OpenFilePath, path);
            EXPECT_EQ(window.state().RecentFiles[1], path);
            ASSERT_TRUE(window.close());
        }
        const QString settings = settingsText();
        const QStringList lines = settings.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.count(QStringLiteral("[Misc Settings]")), 1) << settings.toStdString();
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Make Backup Files="))).size(), 1)
            << settings.toStdString();
        EXPECT_FALSE(lines.contains(QStringLiteral("Make Backup Files=False"))) << settings.toStdString();
        // Every line of the file is a section, a key or the end.
        for (const QString &line : lines)
            EXPECT_TRUE(line.isEmpty() || line.startsWith(QLatin1Char('[')) || line.contains(QLatin1Char('=')))
                << line.toStdString();
        EXPECT_EQ(settings.contains(QStringLiteral("\n1.=") + path + QStringLiteral("\r\n")), c.storedPlain)
            << settings.toStdString();

        // The next start: the entry is there, exactly, and opens its file.
        frmMain next;
        next.setScreenWidthForFirstRun(1024);
        ASSERT_TRUE(next.startUp({other}));
        ASSERT_EQ(next.state().RecentFiles[1], other);
        EXPECT_EQ(next.state().RecentFiles[2], path);
        next.mnuFileRecent_Click(2);
        EXPECT_EQ(next.state().OpenFilePath, path);
        EXPECT_EQ(next.state().FileData.toByteArray(), content);
        EXPECT_TRUE(next.close());
    }
}
