/*
 * Tests how the class registry finds classes in the libraries under its folders, which listing
 * wins when several provide a class, when a library is loaded, and what a failed creation reports.
 * Each test places copies of built test libraries with ClassLibraries::install and then creates
 * objects through captionOf, which reads back the caption a class gives so that the result shows
 * which copy was used. Several tests change files between two creations, since each creation is
 * expected to see the folders as they are at that moment.
 */
#include "ClassLibraries.h"
#include "TestSupport.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/DalvexPlugin.h"
#include "vbscript/ScriptError.h"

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
    // Creation tests false when no object was made; the tests compare against the marker returned
    // in that case.
    const ClassRegistry::Creation made = ClassRegistry::create(className);
    if (!made)
        return QStringLiteral("(cannot create)");
    // The created object belongs to the caller here, so it is deleted once its caption has been
    // read.
    std::unique_ptr<QObject> object(made.object);
    QString caption;
    // PlugName is called by name through the meta-object system; if the object has no such
    // invokable method, the call fails and the caption stays empty.
    QMetaObject::invokeMethod(object.get(), "PlugName", Q_RETURN_ARG(QString, caption));
    return caption;
}

// The same class in four letter cases must resolve to the one installed library, each giving its
// caption "&Tool".
TEST(ClassRegistry, ClassNamesAreFoundInAnyLetterCase)
{
    install(QStringLiteral("TestClasses"), QStringLiteral("plugins"), QStringLiteral("TestClasses.so"));
    for (const char *name : {"Tool.IConnect", "tool.iconnect", "TOOL.ICONNECT", "tOoL.IcOnNeCt"})
        EXPECT_EQ(captionOf(QString::fromLatin1(name)), QStringLiteral("&Tool")) << name;
}

// One copy to install: which built library, the folder under the program folder, and the file name
// the copy gets.
struct Placement {
    const char *library;
    const char *folder;
    const char *name;
};

// TestClasses and TestSecond both provide Tool.IConnect with different captions, so the expected
// caption tells which placement won.
struct WinnerCase {
    const char *what;
    std::vector<Placement> placements;
    const char *caption;
};

TEST(ClassRegistry, TheFirstListingWinsInFolderOrder)
{
    // Folder order puts plugins before Assistants whatever the names; inside one folder names
    // compare ignoring case, so "A.so" comes before "b.so" and "a.so" before "B.so".
    const std::vector<WinnerCase> cases = {
        {"plugins before Assistants",
         {{"TestSecond", "Assistants", "A.so"}, {"TestClasses", "plugins", "Z.so"}},
         "&Tool"},
        {"Assistants when plugins has none", {{"TestSecond", "Assistants", "A.so"}}, "Tool Of The Second"},
        {"name order ignoring case",
         {{"TestClasses", "plugins", "b.so"}, {"TestSecond", "plugins", "A.so"}},
         "Tool Of The Second"},
        {"name order ignoring case, other way",
         {{"TestClasses", "plugins", "a.so"}, {"TestSecond", "plugins", "B.so"}},
         "&Tool"},
    };
    for (const WinnerCase &c : cases) {
        // Both folders are emptied before each case so a placement left by an earlier case cannot
        // win.
        QDir(ProgramFolder::path() + QStringLiteral("/plugins")).removeRecursively();
        QDir(ProgramFolder::path() + QStringLiteral("/Assistants")).removeRecursively();
        for (const Placement &p : c.placements)
            install(QString::fromUtf8(p.library), QString::fromUtf8(p.folder), QString::fromUtf8(p.name));
        EXPECT_EQ(captionOf(QStringLiteral("Tool.IConnect")), QString::fromUtf8(c.caption)) << c.what;
    }
}

TEST(ClassRegistry, OnlyFilesEndingInSoDirectlyInItsFoldersCount)
{
    // Hidden, other endings, below a folder, the current folder: none is read.
    install(QStringLiteral("TestClasses"), QStringLiteral("plugins"), QStringLiteral(".Hidden.so"));
    // "Upper.SO" shows that the ".so" ending is compared with its letter case.
    install(QStringLiteral("TestClasses"), QStringLiteral("plugins"), QStringLiteral("Upper.SO"));
    install(QStringLiteral("TestClasses"), QStringLiteral("plugins"), QStringLiteral("Versioned.so.1"));
    // A library one folder below plugins is not searched.
    install(QStringLiteral("TestClasses"), QStringLiteral("plugins/deeper"), QStringLiteral("Deeper.so"));
    // This copy is placed under TestSupport::path, the folder the comment above calls the current
    // one, so finding the class here would mean that folder is searched.
    QFile::copy(ClassLibraries::built(QStringLiteral("TestClasses")), TestSupport::path(QStringLiteral("Current.so")));
    EXPECT_EQ(captionOf(QStringLiteral("Tool.IConnect")), QStringLiteral("(cannot create)"));
    // An empty libraryOf shows that no listing was read at all, not merely that loading failed.
    EXPECT_TRUE(ClassRegistry::libraryOf(QStringLiteral("Tool.IConnect")).isEmpty());
}

TEST(ClassRegistry, CannotCreateCarriesTheEnginesError)
{
    install(QStringLiteral("TestClasses"), QStringLiteral("plugins"), QStringLiteral("TestClasses.so"));
    // A readable library is installed beside the junk file, so failures below come from the names
    // and not from an empty folder.
    QFile junk(ProgramFolder::path() + QStringLiteral("/plugins/Junk.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    // A file with the right ending that is not a library lists no classes.
    EXPECT_TRUE(ClassRegistry::classesOf(junk.fileName()).isEmpty());
    // The empty name is included and must fail with the same error as an unknown one.
    for (const char *name : {"Unknown.Class", "Nothing.IConnect", ""}) {
        const ClassRegistry::Creation made = ClassRegistry::create(QString::fromLatin1(name));
        EXPECT_FALSE(made) << name;
        EXPECT_EQ(made.error, vbs::Err::CannotCreateObject) << name;
        EXPECT_EQ(made.description, QStringLiteral("ActiveX component can't create object")) << name;
    }
}

TEST(ClassRegistry, ALibraryThatDoesNotLoadCreatesNothing)
{
    // Its metadata lists the class, but the library it needs is not there.
    const QString broken = install(QStringLiteral("TestBroken"), QStringLiteral("plugins"),
                                   QStringLiteral("Broken.so"));
    EXPECT_EQ(ClassRegistry::classesOf(broken), QStringList{QStringLiteral("Broken.IConnect")});
    EXPECT_EQ(ClassRegistry::libraryOf(QStringLiteral("broken.iconnect")), broken);
    const ClassRegistry::Creation made = ClassRegistry::create(QStringLiteral("Broken.IConnect"));
    EXPECT_FALSE(made);
    // A load failure reports the same error as a class that no library lists.
    EXPECT_EQ(made.error, vbs::Err::CannotCreateObject);
}

TEST(ClassRegistry, LibrariesLoadOnlyWhenOneOfTheirClassesIsCreated)
{
    const QString used = install(QStringLiteral("TestClasses"), QStringLiteral("plugins"), QStringLiteral("Used.so"));
    const QString unused = install(QStringLiteral("TestSecond"), QStringLiteral("plugins"),
                                   QStringLiteral("Unused.so"));
    // Reading the metadata loads nothing.
    EXPECT_EQ(ClassRegistry::libraryOf(QStringLiteral("Second Tool.IConnect")), unused);
    // mapped tells whether a library is loaded into the process; looking up a class in unused left
    // used unloaded too.
    EXPECT_FALSE(mapped(used));
    // "Other" is provided only by TestClasses, so creating it loads Used.so and leaves Unused.so
    // unloaded.
    EXPECT_EQ(captionOf(QStringLiteral("Other")), QStringLiteral("Other Tool"));
    EXPECT_TRUE(mapped(used));
    EXPECT_FALSE(mapped(unused));
}

TEST(ClassRegistry, ALibraryRemovedAfterUseCreatesNothingMore)
{
    const QString library = install(QStringLiteral("TestClasses"), QStringLiteral("plugins"),
                                    QStringLiteral("Gone.so"));
    EXPECT_EQ(captionOf(QStringLiteral("Other")), QStringLiteral("Other Tool"));
    ASSERT_TRUE(QFile::remove(library));
    // After the file is removed, creation fails even though the library was loaded moments before.
    EXPECT_EQ(captionOf(QStringLiteral("Other")), QStringLiteral("(cannot create)"));
    // Put back under another name, it provides the class again.
    install(QStringLiteral("TestClasses"), QStringLiteral("Assistants"), QStringLiteral("Back.so"));
    EXPECT_EQ(captionOf(QStringLiteral("Other")), QStringLiteral("Other Tool"));
}

TEST(ClassRegistry, EachCreationSeesTheFoldersAsTheyAreNow)
{
    // Every change comes right after a creation that read the folders.
    EXPECT_EQ(captionOf(QStringLiteral("Other")), QStringLiteral("(cannot create)"));
    // A library added to a folder already read.
    QDir().mkpath(ProgramFolder::path() + QStringLiteral("/plugins"));
    // Creating an empty plugins folder after a read still leaves nothing to create.
    EXPECT_EQ(captionOf(QStringLiteral("Other")), QStringLiteral("(cannot create)"));
    install(QStringLiteral("TestClasses"), QStringLiteral("plugins"), QStringLiteral("Added.so"));
    EXPECT_EQ(captionOf(QStringLiteral("Other")), QStringLiteral("Other Tool"));
    // An earlier one of the same folder now provides the class.
    install(QStringLiteral("TestSecond"), QStringLiteral("plugins"), QStringLiteral("A.so"));
    // "A.so" sorts before "Added.so": after 'A' and 'a' match, '.' is lower than 'd', so
    // TestSecond's copy now wins.
    EXPECT_EQ(captionOf(QStringLiteral("Tool.IConnect")), QStringLiteral("Tool Of The Second"));
    // Renamed so that it comes last.
    ASSERT_TRUE(QFile::rename(ProgramFolder::path() + QStringLiteral("/plugins/A.so"),
                              ProgramFolder::path() + QStringLiteral("/plugins/Z.so")));
    // As "Z.so" it sorts after "Added.so", so the TestClasses copy wins again.
    EXPECT_EQ(captionOf(QStringLiteral("Tool.IConnect")), QStringLiteral("&Tool"));
    // The folder removed, then made anew with a library of another name.
    ASSERT_TRUE(QDir(ProgramFolder::path() + QStringLiteral("/plugins")).removeRecursively());
    // With the folder gone, nothing is listed until a library appears under a new name.
    EXPECT_EQ(captionOf(QStringLiteral("Other")), QStringLiteral("(cannot create)"));
    install(QStringLiteral("TestClasses"), QStringLiteral("plugins"), QStringLiteral("Again.so"));
    EXPECT_EQ(captionOf(QStringLiteral("Other")), QStringLiteral("Other Tool"));
}

TEST(ClassRegistry, ALinkedLibraryIsFollowedToItsTarget)
{
    const QString target = TestSupport::path(QStringLiteral("elsewhere/Linked.so"));
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_TRUE(QFile::copy(ClassLibraries::built(QStringLiteral("TestClasses")), target));
    QDir().mkpath(ProgramFolder::path() + QStringLiteral("/plugins"));
    // Only a symbolic link to the copy sits in plugins; the copy itself is outside every searched
    // folder.
    ASSERT_TRUE(QFile::link(target, ProgramFolder::path() + QStringLiteral("/plugins/Linked.so")));
    EXPECT_EQ(captionOf(QStringLiteral("Other")), QStringLiteral("Other Tool"));
    // The target goes away without its link's folder changing.
    ASSERT_TRUE(QFile::remove(target));
    // Creation must fail once the target is gone, so the registry has to notice the change through
    // the link's target.
    EXPECT_EQ(captionOf(QStringLiteral("Other")), QStringLiteral("(cannot create)"));
}

TEST(ClassRegistry, ControlsAreMadeOnTheirParent)
{
    install(QStringLiteral("TestClasses"), QStringLiteral("Assistants"), QStringLiteral("Panes.so"));
    QWidget parent;
    // With a widget parent the created control is made as its child.
    const ClassRegistry::Creation made = ClassRegistry::create(QStringLiteral("pane.main"), &parent);
    ASSERT_TRUE(made);
    // Since parent is a QWidget that owns its children, it deletes the object when the test ends.
    EXPECT_EQ(made.object->parent(), &parent);
    EXPECT_TRUE(made.object->isWidgetType());
}

TEST(ClassRegistry, TheShippedSamplesAreFoundBesideThePrograms)
{
    // The folder of shipped classes is searched last, after the others.
    EXPECT_EQ(ClassRegistry::folders().last(), ClassRegistry::shippedClassesFolder());
    // A class name with no dot, found in the shipped library.
    EXPECT_EQ(ClassRegistry::libraryOf(QStringLiteral("DocStats")),
              ClassRegistry::shippedClassesFolder() + QStringLiteral("/DalvexSamples.so"));
    EXPECT_EQ(captionOf(QStringLiteral("docstats")), QStringLiteral("Document &Statistics"));
}

} // namespace
