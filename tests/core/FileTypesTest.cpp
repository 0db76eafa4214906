/*
 * Tests how file-type registration writes extension, type and verb keys into the classes hive of
 * the settings store, and reads them back through GetRegString and SettingsStore::keyExists. Each
 * fixture test gets a fresh program folder path in programs and a default FileFilters. It then
 * calls RegisterFileTypes or one of the single-extension helpers. The cases cover a fresh store, a
 * second identical run, types that another program already owns, program extensions, duplicate and
 * newly added extensions, optional ShellNew and QuickView entries, NUL-cut values and a store that
 * cannot be written. The last test omits the folder argument and checks that the running program's
 * directory is used.
 */
#include "DesktopTestHelpers.h"
#include "TestSupport.h"

#include "core/AppState.h"
#include "core/FileTypes.h"
#include "core/RegistryKeys.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace Dalvex;

namespace {

using SettingsStore::Hive;
// Every key the fixture tests touch lies in this hive.
constexpr Hive kClasses = Hive::ClassesRoot;

// Reads a string with no subkey. An empty valueName reads the key's default value, which is what
// most expectations below compare. A missing key or value yields an empty string, as
// StringValuesEndAtTheirFirstNul shows.
QString classes(const QString &key, const QString &valueName = QString())
{
    return GetRegString(kClasses, key, QString(), valueName);
}

// Writes a type that another program registered for an extension.
void registerForeignType(const QString &ext, const QString &type)
{
    // ASSERT_TRUE in a void helper returns only from this helper on failure. The calling test goes
    // on and reports later mismatches as well.
    ASSERT_TRUE(SetRegString(kClasses, QStringLiteral(".") + ext, QStringLiteral(""), QStringLiteral(""), type));
    ASSERT_TRUE(
        SetRegString(kClasses, type, QStringLiteral(""), QStringLiteral(""), QStringLiteral("Their description")));
    ASSERT_TRUE(SetRegString(kClasses, type, QStringLiteral("DefaultIcon"), QStringLiteral(""),
                             QStringLiteral("/usr/share/their.png")));
    // The default value of Shell names the foreign type's default action; the tests check whether
    // registration keeps or replaces it.
    ASSERT_TRUE(SetRegString(kClasses, type, QStringLiteral("Shell"), QStringLiteral(""), QStringLiteral("open")));
    // "%1" stands where the opened file's path goes, as in the expected verb commands.
    ASSERT_TRUE(SetRegString(kClasses, type, QStringLiteral("Shell\\open\\command"), QStringLiteral(""),
                             QStringLiteral("their-program \"%1\"")));
}

// Fixture shared by the registration tests. SetUp builds the program folder before each test, and
// filters starts as a default FileFilters unless a test sets MostFiles.
class FileTypes : public testing::Test
{
protected:
    void SetUp() override
    {
        // Only two of the programs named by the verbs are created here. Every expected command and
        // icon path is built from the returned folder path.
        programs = DesktopTest::makeProgramFolder(QStringLiteral("programs"),
                                                  {QStringLiteral("opener"), QStringLiteral("Tarvik")});
    }

    // Checks the three editor verbs under one type. For each verb, the default value of
    // <type>\Shell\<key> must be its caption and <key>\command must hold the quoted program path
    // followed by a quoted %1. For example, txtfile with the last verb needs
    // txtfile\Shell\Edit_With_Binary_Editor\command to equal "<programs>/Tarvik" "%1". The ext
    // argument only labels failure messages.
    void expectThreeVerbs(const QString &type, const QString &ext)
    {
        // The verb keys equal the captions without "&" and with spaces turned to underscores,
        // matching what VerbKey returns in ExtensionListOfTheMostFilesFilter.
        const struct {
            const char *key, *caption, *program;
        } verbs[] = {
            {"Edit_With_Quorbel_Editor", "&Edit With Quorbel Editor", "opener"},
            {"Edit_With_Zelquin_Editor", "&Edit With Zelquin Editor", "Zelquin"},
            {"Edit_With_Binary_Editor", "&Edit With Binary Editor", "Tarvik"},
        };
        for (const auto &verb : verbs) {
            const QString key = type + QStringLiteral("\\Shell\\") + QString::fromUtf8(verb.key);
            EXPECT_EQ(classes(key), QString::fromUtf8(verb.caption)) << ext.toStdString();
            EXPECT_EQ(classes(key + QStringLiteral("\\command")), QStringLiteral("\"") + programs + QStringLiteral("/")
                                                                      + QString::fromUtf8(verb.program)
                                                                      + QStringLiteral("\" \"%1\""))
                << ext.toStdString();
        }
    }

    QString programs;
    // The filters of the start whose types are registered.
    FileFilters filters;
};

TEST_F(FileTypes, AFreshUserGetsTheOwnTypesAndTheVerbsInOrder)
{
    // The list repeats txt and names bat, so the fixture dump also covers a duplicate and a
    // program extension.
    filters.MostFiles = QStringLiteral("Most Files|*.txt;*.luk;*.bat;*.txt");
    RegisterFileTypes(filters, programs);
    // The expected dump is built with this run's program folder, so its paths match the ones
    // registration writes.
    EXPECT_EQ(DesktopTest::classesDump(),
              QString::fromUtf8(DesktopTest::fixture(QStringLiteral("classes-fresh.txt"), programs)));

    // A second run, as at shut-down, changes nothing, byte for byte.
    const auto before = DesktopTest::snapshot(TestSupport::home() + QStringLiteral("/config"));
    RegisterFileTypes(filters, programs);
    EXPECT_EQ(DesktopTest::snapshot(TestSupport::home() + QStringLiteral("/config")), before);
}

TEST_F(FileTypes, EveryExtensionOfTheStartListGetsTheThreeVerbs)
{
    // filters keeps its default Most Files list. The loop walks kStartMostFilesFilter on the
    // assumption that it is that same list.
    RegisterFileTypes(filters, programs);
    const QStringList extensions = ExplorerExtensions(kStartMostFilesFilter);
    for (const QString &ext : extensions) {
        const QString type = FileTypeIdentifier(ext);
        // Own type names: luk maps to a fixed Lookup type, and any other extension maps to the own
        // prefix, the extension in upper case and ".File", so htm gives a type ending in
        // "HTM.File".
        EXPECT_EQ(type, ext == QLatin1String("luk")
                            ? QStringLiteral("QuorbelEditor2.Lookup")
                            : QStringLiteral("QuorbelEditor2.") + ext.toUpper() + QStringLiteral(".File"));
        EXPECT_EQ(classes(type + QStringLiteral("\\Shell")), QStringLiteral("Edit_With_Quorbel_Editor"))
            << ext.toStdString();
        // The default icon of each own type points at the program inside programs.
        EXPECT_EQ(classes(type + QStringLiteral("\\DefaultIcon")), programs + QStringLiteral("/Dalvex,0"));
        expectThreeVerbs(type, ext);
    }
    // The own types that the list does not name carry the first verb only.
    for (const QString &type :
         {QStringLiteral("QuorbelEditor2.Language"), QStringLiteral("QuorbelEditor2.ConsoleScript")}) {
        EXPECT_EQ(classes(type + QStringLiteral("\\Shell\\Edit_With_Quorbel_Editor\\command")),
                  QStringLiteral("\"") + programs + QStringLiteral("/opener\" \"%1\""));
        EXPECT_FALSE(SettingsStore::keyExists(kClasses, type + QStringLiteral("\\Shell\\Edit_With_Binary_Editor")));
    }
}

TEST_F(FileTypes, ExtensionListOfTheMostFilesFilter)
{
    const QStringList extensions = ExplorerExtensions(kStartMostFilesFilter);
    // Of the 45 entries, 41 are distinct, so 4 entries repeat an earlier one; js accounts for one
    // of them.
    ASSERT_EQ(extensions.size(), 45);
    EXPECT_EQ(extensions.first(), QStringLiteral("htm"));
    EXPECT_EQ(extensions.last(), QStringLiteral("ascx"));
    EXPECT_EQ(extensions.count(QStringLiteral("js")), 2);
    EXPECT_EQ(QSet<QString>(extensions.begin(), extensions.end()).size(), 41);
    // Nothing after the bar gives an empty list, not a list holding one empty extension.
    EXPECT_EQ(ExplorerExtensions(QStringLiteral("Most Files|")), QStringList());
    // Entries are split on ";" and lose their "*." prefix, in the order written.
    EXPECT_EQ(ExplorerExtensions(QStringLiteral("Most Files|*.c;*.h;*.rs")),
              QStringList({QStringLiteral("c"), QStringLiteral("h"), QStringLiteral("rs")}));
    EXPECT_EQ(VerbKey(QStringLiteral("Edit With Binary Editor")), QStringLiteral("Edit_With_Binary_Editor"));
}

TEST_F(FileTypes, AnExistingTypeGetsTheVerbsAndKeepsItsDefaultAction)
{
    // txt already belongs to another program's type, so registration must only add verbs to that
    // type.
    registerForeignType(QStringLiteral("txt"), QStringLiteral("txtfile"));
    filters.MostFiles = QStringLiteral("Most Files|*.txt");
    RegisterFileTypes(filters, programs);

    // The extension keeps pointing at the foreign type, and that type keeps its description, icon
    // and default action.
    EXPECT_EQ(classes(QStringLiteral(".txt")), QStringLiteral("txtfile"));
    EXPECT_EQ(classes(QStringLiteral("txtfile")), QStringLiteral("Their description"));
    EXPECT_EQ(classes(QStringLiteral("txtfile\\DefaultIcon")), QStringLiteral("/usr/share/their.png"));
    EXPECT_EQ(classes(QStringLiteral("txtfile\\Shell")), QStringLiteral("open"));
    EXPECT_EQ(classes(QStringLiteral("txtfile\\Shell\\open\\command")), QStringLiteral("their-program \"%1\""));
    expectThreeVerbs(QStringLiteral("txtfile"), QStringLiteral("txt"));
    // No own TXT type is created when the extension already has one.
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, QStringLiteral("QuorbelEditor2.TXT.File")));
}

TEST_F(FileTypes, AnOwnExtensionWithAnotherTypeTakesTheEditorsDescriptionIconAndAction)
{
    // luk is one of the editor's own extensions. Here another type holds it, and the filter list
    // below is empty, so luk is handled without being listed.
    registerForeignType(QStringLiteral("luk"), QStringLiteral("Other.Lookup"));
    filters.MostFiles = QStringLiteral("Most Files|");
    RegisterFileTypes(filters, programs);

    EXPECT_EQ(classes(QStringLiteral(".luk")), QStringLiteral("Other.Lookup"));
    // The foreign type's description becomes the own Lookup type name, and its icon and default
    // action become the editor's. Its existing open command stays in place.
    EXPECT_EQ(classes(QStringLiteral("Other.Lookup")), QStringLiteral("QuorbelEditor2.Lookup"));
    EXPECT_EQ(classes(QStringLiteral("Other.Lookup\\DefaultIcon")), programs + QStringLiteral("/Dalvex,0"));
    EXPECT_EQ(classes(QStringLiteral("Other.Lookup\\Shell")), QStringLiteral("Edit_With_Quorbel_Editor"));
    EXPECT_EQ(classes(QStringLiteral("Other.Lookup\\Shell\\Edit_With_Quorbel_Editor")),
              QStringLiteral("&Edit With Quorbel Editor"));
    EXPECT_EQ(classes(QStringLiteral("Other.Lookup\\Shell\\open\\command")), QStringLiteral("their-program \"%1\""));
    // The own Lookup type itself is not created while luk points elsewhere.
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, QStringLiteral("QuorbelEditor2.Lookup")));
    // The empty list registers no extension "".
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, QStringLiteral(".")));
}

TEST_F(FileTypes, ProgramExtensionsGetVerbsOnlyWhenTheyHaveAType)
{
    // exe has a foreign type, while bat, SCR, pif and com have none. Only the typed one may
    // receive verbs.
    registerForeignType(QStringLiteral("exe"), QStringLiteral("exefile"));
    filters.MostFiles = QStringLiteral("Most Files|*.exe;*.bat;*.SCR;*.pif;*.com");
    RegisterFileTypes(filters, programs);

    expectThreeVerbs(QStringLiteral("exefile"), QStringLiteral("exe"));
    // Adding verbs to exefile leaves its default action at "open".
    EXPECT_EQ(classes(QStringLiteral("exefile\\Shell")), QStringLiteral("open"));
    for (const QString &ext :
         {QStringLiteral("bat"), QStringLiteral("SCR"), QStringLiteral("pif"), QStringLiteral("com")}) {
        EXPECT_FALSE(SettingsStore::keyExists(kClasses, QStringLiteral(".") + ext)) << ext.toStdString();
        // Neither an extension key nor an own type appears for the untyped program extensions,
        // including SCR written in upper case.
        EXPECT_FALSE(SettingsStore::keyExists(kClasses, QStringLiteral("QuorbelEditor2.") + ext.toUpper()
                                                            + QStringLiteral(".File")));
    }
}

TEST_F(FileTypes, AnExtensionListedTwiceGivesTheSameResultAsOnce)
{
    filters.MostFiles = QStringLiteral("Most Files|*.txt;*.c");
    RegisterFileTypes(filters, programs);
    const QString once = DesktopTest::classesDump();

    // Deleting the hive file resets the classes store, so the second run starts from the same
    // empty state as the first.
    QFile::remove(SettingsStore::hiveFile(kClasses));
    filters.MostFiles = QStringLiteral("Most Files|*.txt;*.c;*.txt;*.c");
    RegisterFileTypes(filters, programs);
    // Listing each extension twice must give the same dump as listing it once.
    EXPECT_EQ(DesktopTest::classesDump(), once);
}

TEST_F(FileTypes, AnExtensionALanguageAddedIsRegisteredAtTheNextRun)
{
    filters.MostFiles = QStringLiteral("Most Files|*.txt");
    RegisterFileTypes(filters, programs);
    // rs is not registered until it is in the list.
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, QStringLiteral(".rs")));

    // Appending rs and running again registers it on top of the first run's keys.
    filters.MostFiles += QStringLiteral(";*.rs");
    RegisterFileTypes(filters, programs);
    EXPECT_EQ(classes(QStringLiteral(".rs")), QStringLiteral("QuorbelEditor2.RS.File"));
    // The new own type's description is its own type name.
    EXPECT_EQ(classes(QStringLiteral("QuorbelEditor2.RS.File")), QStringLiteral("QuorbelEditor2.RS.File"));
    EXPECT_EQ(classes(QStringLiteral("QuorbelEditor2.RS.File\\Shell")), QStringLiteral("Edit_With_Quorbel_Editor"));
    expectThreeVerbs(QStringLiteral("QuorbelEditor2.RS.File"), QStringLiteral("rs"));
}

TEST_F(FileTypes, AddExplorerVerbResults)
{
    registerForeignType(QStringLiteral("c"), QStringLiteral("cfile"));
    // The same command string is used for every call below, so 216 can compare the stored command
    // with it directly.
    const QString command = VerbCommand(programs + QStringLiteral("/Tarvik"));
    // With the default flag false, the verb is added to the existing cfile type, the default
    // action stays "open", and the call returns true because the type already existed.
    EXPECT_TRUE(
        AddExplorerVerb(QStringLiteral("c"), QStringLiteral("Edit With Binary Editor"), command, false, programs));
    EXPECT_EQ(classes(QStringLiteral("cfile\\Shell")), QStringLiteral("open"));
    // The same verb with the flag true replaces the default action with the verb's key.
    EXPECT_TRUE(
        AddExplorerVerb(QStringLiteral("c"), QStringLiteral("Edit With Binary Editor"), command, true, programs));
    EXPECT_EQ(classes(QStringLiteral("cfile\\Shell")), QStringLiteral("Edit_With_Binary_Editor"));

    // Without a type: a new type takes the verb as its default action.
    EXPECT_FALSE(
        AddExplorerVerb(QStringLiteral("md"), QStringLiteral("Edit With Binary Editor"), command, false, programs));
    EXPECT_EQ(classes(QStringLiteral(".md")), QStringLiteral("QuorbelEditor2.MD.File"));
    EXPECT_EQ(classes(QStringLiteral("QuorbelEditor2.MD.File\\Shell")), QStringLiteral("Edit_With_Binary_Editor"));
    EXPECT_EQ(classes(QStringLiteral("QuorbelEditor2.MD.File\\Shell\\Edit_With_Binary_Editor\\command")), command);
    EXPECT_EQ(classes(QStringLiteral("QuorbelEditor2.MD.File\\DefaultIcon")), programs + QStringLiteral("/Dalvex,0"));

    // bat is a program extension, so it returns false and no extension key is written at all.
    EXPECT_FALSE(
        AddExplorerVerb(QStringLiteral("bat"), QStringLiteral("Edit With Binary Editor"), command, false, programs));
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, QStringLiteral(".bat")));
}

TEST_F(FileTypes, OptionalEntriesAreWrittenOnlyOnRequestAndLeftAlone)
{
    // The last two arguments ask for the ShellNew and QuickView entries.
    EXPECT_TRUE(RegisterFileType(QStringLiteral("md"), QStringLiteral("My.Markdown"), QStringLiteral("/i,0"),
                                 QStringLiteral("Edit With Quorbel Editor"), QStringLiteral("cmd"), true, true));
    // has_value separates a NullFile value that exists but is empty from one that is missing; the
    // next line alone could not tell them apart.
    EXPECT_TRUE(SettingsStore::read(kClasses, QStringLiteral(".md\\ShellNew"), QStringLiteral("NullFile")).has_value());
    EXPECT_EQ(classes(QStringLiteral(".md\\ShellNew"), QStringLiteral("NullFile")), QStringLiteral(""));
    EXPECT_EQ(classes(QStringLiteral("My.Markdown\\QuickView")), QStringLiteral("*"));

    // A registration that does not ask leaves them as they are.
    filters.MostFiles = QStringLiteral("Most Files|*.md");
    // md now points at My.Markdown. RegisterFileTypes does not ask for the optional entries, so it
    // must leave both in place.
    RegisterFileTypes(filters, programs);
    EXPECT_TRUE(SettingsStore::keyExists(kClasses, QStringLiteral(".md\\ShellNew")));
    EXPECT_EQ(classes(QStringLiteral("My.Markdown\\QuickView")), QStringLiteral("*"));

    // Registering the type again with both flags false removes the entries written earlier.
    EXPECT_TRUE(RegisterFileType(QStringLiteral("md"), QStringLiteral("My.Markdown"), QStringLiteral("/i,0"),
                                 QStringLiteral("Edit With Quorbel Editor"), QStringLiteral("cmd"), false, false));
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, QStringLiteral(".md\\ShellNew")));
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, QStringLiteral("My.Markdown\\QuickView")));

    // Quick view of an extension without a type lies below "<ext>file".
    EXPECT_TRUE(SetQuickView(QStringLiteral("zz"), true));
    EXPECT_EQ(classes(QStringLiteral("zzfile\\QuickView")), QStringLiteral("*"));
    EXPECT_TRUE(SetQuickView(QStringLiteral("zz"), false));
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, QStringLiteral("zzfile\\QuickView")));
}

TEST_F(FileTypes, StringValuesEndAtTheirFirstNul)
{
    // The stored default value holds a NUL in the middle; reading it must stop at the NUL and give
    // "abc".
    ASSERT_TRUE(SettingsStore::write(kClasses, QStringLiteral(".x"), QStringLiteral(""),
                                     QStringLiteral("abc") + QChar(0) + QStringLiteral("def")));
    EXPECT_EQ(FileTypeIdentifier(QStringLiteral("x")), QStringLiteral("abc"));
    // A missing value name and a missing key both read as an empty string, not an error.
    EXPECT_EQ(GetRegString(kClasses, QStringLiteral(".x"), QStringLiteral(""), QStringLiteral("missing")),
              QStringLiteral(""));
    EXPECT_EQ(GetRegString(kClasses, QStringLiteral(".nothing"), QStringLiteral(""), QStringLiteral("")),
              QStringLiteral(""));
    // CreateRegKey makes B under A, and DeleteRegKey on A removes B with it.
    ASSERT_TRUE(CreateRegKey(kClasses, QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_TRUE(SettingsStore::keyExists(kClasses, QStringLiteral("A\\B")));
    EXPECT_TRUE(DeleteRegKey(kClasses, QStringLiteral("A")));
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, QStringLiteral("A\\B")));
}

TEST_F(FileTypes, AStoreThatCannotBeWrittenIsNoFailureOfTheProgram)
{
    // Locking this folder under the test home is meant to stop the store from being written.
    const QString folder = TestSupport::home() + QStringLiteral("/config/Orvane");
    QDir().mkpath(folder);
    TestSupport::LockedFolder locked(folder);
    // Some environments cannot lock a folder; the test is skipped there rather than failed.
    if (!locked.locked())
        GTEST_SKIP() << "no way to lock a folder here";
    // A single registration reports the failed write by returning false.
    EXPECT_FALSE(RegisterFileType(QStringLiteral("md"), QStringLiteral("My.Markdown"), QStringLiteral("/i,0"),
                                  QStringLiteral("Edit With Quorbel Editor"), QStringLiteral("cmd")));
    // RegisterFileTypes reports nothing. It must simply return, and afterwards luk still has no
    // type.
    RegisterFileTypes(filters, programs);
    EXPECT_EQ(FileTypeIdentifier(QStringLiteral("luk")), QStringLiteral(""));
}

} // namespace

namespace {

// A plain test without the fixture, so there is no program folder or SetUp. RegisterFileTypes
// without a folder must use the directory of the running test binary.
TEST(FileTypesOfTheRunningProgram, TheProgramsAreThoseBesideTheRunningProgram)
{
    FileFilters filters;
    filters.MostFiles = QStringLiteral("Most Files|*.txt");
    RegisterFileTypes(filters);
    const QString folder = QCoreApplication::applicationDirPath();
    // Here GetRegString takes DefaultIcon as a subkey of the own Lookup type and reads its default
    // value.
    EXPECT_EQ(GetRegString(Hive::ClassesRoot, QStringLiteral("QuorbelEditor2.Lookup"), QStringLiteral("DefaultIcon"),
                           QStringLiteral("")),
              folder + QStringLiteral("/Dalvex,0"));
    EXPECT_EQ(GetRegString(Hive::ClassesRoot, QStringLiteral("QuorbelEditor2.TXT.File\\Shell\\Edit_With_Binary_Editor"),
                           QStringLiteral("command"), QStringLiteral("")),
              QStringLiteral("\"") + folder + QStringLiteral("/Tarvik\" \"%1\""));
}

} // namespace
