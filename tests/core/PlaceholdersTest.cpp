#include "TestSupport.h"

#include "core/Placeholders.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

const QString kAll = "$fnameext|$fname|$fpath|$fext|$fdrive|$fdosnameext|$fdosname|$fdospath|$fdosext";

QString MakeFile(const QString &relative)
{
    return QDir::cleanPath(TestSupport::writeFile(relative, "x"));
}

TEST(ExpandFilePlaceholders, ReplacesNothingForAMissingOrUnnamedFile)
{
    for (const QString &name : {QString(), QString("   "), TestSupport::path("missing.txt")}) {
        EXPECT_EQ(ExpandFilePlaceholders(name, " run " + kAll + " "), " run " + kAll + " ");
        EXPECT_EQ(ExpandFilePlaceholdersForShell(name, kAll), kAll);
    }
}

TEST(ExpandFilePlaceholders, GivesTheNamePartsOfTheFile)
{
    const QString site = QDir::cleanPath(TestSupport::path("Web Site"));
    struct Case {
        QString file;      // created below the test folder
        QString name, ext;
    } cases[] = {
        {"Web Site/page.tar.gz", "page.tar", "gz"},
        {"Web Site/README", "", "README"},
        {"Web Site/name.", "name", ""},
        {"Web Site/it's \"q\";x.htm", "it's \"q\";x", "htm"},
    };
    for (const Case &c : cases) {
        const QString full = MakeFile(c.file);
        const QString expected =
            QStringList{full, c.name, site, c.ext, "", full, c.name, site, c.ext}.join('|');
        // Blanks around the name are dropped; the command text is not trimmed.
        EXPECT_EQ(ExpandFilePlaceholders("  " + full + " ", " " + kAll), " " + expected) << c.file.toStdString();
    }
}

TEST(ExpandFilePlaceholders, MatchesExactLetterCaseAndWholeTokens)
{
    const QString full = MakeFile("dir/page.htm");
    const QString dir = QDir::cleanPath(TestSupport::path("dir"));
    EXPECT_EQ(ExpandFilePlaceholders(full, "$FNAME $Fext $fnameext$fname"), "$FNAME $Fext " + full + "page");
    EXPECT_EQ(ExpandFilePlaceholders(full, "$fpath/$fname.$fext"), dir + "/page.htm");
    EXPECT_EQ(ExpandFilePlaceholdersForShell(full, "$FNAME"), "$FNAME");
    EXPECT_EQ(ExpandFilePlaceholdersForShell(full, "x$fnameext"), "x'" + full + "'");
}

TEST(ExpandFilePlaceholders, RelativeNamesKeepTheirFormWhileShortFormsAreAbsolute)
{
    MakeFile("page.htm");
    const QString here = QDir::cleanPath(QDir::currentPath());
    EXPECT_EQ(ExpandFilePlaceholders("page.htm", "$fnameext|$fpath|$fdosnameext|$fdospath"),
              "page.htm||" + here + "/page.htm|" + here);
}

TEST(ExpandFilePlaceholders, ThePlainFormReplacesAValueThatHoldsALaterPlaceholder)
{
    const QString full = MakeFile("x;touch p;/a$fpath.txt");
    const QString folder = QDir::cleanPath(TestSupport::path("x;touch p;"));
    EXPECT_EQ(ExpandFilePlaceholders(full, "$fname"), "a" + folder);
}

// What /bin/sh hands to printf: each argument in brackets.
QString ArgumentsSeenByShell(const QString &command)
{
    QProcess shell;
    shell.start("/bin/sh", {"-c", command});
    if (!shell.waitForFinished(TestSupport::kProgramCeilingMs))
        return "<timeout>";
    return QString::fromUtf8(shell.readAllStandardOutput());
}

TEST(ExpandFilePlaceholders, TheShellFormKeepsEveryValueOneLiteralArgument)
{
    const QStringList files = {
        "x;touch p;/a$fpath.txt",
        "it's \"dq\" `touch p2` $(touch p3) & |/b\\c $fnameext #.tar.gz",
        "blank name/new\nline*.t'x't",
    };
    for (const QString &file : files) {
        const QString full = MakeFile(file);
        const QString folder = full.left(full.lastIndexOf('/'));
        const QString last = full.mid(full.lastIndexOf('/') + 1);
        const QString name = last.left(last.lastIndexOf('.'));
        const QString ext = last.mid(last.lastIndexOf('.') + 1);
        auto bracketed = [](const QStringList &args) {
            QString out;
            for (const QString &arg : args)
                out += "[" + arg + "]";
            return out;
        };
        struct Case {
            QString command;
            QString output;
        } cases[] = {
            {"printf '[%s]' $fnameext", bracketed({full})},
            {"printf '[%s]' \"$fnameext\"", bracketed({full})},
            {"printf '[%s]' '$fnameext'", bracketed({full})},
            {"printf '[%s]' \"<$fpath>\" '<$fname>' .$fext", bracketed({"<" + folder + ">", "<" + name + ">", "." + ext})},
            {"printf '[%s]' $fpath/$fname.$fext", bracketed({full})},
            {"printf '[%s]' \"$fpath\"/'$fname'.$fext $fdrive", bracketed({full, ""})},
            {"printf '[%s]' $fdosnameext \"$$fname\"", bracketed({full, "$" + name})},
            {"printf '[%s]' \\$fname \"\\$fext\" # $fnameext", bracketed({"$fname", "$fext"})},
            {"printf '[%s]' $(echo) $fnameext", "[]"},
        };
        for (const Case &c : cases) {
            const QString expanded = ExpandFilePlaceholdersForShell(full, c.command);
            EXPECT_EQ(ArgumentsSeenByShell(expanded), c.output)
                << file.toStdString() << "\n  " << c.command.toStdString() << "\n  " << expanded.toStdString();
        }
    }
    for (const char *planted : {"p", "p2", "p3"})
        EXPECT_FALSE(QFile::exists(planted)) << planted;
}

TEST(ExpandFilePlaceholders, TheShellFormLeavesUnfollowedConstructsAsTyped)
{
    const QString full = MakeFile("a b.txt");
    for (const QString &command : {QString("echo `echo $fname`"), QString("echo $(echo $fname)"),
                                   QString("echo ${x:-$fname}"), QString("cat <<EOF\n$fname\nEOF"),
                                   QString("echo $((1 + $fname))"), QString("(( $fname ))")}) {
        EXPECT_EQ(ExpandFilePlaceholdersForShell(full, command), command);
    }
    // Before such a construct the values are still inserted.
    EXPECT_EQ(ExpandFilePlaceholdersForShell(full, "echo $fname `x`"), "echo 'a b' `x`");
}

} // namespace
