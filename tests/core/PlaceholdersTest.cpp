/*
 * Tests file placeholder expansion: ExpandFilePlaceholders inserts the name parts of an existing
 * file as plain text, and ExpandFilePlaceholdersForShell inserts them quoted so /bin/sh sees each
 * value as one literal argument. Files are created under the test folder through TestSupport, so
 * the placeholders resolve against real paths, while a missing or blank name leaves the command
 * untouched. The shell cases run each expanded command through /bin/sh, compare printf's bracketed
 * output, and then check that no injected command created its marker file.
 */
#include "TestSupport.h"

#include "core/Placeholders.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Every placeholder the tests cover, separated by bars, so an expected result can be built by
// joining the nine values in the same order.
const QString kAll = QStringLiteral("$fnameext|$fname|$fpath|$fext|$fdrive|$fdosnameext|$fdosname|$fdospath|$fdosext");

// Writes a one-byte file at a path relative to the test folder and returns its absolute path
// normalised by cleanPath, the form the placeholders are compared against.
QString MakeFile(const QString &relative)
{
    return QDir::cleanPath(TestSupport::writeFile(relative, "x"));
}

TEST(ExpandFilePlaceholders, ReplacesNothingForAMissingOrUnnamedFile)
{
    // An empty name, a name of only blanks and a path that does not exist are all treated as no
    // file.
    for (const QString &name : {QString(), QStringLiteral("   "), TestSupport::path(QStringLiteral("missing.txt"))}) {
        EXPECT_EQ(ExpandFilePlaceholders(name, QStringLiteral(" run ") + kAll + QStringLiteral(" ")),
                  QStringLiteral(" run ") + kAll + QStringLiteral(" "));
        EXPECT_EQ(ExpandFilePlaceholdersForShell(name, kAll), kAll);
    }
}

TEST(ExpandFilePlaceholders, GivesTheNamePartsOfTheFile)
{
    const QString site = QDir::cleanPath(TestSupport::path(QStringLiteral("Web Site")));
    struct Case {
        QString file; // created below the test folder
        QString name, ext;
    } cases[] = {
        {QStringLiteral("Web Site/page.tar.gz"), QStringLiteral("page.tar"), QStringLiteral("gz")},
        {QStringLiteral("Web Site/README"), QStringLiteral(""), QStringLiteral("README")},
        {QStringLiteral("Web Site/name."), QStringLiteral("name"), QStringLiteral("")},
        {QStringLiteral("Web Site/it's \"q\";x.htm"), QStringLiteral("it's \"q\";x"), QStringLiteral("htm")},
    };
    for (const Case &c : cases) {
        const QString full = MakeFile(c.file);
        // The order follows kAll: full name, name without extension, folder, extension, an empty
        // drive, then the short forms, which equal the long forms here. Only the last dot splits,
        // so page.tar.gz gives page.tar and gz, while README, having no dot, gives an empty name
        // and README as the extension.
        const QString expected = QStringList{full, c.name, site, c.ext, QStringLiteral(""), full, c.name, site, c.ext}
                                     .join(QLatin1Char('|'));
        // Blanks around the name are dropped; the command text is not trimmed.
        EXPECT_EQ(ExpandFilePlaceholders(QStringLiteral("  ") + full + QStringLiteral(" "), QStringLiteral(" ") + kAll),
                  QStringLiteral(" ") + expected)
            << c.file.toStdString();
    }
}

TEST(ExpandFilePlaceholders, MatchesExactLetterCaseAndWholeTokens)
{
    const QString full = MakeFile(QStringLiteral("dir/page.htm"));
    const QString dir = QDir::cleanPath(TestSupport::path(QStringLiteral("dir")));
    // Tokens match only in lower case and the longest one wins: $fnameext is read as one token,
    // not $fname followed by ext, and the $fname right after it still expands.
    EXPECT_EQ(ExpandFilePlaceholders(full, QStringLiteral("$FNAME $Fext $fnameext$fname")),
              QStringLiteral("$FNAME $Fext ") + full + QStringLiteral("page"));
    EXPECT_EQ(ExpandFilePlaceholders(full, QStringLiteral("$fpath/$fname.$fext")), dir + QStringLiteral("/page.htm"));
    // The shell form wraps each inserted value in single quotes, even when it is glued to other
    // text.
    EXPECT_EQ(ExpandFilePlaceholdersForShell(full, QStringLiteral("$FNAME")), QStringLiteral("$FNAME"));
    EXPECT_EQ(ExpandFilePlaceholdersForShell(full, QStringLiteral("x$fnameext")),
              QStringLiteral("x'") + full + QStringLiteral("'"));
}

TEST(ExpandFilePlaceholders, RelativeNamesKeepTheirFormWhileShortFormsAreAbsolute)
{
    // The relative name is passed as typed: $fnameext keeps it relative and $fpath is empty,
    // whereas the short forms give absolute paths under the current directory.
    MakeFile(QStringLiteral("page.htm"));
    const QString here = QDir::cleanPath(QDir::currentPath());
    EXPECT_EQ(
        ExpandFilePlaceholders(QStringLiteral("page.htm"), QStringLiteral("$fnameext|$fpath|$fdosnameext|$fdospath")),
        QStringLiteral("page.htm||") + here + QStringLiteral("/page.htm|") + here);
}

TEST(ExpandFilePlaceholders, ThePlainFormReplacesAValueThatHoldsALaterPlaceholder)
{
    // The name part is a$fpath, and the plain form replaces placeholders one after another over
    // the whole text, so the $fpath inserted by $fname is then replaced by the folder, giving a
    // followed by the folder path.
    const QString full = MakeFile(QStringLiteral("x;touch p;/a$fpath.txt"));
    const QString folder = QDir::cleanPath(TestSupport::path(QStringLiteral("x;touch p;")));
    EXPECT_EQ(ExpandFilePlaceholders(full, QStringLiteral("$fname")), QStringLiteral("a") + folder);
}

// What /bin/sh hands to printf: each argument in brackets.
QString ArgumentsSeenByShell(const QString &command)
{
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    // A shell that does not finish within the ceiling yields a marker text that no expected output
    // can equal.
    if (!shell.waitForFinished(TestSupport::kProgramCeilingMs))
        return QStringLiteral("<timeout>");
    return QString::fromUtf8(shell.readAllStandardOutput());
}

TEST(ExpandFilePlaceholders, TheShellFormKeepsEveryValueOneLiteralArgument)
{
    // The names carry shell metacharacters (semicolons, both kinds of quote, backticks, $( ), &,
    // |, a backslash, #, a newline, a glob star) and placeholder text; the embedded touch commands
    // would create p, p2 or p3 if the shell ever ran them.
    const QStringList files = {
        QStringLiteral("x;touch p;/a$fpath.txt"),
        QStringLiteral("it's \"dq\" `touch p2` $(touch p3) & |/b\\c $fnameext #.tar.gz"),
        QStringLiteral("blank name/new\nline*.t'x't"),
    };
    for (const QString &file : files) {
        const QString full = MakeFile(file);
        // Folder, last component, name and extension are split at the last slash and last dot
        // here, independently of the code under test.
        const QString folder = full.left(full.lastIndexOf(QLatin1Char('/')));
        const QString last = full.mid(full.lastIndexOf(QLatin1Char('/')) + 1);
        const QString name = last.left(last.lastIndexOf(QLatin1Char('.')));
        const QString ext = last.mid(last.lastIndexOf(QLatin1Char('.')) + 1);
        auto bracketed = [](const QStringList &args) {
            QString out;
            for (const QString &arg : args)
                out += QStringLiteral("[") + arg + QStringLiteral("]");
            return out;
        };
        // Each command puts placeholders in a different context: bare, in double or single quotes,
        // glued to literal text, after $$, escaped with a backslash, after a # comment, and after
        // $( ). $$ before a placeholder yields a literal dollar sign and the name, and $fdrive
        // yields an empty but present argument. After $( ) the rest stays as typed, so the shell
        // reads $fnameext as an unset variable and printf, given no argument, prints one empty
        // pair of brackets.
        struct Case {
            QString command;
            QString output;
        } cases[] = {
            {QStringLiteral("printf '[%s]' $fnameext"), bracketed({full})},
            {QStringLiteral("printf '[%s]' \"$fnameext\""), bracketed({full})},
            {QStringLiteral("printf '[%s]' '$fnameext'"), bracketed({full})},
            {QStringLiteral("printf '[%s]' \"<$fpath>\" '<$fname>' .$fext"),
             bracketed({QStringLiteral("<") + folder + QStringLiteral(">"),
                        QStringLiteral("<") + name + QStringLiteral(">"), QStringLiteral(".") + ext})},
            {QStringLiteral("printf '[%s]' $fpath/$fname.$fext"), bracketed({full})},
            {QStringLiteral("printf '[%s]' \"$fpath\"/'$fname'.$fext $fdrive"), bracketed({full, QStringLiteral("")})},
            {QStringLiteral("printf '[%s]' $fdosnameext \"$$fname\""), bracketed({full, QStringLiteral("$") + name})},
            {QStringLiteral("printf '[%s]' \\$fname \"\\$fext\" # $fnameext"),
             bracketed({QStringLiteral("$fname"), QStringLiteral("$fext")})},
            {QStringLiteral("printf '[%s]' $(echo) $fnameext"), QStringLiteral("[]")},
        };
        for (const Case &c : cases) {
            const QString expanded = ExpandFilePlaceholdersForShell(full, c.command);
            EXPECT_EQ(ArgumentsSeenByShell(expanded), c.output)
                << file.toStdString() << "\n  " << c.command.toStdString() << "\n  " << expanded.toStdString();
        }
    }
    // None of the injected commands may have run, so none of their marker files may exist.
    for (const char *planted : {"p", "p2", "p3"})
        EXPECT_FALSE(QFile::exists(QString::fromUtf8(planted))) << planted;
}

TEST(ExpandFilePlaceholders, TheShellFormLeavesUnfollowedConstructsAsTyped)
{
    // A name holding a blank shows whether an inserted value stays one word.
    const QString full = MakeFile(QStringLiteral("a b.txt"));
    // A placeholder inside or after backticks, $( ), ${ }, a here-document, $(( )) or (( )) is not
    // expanded, so each of these commands comes back exactly as typed.
    for (const QString &command : {QStringLiteral("echo `echo $fname`"), QStringLiteral("echo $(echo $fname)"),
                                   QStringLiteral("echo ${x:-$fname}"), QStringLiteral("cat <<EOF\n$fname\nEOF"),
                                   QStringLiteral("echo $((1 + $fname))"), QStringLiteral("(( $fname ))")}) {
        EXPECT_EQ(ExpandFilePlaceholdersForShell(full, command), command);
    }
    // Before such a construct the values are still inserted.
    EXPECT_EQ(ExpandFilePlaceholdersForShell(full, QStringLiteral("echo $fname `x`")),
              QStringLiteral("echo 'a b' `x`"));
}

} // namespace
