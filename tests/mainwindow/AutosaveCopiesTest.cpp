// The autosave copy of a document only while it holds a change: an edit
// undone back to the saved text takes its copy away, so a crash brings back
// nothing that was undone. A copy written under a name the document had
// before goes at its save and close. And a copy shows no one more than the
// document it copies.
#include "DocumentFixture.h"

#include "documents/Autosave.h"
#include "documents/AutosaveCopyRemover.h"
#include "documents/AutosaveState.h"
#include "documents/LeftBehindFiles.h"
#include "platform/sourceview/SourceViewBackgroundSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <cstdio>

#include <sys/stat.h>

using namespace Dalvex;

namespace {

class AutosaveCopies : public DocumentsTest
{
protected:
    // The permission bits of a file (0 when it is not there).
    static mode_t modeOf(const QString &path)
    {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return 0;
        return status.st_mode & 07777;
    }

    // Opens the file again as a person would after a crash: no copy left
    // means no question (the scripted answerer fails on an unexpected one).
    void reopenAsAfterACrash(frmDoc *document, const QString &path, const QByteArray &text)
    {
        document->close();
        QApplication::processEvents();
        frmDoc *again = open(path);
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->Changed);
        EXPECT_EQ(again->rt()->Text().toUtf8(), text);
        EXPECT_TRUE(TestSupport::dialogs().log().isEmpty())
            << TestSupport::dialogs().log().join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(AutosaveCopies, AnEditUndoneBackToTheSavedTextTakesItsCopyAway)
{
    struct Case {
        const char *what;
        // Makes the edit; the text it leaves.
        std::function<void(frmDoc &)> edit;
        // Writes the copy: at once, or in the background (left running or ended).
        std::function<bool(frmDoc &)> copy;
        bool waitForTheCopy;
    } cases[] = {
        {"typed, copy written", [](frmDoc &d) { d.rt()->SetSelText(QStringLiteral("gamma")); },
         [](frmDoc &d) { return Autosave::AutoSave(d); }, true},
        {"typed, background copy ended", [](frmDoc &d) { d.rt()->SetSelText(QStringLiteral("gamma")); },
         [](frmDoc &d) { return Autosave::StartAutoSave(d); }, true},
        {"typed, background copy under way", [](frmDoc &d) { d.rt()->SetSelText(QStringLiteral("gamma")); },
         [](frmDoc &d) { return Autosave::StartAutoSave(d); }, false},
        {"replace all, copy written",
         [](frmDoc &d) { EXPECT_GT(d.rt()->ReplaceAll(QStringLiteral("word"), QStringLiteral("WORD")), 1000); },
         [](frmDoc &d) { return Autosave::AutoSave(d); }, true},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray text = QByteArray("a word on a line\n").repeated(20000);
        const QString path = file(QStringLiteral("small-%1.txt").arg(++round), text);
        const QString copy = path + QStringLiteral(".auto");
        frmDoc *document = open(path);
        ASSERT_TRUE(document);
        c.edit(*document);
        QApplication::processEvents();
        ASSERT_TRUE(document->Changed);
        ASSERT_TRUE(c.copy(*document));
        if (c.waitForTheCopy) {
            ASSERT_TRUE(
                TestSupport::waitUntil([&] { return QFile::exists(copy) && !document->autosaveInBackground(); }));
        }

        document->rt()->Undo();
        QApplication::processEvents();
        EXPECT_FALSE(document->Changed);
        EXPECT_EQ(tabText(document), QFileInfo(path).fileName());
        // A background copy that was under way never comes into place.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !document->autosaveInBackground(); }));
        EXPECT_FALSE(QFile::exists(copy));
        // The next tick writes nothing either: there is nothing to keep.
        EXPECT_FALSE(Autosave::AutoSave(*document));
        EXPECT_FALSE(QFile::exists(copy));

        // Redo brings the change back, and a copy with it.
        document->rt()->Redo();
        QApplication::processEvents();
        ASSERT_TRUE(document->Changed);
        ASSERT_TRUE(Autosave::AutoSave(*document));
        EXPECT_TRUE(QFile::exists(copy));
        document->rt()->Undo();
        QApplication::processEvents();
        EXPECT_FALSE(QFile::exists(copy));

        reopenAsAfterACrash(document, path, text);
    }
}

// A document taken back from its copy holds text in no file: undoing to the
// copy's text leaves the document changed, and its copy stays.
TEST_F(AutosaveCopies, TextTakenBackFromACopyKeepsItsCopyThroughUndo)
{
    const QString path = file(QStringLiteral("report.txt"), "saved\n");
    // A copy the editor wrote, as a crash leaves it: on its list.
    LeftBehindFiles::noteWritten(TestSupport::writeFile(QStringLiteral("report.txt.auto"), "from the copy\n"));
    TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("Yes"), QStringLiteral("Autosave"));
    frmDoc *document = open(path);
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->Changed);
    document->rt()->SetSelText(QStringLiteral("typed "));
    QApplication::processEvents();
    ASSERT_TRUE(Autosave::AutoSave(*document));
    document->rt()->Undo();
    QApplication::processEvents();
    EXPECT_TRUE(document->Changed);
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".auto")));
}

// A new document's copy is named after its caption, which its type gives
// ("New Document (Txt) 1"). The copy written before the type changed is not
// the document's copy any more: the next tick, written under the new name,
// takes it away, and so do the document's save and its close, also when no
// tick came after the change. A file someone else put in its place since is
// not the editor's copy: it stays.
TEST_F(AutosaveCopies, ACopyWrittenUnderTheDocumentsEarlierNameGoesAtItsSaveAndClose)
{
    struct Case {
        const char *what;
        bool tickAfterTheChange;
        bool othersFileInItsPlace;
        bool saveAs; // else closed, its changes not kept
    } cases[] = {
        {"tick after the change, Save As", true, false, true},
        {"no tick after the change, Save As", false, false, true},
        {"tick after the change, closed", true, false, false},
        {"no tick after the change, closed", false, false, false},
        {"another's file in its place, Save As", true, true, true},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        QPointer<frmDoc> document = CreateNewDocument(main, QStringLiteral("Txt"));
        ASSERT_TRUE(document);
        QApplication::processEvents();
        const QString before = Autosave::GetAutosaveFile(*document);
        ASSERT_TRUE(QFileInfo(before).fileName().contains(QStringLiteral("(Txt)"))) << before.toStdString();
        document->rt()->SetSelText(QStringLiteral("first words\n"));
        QApplication::processEvents();
        ASSERT_TRUE(Autosave::StartAutoSave(*document));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !document->autosaveInBackground(); }));
        ASSERT_EQ(TestSupport::readFile(before), QByteArray("first words\n"));

        QByteArray othersFile;
        if (c.othersFileInItsPlace) {
            const QString others = TestSupport::writeFile(QStringLiteral("others-%1").arg(round), "another's\n");
            ASSERT_EQ(::rename(QFile::encodeName(others).constData(), QFile::encodeName(before).constData()), 0);
            othersFile = AutosaveState::identityOf(before);
        }

        // The type changes, and the caption (and the copy's name) with it.
        QString caption = document->Caption();
        caption.replace(QStringLiteral("(Txt)"), QStringLiteral("(CPP)"));
        document->setCaptionText(caption);
        const QString after = Autosave::GetAutosaveFile(*document);
        ASSERT_NE(after, before);
        document->rt()->SetText(QStringLiteral("first words\nmore words\n"));
        QApplication::processEvents();
        if (c.tickAfterTheChange) {
            ASSERT_TRUE(Autosave::StartAutoSave(*document));
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !document->autosaveInBackground(); }));
            EXPECT_EQ(TestSupport::readFile(after), QByteArray("first words\nmore words\n"));
            EXPECT_EQ(QFileInfo::exists(before), c.othersFileInItsPlace);
        }

        if (c.saveAs) {
            const QString saved = TestSupport::path(QStringLiteral("saved-%1.c").arg(round));
            TestSupport::dialogs().expect(QStringLiteral("save"), saved);
            EXPECT_EQ(main->ExecM(QStringLiteral("save_document_as")), QString());
            EXPECT_EQ(TestSupport::readFile(saved), QByteArray("first words\nmore words\n"));
        } else {
            TestSupport::dialogs().expect(QStringLiteral("msgbox"), QStringLiteral("No"),
                                          QStringLiteral("You have made changes"));
            document->close();
        }
        QApplication::processEvents();
        AutosaveCopyRemover::instance().waitForDone();
        EXPECT_EQ(TestSupport::dialogs().pendingCount(), 0);
        EXPECT_FALSE(QFileInfo::exists(after));
        if (c.othersFileInItsPlace) {
            EXPECT_EQ(TestSupport::readFile(before), QByteArray("another's\n"));
            EXPECT_EQ(AutosaveState::identityOf(before), othersFile);
            QFile::remove(before);
        } else {
            EXPECT_FALSE(QFileInfo::exists(before));
        }
        EXPECT_EQ(QDir(Autosave::folder()).entryList({QStringLiteral("*.auto")}, QDir::Files | QDir::Hidden),
                  QStringList());
        if (document) {
            document->Changed = false;
            document->close();
            QApplication::processEvents();
        }
    }
}

// Every copy the editor writes of a document, at once or in the background,
// while it is written and once in place, is readable by its owner alone,
// whatever the document allows and whatever the umask lets new files have.
TEST_F(AutosaveCopies, ACopyIsNeverMoreReadableThanItsDocument)
{
    const mode_t oldMask = ::umask(022);
    for (const mode_t documentMode : {mode_t(0600), mode_t(0640), mode_t(0644)}) {
        SCOPED_TRACE(QString::number(documentMode, 8).toStdString());
        const QString folder = TestSupport::path(QStringLiteral("modes-%1").arg(documentMode, 0, 8));
        const QString path = file(folder + QStringLiteral("/secret.txt"),
                                  QByteArray("a private line\n").repeated(200000));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), documentMode), 0);
        const QString copy = path + QStringLiteral(".auto");
        frmDoc *document = open(path);
        ASSERT_TRUE(document);
        document->rt()->SetCaretPos(0, 0);
        auto modeNoMoreThanTheDocument = [&](const QString &file, mode_t mode) {
            EXPECT_EQ(mode & ~documentMode & 0777, mode_t(0))
                << file.toStdString() << " has mode " << QString::number(mode, 8).toStdString();
        };
        auto noMoreThanTheDocument = [&](const QString &file) {
            const mode_t mode = modeOf(file);
            EXPECT_NE(mode, mode_t(0)) << file.toStdString();
            modeNoMoreThanTheDocument(file, mode);
        };

        document->rt()->SetSelText(QStringLiteral("typed "));
        QApplication::processEvents();
        ASSERT_TRUE(Autosave::AutoSave(*document));
        noMoreThanTheDocument(copy);

        // In the background the copy is written a slice at a time into a new
        // file beside it: that file too.
        document->rt()->SetCaretPos(0, 0);
        document->rt()->SetSelText(QStringLiteral("more "));
        QApplication::processEvents();
        ASSERT_TRUE(Autosave::StartAutoSave(*document));
        SourceViewBackgroundSave *background = document->autosaveInBackground();
        ASSERT_TRUE(background);
        background->setSliceMs(0);
        int seenWhileWriting = 0;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                // The new file may take the copy's name between the listing
                // and the look at it: only a file still there is judged.
                if (name == QStringLiteral("secret.txt") || name == QStringLiteral("secret.txt.auto"))
                    continue;
                const QString found = folder + QLatin1Char('/') + name;
                if (const mode_t mode = modeOf(found)) {
                    modeNoMoreThanTheDocument(found, mode);
                    ++seenWhileWriting;
                }
            }
            return !document->autosaveInBackground();
        }));
        EXPECT_GT(seenWhileWriting, 0);
        EXPECT_TRUE(TestSupport::readFile(copy).startsWith("more typed a private line\n"));
        noMoreThanTheDocument(copy);
        document->Changed = false;
        document->close();
        QApplication::processEvents();
    }
    ::umask(oldMask);
}

} // namespace
