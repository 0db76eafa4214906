/*
 * Checks RegisterFileTypes, which writes desktop entries, a MIME package, hive verbs and added
 * associations for the programs found in a given folder, along with MimeTypesForExtension and
 * OwnMimeType. The helpers below read the results back from the test home's data folder and its
 * mimeapps.list, and they parse Exec lines the way a desktop launcher would. Expected files come
 * from DesktopTest fixtures with the program folder filled in. Several tests run registration
 * twice, or compare file snapshots, to show what a run may and may not touch.
 */
#include "DesktopTestHelpers.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/DesktopIntegration.h"
#include "core/FileTypes.h"
#include "platform/DesktopFiles.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

// Going by the Exec test, index 0 launches the folder's opener program, index 1 its Zelquin
// program and index 2 its Tarvik program; index 1 is only written while Zelquin is present and
// executable.
const QStringList kEntries = {
    QStringLiteral("orvane-dalvex-edit-with-quorbel-editor.desktop"),
    QStringLiteral("orvane-dalvex-edit-with-zelquin-editor.desktop"),
    QStringLiteral("orvane-dalvex-edit-with-binary-editor.desktop"),
};

QString dataHome()
{
    // The folder where the tests look for the written entries and MIME packages.
    return TestSupport::home() + QStringLiteral("/data");
}

QByteArray entry(const QString &name)
{
    return TestSupport::readFile(dataHome() + QStringLiteral("/applications/") + name);
}

bool entryExists(const QString &name)
{
    return QFile::exists(dataHome() + QStringLiteral("/applications/") + name);
}

QString userChoices()
{
    // The user's mimeapps.list, read as UTF-8 text.
    return QString::fromUtf8(TestSupport::readFile(TestSupport::home() + QStringLiteral("/config/mimeapps.list")));
}

// The programs the user's list offers for a type, in order.
QStringList offeredFor(const QString &type)
{
    // Takes the text after the [Added Associations] header up to the next section header. An
    // absent section leaves the list empty, so the function returns an empty result.
    const QString list
        = userChoices().section(QStringLiteral("[Added Associations]\n"), 1).section(QStringLiteral("\n["), 0, 0);
    for (const QString &line : list.split(QLatin1Char('\n'))) {
        // The "=" is part of the match, so a type that is a prefix of another type does not match
        // it.
        if (line.startsWith(type + QStringLiteral("=")))
            return line.mid(type.size() + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    return {};
}

// The Exec line of an entry, read back as the Desktop Entry rules say: the
// string escapes first, then the quoting of each argument.
QStringList execArguments(const QByteArray &entryText)
{
    // If the entry has several Exec= lines, the last one is used. A missing line leaves exec
    // empty, which gives no arguments.
    QString exec;
    for (const QString &line : QString::fromUtf8(entryText).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Exec=")))
            exec = line.mid(5);
    }
    QString unescaped;
    // First pass: the string escapes \s, \n, \t and \r become their characters, and any other
    // escaped character stands for itself, so a doubled backslash gives one backslash; a lone
    // backslash at the end is kept.
    for (int i = 0; i < exec.size(); ++i) {
        if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size()) {
            const QChar next = exec[++i];
            unescaped += next == QLatin1Char('s')   ? QLatin1Char(' ')
                         : next == QLatin1Char('n') ? QLatin1Char('\n')
                         : next == QLatin1Char('t') ? QLatin1Char('\t')
                         : next == QLatin1Char('r') ? QLatin1Char('\r')
                                                    : next;
        } else {
            unescaped += exec[i];
        }
    }
    QStringList args;
    QString current;
    bool inQuotes = false, started = false;
    // Second pass: splits at unquoted blanks. Inside quotes a backslash takes the next character
    // literally, and "%%" becomes one percent sign. For example, "/a b/opener" %f gives {/a
    // b/opener, %f}.
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar ch = unescaped[i];
        if (inQuotes && ch == QLatin1Char('\\') && i + 1 < unescaped.size()) {
            current += unescaped[++i];
        } else if (ch == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            // Setting started here lets an empty quoted argument "" still count as an argument.
            started = true;
        } else if (ch == QLatin1Char(' ') && !inQuotes) {
            if (started)
                args << current;
            current.clear();
            started = false;
        } else if (ch == QLatin1Char('%') && i + 1 < unescaped.size() && unescaped[i + 1] == QLatin1Char('%')) {
            current += QLatin1Char('%');
            ++i;
            started = true;
        } else {
            current += ch;
            started = true;
        }
    }
    if (started)
        args << current;
    return args;
}

class DesktopIntegration : public testing::Test
{
protected:
    void SetUp() override
    {
        // The SetUp folder holds opener, Tarvik and Dalvex but not Zelquin, so entry 1 is not
        // written unless a test creates that program.
        programs = DesktopTest::makeProgramFolder(
            QStringLiteral("programs"), {QStringLiteral("opener"), QStringLiteral("Tarvik"), QStringLiteral("Dalvex")});
        // These extensions decide which types get associated. zzq has no type known to the
        // database (see MimeTypesOfExtensions), so it adds no association.
        filters.MostFiles = QStringLiteral("Most Files|*.txt;*.luk;*.c;*.png;*.zzq");
    }

    QString programs;
    // The filters of the start whose types are registered.
    FileFilters filters;
};

TEST_F(DesktopIntegration, AFreshUserGetsTheFixtureFilesAndASecondRunChangesNothing)
{
    RegisterFileTypes(filters, programs);
    // Fixtures have @PROGRAMS@ replaced by the program folder and are compared byte for byte.
    EXPECT_EQ(entry(kEntries[0]), DesktopTest::fixture(kEntries[0], programs));
    EXPECT_EQ(entry(kEntries[2]), DesktopTest::fixture(kEntries[2], programs));
    // The sibling editor is not there: it is not offered.
    EXPECT_FALSE(entryExists(kEntries[1]));
    // Every type shared by both editors lists entries 0 and 2, each followed by a semicolon. The
    // lookup type lists only entry 2, and .zzq gets no line.
    const QString both = kEntries[0] + QStringLiteral(";") + kEntries[2] + QStringLiteral(";");
    EXPECT_EQ(userChoices(), QStringLiteral("[Added Associations]\napplication/x-quorbeleditor2-lookup=") + kEntries[2]
                                 + QStringLiteral(";\nimage/png=") + both + QStringLiteral("\ntext/plain=") + both
                                 + QStringLiteral("\ntext/x-csrc=") + both + QStringLiteral("\n"));
    EXPECT_EQ(TestSupport::readFile(dataHome() + QStringLiteral("/mime/packages/orvane-dalvex.xml")),
              DesktopTest::fixture(QStringLiteral("orvane-dalvex.xml")));
    // globs2 is only built where the update-mime-database tool is installed, so this check is
    // skipped elsewhere.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_TRUE(TestSupport::readFile(dataHome() + QStringLiteral("/mime/globs2"))
                        .contains("application/x-quorbeleditor2-language:*.qel2"));
    }

    // Bytes, inode and modification time are all compared, so even an identical rewrite or a
    // replaced file fails the check.
    const auto before = DesktopTest::snapshot(TestSupport::home());
    RegisterFileTypes(filters, programs);
    EXPECT_EQ(DesktopTest::snapshot(TestSupport::home()), before);
}

TEST_F(DesktopIntegration, TheSiblingEditorsEntryIsOfferedOnlyWhileItsProgramRuns)
{
    const QString zelquin = programs + QStringLiteral("/Zelquin");
    struct Case {
        const char *what;
        std::optional<QFile::Permissions> file;
        bool offered;
    } cases[] = {
        {"missing", std::nullopt, false},
        {"not runnable", QFile::ReadOwner | QFile::WriteOwner, false},
        {"runnable", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, true},
        {"removed again", std::nullopt, false},
    };
    for (const Case &c : cases) {
        // Each case starts with no program, so a case with no permissions leaves Zelquin missing.
        QFile::remove(zelquin);
        if (c.file) {
            TestSupport::writeFile(zelquin, "#!/bin/sh\n");
            // Owner read and write without execute counts as not runnable.
            QFile::setPermissions(zelquin, *c.file);
        }
        RegisterFileTypes(filters, programs);
        EXPECT_EQ(entryExists(kEntries[1]), c.offered) << c.what;
        if (c.offered) {
            EXPECT_EQ(entry(kEntries[1]), DesktopTest::fixture(kEntries[1], programs)) << c.what;
        }
        // When present, entry 1 is listed between entries 0 and 2.
        EXPECT_EQ(offeredFor(QStringLiteral("text/plain")), c.offered
                                                                ? QStringList({kEntries[0], kEntries[1], kEntries[2]})
                                                                : QStringList({kEntries[0], kEntries[2]}))
            << c.what;
        // The verb stays in the hive either way.
        EXPECT_EQ(
            SettingsStore::read(SettingsStore::Hive::ClassesRoot,
                                QStringLiteral("QuorbelEditor2.TXT.File\\Shell\\Edit_With_Zelquin_Editor\\command"),
                                QStringLiteral(""))
                .value_or(QStringLiteral("")),
            QStringLiteral("\"") + zelquin + QStringLiteral("\" \"%1\""));
        // The other entries never hide.
        EXPECT_FALSE(entry(kEntries[0]).contains("Hidden"));
        // Each case reruns registration, so these checks show that the other entries stay visible
        // in every state of Zelquin.
        EXPECT_FALSE(entry(kEntries[2]).contains("Hidden"));
    }
}

TEST_F(DesktopIntegration, ProgramPathsWithBlanksAndOtherReservedCharactersStayOneArgument)
{
    // The folders contain blanks, quotes, a dollar sign, backticks, a backslash, a percent sign, a
    // tab and shell operators, and each must still come back as one Exec argument.
    const QString folders[] = {
        QStringLiteral("My Programs/Quorbel Editor"),
        QStringLiteral("it's \"quoted\" $HOME `id`"),
        QStringLiteral("back\\slash and 100% done"),
        QStringLiteral("tab\there; & | < > ~ * ? # ( )"),
    };
    for (const QString &relative : folders) {
        // This folder holds Zelquin, so all three entries are written.
        const QString folder = DesktopTest::makeProgramFolder(
            relative, {QStringLiteral("opener"), QStringLiteral("Tarvik"), QStringLiteral("Zelquin")});
        RegisterFileTypes(filters, folder);
        const struct {
            QString entry, program;
        } expected[] = {{kEntries[0], folder + QStringLiteral("/opener")},
                        {kEntries[1], folder + QStringLiteral("/Zelquin")},
                        {kEntries[2], folder + QStringLiteral("/Tarvik")}};
        // Each entry, parsed with execArguments, must give exactly the program path followed by
        // %f.
        for (const auto &e : expected)
            EXPECT_EQ(execArguments(entry(e.entry)), QStringList({e.program, QStringLiteral("%f")}))
                << relative.toStdString();
    }
    // The exact text for the common case: blanks only.
    const QString plain = TestSupport::path(QStringLiteral("My Programs/Quorbel Editor"));
    RegisterFileTypes(filters, plain);
    // With blanks only, the Exec line just wraps the program path in double quotes before %f, with
    // no escapes.
    EXPECT_TRUE(
        entry(kEntries[0]).contains((QStringLiteral("\nExec=\"") + plain + QStringLiteral("/opener\" %f\n")).toUtf8()));
}

TEST_F(DesktopIntegration, AnAddedExtensionReachesEveryEntry)
{
    RegisterFileTypes(filters, programs);
    const QStringList python = MimeTypesForExtension(QStringLiteral("py"));
    // The database must know .py, or the rest of the test proves nothing.
    ASSERT_FALSE(python.isEmpty());
    // .py is not among the filters yet, so nothing is offered for its first type.
    EXPECT_TRUE(offeredFor(python.first()).isEmpty());
    filters.MostFiles += QStringLiteral(";*.py");
    RegisterFileTypes(filters, programs);
    // Once *.py is in the filter, entries 0 and 2 are offered for it, in that order.
    EXPECT_EQ(offeredFor(python.first()), QStringList({kEntries[0], kEntries[2]}));
    // Extensions registered before stay published after the list shrinks again.
    filters.MostFiles = QStringLiteral("Most Files|*.txt");
    RegisterFileTypes(filters, programs);
    EXPECT_EQ(offeredFor(python.first()), QStringList({kEntries[0], kEntries[2]}));
    // No entry names another program's type: it would become a candidate default.
    for (const QString &name : {kEntries[0], kEntries[2]})
        EXPECT_FALSE(entry(name).contains(python.first().toUtf8())) << name.toStdString();
}

TEST_F(DesktopIntegration, MimeTypesOfExtensions)
{
    EXPECT_EQ(MimeTypesForExtension(QStringLiteral("luk")),
              QStringList({QStringLiteral("application/x-quorbeleditor2-lookup")}));
    // The lookup ignores case: QEL2 maps like qel2.
    EXPECT_EQ(MimeTypesForExtension(QStringLiteral("QEL2")),
              QStringList({QStringLiteral("application/x-quorbeleditor2-language")}));
    EXPECT_EQ(MimeTypesForExtension(QStringLiteral("con")),
              QStringList({QStringLiteral("application/x-quorbeleditor2-consolescript")}));
    EXPECT_TRUE(MimeTypesForExtension(QStringLiteral("txt")).contains(QStringLiteral("text/plain")));
    EXPECT_TRUE(MimeTypesForExtension(QStringLiteral("zzq")).isEmpty());
    // OwnMimeType maps the class name to the program's own MIME type.
    EXPECT_EQ(OwnMimeType(QStringLiteral("QuorbelEditor2.Lookup")),
              QStringLiteral("application/x-quorbeleditor2-lookup"));
}

TEST_F(DesktopIntegration, ExtensionsGetTheDatabasesOwnAnswers)
{
    // The types of an extension are looked up without asking the database
    // about names none of its patterns can match: every other name gets the
    // database's own answer, whatever its case, dots or wildcard patterns.
    const QMimeDatabase database;
    // The list covers mixed case, double extensions, digits, backup suffixes, an empty extension
    // and names without a dot.
    const QStringList extensions = {
        QStringLiteral("txt"),     QStringLiteral("TXT"),     QStringLiteral("Txt"),      QStringLiteral("c"),
        QStringLiteral("C"),       QStringLiteral("cpp"),     QStringLiteral("h"),        QStringLiteral("tar.gz"),
        QStringLiteral("TAR.GZ"),  QStringLiteral("gz"),      QStringLiteral("tar.bz2"),  QStringLiteral("py"),
        QStringLiteral("md"),      QStringLiteral("html"),    QStringLiteral("HTM"),      QStringLiteral("json"),
        QStringLiteral("1"),       QStringLiteral("3"),       QStringLiteral("bak"),      QStringLiteral("old"),
        QStringLiteral("txt.bak"), QStringLiteral("desktop"), QStringLiteral("zzq"),      QStringLiteral("x1"),
        QStringLiteral(""),        QStringLiteral("a.b.c"),   QStringLiteral("Makefile"), QStringLiteral("sh~")};
    for (const QString &ext : extensions) {
        QStringList expected;
        // The expected answer is the database's own types for a file named "file.<ext>", leaving
        // out the program's own application/x-quorbeleditor2- types.
        for (const QMimeType &type : database.mimeTypesForFileName(QStringLiteral("file.") + ext)) {
            if (!type.name().startsWith(QStringLiteral("application/x-quorbeleditor2-")))
                expected << type.name();
        }
        EXPECT_EQ(MimeTypesForExtension(ext), expected) << ext.toStdString();
    }
}

TEST_F(DesktopIntegration, NothingIsWrittenOutsideTheUsersOwnFolders)
{
    // A stand-in for the system folders, and the user's defaults file.
    const QString system = TestSupport::home() + QStringLiteral("/system");
    // The files in this folder and the default in mimeapps.list must survive registration
    // unchanged.
    TestSupport::writeFile(system + QStringLiteral("/applications/other.desktop"), "[Desktop Entry]\nName=Other\n");
    TestSupport::writeFile(system + QStringLiteral("/mime/packages/other.xml"), "<mime-info/>\n");
    TestSupport::writeFile(TestSupport::home() + QStringLiteral("/config/mimeapps.list"),
                           "[Default Applications]\ntext/plain=other.desktop\n");
    // XDG_DATA_DIRS names the folder above, so registration sees it as a system data folder.
    qputenv("XDG_DATA_DIRS", system.toLocal8Bit());
    const auto before = DesktopTest::snapshot(TestSupport::home());

    RegisterFileTypes(filters, programs);

    const auto after = DesktopTest::snapshot(TestSupport::home());
    // The user's list of choices gains our entries as extra programs only.
    const QStringList allowed = {dataHome() + QStringLiteral("/applications/"), dataHome() + QStringLiteral("/mime/"),
                                 SettingsStore::hiveFile(SettingsStore::Hive::ClassesRoot),
                                 TestSupport::home() + QStringLiteral("/config/mimeapps.list")};
    // Each new or changed file must lie under one of the allowed prefixes.
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (before.value(it.key()) == it.value())
            continue;
        bool inside = false;
        for (const QString &place : allowed)
            inside = inside || it.key().startsWith(place);
        EXPECT_TRUE(inside) << "written: " << it.key().toStdString();
    }
    // No file that existed before may be gone afterwards.
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_TRUE(after.contains(it.key())) << "removed: " << it.key().toStdString();
    // The existing default section stays first and unchanged, and the added associations follow
    // after a blank line.
    EXPECT_TRUE(userChoices().startsWith(
        QStringLiteral("[Default Applications]\ntext/plain=other.desktop\n\n[Added Associations]\n")))
        << userChoices().toStdString();
    // No new mimeapps.list may appear anywhere else, for instance in the system folder.
    for (const QString &path : after.keys())
        EXPECT_FALSE(path.endsWith(QStringLiteral("mimeapps.list")) && !before.contains(path)) << path.toStdString();
    // Only EXPECT checks come before this line, so the variable is always cleared.
    qunsetenv("XDG_DATA_DIRS");
}

TEST_F(DesktopIntegration, TheDataFolderFallsBackToTheHomeFolder)
{
    const QString fallback = TestSupport::home() + QStringLiteral("/home/.local/share");
    // Both an empty value and a relative path are ignored in favour of .local/share under the home
    // folder.
    for (const char *value : {"", "relative/data"}) {
        qputenv("XDG_DATA_HOME", value);
        EXPECT_EQ(DesktopFiles::dataHome(), fallback);
    }
    // XDG_DATA_HOME still holds the relative value here, so registration must write under the
    // fallback.
    RegisterFileTypes(filters, programs);
    EXPECT_TRUE(QFile::exists(fallback + QStringLiteral("/applications/") + kEntries[0]));
    EXPECT_TRUE(QFile::exists(fallback + QStringLiteral("/mime/packages/orvane-dalvex.xml")));
    // Nothing is created under the relative value itself.
    EXPECT_FALSE(QFile::exists(TestSupport::path(QStringLiteral("relative"))));
}

} // namespace
