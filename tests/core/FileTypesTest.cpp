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
constexpr Hive kClasses = Hive::ClassesRoot;

QString classes(const QString &key, const QString &valueName = QString())
{
    return GetRegString(kClasses, key, QString(), valueName);
}

// Writes a type that another program registered for an extension.
void registerForeignType(const QString &ext, const QString &type)
{
    ASSERT_TRUE(SetRegString(kClasses, "." + ext, "", "", type));
    ASSERT_TRUE(SetRegString(kClasses, type, "", "", "Their description"));
    ASSERT_TRUE(SetRegString(kClasses, type, "DefaultIcon", "", "/usr/share/their.png"));
    ASSERT_TRUE(SetRegString(kClasses, type, "Shell", "", "open"));
    ASSERT_TRUE(SetRegString(kClasses, type, "Shell\\open\\command", "", "their-program \"%1\""));
}

class FileTypes : public testing::Test
{
protected:
    void SetUp() override { programs = DesktopTest::makeProgramFolder("programs", {"opener", "Tarvik"}); }
    void TearDown() override { MostFilesFilter = kStartMostFilesFilter; }

    void expectThreeVerbs(const QString &type, const QString &ext)
    {
        const struct { const char *key, *caption, *program; } verbs[] = {
            {"Edit_With_Quorbel_Editor", "&Edit With Quorbel Editor", "opener"},
            {"Edit_With_Zelquin_Editor", "&Edit With Zelquin Editor", "Zelquin"},
            {"Edit_With_Binary_Editor", "&Edit With Binary Editor", "Tarvik"},
        };
        for (const auto &verb : verbs) {
            const QString key = type + "\\Shell\\" + verb.key;
            EXPECT_EQ(classes(key), verb.caption) << ext.toStdString();
            EXPECT_EQ(classes(key + "\\command"), "\"" + programs + "/" + verb.program + "\" \"%1\"")
                << ext.toStdString();
        }
    }

    QString programs;
};

TEST_F(FileTypes, AFreshUserGetsTheOwnTypesAndTheVerbsInOrder)
{
    MostFilesFilter = "Most Files|*.txt;*.luk;*.bat;*.txt";
    RegisterFileTypes(programs);
    EXPECT_EQ(DesktopTest::classesDump(), QString::fromUtf8(DesktopTest::fixture("classes-fresh.txt", programs)));

    // A second run, as at shut-down, changes nothing, byte for byte.
    const auto before = DesktopTest::snapshot(TestSupport::home() + "/config");
    RegisterFileTypes(programs);
    EXPECT_EQ(DesktopTest::snapshot(TestSupport::home() + "/config"), before);
}

TEST_F(FileTypes, EveryExtensionOfTheStartListGetsTheThreeVerbs)
{
    RegisterFileTypes(programs);
    const QStringList extensions = ExplorerExtensions(kStartMostFilesFilter);
    for (const QString &ext : extensions) {
        const QString type = FileTypeIdentifier(ext);
        EXPECT_EQ(type, ext == "luk" ? QString("QuorbelEditor2.Lookup") : "QuorbelEditor2." + ext.toUpper() + ".File");
        EXPECT_EQ(classes(type + "\\Shell"), "Edit_With_Quorbel_Editor") << ext.toStdString();
        EXPECT_EQ(classes(type + "\\DefaultIcon"), programs + "/Dalvex,0");
        expectThreeVerbs(type, ext);
    }
    // The own types that the list does not name carry the first verb only.
    for (const QString type : {"QuorbelEditor2.Language", "QuorbelEditor2.ConsoleScript"}) {
        EXPECT_EQ(classes(type + "\\Shell\\Edit_With_Quorbel_Editor\\command"),
                  "\"" + programs + "/opener\" \"%1\"");
        EXPECT_FALSE(SettingsStore::keyExists(kClasses, type + "\\Shell\\Edit_With_Binary_Editor"));
    }
}

TEST_F(FileTypes, ExtensionListOfTheMostFilesFilter)
{
    const QStringList extensions = ExplorerExtensions(kStartMostFilesFilter);
    ASSERT_EQ(extensions.size(), 45);
    EXPECT_EQ(extensions.first(), "htm");
    EXPECT_EQ(extensions.last(), "ascx");
    EXPECT_EQ(extensions.count("js"), 2);
    EXPECT_EQ(QSet<QString>(extensions.begin(), extensions.end()).size(), 41);
    EXPECT_EQ(ExplorerExtensions("Most Files|"), QStringList());
    EXPECT_EQ(ExplorerExtensions("Most Files|*.c;*.h;*.rs"), QStringList({"c", "h", "rs"}));
    EXPECT_EQ(VerbKey("Edit With Binary Editor"), "Edit_With_Binary_Editor");
}

TEST_F(FileTypes, AnExistingTypeGetsTheVerbsAndKeepsItsDefaultAction)
{
    registerForeignType("txt", "txtfile");
    MostFilesFilter = "Most Files|*.txt";
    RegisterFileTypes(programs);

    EXPECT_EQ(classes(".txt"), "txtfile");
    EXPECT_EQ(classes("txtfile"), "Their description");
    EXPECT_EQ(classes("txtfile\\DefaultIcon"), "/usr/share/their.png");
    EXPECT_EQ(classes("txtfile\\Shell"), "open");
    EXPECT_EQ(classes("txtfile\\Shell\\open\\command"), "their-program \"%1\"");
    expectThreeVerbs("txtfile", "txt");
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, "QuorbelEditor2.TXT.File"));
}

TEST_F(FileTypes, AnOwnExtensionWithAnotherTypeTakesTheEditorsDescriptionIconAndAction)
{
    registerForeignType("luk", "Other.Lookup");
    MostFilesFilter = "Most Files|";
    RegisterFileTypes(programs);

    EXPECT_EQ(classes(".luk"), "Other.Lookup");
    EXPECT_EQ(classes("Other.Lookup"), "QuorbelEditor2.Lookup");
    EXPECT_EQ(classes("Other.Lookup\\DefaultIcon"), programs + "/Dalvex,0");
    EXPECT_EQ(classes("Other.Lookup\\Shell"), "Edit_With_Quorbel_Editor");
    EXPECT_EQ(classes("Other.Lookup\\Shell\\Edit_With_Quorbel_Editor"), "&Edit With Quorbel Editor");
    EXPECT_EQ(classes("Other.Lookup\\Shell\\open\\command"), "their-program \"%1\"");
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, "QuorbelEditor2.Lookup"));
    // The empty list registers no extension "".
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, "."));
}

TEST_F(FileTypes, ProgramExtensionsGetVerbsOnlyWhenTheyHaveAType)
{
    registerForeignType("exe", "exefile");
    MostFilesFilter = "Most Files|*.exe;*.bat;*.SCR;*.pif;*.com";
    RegisterFileTypes(programs);

    expectThreeVerbs("exefile", "exe");
    EXPECT_EQ(classes("exefile\\Shell"), "open");
    for (const QString ext : {"bat", "SCR", "pif", "com"}) {
        EXPECT_FALSE(SettingsStore::keyExists(kClasses, "." + ext)) << ext.toStdString();
        EXPECT_FALSE(SettingsStore::keyExists(kClasses, "QuorbelEditor2." + ext.toUpper() + ".File"));
    }
}

TEST_F(FileTypes, AnExtensionListedTwiceGivesTheSameResultAsOnce)
{
    MostFilesFilter = "Most Files|*.txt;*.c";
    RegisterFileTypes(programs);
    const QString once = DesktopTest::classesDump();

    QFile::remove(SettingsStore::hiveFile(kClasses));
    MostFilesFilter = "Most Files|*.txt;*.c;*.txt;*.c";
    RegisterFileTypes(programs);
    EXPECT_EQ(DesktopTest::classesDump(), once);
}

TEST_F(FileTypes, AnExtensionALanguageAddedIsRegisteredAtTheNextRun)
{
    MostFilesFilter = "Most Files|*.txt";
    RegisterFileTypes(programs);
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, ".rs"));

    MostFilesFilter += ";*.rs";
    RegisterFileTypes(programs);
    EXPECT_EQ(classes(".rs"), "QuorbelEditor2.RS.File");
    EXPECT_EQ(classes("QuorbelEditor2.RS.File"), "QuorbelEditor2.RS.File");
    EXPECT_EQ(classes("QuorbelEditor2.RS.File\\Shell"), "Edit_With_Quorbel_Editor");
    expectThreeVerbs("QuorbelEditor2.RS.File", "rs");
}

TEST_F(FileTypes, AddExplorerVerbResults)
{
    registerForeignType("c", "cfile");
    const QString command = VerbCommand(programs + "/Tarvik");
    EXPECT_TRUE(AddExplorerVerb("c", "Edit With Binary Editor", command, false, programs));
    EXPECT_EQ(classes("cfile\\Shell"), "open");
    EXPECT_TRUE(AddExplorerVerb("c", "Edit With Binary Editor", command, true, programs));
    EXPECT_EQ(classes("cfile\\Shell"), "Edit_With_Binary_Editor");

    // Without a type: a new type takes the verb as its default action.
    EXPECT_FALSE(AddExplorerVerb("md", "Edit With Binary Editor", command, false, programs));
    EXPECT_EQ(classes(".md"), "QuorbelEditor2.MD.File");
    EXPECT_EQ(classes("QuorbelEditor2.MD.File\\Shell"), "Edit_With_Binary_Editor");
    EXPECT_EQ(classes("QuorbelEditor2.MD.File\\Shell\\Edit_With_Binary_Editor\\command"), command);
    EXPECT_EQ(classes("QuorbelEditor2.MD.File\\DefaultIcon"), programs + "/Dalvex,0");

    EXPECT_FALSE(AddExplorerVerb("bat", "Edit With Binary Editor", command, false, programs));
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, ".bat"));
}

TEST_F(FileTypes, OptionalEntriesAreWrittenOnlyOnRequestAndLeftAlone)
{
    EXPECT_TRUE(RegisterFileType("md", "My.Markdown", "/i,0", "Edit With Quorbel Editor", "cmd", true, true));
    EXPECT_TRUE(SettingsStore::read(kClasses, ".md\\ShellNew", "NullFile").has_value());
    EXPECT_EQ(classes(".md\\ShellNew", "NullFile"), "");
    EXPECT_EQ(classes("My.Markdown\\QuickView"), "*");

    // A registration that does not ask leaves them as they are.
    MostFilesFilter = "Most Files|*.md";
    RegisterFileTypes(programs);
    EXPECT_TRUE(SettingsStore::keyExists(kClasses, ".md\\ShellNew"));
    EXPECT_EQ(classes("My.Markdown\\QuickView"), "*");

    EXPECT_TRUE(RegisterFileType("md", "My.Markdown", "/i,0", "Edit With Quorbel Editor", "cmd", false, false));
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, ".md\\ShellNew"));
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, "My.Markdown\\QuickView"));

    // Quick view of an extension without a type lies below "<ext>file".
    EXPECT_TRUE(SetQuickView("zz", true));
    EXPECT_EQ(classes("zzfile\\QuickView"), "*");
    EXPECT_TRUE(SetQuickView("zz", false));
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, "zzfile\\QuickView"));
}

TEST_F(FileTypes, StringValuesEndAtTheirFirstNul)
{
    ASSERT_TRUE(SettingsStore::write(kClasses, ".x", "", QString("abc") + QChar(0) + "def"));
    EXPECT_EQ(FileTypeIdentifier("x"), "abc");
    EXPECT_EQ(GetRegString(kClasses, ".x", "", "missing"), "");
    EXPECT_EQ(GetRegString(kClasses, ".nothing", "", ""), "");
    ASSERT_TRUE(CreateRegKey(kClasses, "A", "B"));
    EXPECT_TRUE(SettingsStore::keyExists(kClasses, "A\\B"));
    EXPECT_TRUE(DeleteRegKey(kClasses, "A"));
    EXPECT_FALSE(SettingsStore::keyExists(kClasses, "A\\B"));
}

TEST_F(FileTypes, AStoreThatCannotBeWrittenIsNoFailureOfTheProgram)
{
    const QString folder = TestSupport::home() + "/config/Orvane";
    QDir().mkpath(folder);
    TestSupport::LockedFolder locked(folder);
    if (!locked.locked())
        GTEST_SKIP() << "no way to lock a folder here";
    EXPECT_FALSE(RegisterFileType("md", "My.Markdown", "/i,0", "Edit With Quorbel Editor", "cmd"));
    RegisterFileTypes(programs);
    EXPECT_EQ(FileTypeIdentifier("luk"), "");
}

} // namespace

namespace {

TEST(FileTypesOfTheRunningProgram, TheProgramsAreThoseBesideTheRunningProgram)
{
    MostFilesFilter = "Most Files|*.txt";
    RegisterFileTypes();
    MostFilesFilter = kStartMostFilesFilter;
    const QString folder = QCoreApplication::applicationDirPath();
    EXPECT_EQ(GetRegString(Hive::ClassesRoot, "QuorbelEditor2.Lookup", "DefaultIcon", ""), folder + "/Dalvex,0");
    EXPECT_EQ(GetRegString(Hive::ClassesRoot, "QuorbelEditor2.TXT.File\\Shell\\Edit_With_Binary_Editor", "command", ""),
              "\"" + folder + "/Tarvik\" \"%1\"");
}

} // namespace
