// The design view's working copy of a page in the running editor: a file of
// its name beside the page that the editor did not write is never written
// over or deleted, the copy then lies in the program folder with the page's
// links still read from the page's folder, and Save As onto the copy keeps
// the file saved.
#include "DesignViewFixture.h"

#include "documents/LeftBehindFiles.h"
#include "documents/frmDoc.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include <functional>

#include <unistd.h>

using namespace Dalvex;

namespace {

const QByteArray kPersonsFile = "the person's own notes\n";
const QByteArray kSmallPage = "<html><body><p id=\"q\">plain words</p><img id=\"pic\" src=\"pic.png\"></body></html>\n";

class DesignCopyInEditor : public DesignViewWiring
{
protected:
    // Where the page's relative links lead in the design view.
    static QString pageBase(frmDoc *document)
    {
        return designView(document)->evaluate(QStringLiteral("document.baseURI")).toString();
    }
    static QString folderAddress(const QString &file)
    {
        return QUrl::fromLocalFile(QFileInfo(file).absolutePath() + QLatin1Char('/')).toString();
    }
    // The page's picture, beside the page, came in: its links read from there.
    static bool pictureShows(frmDoc *document)
    {
        return TestSupport::waitUntil(
            [&] {
                return designView(document)
                           ->evaluate(QStringLiteral("document.getElementById('pic').naturalWidth"))
                           .toInt()
                       == 8;
            },
            TestSupport::kProgramCeilingMs);
    }
    static void writePicture(const QString &page)
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(QFileInfo(page).absolutePath() + QStringLiteral("/pic.png")));
    }
    static QStringList copiesInProgramFolder()
    {
        return QDir(ProgramFolder::path() + QStringLiteral("/temp/autosave/files"))
            .entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    }
};

} // namespace

// A file of the working copy's name that the editor did not write: one there
// before the page opened, a link there, and one put in the place of the
// editor's copy while the design view showed. Each keeps its bytes through
// the design view, a save there and the close, and is not on the list of
// files the start after a crash removes once the window wrote its copy.
TEST_F(DesignCopyInEditor, AFileOfTheCopysNameThatTheEditorDidNotWriteIsLeftAlone)
{
    struct Case {
        const char *name;
        // Puts the person's file at `copy`, before (false) or after (true)
        // the first switch to the design view.
        bool afterSwitch;
        std::function<void(const QString &copy)> place;
    };
    const Case cases[] = {
        {"a file before the page opened", false,
         [](const QString &copy) { TestSupport::writeFile(copy, kPersonsFile); }},
        {"a link to the person's file", false,
         [](const QString &copy) {
             const QString target = TestSupport::writeFile(copy + QStringLiteral("-target"), kPersonsFile);
             ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(copy).constData()), 0);
         }},
        {"a file put in the place of the copy", true,
         [](const QString &copy) {
             ASSERT_TRUE(QFile::remove(copy));
             TestSupport::writeFile(copy, kPersonsFile);
         }},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString page = file(QStringLiteral("site%1/page.html").arg(++number), kSmallPage);
        const QString copy = page + QStringLiteral(".tmp");
        writePicture(page);
        if (!c.afterSwitch)
            c.place(copy);
        frmDoc *document = open(page);
        ASSERT_NE(document, nullptr);
        toDesign(document);
        if (c.afterSwitch) {
            ASSERT_TRUE(QFile::exists(copy));
            c.place(copy);
        }
        auto unchanged = [&] { return TestSupport::readFile(copy) == kPersonsFile; };
        EXPECT_TRUE(unchanged());

        typeInto(designView(document), QStringLiteral("#q"), QStringLiteral("Some "));
        EXPECT_EQ(main->ExecM(QStringLiteral("&Save Document")), QString());
        EXPECT_TRUE(TestSupport::readFile(page).contains("Some plain words"));
        EXPECT_TRUE(unchanged());
        EXPECT_FALSE(LeftBehindFiles::isNoted(copy));
        // The copy lies in the program folder; the page's links still lead
        // to the page's folder.
        EXPECT_EQ(copiesInProgramFolder().size(), 1);
        EXPECT_EQ(pageBase(document), folderAddress(page));
        EXPECT_TRUE(pictureShows(document));

        document->close();
        QApplication::processEvents();
        EXPECT_TRUE(unchanged());
        EXPECT_EQ(copiesInProgramFolder(), QStringList());
    }
}

// Save As onto the page's own working copy: the file saved holds the text
// and stays, through the save and the close.
TEST_F(DesignCopyInEditor, SaveAsOntoTheWorkingCopyKeepsTheFileSaved)
{
    const QString page = file(QStringLiteral("site/page.html"), kSmallPage);
    const QString copy = page + QStringLiteral(".tmp");
    frmDoc *document = open(page);
    ASSERT_NE(document, nullptr);
    toDesign(document);
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(pageBase(document), folderAddress(page));
    typeInto(designView(document), QStringLiteral("#q"), QStringLiteral("Some "));

    TestSupport::dialogs().expect(QStringLiteral("save"), copy);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"), QStringLiteral("already exists"));
    EXPECT_EQ(main->ExecM(QStringLiteral("save_document_as")), QString());
    EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
    EXPECT_EQ(document->Filename, copy);
    EXPECT_FALSE(document->Changed);
    const QByteArray saved = TestSupport::readFile(copy);
    EXPECT_TRUE(saved.contains("Some plain words")) << saved.toStdString();
    EXPECT_FALSE(LeftBehindFiles::isNoted(copy));

    document->close();
    QApplication::processEvents();
    EXPECT_EQ(TestSupport::readFile(copy), saved);
    EXPECT_EQ(TestSupport::readFile(page), kSmallPage);
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".tmp")));
}
