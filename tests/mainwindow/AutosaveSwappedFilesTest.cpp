// What the editor reads and writes beside a document behind the person's
// back (the autosave tick's look at whether the text is the file's own, its
// copy, the design view's working copy) when another user swapped the file,
// or a folder on its way, meanwhile: nothing but the document's own regular
// file is opened, no open waits, and the copies go where a save would go
// unasked, else to the program folder.
#include "DesignViewFixture.h"
#include "DocumentFixture.h"
#include "NonRegularFiles.h"

#include "documents/Autosave.h"
#include "documents/AutosavePlaces.h"
#include "documents/frmDoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <functional>
#include <optional>

#include <unistd.h>

using namespace Dalvex;

namespace {

const QByteArray kFileText = "from the file\n";

bool linkTo(const QString &target, const QString &link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

void waitForBackgroundCopy(frmDoc *document)
{
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !document->autosaveInBackground() || !document->autosaveInBackground()->isRunning(); },
        TestSupport::kProgramCeilingMs));
    QApplication::processEvents();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The folder the document lies in is swapped by another user for a link to
// a folder of their choosing: `sub` (in `pub`) renamed away, a link to
// `elsewhere` put in its place.
void swapFolderForLink(const QString &sub, const QString &elsewhere)
{
    ASSERT_TRUE(QDir().rename(sub, sub + QStringLiteral("-away")));
    ASSERT_TRUE(linkTo(elsewhere, sub));
}

class AutosaveSwappedFiles : public DocumentsTest
{};

class DesignViewSwappedFolder : public DesignViewWiring
{};

} // namespace

// The tick reads the document's file to know whether the text is the file's
// own. A named pipe in the file's place (or a link to one) would hold that
// read in its open for good, and a device is never to be opened at all: the
// tick passes them over and writes its copy (beside the document where the
// name still leads there, else in the program folder).
TEST_F(AutosaveSwappedFiles, TheTickNeverOpensWhatTookTheFilesPlace)
{
    struct Case {
        const char *what;
        // Puts the other thing in the file's place; the named pipe that a
        // wait would hang on ("" for none).
        std::function<QString(const QString &file)> swap;
        bool copyBeside;
    };
    const Case cases[] = {
        {"a named pipe",
         [](const QString &file) { return QFile::remove(file) && NonRegularFiles::makeFifo(file) ? file : QString(); },
         true},
        {"a link to a named pipe",
         [](const QString &file) {
             const QString pipe = file + QStringLiteral("-pipe");
             return NonRegularFiles::makeFifo(pipe) && QFile::remove(file) && linkTo(pipe, file) ? pipe : QString();
         },
         false},
        {"a link to a device",
         [](const QString &file) {
             EXPECT_TRUE(QFile::remove(file) && linkTo(NonRegularFiles::endlessDevice(), file));
             return QString();
         },
         false},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(QStringLiteral("swap-%1/doc.txt").arg(++number), kFileText);
        frmDoc *document = open(path);
        ASSERT_NE(document, nullptr);
        document->rt()->SetText(QStringLiteral("typed\n"));
        QApplication::processEvents();
        const QString pipe = c.swap(path);
        // A read that waits on the pipe is let go after a while, so that the
        // test tells of it instead of waiting for ever.
        std::optional<NonRegularFiles::FifoRelease> release;
        if (!pipe.isEmpty())
            release.emplace(pipe, std::chrono::seconds(3));

        ASSERT_TRUE(Autosave::StartAutoSave(*document));
        waitForBackgroundCopy(document);
        const QString copy = c.copyBeside ? path + QStringLiteral(".auto") : AutosavePlaces::copyInProgramFolder(path);
        EXPECT_EQ(TestSupport::readFile(copy), QByteArray("typed\n"));
        if (release) {
            EXPECT_FALSE(release->released()) << "the tick waited on the named pipe";
        }
        if (!c.copyBeside) {
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".auto")));
        }
        release.reset();

        TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                      QStringLiteral("Would you like to save your changes?"));
        document->close();
        QApplication::processEvents();
        TestSupport::dialogs().clear();
    }
}

// The document's folder swapped for a link to another folder: the tick's
// copy does not go there (a save would ask first), but to the program folder.
TEST_F(AutosaveSwappedFiles, TheTicksCopyDoesNotFollowAFolderSwappedForALink)
{
    const QString path = file(QStringLiteral("pub/sub/doc.txt"), kFileText);
    const QString elsewhere = TestSupport::path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    frmDoc *document = open(path);
    ASSERT_NE(document, nullptr);
    document->rt()->SetText(QStringLiteral("typed\n"));
    QApplication::processEvents();
    ASSERT_TRUE(Autosave::StartAutoSave(*document));
    waitForBackgroundCopy(document);
    ASSERT_EQ(TestSupport::readFile(path + QStringLiteral(".auto")), QByteArray("typed\n"));

    swapFolderForLink(QFileInfo(path).absolutePath(), elsewhere);
    document->rt()->SetText(QStringLiteral("typed more\n"));
    QApplication::processEvents();
    EXPECT_TRUE(Autosave::StartAutoSave(*document));
    waitForBackgroundCopy(document);
    EXPECT_EQ(filesIn(elsewhere), QStringList());
    EXPECT_EQ(TestSupport::readFile(AutosavePlaces::copyInProgramFolder(path)), QByteArray("typed more\n"));
    // And so does the copy written at once (leaving for another window).
    document->rt()->SetText(QStringLiteral("typed even more\n"));
    QApplication::processEvents();
    EXPECT_TRUE(Autosave::AutoSave(*document));
    EXPECT_EQ(filesIn(elsewhere), QStringList());
    EXPECT_EQ(TestSupport::readFile(AutosavePlaces::copyInProgramFolder(path)), QByteArray("typed even more\n"));

    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                  QStringLiteral("Would you like to save your changes?"));
    document->close();
    QApplication::processEvents();
    EXPECT_EQ(filesIn(elsewhere), QStringList());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !QFileInfo::exists(AutosavePlaces::copyInProgramFolder(path)); }));
}

// The page's folder swapped for a link to another folder before the switch
// to the design view: the working copy goes to the program folder.
TEST_F(DesignViewSwappedFolder, TheWorkingCopyDoesNotFollowAFolderSwappedForALink)
{
    const QString page = file(QStringLiteral("pub/sub/page.html"), "<html><body><p>words</p></body></html>\n");
    const QString elsewhere = TestSupport::path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    frmDoc *document = open(page);
    ASSERT_NE(document, nullptr);
    swapFolderForLink(QFileInfo(page).absolutePath(), elsewhere);

    toDesign(document);
    EXPECT_EQ(filesIn(elsewhere), QStringList());
    const QString inProgramFolder = DesignWorkingCopy::inProgramFolder(page);
    EXPECT_TRUE(QFileInfo(inProgramFolder).isFile());
    EXPECT_EQ(document->designCopy().path(), QFileInfo(inProgramFolder).absoluteFilePath());

    document->close();
    QApplication::processEvents();
    EXPECT_EQ(filesIn(elsewhere), QStringList());
    EXPECT_FALSE(QFileInfo::exists(inProgramFolder));
}
