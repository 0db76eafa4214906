// Autosave copies: where they lie, when they are written, offered back when a
// file is opened, and restored at start-up after a crash.
#include "DocumentFixture.h"

#include "documents/Autosave.h"
#include "documents/DocumentClosing.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Dalvex;

namespace {

class Autosaving : public DocumentsTest
{
protected:
    QStringList untitledCopies() const
    {
        return QDir(Autosave::folder()).entryList({QStringLiteral("*.auto")}, QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(Autosaving, TheCopyLiesBesideTheFileOrInTheAutosaveFolder)
{
    const QString path = file(QStringLiteral("web/index.htm"), "<p>\r\n");
    frmDoc *document = open(path);
    EXPECT_EQ(Autosave::GetAutosaveFile(*document), path + QStringLiteral(".auto"));
    EXPECT_EQ(document->GetAutosaveFile().toString(), path + QStringLiteral(".auto"));

    frmDoc *fresh = CreateNewDocument(QStringLiteral("html"));
    fresh->setCaptionText(QStringLiteral("> New Document (html) 4"));
    EXPECT_EQ(Autosave::GetAutosaveFile(*fresh),
              ProgramFolder::path() + QStringLiteral("/temp/autosave/ New Document (html) 4.auto"));
    // A name that follows the caption stays inside the folder.
    fresh->setCaptionText(QStringLiteral("> New Document (a/../b) 5"));
    EXPECT_EQ(QFileInfo(Autosave::GetAutosaveFile(*fresh)).absolutePath(), Autosave::folder());
}

TEST_F(Autosaving, OnlyAChangedDocumentGetsACopy)
{
    const QString path = file(QStringLiteral("calm.txt"), "same\r\n");
    frmDoc *document = open(path);
    EXPECT_FALSE(document->AutoSave());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".auto")));

    document->rt()->SetText(QStringLiteral("edited"));
    QApplication::processEvents();
    ASSERT_TRUE(document->Changed);
    EXPECT_TRUE(document->AutoSave());
    EXPECT_EQ(TestSupport::readFile(path + QStringLiteral(".auto")), QByteArray("edited"));
    // The file itself and the change mark stay as they were.
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("same\r\n"));
    EXPECT_TRUE(document->Changed);
    EXPECT_EQ(QFile::permissions(path + QStringLiteral(".auto")) & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(Autosaving, TheTimerWritesTheActiveDocumentAndLeavingADocumentWritesIt)
{
    const QString first = file(QStringLiteral("first.txt"), "one\r\n");
    const QString second = file(QStringLiteral("second.txt"), "two\r\n");
    frmDoc *a = open(first);
    frmDoc *b = open(second);
    a->rt()->SetText(QStringLiteral("one changed"));
    b->rt()->SetText(QStringLiteral("two changed"));
    QApplication::processEvents();
    ASSERT_EQ(activeDocument(), b);

    // The timer asks the active window only.
    main->timAutosave().setInterval(20);
    main->timAutosave().start();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(second + QStringLiteral(".auto")); }));
    EXPECT_FALSE(QFile::exists(first + QStringLiteral(".auto")));
    main->timAutosave().stop();

    // Leaving a document writes its copy, with autosave off too.
    main->mnuAutosave()->setChecked(false);
    QFile::remove(second + QStringLiteral(".auto"));
    main->mdiArea()->setActiveSubWindow(a);
    QApplication::processEvents();
    EXPECT_EQ(TestSupport::readFile(second + QStringLiteral(".auto")), QByteArray("two changed"));
}

TEST_F(Autosaving, SavingAndClosingLeaveNoCopy)
{
    const QString path = file(QStringLiteral("saved.txt"), "x\r\n");
    frmDoc *document = open(path);
    document->rt()->SetText(QStringLiteral("y"));
    QApplication::processEvents();
    document->AutoSave();
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".auto")));
    main->ExecM(QStringLiteral("save_document"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".auto")));

    frmDoc *fresh = CreateNewDocument(QStringLiteral("Txt"));
    fresh->rt()->SetText(QStringLiteral("draft"));
    QApplication::processEvents();
    fresh->AutoSave();
    ASSERT_EQ(untitledCopies().size(), 1);
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                  QStringLiteral("You have made changes"));
    fresh->close();
    QApplication::processEvents();
    EXPECT_TRUE(untitledCopies().isEmpty());
}

TEST_F(Autosaving, OpeningAFileWithACopyOffersItAndDeletesItAfterEitherAnswer)
{
    struct Case {
        const char *answer;
        const char *text;
        bool changed;
    } cases[] = {
        {"Yes", "from the copy", true},
        {"No", "from the file", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        const QString path = file(QStringLiteral("crashed.txt"), "from the file");
        TestSupport::writeFile(QStringLiteral("crashed.txt.auto"), "from the copy");
        TestSupport::dialogs().expect(
            QStringLiteral("msgbox"), QString::fromLatin1(c.answer),
            QStringLiteral("The changes you made to this document was not saved properly last "
                           "time. Would you like the Autosave Assistant to retreive your latest "
                           "changes?"));
        frmDoc *document = open(path);
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        EXPECT_TRUE(TestSupport::dialogs().log().last().contains(
            QStringLiteral("title=Autosave Feature | icon=32 | buttons=4")));
        EXPECT_EQ(document->rt()->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(document->Changed, c.changed);
        EXPECT_EQ(tabText(document).endsWith(QLatin1String(" *")), c.changed);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".auto")));
        document->Changed = false;
        document->close();
        QApplication::processEvents();
    }
}

TEST_F(Autosaving, StartUpRestoresEachUntitledCopyOnceAsAChangedDocument)
{
    // Copies left by a crash, one of them already named like a restored document.
    QDir().mkpath(Autosave::folder());
    const auto put = [](const QString &name, const QByteArray &bytes) {
        QFile out(Autosave::folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    put(QStringLiteral(" New Document (html) 4.auto"), "<p>page</p>");
    put(QStringLiteral(" New Document (Recovered) 1.auto"), "older draft");
    put(QStringLiteral("notes.txt"), "not a copy");

    EXPECT_EQ(Autosave::RecoverAutosaveFiles(), 2);
    QStringList texts;
    QStringList captions;
    for (QMdiSubWindow *child : main->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        auto *document = qobject_cast<frmDoc *>(child);
        texts << document->rt()->Text();
        captions << document->Caption();
        EXPECT_TRUE(document->Changed);
        EXPECT_TRUE(tabText(document).endsWith(QLatin1String(" *"))) << tabText(document).toStdString();
        EXPECT_EQ(document->NewExt, QStringLiteral("Txt"));
    }
    EXPECT_EQ(texts, QStringList({QStringLiteral("<p>page</p>"), QStringLiteral("older draft")}));
    EXPECT_EQ(captions, QStringList({QStringLiteral("> New Document (Recovered) 1"),
                                     QStringLiteral("> New Document (Recovered) 2")}));
    // The old copies are gone; each restored document has its own under its new name.
    EXPECT_EQ(untitledCopies(), QStringList({QStringLiteral(" New Document (Recovered) 1.auto"),
                                             QStringLiteral(" New Document (Recovered) 2.auto")}));
    EXPECT_EQ(TestSupport::readFile(Autosave::folder() + QStringLiteral("/ New Document (Recovered) 1.auto")),
              QByteArray("<p>page</p>"));
    EXPECT_EQ(TestSupport::readFile(Autosave::folder() + QStringLiteral("/ New Document (Recovered) 2.auto")),
              QByteArray("older draft"));
    EXPECT_TRUE(QFile::exists(Autosave::folder() + QStringLiteral("/notes.txt")));
}

TEST_F(Autosaving, ACopyThatCannotBeWrittenIsPassedOverSilently)
{
    const QString path = file(QStringLiteral("locked/doc.txt"), "a\r\n");
    frmDoc *document = open(path);
    document->rt()->SetText(QStringLiteral("b"));
    QApplication::processEvents();
    TestSupport::LockedFolder locked(TestSupport::path(QStringLiteral("locked")));
    if (!locked.locked())
        GTEST_SKIP() << "the folder cannot be locked here";
    EXPECT_FALSE(document->AutoSave());
    EXPECT_TRUE(TestSupport::dialogs().log().isEmpty());
    document->Changed = false;
}

} // namespace
