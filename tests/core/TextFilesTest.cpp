#include "TestSupport.h"

#include "core/TextFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace Dalvex;

namespace {

TEST(PathHeadAndTail, CutAtTheLastDelimiter)
{
    struct Case {
        QString text, delim, head, tail;
    } cases[] = {
        {"/dir/file.txt", "/", "/dir", "file.txt"},
        {"archive.tar.gz", ".", "archive.tar", "gz"},
        {"README", ".", "", "README"},
        {"/dir/", "/", "/dir", ""},
        {"//server/share", "/", "//server", "share"},
        {"a::b::c", "::", "a::b", "c"},
        {"", "/", "", ""},
        {"name", "", "", "name"},
        // Pieces are cut from the left, so overlapping delimiters pair up there.
        {"a:::b", "::", "a", ":b"},
        {"Dir/File", "/", "Dir", "File"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetPathHead(c.text, c.delim), c.head) << c.text.toStdString() << " / " << c.delim.toStdString();
        EXPECT_EQ(GetPathTail(c.text, c.delim), c.tail) << c.text.toStdString() << " / " << c.delim.toStdString();
    }
}

TEST(SplitNameValue, CutsAtTheFirstEqualsAndTrimsBlanksOnly)
{
    struct Case {
        const char *line, *name, *value;
    } cases[] = {
        {"Key = a = b", "Key", "a = b"},
        {"Key", "Key", ""},
        {"  Key  ", "  Key  ", ""},
        {"=x", "", "x"},
        {"\tKey\t=\tv\t", "\tKey\t", "\tv\t"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        QString name = QStringLiteral("old"), value = QStringLiteral("old");
        SplitNameValue(QString::fromUtf8(c.line), name, value);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.line;
    }
}

TEST(ReadTextFile, EndsEveryLineWithCrLf)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"CR LF", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
        {"CR only", "one\rtwo\r", "one\r\ntwo\r\n"},
        {"lone LF inside a CR LF file", "a\nb\r\nc\r\n", "a\nb\r\nc\r\n"},
        {"LF only", "one\ntwo\n", "one\r\ntwo\r\n"},
        {"no final line end", "one\r\ntwo", "one\r\ntwo\r\n"},
        {"blank lines kept", "a\r\n\r\n\r\nb\r\n", "a\r\n\r\n\r\nb\r\n"},
        {"LF then CR", "a\n\rb", "a\n\r\nb\r\n"},
        {"empty file", "", ""},
        {"UTF-8 with BOM", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\n", QString::fromUtf8("\xC3\xA9t\xC3\xA9\r\n")},
        {"Windows-1252", "caf\xE9 \x80\r\n", QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC\r\n")},
    };
    for (const Case &c : cases) {
        const QString path = TestSupport::writeFile("read.txt", c.bytes);
        EXPECT_EQ(ReadTextFile(path), c.text) << c.what;
    }
}

TEST(ReadTextFile, GivesEmptyTextForWhatCannotBeRead)
{
    QDir().mkdir("folder");
    EXPECT_EQ(ReadTextFile("missing.txt"), QString());
    EXPECT_EQ(ReadTextFile("folder"), QString());
    EXPECT_EQ(ReadTextFile(QString()), QString());
}

TEST(WriteTextFile, WritesTheTextExactlyAndReplacesTheDesignViewTag)
{
    const QString tag = kDesignViewGeneratorTag;
    const QString ours = ProgramGeneratorTag();
    ASSERT_EQ(tag.size(), 65);
    ASSERT_TRUE(ours.startsWith("<meta name=\"GENERATOR\" content=\"Quorbel Editor Freeware - "));

    struct Case {
        const char *what;
        QString text;
        QString written;
    } cases[] = {
        {"plain text, no line end added", QString::fromUtf8("a\r\nb\nc \xD0\x96\xE6\x97\xA5"),
         QString::fromUtf8("a\r\nb\nc \xD0\x96\xE6\x97\xA5")},
        {"two tags", "<head>" + tag + "x" + tag + "</head>", "<head>" + ours + "x" + ours + "</head>"},
        {"other letter case", QString(tag).replace("GENERATOR", "generator"),
         QString(tag).replace("GENERATOR", "generator")},
        {"other blanks", QString(tag).replace("name=", "name ="), QString(tag).replace("name=", "name =")},
        {"empty", "", ""},
    };
    for (Case &c : cases) {
        const QString path = TestSupport::path("out.htm");
        QString text = c.text;
        ASSERT_TRUE(WriteTextFile(path, text)) << c.what;
        EXPECT_EQ(text, c.written) << c.what;
        EXPECT_EQ(TestSupport::readFile(path), c.written.toUtf8()) << c.what;
    }
}

TEST(WriteTextFile, AFailedWriteLeavesTheOldFileWhole)
{
    // A path below a regular file cannot be created.
    TestSupport::writeFile("plain", "x");
    QString text = "new";
    EXPECT_FALSE(WriteTextFile(TestSupport::path("plain/out.txt"), text));

    // A write that fails half way (the file size limit) keeps the old file.
    const QString target = TestSupport::writeFile("keep/old.txt", "old content\r\n");
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto *previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString big(20000, QLatin1Char('x'));
    const bool written = WriteTextFile(target, big);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(TestSupport::readFile(target), QByteArray("old content\r\n"));
    EXPECT_EQ(QDir(TestSupport::path("keep")).entryList(QDir::Files | QDir::Hidden), QStringList{"old.txt"});
}

TEST(LoadComboFromFile, AddsTheTrimmedNonBlankLines)
{
    QComboBox combo;
    combo.addItem("old");
    const QString path = TestSupport::writeFile("categ.dat", "  General \r\n\r\n   \r\nWork\r\nHome");
    EXPECT_TRUE(LoadComboFromFile(path, &combo));
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    EXPECT_EQ(items, (QStringList{"General", "Work", "Home"}));

    EXPECT_FALSE(LoadComboFromFile(TestSupport::path("catnote.dat"), &combo));
    EXPECT_EQ(combo.count(), 3);
    EXPECT_FALSE(LoadComboFromFile(path, nullptr));
}

} // namespace
