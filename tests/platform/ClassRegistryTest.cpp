#include "ClassLibraries.h"
#include "TestSupport.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/DalvexPlugin.h"
#include "platform/vbscript/ScriptError.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using ClassLibraries::install;
using ClassLibraries::mapped;

// The caption an object of the class gives, or "(cannot create)".
QString captionOf(const QString &className)
{
    const ClassRegistry::Creation made = ClassRegistry::create(className);
    if (!made)
        return QStringLiteral("(cannot create)");
    std::unique_ptr<QObject> object(made.object);
    QString caption;
    QMetaObject::invokeMethod(object.get(), "PlugName", Q_RETURN_ARG(QString, caption));
    return caption;
}

TEST(ClassRegistry, ClassNamesAreFoundInAnyLetterCase)
{
    install("TestClasses", "plugins", "TestClasses.so");
    for (const char *name : {"Tool.IConnect", "tool.iconnect", "TOOL.ICONNECT", "tOoL.IcOnNeCt"})
        EXPECT_EQ(captionOf(QString::fromLatin1(name)), "&Tool") << name;
}

struct Placement {
    const char *library;
    const char *folder;
    const char *name;
};

struct WinnerCase {
    const char *what;
    std::vector<Placement> placements;
    const char *caption;
};

TEST(ClassRegistry, TheFirstListingWinsInFolderOrder)
{
    const std::vector<WinnerCase> cases = {
        {"plugins before Assistants", {{"TestSecond", "Assistants", "A.so"}, {"TestClasses", "plugins", "Z.so"}}, "&Tool"},
        {"Assistants when plugins has none", {{"TestSecond", "Assistants", "A.so"}}, "Tool Of The Second"},
        {"name order ignoring case", {{"TestClasses", "plugins", "b.so"}, {"TestSecond", "plugins", "A.so"}},
         "Tool Of The Second"},
        {"name order ignoring case, other way", {{"TestClasses", "plugins", "a.so"}, {"TestSecond", "plugins", "B.so"}},
         "&Tool"},
    };
    for (const WinnerCase &c : cases) {
        QDir(ProgramFolder::path() + "/plugins").removeRecursively();
        QDir(ProgramFolder::path() + "/Assistants").removeRecursively();
        for (const Placement &p : c.placements)
            install(p.library, p.folder, p.name);
        EXPECT_EQ(captionOf("Tool.IConnect"), c.caption) << c.what;
    }
}

TEST(ClassRegistry, OnlyFilesEndingInSoDirectlyInItsFoldersCount)
{
    // Hidden, other endings, below a folder, the current folder: none is read.
    install("TestClasses", "plugins", ".Hidden.so");
    install("TestClasses", "plugins", "Upper.SO");
    install("TestClasses", "plugins", "Versioned.so.1");
    install("TestClasses", "plugins/deeper", "Deeper.so");
    QFile::copy(ClassLibraries::built("TestClasses"), TestSupport::path("Current.so"));
    EXPECT_EQ(captionOf("Tool.IConnect"), "(cannot create)");
    EXPECT_TRUE(ClassRegistry::libraryOf("Tool.IConnect").isEmpty());
}

TEST(ClassRegistry, CannotCreateCarriesTheEnginesError)
{
    install("TestClasses", "plugins", "TestClasses.so");
    QFile junk(ProgramFolder::path() + "/plugins/Junk.so");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    EXPECT_TRUE(ClassRegistry::classesOf(junk.fileName()).isEmpty());
    for (const char *name : {"Unknown.Class", "Nothing.IConnect", ""}) {
        const ClassRegistry::Creation made = ClassRegistry::create(QString::fromLatin1(name));
        EXPECT_FALSE(made) << name;
        EXPECT_EQ(made.error, vbs::Err::CannotCreateObject) << name;
        EXPECT_EQ(made.description, "ActiveX component can't create object") << name;
    }
}

TEST(ClassRegistry, ALibraryThatDoesNotLoadCreatesNothing)
{
    // Its metadata lists the class, but the library it needs is not there.
    const QString broken = install("TestBroken", "plugins", "Broken.so");
    EXPECT_EQ(ClassRegistry::classesOf(broken), QStringList{"Broken.IConnect"});
    EXPECT_EQ(ClassRegistry::libraryOf("broken.iconnect"), broken);
    const ClassRegistry::Creation made = ClassRegistry::create("Broken.IConnect");
    EXPECT_FALSE(made);
    EXPECT_EQ(made.error, vbs::Err::CannotCreateObject);
}

TEST(ClassRegistry, LibrariesLoadOnlyWhenOneOfTheirClassesIsCreated)
{
    const QString used = install("TestClasses", "plugins", "Used.so");
    const QString unused = install("TestSecond", "plugins", "Unused.so");
    // Reading the metadata loads nothing.
    EXPECT_EQ(ClassRegistry::libraryOf("Second Tool.IConnect"), unused);
    EXPECT_FALSE(mapped(used));
    EXPECT_EQ(captionOf("Other"), "Other Tool");
    EXPECT_TRUE(mapped(used));
    EXPECT_FALSE(mapped(unused));
}

TEST(ClassRegistry, ALibraryRemovedAfterUseCreatesNothingMore)
{
    const QString library = install("TestClasses", "plugins", "Gone.so");
    EXPECT_EQ(captionOf("Other"), "Other Tool");
    ASSERT_TRUE(QFile::remove(library));
    EXPECT_EQ(captionOf("Other"), "(cannot create)");
    // Put back under another name, it provides the class again.
    install("TestClasses", "Assistants", "Back.so");
    EXPECT_EQ(captionOf("Other"), "Other Tool");
}

TEST(ClassRegistry, EachCreationSeesTheFoldersAsTheyAreNow)
{
    // Every change comes right after a creation that read the folders.
    EXPECT_EQ(captionOf("Other"), "(cannot create)");
    // A library added to a folder already read.
    QDir().mkpath(ProgramFolder::path() + "/plugins");
    EXPECT_EQ(captionOf("Other"), "(cannot create)");
    install("TestClasses", "plugins", "Added.so");
    EXPECT_EQ(captionOf("Other"), "Other Tool");
    // An earlier one of the same folder now provides the class.
    install("TestSecond", "plugins", "A.so");
    EXPECT_EQ(captionOf("Tool.IConnect"), "Tool Of The Second");
    // Renamed so that it comes last.
    ASSERT_TRUE(QFile::rename(ProgramFolder::path() + "/plugins/A.so", ProgramFolder::path() + "/plugins/Z.so"));
    EXPECT_EQ(captionOf("Tool.IConnect"), "&Tool");
    // The folder removed, then made anew with a library of another name.
    ASSERT_TRUE(QDir(ProgramFolder::path() + "/plugins").removeRecursively());
    EXPECT_EQ(captionOf("Other"), "(cannot create)");
    install("TestClasses", "plugins", "Again.so");
    EXPECT_EQ(captionOf("Other"), "Other Tool");
}

TEST(ClassRegistry, ALinkedLibraryIsFollowedToItsTarget)
{
    const QString target = TestSupport::path("elsewhere/Linked.so");
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_TRUE(QFile::copy(ClassLibraries::built("TestClasses"), target));
    QDir().mkpath(ProgramFolder::path() + "/plugins");
    ASSERT_TRUE(QFile::link(target, ProgramFolder::path() + "/plugins/Linked.so"));
    EXPECT_EQ(captionOf("Other"), "Other Tool");
    // The target goes away without its link's folder changing.
    ASSERT_TRUE(QFile::remove(target));
    EXPECT_EQ(captionOf("Other"), "(cannot create)");
}

TEST(ClassRegistry, ControlsAreMadeOnTheirParent)
{
    install("TestClasses", "Assistants", "Panes.so");
    QWidget parent;
    const ClassRegistry::Creation made = ClassRegistry::create("pane.main", &parent);
    ASSERT_TRUE(made);
    EXPECT_EQ(made.object->parent(), &parent);
    EXPECT_TRUE(made.object->isWidgetType());
}

TEST(ClassRegistry, TheShippedSamplesAreFoundBesideThePrograms)
{
    EXPECT_EQ(ClassRegistry::folders().last(), ClassRegistry::shippedClassesFolder());
    EXPECT_EQ(ClassRegistry::libraryOf("DocStats"), ClassRegistry::shippedClassesFolder() + "/DalvexSamples.so");
    EXPECT_EQ(captionOf("docstats"), "Document &Statistics");
}

} // namespace
