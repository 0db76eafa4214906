// Reading and writing language definition files: the registration reader,
// the dialog reader, the writer and the Run menu's reader.
#include "LanguageFixtures.h"

#include "languages/LanguageFile.h"

using namespace Dalvex;

namespace {

// Joins with CRLF and adds one more at the end: {"a","b"} gives "a\r\nb\r\n", and an empty list
// gives just "\r\n".
QString lines(const QStringList &list)
{
    return list.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Every call overwrites the same file, language/t.qel2, as UTF-8 and returns the path TestSupport
// gives for it.
QString write(const QString &text)
{
    return TestSupport::writeFile(QStringLiteral("language/t.qel2"), text.toUtf8());
}

// Uses EXPECT, not ASSERT, so a failed read is recorded and a default registration comes back. The
// field checks that follow then report too.
LanguageRegistration readRegistration(const QStringList &fileLines)
{
    const auto read = ReadLanguageRegistration(write(lines(fileLines)));
    EXPECT_TRUE(read.has_value());
    return read.value_or(LanguageRegistration{});
}

// One parameter row: the file's lines and the name, flag, style, extensions and first two
// properties the reader must produce.
struct RegistrationCase {
    const char *title;
    QStringList fileLines;
    QString name;
    bool caseSensitive;
    double style;
    QString extensions;
    QString keywords; // items separated by LF
    QString operators;
};

// gtest prints a failing parameter by its title alone.
void PrintTo(const RegistrationCase &c, std::ostream *out)
{
    *out << c.title;
}

class RegistrationReader : public LanguageTest, public testing::WithParamInterface<RegistrationCase>
{};

// Each case writes its lines to t.qel2 and reads the registration back, so cases do not share
// state beyond the file path.
TEST_P(RegistrationReader, KeepsWhatTheRulesSay)
{
    const RegistrationCase &c = GetParam();
    const LanguageRegistration read = readRegistration(c.fileLines);
    EXPECT_EQ(read.name, c.name);
    // Across the cases, Case sets the flag for "True" or any nonzero number such as 2, clears it
    // for "false", and leaves the earlier value for other text such as "yes".
    EXPECT_EQ(read.caseSensitive, c.caseSensitive);
    // Style takes the leading number of its value: "1.5 SGML" gives 1.5, while "SGML" with no
    // number gives 0.
    EXPECT_DOUBLE_EQ(read.style, c.style);
    EXPECT_EQ(read.extensions, c.extensions);
    // properties[0] holds keywords and properties[1] operators, each stored with LF between items.
    EXPECT_EQ(read.properties[0], c.keywords);
    EXPECT_EQ(read.properties[1], c.operators);
    // fileName keeps only the file's own name, without its folder.
    EXPECT_EQ(read.fileName, QStringLiteral("t.qel2"));
}

// The cases set out the key rules. Keys match regardless of letter case, with blanks trimmed
// around key and value. Only "File Extensions" spelt with one blank counts. A line is a comment
// only when // comes first after blanks. A later duplicate key wins. A value keeps any further "="
// signs. Each single blank in keywords or operators becomes LF, so two blanks give an empty item.
// Lines without "=", and Command lines, set no property.
INSTANTIATE_TEST_SUITE_P(
    Lines, RegistrationReader,
    testing::Values(RegistrationCase{"capitals",
                                     {QStringLiteral("NAME=Upper"), QStringLiteral("KEYWORDS=a b")},
                                     QStringLiteral("Upper"),
                                     false,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral("a\nb"),
                                     QStringLiteral("")},
                    RegistrationCase{"small letters",
                                     {QStringLiteral("name=lower"), QStringLiteral("file extensions=c h")},
                                     QStringLiteral("lower"),
                                     false,
                                     0,
                                     QStringLiteral("c h"),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"blanks around key and value",
                                     {QStringLiteral("   Name  =  Spaced  ")},
                                     QStringLiteral("Spaced"),
                                     false,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"extension key spelt otherwise",
                                     {QStringLiteral("Name=X"), QStringLiteral("FileExtensions=a"),
                                      QStringLiteral("File  Extensions=b")},
                                     QStringLiteral("X"),
                                     false,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"comment after leading blanks",
                                     {QStringLiteral("   // Name=Hidden"), QStringLiteral("Name=Shown")},
                                     QStringLiteral("Shown"),
                                     false,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"text before // is an ordinary line",
                                     {QStringLiteral("Name=x // not a comment")},
                                     QStringLiteral("x // not a comment"),
                                     false,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"later duplicate wins",
                                     {QStringLiteral("Name=A"), QStringLiteral("Keywords=a b"),
                                      QStringLiteral("keywords=c d"), QStringLiteral("Name=B")},
                                     QStringLiteral("B"),
                                     false,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral("c\nd"),
                                     QStringLiteral("")},
                    RegistrationCase{"Case=True",
                                     {QStringLiteral("Name=A"), QStringLiteral("Case=True")},
                                     QStringLiteral("A"),
                                     true,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"Case=1",
                                     {QStringLiteral("Name=A"), QStringLiteral("Case=1")},
                                     QStringLiteral("A"),
                                     true,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"Case=2 is true",
                                     {QStringLiteral("Name=A"), QStringLiteral("Case=2")},
                                     QStringLiteral("A"),
                                     true,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"Case=false",
                                     {QStringLiteral("Name=A"), QStringLiteral("Case=1"), QStringLiteral("Case=false")},
                                     QStringLiteral("A"),
                                     false,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"Case=yes leaves the flag",
                                     {QStringLiteral("Name=A"), QStringLiteral("Case=1"), QStringLiteral("Case=yes")},
                                     QStringLiteral("A"),
                                     true,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"style number",
                                     {QStringLiteral("Name=A"), QStringLiteral("Style=1")},
                                     QStringLiteral("A"),
                                     false,
                                     1,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"style leading number",
                                     {QStringLiteral("Name=A"), QStringLiteral("Style=1.5 SGML")},
                                     QStringLiteral("A"),
                                     false,
                                     1.5,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"style without number",
                                     {QStringLiteral("Name=A"), QStringLiteral("Style=SGML")},
                                     QStringLiteral("A"),
                                     false,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"value keeps further =",
                                     {QStringLiteral("Name=A"), QStringLiteral("Operators=== != =")},
                                     QStringLiteral("A"),
                                     false,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("==\n!=\n=")},
                    RegistrationCase{"two blanks give an empty item",
                                     {QStringLiteral("Name=A"), QStringLiteral("Keywords=if  else")},
                                     QStringLiteral("A"),
                                     false,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral("if\n\nelse"),
                                     QStringLiteral("")},
                    RegistrationCase{"commands are not properties",
                                     {QStringLiteral("Name=A"), QStringLiteral("Command=Run\nx")},
                                     QStringLiteral("A"),
                                     false,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")},
                    RegistrationCase{"line without =",
                                     {QStringLiteral("Name=A"), QStringLiteral("just text")},
                                     QStringLiteral("A"),
                                     false,
                                     0,
                                     QStringLiteral(""),
                                     QStringLiteral(""),
                                     QStringLiteral("")}),
    [](const testing::TestParamInfo<RegistrationCase> &info) {
        // Builds a test name from the title, swapping each non-alphanumeric character for '_'; for
        // example, "Case=1" becomes "Case_1".
        std::string name;
        // Each char is cast to unsigned char before isalnum, because a negative char value is
        // undefined for it.
        for (const char *p = info.param.title; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(LanguageTest, FileWithoutCarriageReturnsEndsLinesAtLineFeeds)
{
    // With no CR anywhere, lines end at LF, so the two keys are still read apart.
    const auto read = ReadLanguageRegistration(write(QStringLiteral("Name=Unix\nKeywords=a b\n")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, QStringLiteral("Unix"));
    EXPECT_EQ(read->properties[0], QStringLiteral("a\nb"));
}

TEST_F(LanguageTest, FilesReadAsUtf8WithOrWithoutMarkElseWindows1252)
{
    // The first file starts with a byte order mark, the second is valid UTF-8 without one, and the
    // third is not valid UTF-8 and must be read as Windows-1252. All must give the name shown.
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray("\xEF\xBB\xBFName=Marked\r\n"), QStringLiteral("Marked")},
        {QByteArray("Name=Caf\xC3\xA9\r\n"), QStringLiteral("Caf\u00E9")},
        {QByteArray("Name=Caf\xE9\r\n"), QStringLiteral("Caf\u00E9")},
    };
    for (const auto &[bytes, name] : cases) {
        const QString path = TestSupport::writeFile(QStringLiteral("language/e.qel2"), bytes);
        // The optional is dereferenced unchecked; each pass overwrites the same e.qel2.
        EXPECT_EQ(ReadLanguageRegistration(path)->name, name);
    }
}

TEST_F(LanguageTest, MissingFileIsNotRead)
{
    EXPECT_FALSE(ReadLanguageRegistration(TestSupport::path(QStringLiteral("language/none.qel2"))));
    // LoadLangFile reports failure for a missing file, and the registry stays empty.
    EXPECT_FALSE(LoadLangFile(TestSupport::path(QStringLiteral("language/none.qel2")), state.Filters, this));
    EXPECT_TRUE(LanguageRegistry::names().isEmpty());
}

TEST_F(LanguageTest, EmptyOrCommentOnlyFileRegistersNothing)
{
    // Three texts: an empty file, a file of comments and a blank line, and a file whose Name is
    // empty. An empty name registers nothing even though extensions are given.
    for (const QString &text :
         {QString(), lines({QStringLiteral("// only"), QStringLiteral("   // comments"), QStringLiteral("")}),
          lines({QStringLiteral("Name="), QStringLiteral("File Extensions=c")})}) {
        const QString path = write(text);
        // LoadLangFile still reports success for these files.
        EXPECT_TRUE(LoadLangFile(path, state.Filters, this));
        EXPECT_TRUE(LanguageRegistry::names().isEmpty());
        EXPECT_TRUE(ExtensionTable::rows().isEmpty());
        // The menu keeps its two starting actions; no language entry is added.
        EXPECT_EQ(menu.actions().size(), 2);
    }
}

TEST_F(LanguageTest, RegisteredStyleRoundsHalvesToEven)
{
    // The registration keeps the style as a double, and the registry rounds it half to even: 0.5
    // gives 0, 1.5 gives 2, 1.4 gives 1.
    for (const auto &[style, expected] : {std::pair{"0.5", 0}, std::pair{"1.5", 2}, std::pair{"1.4", 1}}) {
        // Each pass overwrites t.qel2 and loads it again under the name S.
        LoadLangFile(write(lines({QStringLiteral("Name=S"), QStringLiteral("Style=") + QLatin1String(style)})),
                     state.Filters, this);
        // Looking up "s" for a language named "S" shows that find ignores letter case.
        const auto found = LanguageRegistry::find(QStringLiteral("s"));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->style, expected) << style;
    }
}

// --- dialog reader ----------------------------------------------------------

TEST_F(LanguageTest, DialogReaderTakesCheckBoxesFromLeadingNumbers)
{
    LanguageFileRecord record;
    // The dialog reader, unlike the registration reader, wants a leading number: "Case=True" has
    // none, so caseSensitive is 0.
    ASSERT_TRUE(LoadFromFile(
        write(lines({QStringLiteral("Case=True"), QStringLiteral("Break=1"), QStringLiteral("Style=1")})), record));
    EXPECT_EQ(record.caseSensitive, 0);
    EXPECT_EQ(record.breakBefore, 1);
    EXPECT_EQ(record.style, 1);
    // The same record is reused. Case=1 sets the box, while Style=7 is a value the box does not
    // take, so style keeps the 1 from the first load.
    ASSERT_TRUE(LoadFromFile(
        write(lines({QStringLiteral("Case=1"), QStringLiteral("Style=7"), QStringLiteral("Break=9")})), record));
    EXPECT_EQ(record.caseSensitive, 1);
    EXPECT_EQ(record.style, 1) << "a value the box refuses leaves it";
    EXPECT_EQ(record.breakBefore, 1);
}

TEST_F(LanguageTest, DialogReaderReadsCommands)
{
    LanguageFileRecord record;
    // The first LF splits a command's menu name from its lines, and "&newl;" inside the lines
    // becomes CRLF. A value with no LF gives a name only, and "Command=" gives both parts empty.
    ASSERT_TRUE(LoadFromFile(write(lines({QStringLiteral("Command=Build\ng++ a.cpp&newl;./a.out"),
                                          QStringLiteral("Command=Build\nmake"), QStringLiteral("Command=Only a name"),
                                          QStringLiteral("Command="), QStringLiteral("Command=Two\nfirst\nsecond")})),
                             record));
    // Repeated names are kept, so the file's five Command lines give five entries in file order.
    ASSERT_EQ(record.commands.size(), 5);
    EXPECT_EQ(record.commands[0].menuName, QStringLiteral("Build"));
    EXPECT_EQ(record.commands[0].lines, QStringLiteral("g++ a.cpp\r\n./a.out"));
    EXPECT_EQ(record.commands[1].menuName, QStringLiteral("Build"));
    EXPECT_EQ(record.commands[2].menuName, QStringLiteral("Only a name"));
    EXPECT_TRUE(record.commands[2].lines.isEmpty());
    EXPECT_TRUE(record.commands[3].menuName.isEmpty());
    EXPECT_TRUE(record.commands[3].lines.isEmpty());
    // Only the text between the first and second LF is kept.
    EXPECT_EQ(record.commands[4].lines, QStringLiteral("first")) << "text after a second LF is dropped";
}

TEST_F(LanguageTest, DialogReaderKeepsFieldsTheFileDoesNotName)
{
    LanguageFileRecord record;
    // Pre-filled fields show what a load resets. Name and author are absent from the file and
    // survive, every property is emptied before reading, and the command list is cleared.
    record.name = QStringLiteral("Kept");
    record.author = QStringLiteral("Someone");
    record.properties[3] = QStringLiteral("old");
    record.commands.append({QStringLiteral("Old"), QStringLiteral("x")});
    ASSERT_TRUE(LoadFromFile(
        write(lines({QStringLiteral("// nothing but"), QStringLiteral("Keywords=a b"), QStringLiteral("Unknown=1")})),
        record));
    EXPECT_EQ(record.name, QStringLiteral("Kept"));
    EXPECT_EQ(record.author, QStringLiteral("Someone"));
    // The dialog reader keeps the value as written, "a b", where the registration reader would
    // split it into "a\nb".
    EXPECT_EQ(record.properties[0], QStringLiteral("a b"));
    EXPECT_TRUE(record.properties[3].isEmpty()) << "property values start empty";
    EXPECT_TRUE(record.commands.isEmpty());

    const LanguageFileRecord before = record;
    // A failed load leaves the record exactly as it was.
    EXPECT_FALSE(LoadFromFile(TestSupport::path(QStringLiteral("missing.qel2")), record));
    EXPECT_EQ(record.name, before.name);
    EXPECT_EQ(record.properties[0], before.properties[0]);
}

TEST_F(LanguageTest, OlderDescriptionOverTwoLinesReadsItsFirstLine)
{
    LanguageFileRecord record;
    // In an older file the description runs onto a line without "=". Only its first line is taken,
    // and reading goes on to Case=1 after it.
    ASSERT_TRUE(LoadFromFile(write(lines({QStringLiteral("Name=A"), QStringLiteral("Description=first"),
                                          QStringLiteral("second line"), QStringLiteral("Case=1")})),
                             record));
    EXPECT_EQ(record.description, QStringLiteral("first"));
    EXPECT_EQ(record.caseSensitive, 1);
}

// --- writer -----------------------------------------------------------------

LanguageFileRecord fullRecord()
{
    // Every field gets a distinct value, with property row n set to "pn qn", so a round trip can
    // tell fields apart.
    LanguageFileRecord record;
    record.name = QStringLiteral("Sample");
    record.author = QStringLiteral("A. Author");
    record.description = QStringLiteral("A sample language");
    record.caseSensitive = 1;
    record.breakBefore = 1;
    record.style = 1;
    record.extensions = QStringLiteral("smp sm");
    for (int row = 0; row < kLangPropCount; ++row)
        record.properties[size_t(row)] = QStringLiteral("p%1 q%1").arg(row);
    record.commands = {{QStringLiteral("Build It"), QStringLiteral("make a\r\nmake b")},
                       {QStringLiteral("Run"), QStringLiteral("./a")}};
    return record;
}

TEST_F(LanguageTest, WriteThenReadGivesBackEveryField)
{
    LanguageFileRecord written = fullRecord();
    const QString path = TestSupport::path(QStringLiteral("language/Sample.qel2"));
    // SaveToFile takes the record by non-const reference, so the record is a local copy.
    ASSERT_TRUE(SaveToFile(written, path));
    LanguageFileRecord read;
    ASSERT_TRUE(LoadFromFile(path, read));
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.author, written.author);
    EXPECT_EQ(read.description, written.description);
    EXPECT_EQ(read.caseSensitive, 1);
    EXPECT_EQ(read.breakBefore, 1);
    EXPECT_EQ(read.style, 1);
    EXPECT_EQ(read.extensions, written.extensions);
    for (int row = 0; row < kLangPropCount; ++row)
        EXPECT_EQ(read.properties[size_t(row)], written.properties[size_t(row)]) << row;
    ASSERT_EQ(read.commands.size(), 2);
    EXPECT_EQ(read.commands[0].menuName, QStringLiteral("Build It"));
    EXPECT_EQ(read.commands[0].lines, QStringLiteral("make a\r\nmake b"));
    EXPECT_EQ(read.commands[1].lines, QStringLiteral("./a"));

    // Checks the raw bytes: the header opens with "//" and 65 dashes, lines end in CRLF, and the
    // header's last fixed text is followed by a generated part that is not compared.
    const QByteArray bytes = TestSupport::readFile(path);
    EXPECT_TRUE(bytes.startsWith("//" + QByteArray(65, '-')
                                 + "\r\n"
                                   "// Quorbel Editor Freeware - Language Definition File\r\n"
                                   "// Created By Quorbel Editor At "));
    // A blank line separates the header from the keys, and Name is followed directly by Author.
    EXPECT_TRUE(bytes.contains("\r\n\r\nName=Sample\r\nAuthor=A. Author\r\n"));
    // A command is written as "Command=name", then LF, then its lines, with each CRLF inside them
    // written as "&newl;".
    EXPECT_TRUE(bytes.contains("\r\nCommand=Build It\nmake a&newl;make b\r\n"));
    // The file ends with the last command and then an empty CRLF line.
    EXPECT_TRUE(bytes.endsWith("Command=Run\n./a\r\n\r\n"));

    // The registration reader reads the same file: both flags are true, and property values are
    // split at blanks, so "p12 q12" reads as "p12\nq12".
    const auto registration = ReadLanguageRegistration(path);
    ASSERT_TRUE(registration);
    EXPECT_TRUE(registration->caseSensitive);
    EXPECT_TRUE(registration->breakBefore);
    EXPECT_EQ(registration->properties[12], QStringLiteral("p12\nq12"));
}

TEST_F(LanguageTest, WriterReducesBlanksAndJoinsLines)
{
    LanguageFileRecord record;
    record.name = QStringLiteral("W");
    // Runs of blanks collapse to one, and "a    b" is stored as "a b".
    record.properties[0] = QStringLiteral("a    b");
    // A CRLF inside a property is written as one blank, so "if\r\nelse" reads back as "if else".
    record.properties[1] = QStringLiteral("if\r\nelse");
    record.properties[2] = QStringLiteral("x \r\ny");
    const QString path = TestSupport::path(QStringLiteral("language/W.qel2"));
    ASSERT_TRUE(SaveToFile(record, path));
    // The writer stores the reduced value back into the record it was given.
    EXPECT_EQ(record.properties[0], QStringLiteral("a b")) << "the reduced value is stored back";
    LanguageFileRecord read;
    ASSERT_TRUE(LoadFromFile(path, read));
    EXPECT_EQ(read.properties[0], QStringLiteral("a b"));
    EXPECT_EQ(read.properties[1], QStringLiteral("if else"));
    // "x \r\ny" becomes "x  y": blanks collapse before line breaks are joined, so the existing
    // blank and the blank that replaces CRLF stay side by side.
    EXPECT_EQ(read.properties[2], QStringLiteral("x  y")) << "a blank beside a line break stays";
}

TEST_F(LanguageTest, DescriptionLinesNeverBecomeKeys)
{
    LanguageFileRecord record = fullRecord();
    // The description holds CRLFs and text shaped like keys, and the writer must keep those lines
    // from being read as keys.
    record.description = QStringLiteral("First line\r\nName=Evil\r\nCase=0");
    const QString path = TestSupport::path(QStringLiteral("language/Sample.qel2"));
    ASSERT_TRUE(SaveToFile(record, path));
    LanguageFileRecord read;
    ASSERT_TRUE(LoadFromFile(path, read));
    // The whole description, line breaks included, comes back unchanged; Name and Case still come
    // from their own keys.
    EXPECT_EQ(read.description, record.description);
    EXPECT_EQ(read.name, QStringLiteral("Sample"));
    EXPECT_EQ(read.caseSensitive, 1);
    EXPECT_EQ(ReadLanguageRegistration(path)->name, QStringLiteral("Sample"));
}

TEST_F(LanguageTest, ExtensionsTypedOnSeveralLinesStayExtensions)
{
    LanguageFileRecord record = fullRecord();
    // Extensions typed with a line break and blanks at the ends are written trimmed, with the
    // break turned into a blank: " c\r\nh " gives "c h".
    record.extensions = QStringLiteral(" c\r\nh ");
    const QString path = TestSupport::path(QStringLiteral("language/Sample.qel2"));
    ASSERT_TRUE(SaveToFile(record, path));
    EXPECT_EQ(ReadLanguageRegistration(path)->extensions, QStringLiteral("c h"));
}

TEST_F(LanguageTest, FailedWriteLeavesTheOldFile)
{
    const QString path = write(QStringLiteral("Name=Old\r\n"));
    const QByteArray before = TestSupport::readFile(path);
    {
        // The folder stays locked while lock is in scope. The test is skipped where locking is not
        // possible.
        TestSupport::LockedFolder lock(TestSupport::path(QStringLiteral("language")));
        if (!lock.locked())
            GTEST_SKIP() << "the folder cannot be locked here";
        LanguageFileRecord record = fullRecord();
        // Saving over an existing file in a locked folder must fail.
        EXPECT_FALSE(SaveToFile(record, path));
    }
    // After the failed save, the old file's bytes are unchanged.
    EXPECT_EQ(TestSupport::readFile(path), before);
    LanguageFileRecord record = fullRecord();
    // A path whose folders do not exist also fails.
    EXPECT_FALSE(SaveToFile(record, TestSupport::path(QStringLiteral("no/such/folder/x.qel2"))));
}

// --- the Run menu's reader ------------------------------------------------

TEST_F(LanguageTest, RunCommandsComeInFileOrder)
{
    // A commented Command is skipped. " COMMAND = Build " matches regardless of case and blanks,
    // and its name is trimmed to "Build". The Keywords line between commands is ignored.
    const QString path = write(
        lines({QStringLiteral("Name=R"), QStringLiteral("// Command=Skipped\nnever"),
               QStringLiteral(" COMMAND = Build \n  make&newl;  &newl;run  "), QStringLiteral("Keywords=a"),
               QStringLiteral("command=Upper\na&NEWL;b"), QStringLiteral("Command=Bare")}));
    const QList<LanguageCommand> commands = ReadRunCommands(path);
    ASSERT_EQ(commands.size(), 3);
    EXPECT_EQ(commands[0].menuName, QStringLiteral("Build"));
    // "  make&newl;  &newl;run  " gives "make\r\n  \r\nrun": the whole text is trimmed at its
    // ends, but the blank middle line keeps its blanks.
    EXPECT_EQ(commands[0].lines, QStringLiteral("make\r\n  \r\nrun"));
    // Only lower-case "&newl;" separates lines; "&NEWL;" stays in the text.
    EXPECT_EQ(commands[1].lines, QStringLiteral("a&NEWL;b")) << "the separator is exact";
    EXPECT_EQ(commands[2].menuName, QStringLiteral("Bare"));
    EXPECT_TRUE(commands[2].lines.isEmpty());
    // A missing file gives an empty list instead of failing.
    EXPECT_TRUE(ReadRunCommands(TestSupport::path(QStringLiteral("none.qel2"))).isEmpty());
}

} // namespace
