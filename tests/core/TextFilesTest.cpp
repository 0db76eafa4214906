/*
 * Exercises the text-file helpers: splitting a path at a delimiter, splitting a name=value line,
 * reading bytes into CR LF text, writing text with the design-view generator tag swapped for the
 * program's own, filling a combo box from a file, and writing a file atomically. Most tests walk a
 * table of cases through the function and compare each result with the expected value, printing
 * the case in the failure message. The write tests also list the target's folder, so a failed
 * write must leave both the old file and no stray file beside it.
 */
#include "FullDisk.h"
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

// The head is everything before the last delimiter and the tail everything after it. With no
// delimiter, or an empty one, the head is empty and the tail is the whole text, as the "README"
// and "name" rows show. A trailing delimiter gives an empty tail.
TEST(PathHeadAndTail, CutAtTheLastDelimiter)
{
    struct Case {
        QString text, delim, head, tail;
    } cases[] = {
        {QStringLiteral("/dir/file.txt"), QStringLiteral("/"), QStringLiteral("/dir"), QStringLiteral("file.txt")},
        {QStringLiteral("archive.tar.gz"), QStringLiteral("."), QStringLiteral("archive.tar"), QStringLiteral("gz")},
        {QStringLiteral("README"), QStringLiteral("."), QStringLiteral(""), QStringLiteral("README")},
        {QStringLiteral("/dir/"), QStringLiteral("/"), QStringLiteral("/dir"), QStringLiteral("")},
        {QStringLiteral("//server/share"), QStringLiteral("/"), QStringLiteral("//server"), QStringLiteral("share")},
        {QStringLiteral("a::b::c"), QStringLiteral("::"), QStringLiteral("a::b"), QStringLiteral("c")},
        {QStringLiteral(""), QStringLiteral("/"), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("name"), QStringLiteral(""), QStringLiteral(""), QStringLiteral("name")},
        // Pieces are cut from the left, so overlapping delimiters pair up there.
        {QStringLiteral("a:::b"), QStringLiteral("::"), QStringLiteral("a"), QStringLiteral(":b")},
        {QStringLiteral("Dir/File"), QStringLiteral("/"), QStringLiteral("Dir"), QStringLiteral("File")},
    };
    for (const Case &c : cases) {
        // Both the text and the delimiter are printed, so a failing row can be found in the table.
        EXPECT_EQ(GetPathHead(c.text, c.delim), c.head) << c.text.toStdString() << " / " << c.delim.toStdString();
        EXPECT_EQ(GetPathTail(c.text, c.delim), c.tail) << c.text.toStdString() << " / " << c.delim.toStdString();
    }
}

// Only spaces around the first '=' are trimmed; tabs stay, as the tab row shows. A line with no
// '=' comes back untouched as the name, with an empty value.
TEST(SplitNameValue, CutsAtTheFirstEqualsAndTrimsBlanksOnly)
{
    struct Case {
        const char *line, *name, *value;
    } cases[] = {
        {"Key = a = b", "Key", "a = b"},       {"Key", "Key", ""}, {"  Key  ", "  Key  ", ""}, {"=x", "", "x"},
        {"\tKey\t=\tv\t", "\tKey\t", "\tv\t"}, {"", "", ""},
    };
    for (const Case &c : cases) {
        // Both outputs start as "old", so each row proves the function overwrites them, even for
        // an empty line.
        QString name = QStringLiteral("old"), value = QStringLiteral("old");
        SplitNameValue(QString::fromUtf8(c.line), name, value);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.line;
    }
}

// The rows imply the line-end rule. When the bytes hold a CR, each CR ends a line and a lone LF
// stays as text, so "a\n\rb" gives "a\n\r\nb\r\n". With no CR at all, each LF becomes CR LF. A
// last line without an end gets one, and an empty file stays empty.
TEST(ReadTextFile, EndsEveryLineWithCrLf)
{
    // The last two rows cover encodings. The BOM row's expected text lacks the three leading
    // bytes. The final row checks that bytes which are not UTF-8 are read as Windows-1252.
    struct Case {
        const char *what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"CR LF", "one\r\ntwo\r\n", QStringLiteral("one\r\ntwo\r\n")},
        {"CR only", "one\rtwo\r", QStringLiteral("one\r\ntwo\r\n")},
        {"lone LF inside a CR LF file", "a\nb\r\nc\r\n", QStringLiteral("a\nb\r\nc\r\n")},
        {"LF only", "one\ntwo\n", QStringLiteral("one\r\ntwo\r\n")},
        {"no final line end", "one\r\ntwo", QStringLiteral("one\r\ntwo\r\n")},
        {"blank lines kept", "a\r\n\r\n\r\nb\r\n", QStringLiteral("a\r\n\r\n\r\nb\r\n")},
        {"LF then CR", "a\n\rb", QStringLiteral("a\n\r\nb\r\n")},
        {"empty file", "", QStringLiteral("")},
        {"UTF-8 with BOM", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\n", QString::fromUtf8("\xC3\xA9t\xC3\xA9\r\n")},
        {"Windows-1252", "caf\xE9 \x80\r\n", QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC\r\n")},
    };
    for (const Case &c : cases) {
        // Every row writes the same name, so each one replaces the previous row's file.
        const QString path = TestSupport::writeFile(QStringLiteral("read.txt"), c.bytes);
        EXPECT_EQ(ReadTextFile(path), c.text) << c.what;
    }
}

// A missing file, a folder and an empty path all give empty text, the same result an empty file
// gives.
TEST(ReadTextFile, GivesEmptyTextForWhatCannotBeRead)
{
    // The folder exists so that ReadTextFile is handed a path that opens as a directory rather
    // than one that is missing.
    QDir().mkdir(QStringLiteral("folder"));
    EXPECT_EQ(ReadTextFile(QStringLiteral("missing.txt")), QString());
    EXPECT_EQ(ReadTextFile(QStringLiteral("folder")), QString());
    EXPECT_EQ(ReadTextFile(QString()), QString());
}

// WriteTextFile takes the text by reference and replaces every exact copy of the design-view tag
// with the program's tag before writing, so the caller's string shows the change afterwards.
TEST(WriteTextFile, WritesTheTextExactlyAndReplacesTheDesignViewTag)
{
    const QString tag = kDesignViewGeneratorTag;
    const QString ours = ProgramGeneratorTag();
    // These checks guard the tag values the rows are built from, so a changed constant stops the
    // test here instead of failing every row.
    ASSERT_EQ(tag.size(), 65);
    ASSERT_TRUE(ours.startsWith(QStringLiteral("<meta name=\"GENERATOR\" content=\"Quorbel Editor Freeware - ")));

    // The rows that differ from the tag only in letter case or blanks are written unchanged, so
    // the match must be exact.
    struct Case {
        const char *what;
        QString text;
        QString written;
    } cases[] = {
        {"plain text, no line end added", QString::fromUtf8("a\r\nb\nc \xD0\x96\xE6\x97\xA5"),
         QString::fromUtf8("a\r\nb\nc \xD0\x96\xE6\x97\xA5")},
        {"two tags", QStringLiteral("<head>") + tag + QStringLiteral("x") + tag + QStringLiteral("</head>"),
         QStringLiteral("<head>") + ours + QStringLiteral("x") + ours + QStringLiteral("</head>")},
        {"other letter case", QString(tag).replace(QStringLiteral("GENERATOR"), QStringLiteral("generator")),
         QString(tag).replace(QStringLiteral("GENERATOR"), QStringLiteral("generator"))},
        {"other blanks", QString(tag).replace(QStringLiteral("name="), QStringLiteral("name =")),
         QString(tag).replace(QStringLiteral("name="), QStringLiteral("name ="))},
        {"empty", QStringLiteral(""), QStringLiteral("")},
    };
    for (Case &c : cases) {
        const QString path = TestSupport::path(QStringLiteral("out.htm"));
        QString text = c.text;
        ASSERT_TRUE(WriteTextFile(path, text)) << c.what;
        EXPECT_EQ(text, c.written) << c.what;
        // The file must hold exactly the UTF-8 bytes of the replaced text, with no BOM and no line
        // end added.
        EXPECT_EQ(TestSupport::readFile(path), c.written.toUtf8()) << c.what;
    }
}

TEST(WriteTextFile, AFailedWriteLeavesTheOldFileWhole)
{
    // A path below a regular file cannot be created.
    TestSupport::writeFile(QStringLiteral("plain"), "x");
    QString text = QStringLiteral("new");
    EXPECT_FALSE(WriteTextFile(TestSupport::path(QStringLiteral("plain/out.txt")), text));

    // A write that fails half way (the file size limit) keeps the old file.
    const QString target = TestSupport::writeFile(QStringLiteral("keep/old.txt"), "old content\r\n");
    // With the file size limit set to 4096 bytes, the 20000-character text becomes 20000 UTF-8
    // bytes, so the write fails part way.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Without this, SIGXFSZ would end the test process once the limit is passed; while the signal
    // is ignored, the write call returns an error instead.
    auto *previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString big(20000, QLatin1Char('x'));
    const bool written = WriteTextFile(target, big);
    // The limit and the handler are restored before any check, so readFile and the later tests run
    // without them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(TestSupport::readFile(target), QByteArray("old content\r\n"));
    // Hidden files are listed too, so any temporary file left beside the target would show as an
    // extra entry.
    EXPECT_EQ(QDir(TestSupport::path(QStringLiteral("keep"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("old.txt")});
}

// The combo's old item is gone afterwards. Lines are trimmed, empty and blank-only lines are
// skipped, and a last line without a line end still counts.
TEST(LoadComboFromFile, AddsTheTrimmedNonBlankLines)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    const QString path = TestSupport::writeFile(QStringLiteral("categ.dat"), "  General \r\n\r\n   \r\nWork\r\nHome");
    EXPECT_TRUE(LoadComboFromFile(path, &combo));
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    EXPECT_EQ(items, (QStringList{QStringLiteral("General"), QStringLiteral("Work"), QStringLiteral("Home")}));

    // A missing file returns false and keeps the items loaded before; a null combo also returns
    // false.
    EXPECT_FALSE(LoadComboFromFile(TestSupport::path(QStringLiteral("catnote.dat")), &combo));
    EXPECT_EQ(combo.count(), 3);
    EXPECT_FALSE(LoadComboFromFile(path, nullptr));
}

// A file written on a full disk: the write fails and the old file stays whole,
// whether the text is short or long.
TEST(AtomicWrite, AFullDiskKeepsTheOldFile)
{
    // Where FullDisk cannot provide a file system at the folder, the test is skipped rather than
    // failed.
    FullDisk disk(TestSupport::path(QStringLiteral("disk")));
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString folder = TestSupport::path(QStringLiteral("disk"));
    struct Case {
        const char *name;
        int bytes;
    } cases[] = {
        {"a short text", 20},
        {"a long text", 300 * 1024},
    };
    QStringList paths;
    for (int i = 0; i < int(std::size(cases)); ++i)
        paths << TestSupport::writeFile(folder + QStringLiteral("/list%1.dat").arg(i), "the old lines\r\n");
    disk.fill();
    // The listing taken after filling is the baseline: a failed write must add no file, hidden or
    // not.
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Both the 20-byte text and the 307200-byte text must fail, and each old file must keep
        // its bytes.
        EXPECT_FALSE(WriteFileAtomically(paths.at(i), QByteArray(cases[i].bytes, 'n')));
        EXPECT_EQ(TestSupport::readFile(paths.at(i)), QByteArray("the old lines\r\n"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }
}

} // namespace
